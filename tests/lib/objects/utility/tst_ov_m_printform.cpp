#include "private_cups.h"

#include "objects/utility/Ov_M_PrintForm.h"
#include "objects/utility/Ov_M_Printer.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/PaperForms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace OvObjects::Ov_M_PrintForm;
using namespace OvObjects::Ov_M_Printer;
using namespace Qt::StringLiterals;
namespace printing = platform::printing;
namespace ui = platform::ui;

namespace {

const QString kPdf = u"KivoraPdf"_s;
const QString kPdf2 = u"KivoraPdf2"_s;
const QString kPpd = testsupport::PrivateCups::pdfDriver();

qint32 builtInCount(const QString &printer)
{
    int n = 0;
    for (const printing::PaperForm &f :
        printing::forms(printer).value_or(QList<printing::PaperForm>()))
        n += f.builtIn ? 1 : 0;
    return n;
}

std::optional<printing::PaperForm> formNamed(const QString &printer, const QString &name)
{
    for (const printing::PaperForm &f :
        printing::forms(printer).value_or(QList<printing::PaperForm>())) {
        if (f.name == name)
            return f;
    }
    return std::nullopt;
}

QSize currentPaperMicrometres()
{
    const QSizeF mm
        = printing::currentPrinter().pageLayout().pageSize().size(QPageSize::Millimeter);
    return QSize(qRound(mm.width() * 1000), qRound(mm.height() * 1000));
}

// What the report preview does to make its paper known to the printer.
qint32 previewPaper(const QString &printer, qint32 w, qint32 h)
{
    const QString name = u"KvPaper_%1x%2"_s.arg(w).arg(h);
    Prt_FormDelete(printer, name);
    Prt_FormAdd(printer, name, w, h, 0);
    return Prt_FormGetNumber(printer, name);
}

} // namespace

