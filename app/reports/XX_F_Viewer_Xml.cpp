// The preview of a report template: the template found, its statements run, its labels
// filled, and the whole drawn into the preview's printer before the window shows.
#include "XX_F_Viewer.h"

#include "AA_M.h"
#include "ReportFolders.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace Kivora {

namespace Reports {

QString printerKey(qint32 nPrinter)
{
    switch (nPrinter) {
    case 2:
        return u"Receipts"_s;
    case 3:
        return u"Labels"_s;
    case 4:
        return u"Bills"_s;
    default:
        return u"Listings"_s;
    }
}

QString printerName(qint32 nPrinter)
{
    const QString name = AA_M::oUniversal()
                             .File_IniRead(AA_M::g().sPathIni, u"Printers"_s, printerKey(nPrinter))
                             .trimmed();
    // An empty key reads as "0", as every unset setting does.
    return name.isEmpty() || name == u"0"_s ? QPrinterInfo::defaultPrinterName() : name;
}

QString languageFolder()
{
    return QFileInfo(AA_M::g().sPathReports).fileName();
}

QString findTemplate(const QString &fileName)
{
    // Only a file name: a template never comes from outside the report folders.
    const QString name = QFileInfo(platform::path::fromWindows(fileName)).fileName();
    const QString custom
        = AA_M::g().sPathData + u"/Reports/Custom/"_s + languageFolder() + u'/' + name;
    if (QFileInfo(custom).isFile())
        return custom;
    return AA_M::g().sPathReports + u'/' + name;
}

void logLine(const QString &text)
{
    platform::text::appendText(AA_M::g().sPathData + u"/ErrorReport.log"_s,
        platform::Clock::now().toString(u"yyyyMMdd HHmm"_s) + u' ' + text + u"\r\n"_s);
}

Services programServices()
{
    Services s;
    s.translate = [](const QString &text) { return AA_M::oAdo().Translate(text); };
    s.amount = [](const QVariant &v, int decimals) {
        return AA_M::oUniversal().Fmt_Nu(v, float(decimals)).toString();
    };
    s.amountInWords = [](const QVariant &v) {
        QString currency = AA_M::oAdo()
                               .GetValue(u"sucursal"_s, u"nIdSucursal = ?"_s,
                                   QVariantList { AA_M::g().nIdSucursal }, u"sMonedaPorDefecto"_s)
                               .toString()
                               .trimmed();
        if (currency.isEmpty())
            currency = u"euro"_s;
        const QString words = AA_M::oUniversal().Fmt_AmountToText(v, currency);
        return words;
    };
    s.date = [](const QVariant &v) {
        return AA_M::oUniversal()
            .Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_NumToStr, v)
            .toString();
    };
    s.log = logLine;
    return s;
}

bool readOrReport(const QString &path, Template &t)
{
    ParseError error;
    if (readTemplate(path, t, error))
        return true;
    logLine(u"Report %1: %2 (line %3, column %4)"_s.arg(QDir::toNativeSeparators(path),
        error.message, QString::number(error.line), QString::number(error.column)));
    platform::ui::MsgBox(XX_M_Message::messageText(211) + u": "_s + QDir::toNativeSeparators(path),
        platform::ui::vbExclamation, XX_M_Message::messageText(99));
    return false;
}

// The title of the document (a PDF's, a print job's): the report's first text, translated,
// as the page shows it; for a label without text, what the program calls it.
QString documentTitle(const Template &t)
{
    static const QHash<QString, QString> labels {
        { u"clientcard"_s, u"Etiqueta para tarjeta de cliente"_s },
        { u"prescription"_s, u"Etiqueta de Prescripción"_s },
        { u"psbarcode"_s, u"Etiquetas"_s },
    };
    for (const Section &s : t.sections) {
        for (const Block *b : { &s.header, &s.body, &s.footer }) {
            for (const Item &item : b->items) {
                if (item.kind == Item::Text && !item.text.trimmed().isEmpty())
                    return AA_M::oAdo().Translate(item.text.trimmed());
            }
        }
    }
    const QString name = QFileInfo(t.path).completeBaseName();
    const auto label = labels.constFind(name.toLower());
    return label == labels.cend() ? name : AA_M::oAdo().Translate(*label);
}

