// Moving one record between a settings table and the controls of a window by key: a control's
// Tag names its row (sDato) of the table's group, the value goes to sValor.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_C_Ado_Binding_Internal.h"
#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QAbstractSlider>
#include <QDate>

#include <optional>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;
namespace fmt = Ov_M_Format;
using binding::controlsOf;
using binding::valueText;
using platform::Control;

namespace {

const QString kAllSettings = u"nIdDato>0"_s;

bool isKeyValueKind(const QString &type)
{
    return type == u"TEXTBOX"_s || type == u"COMBOBOX"_s || type == u"LABEL"_s
        || type == u"CHECKBOX"_s;
}

// The first letter of the setting's name, after a table qualifier.
QChar letterOf(const QString &tag)
{
    QString up = tag.toUpper();
    const qsizetype dot = up.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        up = up.mid(dot + 1);
    return up.isEmpty() ? QChar() : up.at(0);
}

// A date written dd/mm/yyyy as the digits yyyymmdd.
QString dateDigits(const QString &text)
{
    return vb::CStr(vb::Val(text.right(4) + text.mid(3, 2) + text.left(2)));
}

QString leadingNumber(const QString &text)
{
    return vb::CStr(vb::Val(text));
}

bool carriesItemData(const Control &c)
{
    const int n = c.listCount();
    return n > 0 && (c.itemData(0) != 0 || (n > 1 && c.itemData(1) != 0));
}

QString settingValue(const Control &c, const QString &type, QChar letter)
{
    if (type == u"TEXTBOX"_s) {
        const QString text = c.text();
        if (text.isEmpty() || letter == u'N')
            return text;
        return letter == u'D' ? dateDigits(text) : vb::Trim(text);
    }
    if (type == u"COMBOBOX"_s) {
        if (carriesItemData(c)) {
            const int i = c.listIndex();
            return i < 0 ? QString() : QString::number(c.itemData(i));
        }
        const QString text = c.text();
        if (letter == u'N')
            return leadingNumber(text);
        return letter == u'D' ? dateDigits(text) : vb::Trim(text);
    }
    if (type == u"LABEL"_s) {
        const QString caption = c.caption();
        const QString up = caption.toUpper();
        if (up == u"SI"_s || up == u"YES"_s)
            return u"1"_s;
        if (up == u"NO"_s)
            return u"0"_s;
        if (letter == u'N')
            return leadingNumber(caption);
        return letter == u'D' ? dateDigits(caption) : vb::Trim(caption);
    }
    return vb::CStr(c.value()); // a check box: 0, 1 or 2
}

// The statement that reads one setting of the group; the setting's name is its parameter.
QString settingLookup(const QString &table, const QString &where)
{
    return u"SELECT sValor FROM "_s + table + u" WHERE ("_s + where + u") AND sDato=?"_s;
}

// The stored value of a setting; none when the group has no row of that name.
std::optional<QVariant> storedSetting(ado::Connection &cn, const QString &sql, const QString &tag)
{
    std::unique_ptr<ado::Recordset> rs = cn.Execute(sql, QVariantList { tag });
    if (!rs || !(rs->State() & ado::adStateOpen) || rs->Eof())
        return std::nullopt;
    return rs->Fields(0).Value();
}

// Warns when the group has no row for the setting; the save goes on all the same.
void warnWhenMissing(ado::Connection &cn, const QString &sql, const QString &table,
    const QString &where, const QString &tag)
{
    try {
        if (storedSetting(cn, sql, tag))
            return;
    } catch (const OvError &) {
        // a failed look-up warns as a missing row does
    }
    QString value;
    const qsizetype eq = where.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        const qsizetype next = where.indexOf(QLatin1Char('='), eq + 1);
        value = where.mid(eq + 1, next < 0 ? -1 : next - eq - 1);
    }
    try {
        platform::ui::MsgBox(tag
                + libTranslate(u" -> El valor para esta variable no se encuentra en la tabla. "
                               u"Variable/Tabla: sDato/"_s)
                + table + value,
            platform::ui::vbExclamation, libTranslate(u"Aviso"_s));
    } catch (const OvError &) { }
}

QString displayDate(const QString &stored)
{
    return stored.isEmpty() ? QString()
                            : fmt::Fmt_DateTime(fmt::efd_Date_NumToStr, stored).toString();
}

