// Moving one record between a table and the controls of a window by column: a control's Tag
// names its column. The binding by key is in Ov_C_Ado_BindingSettings.cpp.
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

// Runs one step on a control; a member the control does not have passes the step over.
template <typename Step> void tolerant(Step &&step)
{
    try {
        step();
    } catch (const OvError &e) {
        if (e.number != platform::vberr::NotSupported)
            throw;
    }
}

// Only the controls placed directly on the named container (and element) are bound.
struct ContainerFilter
{
    QString name;
    QString index;

    bool passes(const Control &c) const
    {
        if (name.isEmpty())
            return true;
        const Control box = c.container();
        if (box.isNull())
            return true;
        if (box.name().toLower() != name.toLower())
            return false;
        if (index.isEmpty())
            return true;
        const std::optional<int> i = box.index();
        return i && QString::number(*i) == index;
    }
};

// The conversion a column binding uses: "nid", else the tag's first letter.
QString prefixOf(const QString &tag)
{
    const QString lower = tag.toLower();
    return lower.startsWith(u"nid"_s) ? u"nid"_s : lower.left(1);
}

QVariant wholeNumber(const QVariant &v)
{
    const double d = vb::CDbl(v);
    return d == qint64(d) ? QVariant(qint64(d)) : QVariant(d);
}

// A slider shows a loaded value outside its range at its nearest end, and a fraction as a
// whole number. What was loaded is kept beside it until the slider moves, so that a save
// writes back the stored value and not the position it shows.
const QString kLoadedValue = u"kivoraLoadedValue"_s;

QObject *loadedMemo(const Control &c)
{
    QWidget *w = c.widget();
    return w ? w->findChild<QObject *>(kLoadedValue, Qt::FindDirectChildrenOnly) : nullptr;
}

void rememberLoaded(const Control &c, const QString &text)
{
    auto *slider = qobject_cast<QAbstractSlider *>(c.widget());
    if (!slider)
        return;
    QObject *memo = loadedMemo(c);
    if (!memo) {
        memo = new QObject(slider);
        memo->setObjectName(kLoadedValue);
        QObject::connect(slider, &QAbstractSlider::valueChanged, memo,
            [memo] { memo->setProperty("text", QVariant()); });
    }
    memo->setProperty("text", text);
}

// The value a control gives its column, or none when the control is left out (a tag of
// no known kind, a control without a value).
std::optional<QVariant> columnValue(const Control &c, const QString &prefix)
{
    if (prefix == u"nid"_s && c.hasList()) {
        const int i = c.listIndex();
        return QVariant(i < 0 ? 0 : c.itemData(i));
    }
    QVariant v;
    try {
        const QObject *memo = loadedMemo(c);
        const QVariant loaded = memo ? memo->property("text") : QVariant();
        v = loaded.isValid() ? loaded : c.value();
    } catch (const OvError &e) {
        if (e.number == platform::vberr::NotSupported)
            return std::nullopt;
        throw;
    }
    if (prefix == u"nid"_s || prefix == u"n"_s)
        return fmt::Fmt_Nu(v, 0, false, false);
    if (prefix == u"s"_s || prefix == u"m"_s)
        return QVariant(vb::Trim(valueText(v)));
    if (prefix == u"d"_s) {
        if (v.typeId() == QMetaType::QDate) {
            const QDate d = v.toDate();
            return QVariant(d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0);
        }
        return wholeNumber(fmt::Fmt_DateTime(fmt::efd_Date_StrToNum, valueText(v)));
    }
    if (prefix == u"h"_s)
        return wholeNumber(fmt::Fmt_DateTime(fmt::efd_Time_StrToNum, valueText(v)));
    if (prefix == u"b"_s) {
        if (v.typeId() == QMetaType::Bool) // an option button
            return QVariant(v.toBool() ? 1 : 0);
        const QString text = valueText(v);
        return QVariant(text == u"0"_s || text.toUpper() == u"NO"_s ? 0 : 1);
    }
    return std::nullopt;
}

// What a bound control would write right after its row was loaded, with the table and key of
// that row: a save writes only the columns whose controls changed since, so that two
// workstations editing different fields of one record both keep their change.
const char *const kLoadedRow = "kivoraLoadedRow";
const char *const kLoadedText = "kivoraLoadedText";

