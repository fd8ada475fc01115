#include "platform/widgets/print/PaperForms.h"

#include "platform/core/os/Host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace platform::printing {

namespace {

QString g_storePath;
std::unique_ptr<QPrinter> g_printer;

constexpr int kLockWaitMs = 5000;
constexpr int kLpadminWaitMs = 30000;
constexpr int kFormNameField = 32;

struct StoredForm
{
    QString name;
    qint32 width = 0;
    qint32 height = 0;
};

struct PrinterForms
{
    QString printer;
    QList<StoredForm> forms;
};

using Store = QList<PrinterForms>;

// The file: "[printer]" lines, each followed by "form name=width,height" lines.
Store loadStore()
{
    Store store;
    QFile file(formStorePath());
    if (!file.open(QIODevice::ReadOnly))
        return store;
    PrinterForms *current = nullptr;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            store.append(PrinterForms { line.mid(1, line.size() - 2), {} });
            current = &store.last();
            continue;
        }
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (!current || eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QStringList size = line.mid(eq + 1).split(QLatin1Char(','));
        bool okW = false;
        bool okH = false;
        const qint32 w = size.value(0).trimmed().toInt(&okW);
        const qint32 h = size.value(1).trimmed().toInt(&okH);
        if (size.size() == 2 && okW && okH)
            current->forms.append(StoredForm { line.left(eq), w, h });
    }
    return store;
}

bool saveStore(const Store &store)
{
    QString text;
    for (const PrinterForms &p : store) {
        if (p.forms.isEmpty())
            continue;
        text += QLatin1Char('[') + p.printer + QLatin1String("]\n");
        for (const StoredForm &f : p.forms)
            text += QStringLiteral("%1=%2,%3\n").arg(f.name).arg(f.width).arg(f.height);
    }
    QSaveFile file(formStorePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

PrinterForms *formsOf(Store &store, const QString &printer)
{
    for (PrinterForms &p : store) {
        if (p.printer == printer)
            return &p;
    }
    return nullptr;
}

template <typename Change> bool modifyStore(Change change)
{
    const QString path = formStorePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    Store store = loadStore();
    if (!change(store))
        return false;
    return saveStore(store);
}

qint32 micrometres(qreal millimetres)
{
    return static_cast<qint32>(std::lround(millimetres * 1000.0));
}

bool validName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// "LPT1:" and "COM1:" name the first parallel and serial ports; an address is taken as it is.
QString deviceUri(const QString &port)
{
    static const QRegularExpression numbered(
        QStringLiteral("^(LPT|COM)(\\d+):?$"), QRegularExpression::CaseInsensitiveOption);
    const QString p = port.trimmed();
    const QRegularExpressionMatch m = numbered.match(p);
    if (m.hasMatch()) {
        const int n = std::max(m.captured(2).toInt() - 1, 0);
        return m.captured(1).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("parallel:/dev/lp%1").arg(n)
            : QStringLiteral("serial:/dev/ttyS%1").arg(n);
    }
    return p;
}

} // namespace

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool printerExists(const QString &printer)
{
    return !printer.isEmpty() && printerNames().contains(printer);
}

std::optional<QList<PaperForm>> forms(const QString &printer)
{
    if (!printerExists(printer))
        return std::nullopt;
    QList<PaperForm> list;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    for (const QPageSize &size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        list.append(
            PaperForm { size.name(), micrometres(mm.width()), micrometres(mm.height()), true });
    }
    Store store = loadStore();
    if (const PrinterForms *own = formsOf(store, printer)) {
        for (const StoredForm &f : own->forms)
            list.append(PaperForm { f.name, f.width, f.height, false });
    }
    return list;
}

bool addForm(const QString &printer, const QString &name, qint32 width, qint32 height)
{
    if (!validName(name) || width <= 0 || height <= 0)
        return false;
    const auto existing = forms(printer);
    if (!existing)
        return false;
    for (const PaperForm &f : *existing) {
        if (f.name == name)
            return false;
    }
    return modifyStore([&](Store &store) {
        PrinterForms *own = formsOf(store, printer);
        if (!own) {
            store.append(PrinterForms { printer, {} });
            own = &store.last();
        }
        for (const StoredForm &f : std::as_const(own->forms)) {
            if (f.name == name)
                return false; // registered meanwhile by another program
        }
        own->forms.append(StoredForm { name, width, height });
        return true;
    });
}

bool deleteForm(const QString &printer, const QString &name)
{
    if (!printerExists(printer))
        return false;
    return modifyStore([&](Store &store) {
        PrinterForms *own = formsOf(store, printer);
        if (!own)
            return false;
        for (qsizetype i = 0; i < own->forms.size(); ++i) {
            if (own->forms.at(i).name == name) {
                own->forms.removeAt(i);
                return true;
            }
        }
        return false;
    });
}

void setFormStorePath(const QString &path)
{
    g_storePath = path;
}

QString formStorePath()
{
    if (!g_storePath.isEmpty())
        return g_storePath;
    return hostSettingsFile(QStringLiteral("PaperForms.ini"));
}

QPrinter &currentPrinter()
{
    if (!g_printer)
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *g_printer;
}

QString currentPrinterName()
{
    return currentPrinter().printerName();
}

bool setCurrentPrinter(const QString &printer)
{
    if (!printerExists(printer))
        return false;
    currentPrinter().setPrinterName(printer);
    return true;
}

void applyForm(const PaperForm &form)
{
    const QPageSize size(QSizeF(form.width / 1000.0, form.height / 1000.0), QPageSize::Millimeter,
        form.name.left(kFormNameField), QPageSize::ExactMatch);
    currentPrinter().setPageSize(size);
}

QString addPrinter(const NewPrinter &printer)
{
    QStringList args;
    QString server = printer.server.trimmed();
    while (server.startsWith(QLatin1Char('\\')) || server.startsWith(QLatin1Char('/')))
        server.remove(0, 1);
    if (!server.isEmpty())
        args << QStringLiteral("-h") << server;
    args << QStringLiteral("-p") << printer.name << QStringLiteral("-E");
    args << QStringLiteral("-v") << deviceUri(printer.port);
    const QString driver = printer.driver.trimmed();
    if (driver.endsWith(QLatin1String(".ppd"), Qt::CaseInsensitive) && QFileInfo::exists(driver))
        args << QStringLiteral("-P") << driver;
    else
        args << QStringLiteral("-m") << driver;
    if (!printer.comment.isEmpty())
        args << QStringLiteral("-D") << printer.comment;
    if (!printer.location.isEmpty())
        args << QStringLiteral("-L") << printer.location;
    if (!printer.shareName.isEmpty())
        args << QStringLiteral("-o") << QStringLiteral("printer-is-shared=true");

    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"), args);
    if (!lpadmin.waitForStarted(kLpadminWaitMs))
        return QStringLiteral("The printing system's lpadmin cannot be started.");
    if (!lpadmin.waitForFinished(kLpadminWaitMs)) {
        lpadmin.kill();
        lpadmin.waitForFinished(1000);
        return QStringLiteral("The printing system did not answer in time.");
    }
    if (lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0)
        return {};
    // The reason is lpadmin's last line; its notice about drivers is no reason.
    QString reason;
    for (QString line : QString::fromLocal8Bit(lpadmin.readAllStandardError()).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("lpadmin:")))
            line = line.mid(8).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Printer drivers are deprecated")))
            reason = line;
    }
    return reason.isEmpty() ? QStringLiteral("The printer could not be added.") : reason;
}

} // namespace platform::printing
