// Filling combo and list boxes from a query or from a fixed list of texts.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;
using platform::Control;

namespace {

// A field value as text: Null is the empty text.
QString valueText(const QVariant &v)
{
    return vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v);
}

// The number an item carries: the id field without blanks, dashes and brackets, read up to
// the first character that cannot continue a number ("(9) 8-7" is 987).
qint32 itemValue(const QVariant &v)
{
    QString text = valueText(v);
    for (const QChar c : { u' ', u'-', u'(', u')' })
        text.remove(c);
    return vb::CLng(vb::Val(text));
}

// Runs a reading statement that the caller prepared; the rows stay in the recordset.
std::unique_ptr<ado::Recordset> openRows(ado::Connection &cn, const QString &sql)
{
    auto rs = std::make_unique<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, &cn, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    return rs;
}

// The first item whose text, trimmed and upper-cased, is the text trimmed and upper-cased.
int itemByText(const Control &c, const QString &text)
{
    const QString wanted = vb::Trim(text).toUpper();
    for (int i = 0; i < c.listCount(); ++i) {
        if (vb::Trim(c.list(i)).toUpper() == wanted)
            return i;
    }
    return -1;
}

QString controlDetail(const Control &c)
{
    return u"Control: "_s + c.name() + u"\r\n"_s;
}

} // namespace

qint32 Ov_C_Ado::FillControl(
    QWidget *Ctl, QString &sSql, bool bChooseFirstItem, bool bClearFirst, bool bFirstItemEmpty)
{
    Ov_M::CallScope scope;
    const Control c(Ctl);
    try {
        sSql = prepareReading(sSql, false);
        std::unique_ptr<ado::Recordset> rs = openRows(connectionOrRaise(), sSql);
        if (bClearFirst)
            c.clear();
        if (bFirstItemEmpty)
            c.addItem(QString());
        const long count = rs->RecordCount();
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString text = valueText(rs->Fields(0).Value());
            if (!text.isEmpty())
                c.addItem(vb::Trim(text));
        }
        rs->Close();
        if (c.listCount() > 0 && bChooseFirstItem)
            c.setListIndex(0);
        return qint32(count);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::FillControl"_s, controlDetail(c) + u"SQL="_s + sSql);
    }
}

qint32 Ov_C_Ado::FillControl(QWidget *Ctl, const QString &sSql, bool bChooseFirstItem,
    bool bClearFirst, bool bFirstItemEmpty)
{
    QString sql = sSql;
    return FillControl(Ctl, sql, bChooseFirstItem, bClearFirst, bFirstItemEmpty);
}

qint32 Ov_C_Ado::FillControl2(QWidget *Ctl, QString &sSql, const QString &sShowField,
    const QString &sItemDataField, bool bAddItemDataToText, bool bChooseFirstItem,
    const QString &sChooseItemdataOrText, bool bClearFirst, bool bFirstItemEmpty)
{
    Ov_M::CallScope scope;
    const Control c(Ctl);
    try {
        if (bClearFirst)
            c.clear();
        sSql = prepareReading(sSql, true);
        const bool several = sShowField.contains(QLatin1Char(','));
        QStringList showFields = sShowField.split(QLatin1Char(','));
        for (QString &f : showFields)
            f = vb::Trim(f);
        std::unique_ptr<ado::Recordset> rs = openRows(connectionOrRaise(), sSql);
        if (bFirstItemEmpty) {
            c.addItem(QString());
            c.setItemData(c.newIndex(), 0);
        }
        const long count = rs->RecordCount();
        for (; !rs->Eof(); rs->MoveNext()) {
            if (several) {
                QStringList texts;
                for (const QString &f : showFields)
                    texts << valueText(rs->Fields(f).Value());
                c.addItem(vb::Trim(texts.join(QLatin1Char('\t'))));
            } else {
                const QString shown = valueText(rs->Fields(showFields.first()).Value());
                if (shown.isEmpty())
                    continue;
                if (bAddItemDataToText)
                    c.addItem(
                        vb::Trim(valueText(rs->Fields(sItemDataField).Value())) + u") "_s + shown);
                else
                    c.addItem(vb::Trim(shown));
            }
            c.setItemData(c.newIndex(), itemValue(rs->Fields(sItemDataField).Value()));
        }
        rs->Close();

        if (c.listCount() > 0) {
            if (bChooseFirstItem) {
                c.setListIndex(0);
            } else if (!sChooseItemdataOrText.isEmpty()) {
                const QString wanted = vb::Trim(sChooseItemdataOrText);
                int found = -1;
                if (vb::IsNumeric(wanted)) {
                    const double id = vb::CDbl(wanted);
                    for (int i = 0; i < c.listCount() && found < 0; ++i) {
                        if (c.itemData(i) == id)
                            found = i;
                    }
                } else {
                    found = itemByText(c, wanted);
                }
                if (found >= 0)
                    c.setListIndex(found);
            }
        }
        return qint32(count);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::FillControl2"_s, controlDetail(c) + u"SQL="_s + sSql);
    }
}

qint32 Ov_C_Ado::FillControl2(QWidget *Ctl, const QString &sSql, const QString &sShowField,
    const QString &sItemDataField, bool bAddItemDataToText, bool bChooseFirstItem,
    const QString &sChooseItemdataOrText, bool bClearFirst, bool bFirstItemEmpty)
{
    QString sql = sSql;
    return FillControl2(Ctl, sql, sShowField, sItemDataField, bAddItemDataToText, bChooseFirstItem,
        sChooseItemdataOrText, bClearFirst, bFirstItemEmpty);
}

QVariant Ov_C_Ado::FillControl3(
    QWidget *Ctl, const QString &sChooseText, const QVariantList &sValues)
{
    Ov_M::CallScope scope;
    const Control c(Ctl);
    try {
        c.clear();
        for (const QVariant &v : sValues)
            c.addItem(libTranslate(valueText(v).remove(QLatin1Char('&'))));
        if (!sChooseText.isEmpty()) {
            const int found = itemByText(c, sChooseText);
            if (found >= 0)
                c.setListIndex(found);
        }
        return {};
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::FillControl3"_s, controlDetail(c));
    }
}

} // namespace OvObjects