QString rowMark(const QString &table, const QVariant &key)
{
    return table.toLower() + u"|"_s + valueText(key);
}

void rememberAsLoaded(const Control &c, const QString &prefix, const QString &mark)
{
    QWidget *w = c.widget();
    if (!w)
        return;
    std::optional<QVariant> v;
    try {
        v = columnValue(c, prefix);
    } catch (const OvError &) { }
    w->setProperty(kLoadedRow, v ? QVariant(mark) : QVariant());
    w->setProperty(kLoadedText, v ? QVariant(valueText(*v)) : QVariant());
}

// A control this window writes once is written by every later save until its row loads
// again: a value changed back after a save, or a save rolled back, still reaches the row.
bool unchangedSinceLoad(const Control &c, const QString &mark, const QVariant &value)
{
    QWidget *w = c.widget();
    if (!w)
        return false;
    const bool same = !mark.isEmpty() && w->property(kLoadedRow).toString() == mark
        && w->property(kLoadedText).isValid()
        && w->property(kLoadedText).toString() == valueText(value);
    if (!same)
        w->setProperty(kLoadedRow, QVariant());
    return same;
}

// The text a column's value shows in a control, or none for a tag of no known kind.
std::optional<QString> shownText(const QVariant &value, const QString &prefix)
{
    if (prefix == u"nid"_s || prefix == u"n"_s)
        return vb::CStr(fmt::Fmt_Nu(value, 0, false, false));
    if (prefix == u"s"_s || prefix == u"m"_s)
        return vb::Trim(valueText(value));
    // No stored date or time shows as an empty field, without a message.
    if (prefix == u"d"_s)
        return vb::IsNull(value) ? QString()
                                 : fmt::Fmt_DateTime(fmt::efd_Date_NumToStr, value).toString();
    if (prefix == u"h"_s)
        return vb::IsNull(value) ? QString()
                                 : fmt::Fmt_DateTime(fmt::efd_Time_NumToStr, value).toString();
    if (prefix == u"b"_s)
        return vb::IsNull(value) ? u"0"_s : valueText(value);
    return std::nullopt;
}

void showInControl(const Control &c, const QString &tag, const QString &text)
{
    const QString type = c.typeName().toLower();
    if (type == u"textbox"_s || type == u"richtextbox"_s || type == u"label"_s) {
        tolerant([&] { c.setValue(text); });
    } else if (type == u"checkbox"_s) {
        const int v = vb::CBool(text) ? 1 : 0;
        tolerant([&] { c.setValue(v); });
    } else if (type == u"slider"_s) {
        const double v = vb::CDbl(text);
        tolerant([&] { c.setValue(v); });
        rememberLoaded(c, text);
    } else if (type == u"dtpicker"_s) {
        // A date field cannot be empty: it keeps its date when there is none to show.
        try {
            if (!text.isEmpty())
                c.setText(text);
        } catch (const OvError &) { }
    } else if (type == u"combobox"_s) {
        tolerant([&] {
            if (tag.toLower().startsWith(u"nid"_s) && c.listCount() > 0) {
                if (c.style() != 2)
                    c.setText(QString());
                for (int i = 0; i < c.listCount(); ++i) {
                    if (QString::number(c.itemData(i)) == text)
                        c.setListIndex(i);
                }
            } else if (c.style() == 2) {
                for (int i = 0; i < c.listCount(); ++i) {
                    if (c.list(i).toLower() == text.toLower())
                        c.setListIndex(i);
                }
            } else {
                c.setText(text == u"0"_s ? QString() : text);
            }
        });
    }
}

} // namespace