class TstOvMPrintform final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PrivateCups> m_cups;
    QString m_cupsProblem;
    bool m_cupsTried = false;

    bool ensurePrinters()
    {
        if (!m_cupsTried) {
            m_cupsTried = true;
            m_cups = std::make_unique<testsupport::PrivateCups>(m_dir.filePath(u"cups"_s));
            if (m_cups->start(&m_cupsProblem)) {
                Prn_AddNewPrinter(kPdf, kPpd, u"cups-pdf:/"_s);
                Prn_AddNewPrinter(kPdf2, kPpd, u"cups-pdf:/"_s);
                if (!Prn_PrinterExist(kPdf) || !Prn_PrinterExist(kPdf2))
                    m_cupsProblem = u"the PDF printers could not be added"_s;
            }
            ui::TestHook::clear();
        }
        return m_cupsProblem.isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Before anything asks the printing system: only the test's own server is asked.
        qputenv("CUPS_SERVER", m_dir.filePath(u"cups/cups.sock"_s).toLocal8Bit());
        ui::TestHook::enable();
    }

    void init()
    {
        const QString store = m_dir.filePath(u"forms/PaperForms.ini"_s);
        QFile::remove(store);
        printing::setFormStorePath(store);
        ui::TestHook::clear();
    }

    void cleanupTestCase() { m_cups.reset(); }

    // Runs first, while no printing system answers.
    void withoutPrintersEverythingIsNeutral()
    {
        QVERIFY(printing::printerNames().isEmpty());
        for (const QString &printer : { kPdf, QString() }) {
            QCOMPARE(Prt_FormGetNumber(printer, u"A4"_s), 0);
            QCOMPARE(Prt_FormDelete(printer, u"KvPaper_1x1"_s), 0);
            QCOMPARE(Prt_FormAdd(printer, u"KvPaper_1x1"_s, 1, 1, 0), QString());
            QCOMPARE(Prt_FormAdd(printer, QString(), 210000, 297000, 0), QString());
            QCOMPARE(Prt_FormModify(printer, u"KvPaper_1x1"_s, 1, 1, 0), 0);
            QVERIFY(!Prt_SetPrinterDefault(printer));
            QVERIFY(!Prn_PrinterExist(printer));
        }
        QVERIFY(ui::TestHook::shown().isEmpty());
        QVERIFY(!QFile::exists(printing::formStorePath()));
    }

    // The printer's own sizes come first; a standard size is selected under its own name,
    // while the new form is registered after them.
    void standardSizeSelectsTheEarlierForm()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QVERIFY(Prt_SetPrinterDefault(kPdf));
        const qint32 a4 = Prt_FormGetNumber(kPdf, u"A4"_s);
        QVERIFY(a4 > 0);
        QCOMPARE(formNamed(kPdf, u"A4"_s)->width, 210000);
        QCOMPARE(formNamed(kPdf, u"A4"_s)->height, 297000);

        QCOMPARE(Prt_FormAdd(kPdf, u"KvPaper_210000x297000"_s, 210000, 297000, 0), u"A4"_s);
        QCOMPARE(Prt_FormGetNumber(kPdf, u"KvPaper_210000x297000"_s), builtInCount(kPdf) + 1);
        QCOMPARE(Prt_FormGetNumber(kPdf, u"A4"_s), a4);
        QCOMPARE(printing::currentPrinter().pageLayout().pageSize().name(), u"A4"_s);
        QCOMPARE(currentPaperMicrometres(), QSize(210000, 297000));
    }

    void formAddSelectsBySize_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("registered");
        QTest::newRow("new size") << kPdf << u"KvPaper_100000x150000"_s << 100000 << 150000
                                  << u"KvPaper_100000x150000"_s << true;
        QTest::newRow("no name, standard size")
            << kPdf << QString() << 210000 << 297000 << u"A4"_s << false;
        QTest::newRow("no name, unknown size")
            << kPdf << QString() << 123456 << 654321 << QString() << false;
        QTest::newRow("name with a line break")
            << kPdf << u"Kv\nPaper"_s << 101000 << 102000 << QString() << false;
        QTest::newRow("no size") << kPdf << u"KvPaper_0x0"_s << 0 << 0 << QString() << false;
        QTest::newRow("name of a standard form")
            << kPdf << u"A4"_s << 111000 << 112000 << QString() << false;
        QTest::newRow("unknown printer")
            << u"NoPrinter"_s << u"KvPaper_1x1"_s << 1 << 1 << QString() << false;
    }
    void formAddSelectsBySize()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QFETCH(QString, printer);
        QFETCH(QString, name);
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QFETCH(QString, selected);
        QFETCH(bool, registered);
        QVERIFY(Prt_SetPrinterDefault(kPdf));
        printing::currentPrinter().setPageSize(QPageSize(QPageSize::Letter));
        const qint32 before = qint32(printing::forms(kPdf)->size());

        QCOMPARE(Prt_FormAdd(printer, name, width, height, 0), selected);
        QCOMPARE(qint32(printing::forms(kPdf)->size()), before + (registered ? 1 : 0));
        if (registered)
            QCOMPARE(Prt_FormGetNumber(kPdf, name), before + 1);
        // The current printer's paper changes only when a form was selected.
        QCOMPARE(currentPaperMicrometres(),
            selected.isEmpty() ? QSize(215900, 279400) : QSize(width, height));
        QVERIFY(ui::TestHook::shown().isEmpty());
    }

    // A name that exists keeps its size; the preview's delete-then-add replaces it.
    void existingNameKeepsItsSizeUntilDeleted()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        const QString name = u"KvPaper_1x2"_s;
        QCOMPARE(Prt_FormAdd(kPdf, name, 100000, 100000, 0), name);
        QCOMPARE(Prt_FormAdd(kPdf, name, 120000, 120000, 0), QString());
        QCOMPARE(formNamed(kPdf, name)->width, 100000);
        QCOMPARE(Prt_FormGetNumber(kPdf, u"kvpaper_1x2"_s), 0);
        QCOMPARE(Prt_FormGetNumber(kPdf2, name), 0);

        // Deleting what is not there, or one of the printer's own sizes, changes nothing.
        const auto before = printing::forms(kPdf)->size();
        QCOMPARE(Prt_FormDelete(kPdf, u"KvPaper_absent"_s), 0);
        QCOMPARE(Prt_FormDelete(kPdf, u"A4"_s), 0);
        QCOMPARE(printing::forms(kPdf)->size(), before);
        QVERIFY(Prt_FormGetNumber(kPdf, u"A4"_s) > 0);

        QCOMPARE(Prt_FormModify(kPdf, name, 120000, 120000, 0), 0);
        QCOMPARE(formNamed(kPdf, name)->width, 120000);
        QCOMPARE(Prt_FormGetNumber(kPdf, name), builtInCount(kPdf) + 1);
    }

    // The report preview: delete, add, get the number, run after run.
    void previewSequence_data()
    {
        QTest::addColumn<QList<QSize>>("runs");
        QTest::newRow("one custom size twice")
            << QList<QSize> { QSize(100000, 150000), QSize(100000, 150000) };
        QTest::newRow("standard size")
            << QList<QSize> { QSize(210000, 297000), QSize(210000, 297000) };
        QTest::newRow("sizes in turn")
            << QList<QSize> { QSize(80000, 200000), QSize(100000, 150000), QSize(80000, 200000) };
    }
    void previewSequence()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QFETCH(QList<QSize>, runs);
        QVERIFY(Prt_SetPrinterDefault(kPdf));
        for (const QSize &run : std::as_const(runs)) {
            const QString name = u"KvPaper_%1x%2"_s.arg(run.width()).arg(run.height());
            const qint32 number = previewPaper(kPdf, run.width(), run.height());
            QVERIFY(number > builtInCount(kPdf));
            const printing::PaperForm form = printing::forms(kPdf)->at(number - 1);
            QCOMPARE(form.name, name);
            QCOMPARE(QSize(form.width, form.height), run);
            QCOMPARE(currentPaperMicrometres(), run);
            // The preview compares with a second look-up.
            QCOMPARE(Prt_FormGetNumber(kPdf, name), number);
        }
        QVERIFY(ui::TestHook::shown().isEmpty());
    }

    // The selection goes to the current printer, whichever printer the form was added to.
    void formAddActsOnTheCurrentPrinter()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QVERIFY(Prt_SetPrinterDefault(kPdf2));
        QCOMPARE(
            Prt_FormAdd(kPdf, u"KvPaper_90000x90000"_s, 90000, 90000, 0), u"KvPaper_90000x90000"_s);
        QCOMPARE(printing::currentPrinterName(), kPdf2);
        QCOMPARE(currentPaperMicrometres(), QSize(90000, 90000));
        QCOMPARE(Prt_FormGetNumber(kPdf2, u"KvPaper_90000x90000"_s), 0);
    }

    void setPrinterDefaultNeedsTheExactName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << kPdf2 << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other case") << u"kivorapdf2"_s << false;
        QTest::newRow("unknown") << u"Laser"_s << false;
    }
    void setPrinterDefaultNeedsTheExactName()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QFETCH(QString, name);
        QFETCH(bool, found);
        QVERIFY(Prt_SetPrinterDefault(kPdf));
        QCOMPARE(Prt_SetPrinterDefault(name), found);
        QCOMPARE(printing::currentPrinterName(), found ? name : kPdf);
        QCOMPARE(Prn_PrinterExist(name), found);
    }

    void addNewPrinter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("added");
        QTest::newRow("driver file") << u"KivoraNew"_s << kPpd << true;
        QTest::newRow("driver model")
            << u"KivoraModel"_s << u"lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"_s << true;
        QTest::newRow("driver not installed") << u"KivoraBad"_s << u"no-such-driver.ppd"_s << false;
        QTest::newRow("blank in the name") << u"Kivora Bad"_s << kPpd << false;
    }
    void addNewPrinter()
    {
        if (!ensurePrinters())
            QSKIP(qPrintable(m_cupsProblem));
        QFETCH(QString, name);
        QFETCH(QString, driver);
        QFETCH(bool, added);
        Prn_AddNewPrinter(
            name, driver, u"cups-pdf:/"_s, QString(), u"Recepción"_s, u"Planta baja"_s);
        QCOMPARE(Prn_PrinterExist(name), added);
        const auto shown = ui::TestHook::shown();
        if (added) {
            QVERIFY(shown.isEmpty());
            QVERIFY(Prt_FormGetNumber(name, u"A4"_s) > 0);
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.first().prompt.startsWith(u"Error :"_s));
            QVERIFY2(shown.first().prompt.size() > 8, qPrintable(shown.first().prompt));
            QCOMPARE(shown.first().style, int(ui::vbOKOnly));
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TstOvMPrintform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ov_m_printform.moc"