// The rows of a section as a sheet of the Excel export, once for each section.
void addSheet(QList<XX_F_Viewer::ReportSheet> &sheets, const QString &section, const Filling &f)
{
    const auto it = f.rows.constFind(section.toLower());
    if (it == f.rows.cend())
        return;
    for (const XX_F_Viewer::ReportSheet &s : std::as_const(sheets)) {
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return;
    }
    sheets.append({ section, it->names, it->rows });
}

} // namespace Reports

bool XX_F_Viewer::ShowXml(qint32 nPrinter, const QString &sFileName, const QString &sSubreports,
    const QString &sSqls, const QString &sLabels, const QString &sLabelsValues, qint32 nZoom,
    double pWidth, double pHeight, const QList<QList<QVariant>> &vValues)
{
    return ShowXml(nPrinter, sFileName, sSubreports.split(u'|', Qt::SkipEmptyParts),
        sSqls.split(u'|'), vValues, sLabels.split(u'|'), sLabelsValues.split(u'|'), nZoom, pWidth,
        pHeight);
}

bool XX_F_Viewer::ShowXml(qint32 nPrinter, const QString &sFileName, const QStringList &subreports,
    const QStringList &sqls, const QList<QList<QVariant>> &vValues, const QStringList &names,
    const QStringList &values, qint32 nZoom, double pWidth, double pHeight)
{
    using namespace Reports;
    const QString path = findTemplate(sFileName);
    // The export letters set for this report never stay behind for another document.
    struct Refused
    {
        bool shown = false;
        ~Refused()
        {
            if (!shown)
                XX_F_Viewer::instance().reportRefused();
        }
    } refused;
    Template t;
    if (!readOrReport(path, t))
        return false;
    if (pWidth > 0)
        t.paperWidth = pWidth;
    if (pHeight > 0)
        t.paperHeight = pHeight;

    Filling filling;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!names[i].isEmpty())
            filling.labels.insert(names[i].toLower(), values.value(i));
    }

    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const auto fetch = [&](const QString &section, const QString &sql, const QVariantList &bind,
                           bool templates = false) {
        try {
            platform::ado::Recordset rs;
            // A template's statement is a practice's text: the server lets it only read.
            const bool readOnly = templates && !ado.TransactionOn();
            if (readOnly)
                ado.Execute(u"START TRANSACTION READ ONLY"_s);
            // No rows is an answer too: that section prints its headings (or nothing) and
            // the rest of the report shows.
            try {
                ado.GetRs(sql, bind, rs);
            } catch (const OvError &) {
                if (readOnly) {
                    try {
                        ado.Execute(u"ROLLBACK"_s);
                    } catch (const OvError &) {
                        // the statement's own error is the one to tell
                    }
                }
                throw;
            }
            if (readOnly)
                ado.Execute(u"COMMIT"_s);
            filling.rows.insert(section.toLower(), Rows::of(rs));
            return true;
        } catch (const OvError &e) {
            // Nothing is shown of a report whose rows could not be read.
            logLine(u"Report %1: section %2: %3"_s.arg(
                QFileInfo(path).fileName(), section, e.description));
            return false;
        }
    };
    for (qsizetype i = 0; i < subreports.size(); ++i) {
        const QString sql = sqls.value(i).trimmed();
        if (!sql.isEmpty() && !fetch(subreports[i], sql, vValues.value(i)))
            return false;
    }
    // The template's own statements, bound to the labels they name.
    for (const Section &s : t.sections) {
        if (s.query.isEmpty() || filling.rows.contains(s.name.toLower()))
            continue;
        QVariantList bind;
        for (const QString &label : s.params)
            bind << filling.labels.value(label.trimmed().toLower());
        if (!fetch(s.name, s.query, bind, true))
            return false;
    }

    XX_F_Viewer &viewer = instance();
    platform::ReportPrinter &printer = vp();
    printer.setTag({});
    printer.setDocName(documentTitle(t));
    printer.setDevice(printerName(nPrinter));
    Reports::render(printer, t, filling, programServices());
    if (nZoom > 0)
        printer.setZoom(nZoom);
    QList<ReportSheet> sheets;
    for (const QString &section : subreports)
        addSheet(sheets, section, filling);
    for (const Section &s : t.sections)
        addSheet(sheets, s.name, filling);
    viewer.reportShown(std::move(sheets));
    refused.shown = true;
    viewer.Show();
    return true;
}

} // namespace Kivora
