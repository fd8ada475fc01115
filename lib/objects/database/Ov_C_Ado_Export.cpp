// Recordset exports to delimited text (Windows-1252), an HTML table (UTF-8) and ADO's XML format,
// and the XML import.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/ExportSupport.h"
#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>
#include <QDir>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;
namespace xs = exportsupport;

namespace { } // namespace

bool Ov_C_Ado::SendData_Rs_To_Txt(
    ado::Recordset &pRecordset, const QString &sPathTxt, const QString &sSeparador)
{
    Ov_M::CallScope scope;
    try {
        xs::checkTarget(sPathTxt);
        try {
            pRecordset.MoveFirst();
        } catch (const OvError &) {
            xs::writeText(sPathTxt, QString()); // the file is replaced even when nothing follows
            throw;
        }
        platform::ui::WaitPointer wait;
        const int count = pRecordset.FieldCount();
        QStringList cells;
        for (int i = 0; i < count; ++i)
            cells.append(xs::delimitedField(pRecordset.Fields(i).Name(), sSeparador));
        QString out = cells.join(sSeparador) + vb::vbCrLf;
        while (!pRecordset.Eof()) {
            cells.clear();
            for (int i = 0; i < count; ++i)
                cells.append(xs::delimitedField(
                    vb::Trim(xs::valueText(pRecordset.Fields(i).Value())), sSeparador));
            out += cells.join(sSeparador) + vb::vbCrLf;
            pRecordset.MoveNext();
        }
        xs::writeText(sPathTxt, out);
        return true;
    } catch (const OvError &e) {
        return xs::exportFailed(e, u"Ov_C_Ado::SendData_Rs_To_Txt"_s);
    }
}

bool Ov_C_Ado::SendData_Rs_To_Html(ado::Recordset &pRecordset, const QString &sPathHtml,
    QString &vableAttribs, QString &vNullValues, bool bShowFieldNames, const QStringList &titles)
{
    Ov_M::CallScope scope;
    try {
        if (vNullValues.isEmpty())
            vNullValues = u"&nbsp;"_s;
        pRecordset.MoveFirst();
        platform::ui::WaitPointer wait;
        const int count = pRecordset.FieldCount();
        const QString crlf = vb::vbCrLf;
        QString out = u"<TABLE "_s + vableAttribs + u">"_s + crlf;
        if (bShowFieldNames) {
            out += u"\t<THEAD>"_s + crlf + u"\t\t<TR>"_s + crlf;
            for (int i = 0; i < count; ++i) {
                // The titles a caller shows stand in for the field names.
                const QString title = titles.value(i);
                out += u"\t\t\t<TH>"_s
                    + xs::htmlText(title.isEmpty() ? pRecordset.Fields(i).Name() : title)
                    + u"</TH>"_s + crlf;
            }
            out += u"\t\t</TR>"_s + crlf + u"\t</THEAD>"_s + crlf;
        }
        out += u"\t<TBODY>"_s + crlf;
        while (!pRecordset.Eof()) {
            out += u"\t\t<TR>"_s + crlf;
            for (int i = 0; i < count; ++i) {
                const QVariant v = pRecordset.Fields(i).Value();
                // The null text is the caller's markup, written as given.
                out += u"\t\t\t<TD>"_s
                    + (vb::IsNull(v) ? vNullValues : xs::htmlText(xs::valueText(v))) + u"</TD>"_s
                    + crlf;
            }
            out += u"\t\t</TR>"_s + crlf;
            pRecordset.MoveNext();
        }
        out += u"\t</TBODY>"_s + crlf + u"</TABLE>"_s + crlf;
        xs::appendUtf8Html(sPathHtml, out);
        QCoreApplication::processEvents();
        return true;
    } catch (const OvError &e) {
        return xs::exportFailed(e, u"Ov_C_Ado::SendData_Rs_To_Html"_s);
    }
}

bool Ov_C_Ado::SendData_Rs_To_Html(ado::Recordset &pRecordset, const QString &sPathHtml,
    const QString &vableAttribs, const QString &vNullValues, bool bShowFieldNames,
    const QStringList &titles)
{
    QString attribs = vableAttribs;
    QString nulls = vNullValues;
    return SendData_Rs_To_Html(pRecordset, sPathHtml, attribs, nulls, bShowFieldNames, titles);
}

bool Ov_C_Ado::SendData_Rs_To_Xml(ado::Recordset &pRecordset, const QString &sPathXml)
{
    Ov_M::CallScope scope;
    try {
        platform::ui::WaitPointer wait;
        if (Ov_M_File::File_Exists(sPathXml, Ov_M_File::attrArchive, true))
            Ov_M_File::File_Kill(sPathXml);
        xs::checkTarget(sPathXml);
        pRecordset.Save(QDir::fromNativeSeparators(sPathXml), ado::adPersistXML);
        return true;
    } catch (const OvError &e) {
        return xs::exportFailed(e, u"Ov_C_Ado::SendData_Rs_To_Xml"_s);
    }
}

std::unique_ptr<ado::Recordset> Ov_C_Ado::SendData_Xml_To_Rs(const QVariant &sPathXml)
{
    Ov_M::CallScope scope;
    try {
        auto rs = std::make_unique<ado::Recordset>();
        rs->Open(QDir::fromNativeSeparators(vb::CStr(sPathXml)), m_cn.get(), ado::adOpenForwardOnly,
            ado::adLockReadOnly, ado::adCmdFile);
        return rs;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SendData_Xml_To_Rs"_s, QString());
    }
}

} // namespace OvObjects
