// Recordset exports to delimited text, an HTML table and ADO's XML format, and the XML import.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/AdoSupport.h"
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
    QString &vableAttribs, QString &vNullValues, bool bShowFieldNames)
{
    Ov_M::CallScope scope;
    try {
        if (vNullValues.isEmpty())
            vNullValues = u"&nbsp;"_s;
        pRecordset.MoveFirst();
        platform::ui::WaitPointer wait;
        const int count = pRecordset.FieldCount();
        QString out = u"<TABLE "_s + vableAttribs + u">"_s + vb::vbCrLf;
        if (bShowFieldNames) {
            out += u"\t<HEAD>"_s + vb::vbCrLf;
            for (int i = 0; i < count; ++i)
                out += u"\t\t<TD><B>"_s + xs::htmlText(pRecordset.Fields(i).Name()) + u"</B></TD>"_s
                    + vb::vbCrLf;
            out += u"\t</HEAD>"_s + vb::vbCrLf;
        }
        while (!pRecordset.Eof()) {
            out += u"\t<TR>"_s + vb::vbCrLf;
            for (int i = 0; i < count; ++i) {
                const QVariant v = pRecordset.Fields(i).Value();
                // The null text is the caller's markup, written as given.
                out += u"\t\t<TD>"_s
                    + (vb::IsNull(v) ? vNullValues : xs::htmlText(xs::valueText(v))) + u"</TD>"_s
                    + vb::vbCrLf;
            }
            out += u"\t</TR>"_s + vb::vbCrLf;
            pRecordset.MoveNext();
        }
        out += u"</TABLE>"_s + vb::vbCrLf;
        xs::appendText(sPathHtml, out);
        QCoreApplication::processEvents();
        return true;
    } catch (const OvError &e) {
        return xs::exportFailed(e, u"Ov_C_Ado::SendData_Rs_To_Html"_s);
    }
}

bool Ov_C_Ado::SendData_Rs_To_Html(ado::Recordset &pRecordset, const QString &sPathHtml,
    const QString &vableAttribs, const QString &vNullValues, bool bShowFieldNames)
{
    QString attribs = vableAttribs;
    QString nulls = vNullValues;
    return SendData_Rs_To_Html(pRecordset, sPathHtml, attribs, nulls, bShowFieldNames);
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