void showSetting(const Control &c, const QString &type, QChar letter, const QString &stored)
{
    if (type == u"CHECKBOX"_s) {
        c.setValue(vb::Val(stored) == 0 ? 0 : 1);
        return;
    }
    if (type == u"COMBOBOX"_s && carriesItemData(c)) {
        for (int i = 0; i < c.listCount(); ++i) {
            if (QString::number(c.itemData(i)) == stored)
                c.setListIndex(i);
        }
        return;
    }
    QString shown = letter == u'D' ? displayDate(stored) : stored;
    if (type == u"TEXTBOX"_s) {
        c.setText(shown);
    } else if (type == u"LABEL"_s) {
        if (letter == u'B' && (stored == u"1"_s || stored == u"0"_s))
            shown = stored == u"1"_s ? u"SI"_s : u"NO"_s;
        c.setCaption(shown);
    } else if (c.style() == 2) {
        for (int i = 0; i < c.listCount(); ++i) {
            if (c.list(i) == shown)
                c.setListIndex(i);
        }
    } else {
        c.setText(shown);
    }
}

} // namespace

bool Ov_C_Ado::SendData2_Frm_To_Db(QObject *oForm, const QString &sTable, QString &sWhere)
{
    Ov_M::CallScope scope;
    QString statement;
    try {
        if (sWhere.isEmpty())
            sWhere = kAllSettings;
        ado::Connection &cn = connectionOrRaise();
        const QString lookup = SQL_Mutate(settingLookup(sTable, sWhere));
        const QString update = SQL_Mutate(
            u"UPDATE "_s + sTable + u" SET sValor=? WHERE ("_s + sWhere + u") AND sDato=?"_s);

        // Values and warnings first, so that no box waits while the rows are locked.
        QList<QVariantList> changes;
        for (const Control &c : controlsOf(oForm)) {
            const QString tag = c.tag();
            const QString type = c.typeName().toUpper();
            if (tag.isEmpty() || !isKeyValueKind(type))
                continue;
            statement = update + vb::vbCrLf + u"sDato="_s + tag;
            const QString value = settingValue(c, type, letterOf(tag));
            statement = update + vb::vbCrLf + u"sValor="_s + value + u" sDato="_s + tag;
            warnWhenMissing(cn, lookup, sTable, sWhere, tag);
            changes << QVariantList { value, tag };
        }
        allOrNone([&] {
            for (const QVariantList &change : std::as_const(changes)) {
                statement = update + vb::vbCrLf + u"sValor="_s + change.at(0).toString()
                    + u" sDato="_s + change.at(1).toString();
                m_sSql = update;
                cn.executeNoRecords(update, change);
            }
        });
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SendData2_Frm_To_Db"_s, u"sSql="_s + statement);
    }
}

bool Ov_C_Ado::SendData2_Frm_To_Db(QObject *oForm, const QString &sTable, const QString &sWhere)
{
    QString where = sWhere;
    return SendData2_Frm_To_Db(oForm, sTable, where);
}

bool Ov_C_Ado::SendData2_Db_To_Frm(QObject *oForm, const QString &sTable, QString &sWhere)
{
    Ov_M::CallScope scope;
    try {
        if (sWhere.isEmpty())
            sWhere = kAllSettings;
        ado::Connection &cn = connectionOrRaise();
        const QString lookup = SQL_Mutate(settingLookup(sTable, sWhere));
        for (const Control &c : controlsOf(oForm)) {
            const QString tag = c.tag();
            const QString type = c.typeName().toUpper();
            if (tag.isEmpty() || !isKeyValueKind(type))
                continue;
            m_sSql = lookup;
            const std::optional<QVariant> stored = storedSetting(cn, lookup, tag);
            showSetting(c, type, letterOf(tag), stored ? valueText(*stored) : QString());
        }
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SendData2_Db_To_Frm"_s, QString());
    }
}

bool Ov_C_Ado::SendData2_Db_To_Frm(QObject *oForm, const QString &sTable, const QString &sWhere)
{
    QString where = sWhere;
    return SendData2_Db_To_Frm(oForm, sTable, where);
}

} // namespace OvObjects