bool Ov_C_Ado::SendData1_Frm_To_Db(QObject *oForm, const QString &sTable, const QString &sWhere,
    const QString &sContainerName, const QString &sContainerIndex)
{
    Ov_M::CallScope scope;
    QString sFlds;
    QString sVals;
    QString current;
    // Without a condition a save would give every row of the table this window's values.
    if (sWhere.trimmed().isEmpty())
        Ov_M::Err_Raise(OvError(platform::errInvalidProcedureCall,
                            vb::ErrorDescription(platform::errInvalidProcedureCall)),
            u"Ov_C_Ado::SendData1_Frm_To_Db"_s, u"sWhere= (empty: nothing saved)"_s);
    try {
        const ContainerFilter filter { sContainerName, sContainerIndex };
        ado::Recordset rs;
        if (!GetRs(u"SELECT * FROM "_s + sTable + u" WHERE "_s + sWhere, rs))
            return true;

        const QList<Control> controls = controlsOf(oForm);
        // One row: only what changed since that row was loaded is written.
        const QString mark
            = rs.RecordCount() == 1 ? rowMark(sTable, rs.Fields(0).Value()) : QString();
        QStringList columns;
        QVariantList values;
        for (int f = 1; f < rs.FieldCount(); ++f) { // the first column is the key
            const QString column = rs.Fields(f).Name();
            for (const Control &c : controls) {
                current = c.name();
                if (!filter.passes(c) || c.tag().compare(column, Qt::CaseInsensitive) != 0)
                    continue;
                const std::optional<QVariant> v = columnValue(c, prefixOf(c.tag()));
                if (!v || unchangedSinceLoad(c, mark, *v))
                    continue;
                columns << column;
                values << *v;
                sFlds += (sFlds.isEmpty() ? QString() : u","_s) + column;
                sVals += (sVals.isEmpty() ? QString() : u","_s) + valueText(*v);
            }
        }
        const QString key = rs.Fields(0).Name();
        QVariantList keys;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            keys << rs.Fields(0).Value();
        rs.Close();
        if (columns.isEmpty())
            return true; // nothing bound to this table, or nothing changed

        QString sets;
        for (const QString &column : std::as_const(columns))
            sets += (sets.isEmpty() ? QString() : u","_s) + platform::sql::quoteName(column)
                + u"=?"_s;
        // Each selected row by its own key value, all of them or none.
        m_sSql = u"UPDATE "_s + sTable + u" SET "_s + sets + u" WHERE "_s
            + platform::sql::quoteName(key) + u"<=>?"_s;
        ado::Connection &cn = connectionOrRaise();
        allOrNone([&] {
            for (const QVariant &id : std::as_const(keys))
                cn.executeNoRecords(m_sSql, QVariantList(values) << id);
        });
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SendData1_Frm_To_Db"_s,
            sFlds.isEmpty()
                ? QString(u"Control="_s + current)
                : QString(u"sFlds="_s + sFlds + vb::vbCrLf + u"sVals="_s + sVals + vb::vbCrLf));
    }
}

bool Ov_C_Ado::SendData1_Db_To_Frm(QObject *oForm, const QString &sTable, const QString &sWhere,
    const QString &sContainerName, const QString &sContainerIndex)
{
    Ov_M::CallScope scope;
    int nPaso = 1;
    QString tag;
    const QString statement
        = u"SELECT * FROM "_s + sTable + (sWhere.isEmpty() ? QString() : u" WHERE "_s + sWhere);
    try {
        m_sSql = statement;
        const ContainerFilter filter { sContainerName, sContainerIndex };
        ado::Recordset rs;
        if (GetRs(statement, rs)) {
            nPaso = 2;
            const QList<Control> controls = controlsOf(oForm);
            const QString mark = rs.Eof() ? QString() : rowMark(sTable, rs.Fields(0).Value());
            for (int f = 0; f < rs.FieldCount(); ++f) {
                const QString column = rs.Fields(f).Name();
                const QVariant value = rs.Fields(f).Value();
                for (const Control &c : controls) {
                    nPaso = 3;
                    tag = c.tag();
                    if (!filter.passes(c) || tag.compare(column, Qt::CaseInsensitive) != 0)
                        continue;
                    nPaso = 4;
                    const std::optional<QString> text = shownText(value, prefixOf(tag));
                    if (!text)
                        continue;
                    nPaso = 5;
                    showInControl(c, tag, *text);
                    rememberAsLoaded(c, prefixOf(tag), mark);
                }
            }
        }
        if (rs.State() & ado::adStateOpen)
            rs.Close();
        return true;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::SendData1_Db_To_Frm"_s,
            u"SQL= "_s + statement + vb::vbCrLf + u"Ctl.Tag= "_s + tag + vb::vbCrLf + u"nPaso= "_s
                + QString::number(nPaso));
    }
}

} // namespace OvObjects
