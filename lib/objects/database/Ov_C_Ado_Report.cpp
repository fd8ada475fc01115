// The list report: the rows of one SELECT printed as a table on a report printer.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/ReportPrinter.h"

#include <QApplication>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;
using platform::ReportPrinter;

namespace {

constexpr double kRuleLength = 10000;

QString valueText(const QVariant &v)
{
    return vb::IsNull(v) ? QString() : vb::CStr(v);
}

// A field's text in the report, by its type.
QString cellText(const ado::Field &field)
{
    const QVariant v = field.Value();
    switch (field.Type()) {
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adSingle:
    case ado::adUnsignedInt:
    case ado::adBigInt:
    case ado::adNumeric:
        if (field.Name().toUpper().startsWith(u"FEC"_s))
            return Ov_M_Format::Fmt_DateTime(Ov_M_Format::efd_Date_NumToStr, valueText(v))
                .toString();
        return valueText(v);
    case ado::adDouble:
        return Ov_M_Format::Fmt_Nu(valueText(v), 2, false, false).toString();
    case ado::adBoolean:
        if (vb::IsNull(v))
            return QString(); // an unknown flag is neither yes nor no
        return libTranslate(v.toBool() ? u"Sí"_s : u"No"_s);
    default:
        return valueText(v);
    }
}

} // namespace

QVariant Ov_C_Ado::FillVsPrinterWithData(ReportPrinter &vp, const QString &sHdrLeftPart,
    const QString &sFinalComments, const QString &sReportTitle, bool bInTable, QString &sSql,
    bool bAlternColors, const QString &sColFmt)
{
    Ov_M::CallScope scope;
    std::unique_ptr<ado::Recordset> rs;
    try {
        vp.setAction(ReportPrinter::paStartDoc);
        if (vp.Error() != 0) {
            QApplication::beep();
            return {};
        }
        vp.setFontName(u"Courier New"_s);
        vp.setFontSize(14);
        vp.setTextAlign(1);
        vp.setPageBorder(0);
        vp.setPenColor(0);
        vp.setPenStyle(0);
        vp.setBrushStyle(0);
        vp.setPenWidth(2);
        vp.setColumns(1);
        vp.setAutoRTF(true);
        vp.setHeader(u"{\\farial\\fs15 "_s + ReportPrinter::literalInCodes(sHdrLeftPart)
            + u"}||{\\farial\\fs15 "_s + vb::CStr(platform::Clock::today()) + u"}"_s);
        vp.setFooter(u"|{\\line\\farial\\fs15 Página %d}|"_s);
        vp.setMarginLeft(800);
        vp.setMarginRight(800);

        vp.setParagraph(QString());
        vp.setFontUnderline(true);
        vp.setParagraph(sReportTitle);
        vp.setFontUnderline(false);
        vp.setParagraph(QString());
        vp.setParagraph(QString());
        vp.setFontSize(8);

        sSql = SQL_Mutate(sSql);
        m_sSql = sSql;
        rs = connectionOrRaise().Execute(sSql, nullptr, ado::adCmdText);

        if (rs && (rs->State() & ado::adStateOpen) && !rs->Eof()) {
            QStringList header;
            for (int f = 0; f < rs->FieldCount(); ++f)
                header.append(rs->Fields(f).Name());
            vp.setFontBold(true);
            vp.setFontUnderline(true);
            vp.setTableBorder(bInTable ? 7 : 0);
            // Cells go over as cells: a "|" or ";" in a value stays in its cell.
            vp.addTableCells(sColFmt, { header }, {});
            vp.setFontUnderline(false);
            vp.setFontBold(false);
            vp.setParagraph(QString());
            while (!rs->Eof()) {
                QStringList cells;
                for (int f = 0; f < rs->FieldCount(); ++f)
                    cells.append(cellText(rs->Fields(f)));
                const qint64 shade
                    = bAlternColors && rs->AbsolutePosition() % 2 == 0 ? AmarilloClaro : 0;
                vp.addTableCells(sColFmt, { header }, { cells }, 0, shade, true);
                rs->MoveNext();
            }
        } else {
            vp.setParagraph(QString());
            vp.setParagraph(u"No existen datos disponibles."_s);
            vp.setParagraph(QString());
        }

        if (!sFinalComments.isEmpty()) {
            for (int i = 0; i < 3; ++i)
                vp.setParagraph(QString());
            vp.setTextAlign(3);
            double x = vp.CurrentX();
            double y = vp.CurrentY();
            vp.DrawLine(x, y, x + kRuleLength, y);
            for (int i = 0; i < 3; ++i)
                vp.setParagraph(QString());
            vp.setParagraph(sFinalComments);
            x = vp.CurrentX();
            y = vp.CurrentY();
            vp.DrawLine(x, y, x + kRuleLength, y);
        }
        rs.reset();
        vp.setAction(ReportPrinter::paEndDoc);
    } catch (const OvError &e) {
        rs.reset();
        if (e.number == 380 && ReportPrinter::noPrinterUsable()) {
            platform::ui::MsgBox(
                libTranslate(u"Por favor, instale una impresora por defecto y vuelva a intentar."
                             u"//Para más información, vea en la Ayuda de Windows "
                             u"'Instalar impresoras'"_s),
                platform::ui::vbExclamation | platform::ui::vbOKOnly, libTranslate(u"Error"_s));
            return {};
        }
        Ov_M::Err_Raise(
            e, u"Ov_C_Ado::FillVsPrinterWithData"_s, u"sReportTitle: "_s + sReportTitle);
    }
    return {};
}

QVariant Ov_C_Ado::FillVsPrinterWithData(ReportPrinter &vp, const QString &sHdrLeftPart,
    const QString &sFinalComments, const QString &sReportTitle, bool bInTable, const QString &sSql,
    bool bAlternColors, const QString &sColFmt)
{
    QString sql = sSql;
    return FillVsPrinterWithData(
        vp, sHdrLeftPart, sFinalComments, sReportTitle, bInTable, sql, bAlternColors, sColFmt);
}

} // namespace OvObjects
