#include "DI_M.h"

#include "AA_M.h"
#include "DI_F.h"
#include "XX_M_General.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"

#include <QSet>

#include <optional>
#include <utility>
#include <vector>

namespace Kivora::DI_M {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using platform::CalendarEvent;
using platform::CalendarTime;

namespace {

const QString kTable = u"dietarioevento"_s;
const QString kDateFormat = u"dd/MM/yyyy"_s;

// The columns the week load reads, as the store copies them.
const QStringList kEventColumns { u"nIdDietarioEvento"_s, u"nIdSucursal"_s, u"nIdEmpleado"_s,
    u"nIdCliente"_s, u"nIdPaciente"_s, u"sInicio"_s, u"sFin"_s, u"nIdRecordatorio"_s, u"sAsunto"_s,
    u"mDescripcion"_s, u"sRef"_s, u"sLugar"_s, u"sTelefono1"_s, u"sTelefono2"_s, u"bReunion"_s,
    u"bPrivado"_s, u"nIdTipoAsuntoDietario"_s, u"nIdTipoGrupoDietario"_s, u"nEstado"_s,
    u"nImportancia"_s, u"sIconos"_s };

// The record's field for each column of field_list, and whether it is a number.
struct Column
{
    const char16_t *name;
    QString EventRecord::*field;
    bool number;
};

const Column kSaved[] = {
    { u"nIdSucursal", &EventRecord::nIdSucursal, true },
    { u"nIdEmpleado", &EventRecord::nIdEmpleado, true },
    { u"nIdCliente", &EventRecord::nIdCliente, true },
    { u"nIdPaciente", &EventRecord::nIdPaciente, true },
    { u"sInicio", &EventRecord::sInicio, false },
    { u"sFin", &EventRecord::sFin, false },
    { u"nIdRecordatorio", &EventRecord::nIdRecordatorio, true },
    { u"sAsunto", &EventRecord::sAsunto, false },
    { u"mDescripcion", &EventRecord::mDescripcion, false },
    { u"sRef", &EventRecord::sRef, false },
    { u"sLugar", &EventRecord::sLugar, false },
    { u"sTelefono1", &EventRecord::sTelefono1, false },
    { u"sTelefono2", &EventRecord::sTelefono2, false },
    { u"bReunion", &EventRecord::bReunion, true },
    { u"bPrivado", &EventRecord::bPrivado, true },
    { u"nIdTipoAsuntoDietario", &EventRecord::nIdTipoAsuntoDietario, true },
    { u"nEstado", &EventRecord::nEstado, true },
    { u"nImportancia", &EventRecord::nImportancia, true },
    { u"nIdTipoGrupoDietario", &EventRecord::nIdTipoGrupoDietario, true },
    { u"sIconos", &EventRecord::sIconos, false },
};

// A cell as the record holds it: Null is the empty text, numbers their decimal text.
QString cell(const platform::ado::Recordset &rs, int index)
{
    const QVariant v = rs.value(index);
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// The record's fields a load copies, by column name: those of a single row load (every one
// but the branch) and, for the week load, the client's and patient's names too.
struct Copied
{
    const char16_t *column;
    QString EventRecord::*field;
};

const Copied kRowColumns[] = {
    { u"nIdEmpleado", &EventRecord::nIdEmpleado },
    { u"nIdCliente", &EventRecord::nIdCliente },
    { u"nIdPaciente", &EventRecord::nIdPaciente },
    { u"sInicio", &EventRecord::sInicio },
    { u"sFin", &EventRecord::sFin },
    { u"nIdRecordatorio", &EventRecord::nIdRecordatorio },
    { u"sAsunto", &EventRecord::sAsunto },
    { u"mDescripcion", &EventRecord::mDescripcion },
    { u"sRef", &EventRecord::sRef },
    { u"sLugar", &EventRecord::sLugar },
    { u"sTelefono1", &EventRecord::sTelefono1 },
    { u"sTelefono2", &EventRecord::sTelefono2 },
    { u"bReunion", &EventRecord::bReunion },
    { u"bPrivado", &EventRecord::bPrivado },
    { u"nIdTipoAsuntoDietario", &EventRecord::nIdTipoAsuntoDietario },
    { u"nEstado", &EventRecord::nEstado },
    { u"nImportancia", &EventRecord::nImportancia },
    { u"nIdTipoGrupoDietario", &EventRecord::nIdTipoGrupoDietario },
    { u"sIconos", &EventRecord::sIconos },
};

// The numbers of an event the calendar shows.
struct ShownNumbers
{
    int reminder = 0;
    int meeting = 0;
    int isPrivate = 0;
    int label = 0;
    int busy = 0;
    int importance = 0;
    int schedule = 0;
};

// The texts the calendar shows of a row; its numbers are read as numbers, and the rest of the
// record is copied from the last row only.
bool shownText(QString EventRecord::*field)
{
    return field == &EventRecord::sInicio || field == &EventRecord::sFin
        || field == &EventRecord::sAsunto || field == &EventRecord::sLugar
        || field == &EventRecord::sCliente || field == &EventRecord::sPaciente;
}

// The recordset's place of each copied column, found once for all its rows (-1: none).
class RowCopier
{
public:
    RowCopier(const platform::ado::Recordset &rs, bool withNames)
    {
        for (const Copied &c : kRowColumns)
            m_columns.push_back({ rs.fieldIndex(QString::fromUtf16(c.column)), c.field });
        if (withNames) {
            m_columns.push_back({ rs.fieldIndex(u"sCliente"_s), &EventRecord::sCliente });
            m_columns.push_back({ rs.fieldIndex(u"sPaciente"_s), &EventRecord::sPaciente });
        }
        m_description = rs.fieldIndex(u"mDescripcion"_s);
        const char16_t *numbers[] = { u"nIdRecordatorio", u"bReunion", u"bPrivado",
            u"nIdTipoAsuntoDietario", u"nEstado", u"nImportancia", u"nIdTipoGrupoDietario" };
        for (int i = 0; i < 7; ++i)
            m_numbers[i] = rs.fieldIndex(QString::fromUtf16(numbers[i]));
    }
    void copy(const platform::ado::Recordset &rs, EventRecord &r) const
    {
        for (const auto &[index, field] : m_columns)
            r.*field = index >= 0 ? cell(rs, index) : QString();
    }
    // The texts the calendar shows, the description only of an event that is not private,
    // and its numbers.
    ShownNumbers copyShown(const platform::ado::Recordset &rs, EventRecord &r) const
    {
        for (const auto &[index, field] : m_columns) {
            if (shownText(field))
                r.*field = index >= 0 ? cell(rs, index) : QString();
        }
        auto whole = [&rs](int index) { return index >= 0 ? rs.value(index).toInt() : 0; };
        ShownNumbers n;
        n.reminder = whole(m_numbers[0]);
        n.meeting = whole(m_numbers[1]);
        n.isPrivate = whole(m_numbers[2]);
        n.label = whole(m_numbers[3]);
        n.busy = whole(m_numbers[4]);
        n.importance = whole(m_numbers[5]);
        n.schedule = whole(m_numbers[6]);
        r.mDescripcion
            = n.isPrivate == 1 || m_description < 0 ? QString() : cell(rs, m_description);
        return n;
    }

private:
    std::vector<std::pair<int, QString EventRecord::*>> m_columns;
    int m_description = -1;
    int m_numbers[7] = { -1, -1, -1, -1, -1, -1, -1 };
};

int number(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n;
    const double v = vb::Val(text.trimmed());
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : int(v);
}

// Part index of text split at sep, as Str_SplitAndGet gives it: "0" for an empty text or a
// part that does not exist.
QStringView partOf(QStringView text, QChar sep, int index)
{
    static const QString none = u"0"_s;
    if (text.isEmpty())
        return none;
    qsizetype from = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype at = text.indexOf(sep, from);
        if (at < 0)
            return none;
        from = at + 1;
    }
    const qsizetype to = text.indexOf(sep, from);
    return text.mid(from, to < 0 ? -1 : to - from);
}

// Two or four digits at pos, or -1.
int digits(QStringView text, qsizetype pos, qsizetype count)
{
    int n = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        if (i >= text.size() || !text.at(i).isDigit())
            return -1;
        n = n * 10 + text.at(i).digitValue();
    }
    return n;
}

QString withoutPrefix(const EventRecord &r)
{
    if (r.sCliente.isEmpty() || r.mDescripcion.isEmpty())
        return r.mDescripcion;
    const QString prefix = displayPrefix(r.sCliente, r.sPaciente);
    if (!r.mDescripcion.contains(prefix))
        return r.mDescripcion;
    QString d = r.mDescripcion;
    return d.remove(prefix);
}

CalendarTime timeOf(const QString &stored)
{
    return { storedDate(stored), storedTime(stored) };
}

// The record's texts and those numbers to a calendar event; a start or end that is no date
// and time raises 13.
void fillEvent(const EventRecord &r, const ShownNumbers &n, CalendarEvent &e)
{
    e.startTime = timeOf(r.sInicio);
    e.endTime = timeOf(r.sFin);
    if (!e.startTime.isValid() || !e.endTime.isValid())
        platform::Err::raise(13, u"Type mismatch"_s, u"DI_M::copy_event"_s);
    QString body = withoutPrefix(r);
    if (!r.sCliente.isEmpty())
        body = displayPrefix(r.sCliente, r.sPaciente) + body;
    e.reminderFlag = n.reminder == 1;
    e.subject = r.sAsunto;
    e.body = body;
    e.location = r.sLugar;
    e.meetingFlag = n.meeting != 0;
    e.privateFlag = n.isPrivate != 0;
    e.label = n.label;
    e.busyStatus = n.busy;
    e.importance = n.importance;
    e.scheduleId = n.schedule;
}

// Record to calendar event.
void toEvent(const EventRecord &r, CalendarEvent &e)
{
    fillEvent(r,
        { number(r.nIdRecordatorio), number(r.bReunion), number(r.bPrivado),
            number(r.nIdTipoAsuntoDietario), number(r.nEstado), number(r.nImportancia),
            number(r.nIdTipoGrupoDietario) },
        e);
}

void toRecord(const CalendarEvent &e, EventRecord &r)
{
    r.sInicio = storedText(e.startTime.date, e.startTime.time, StoredForm::Drag);
    r.sFin = storedText(e.endTime.date, e.endTime.time, StoredForm::Drag);
    r.sAsunto = e.subject;
    r.mDescripcion = e.body;
    r.sLugar = e.location;
    r.nIdTipoAsuntoDietario = QString::number(e.label);
    r.nEstado = QString::number(e.busyStatus);
    r.nImportancia = QString::number(e.importance);
    r.nIdTipoGrupoDietario = QString::number(e.scheduleId);
}

// A row that cannot be shown is named once per run in the error log.
void logUnreadable(qint64 id, const EventRecord &r)
{
    static QSet<qint64> logged;
    if (logged.contains(id))
        return;
    logged.insert(id);
    const QString line = platform::Clock::now().toString(u"yyyyMMdd HHmm"_s)
        + u" DI_M::load_week_events: dietarioevento "_s + QString::number(id) + u" start \""_s
        + r.sInicio + u"\" end \""_s + r.sFin + u"\" is no date and time; not shown\r\n"_s;
    platform::text::appendText(AA_M::g().sPathData + u"/ErrorReport.log"_s, line);
}

} // namespace

EventRecord &currentEvent()
{
    static EventRecord record;
    return record;
}

void resetCurrentEvent()
{
    currentEvent() = EventRecord();
}

QString date_part(const QString &text)
{
    return partOf(text, u' ', 0).toString();
}

QString time_part(const QString &text)
{
    const QStringView t = text.size() > 8 ? partOf(text, u' ', 1) : QStringView(text);
    if (t == u"0")
        return u"00:00"_s;
    const QStringView hours = partOf(t, u':', 0).trimmed();
    const QStringView minutes = partOf(t, u':', 1).trimmed();
    // Format "00": a number padded, anything else as it stands (and no valid time).
    bool hNumber = false;
    bool mNumber = false;
    const int hh = hours.toInt(&hNumber);
    const int mm = minutes.toInt(&mNumber);
    hNumber = hNumber && hh >= 0;
    mNumber = mNumber && mm >= 0;
    if (hNumber && mNumber) {
        if (hh == 24 && mm == 0)
            return u"23:59"_s;
        if (hh >= 24 || mm > 59)
            return u"00:00"_s;
    }
    auto two = [](QStringView part, bool isNumber, int n) {
        return isNumber ? QString::number(n).rightJustified(2, u'0') : part.toString();
    };
    return two(hours, hNumber, hh) + u':' + two(minutes, mNumber, mm);
}

QString field_list()
{
    QStringList names;
    for (const Column &c : kSaved)
        names << QString::fromUtf16(c.name);
    return names.join(u',');
}

QString displayPrefix(const QString &client, const QString &patient)
{
    return u"("_s + client + u"/"_s + patient + u")\r\n"_s;
}

QVariantList value_list()
{
    const EventRecord &r = currentEvent();
    QVariantList values;
    for (const Column &c : kSaved) {
        if (c.field == &EventRecord::mDescripcion)
            values << withoutPrefix(r);
        else if (c.number)
            values << qlonglong(number(r.*(c.field)));
        else
            values << r.*(c.field);
    }
    return values;
}

QDate storedDate(const QString &text)
{
    const QStringView d = partOf(QStringView(text).trimmed(), u' ', 0);
    if (d.size() != 10 || d.at(2) != u'/' || d.at(5) != u'/')
        return {};
    const int day = digits(d, 0, 2);
    const int month = digits(d, 3, 2);
    const int year = digits(d, 6, 4);
    return day < 0 || month < 0 || year < 0 ? QDate() : QDate(year, month, day);
}

QTime storedTime(const QString &text)
{
    // time_part's rules, read straight into a time.
    const QStringView whole = QStringView(text).trimmed();
    const QStringView t = whole.size() > 8 ? partOf(whole, u' ', 1) : whole;
    if (t == u"0")
        return QTime(0, 0);
    bool hNumber = false;
    bool mNumber = false;
    const int hh = partOf(t, u':', 0).trimmed().toInt(&hNumber);
    const int mm = partOf(t, u':', 1).trimmed().toInt(&mNumber);
    if (!hNumber || !mNumber || hh < 0 || mm < 0)
        return {};
    if (hh == 24 && mm == 0)
        return QTime(23, 59);
    if (hh >= 24 || mm > 59)
        return QTime(0, 0);
    return QTime(hh, mm);
}

QString storedText(const QDate &date, const QTime &time, StoredForm form)
{
    const QString day = date.toString(kDateFormat);
    if (form == StoredForm::Editor)
        return day + u' ' + time.toString(u"HH:mm"_s);
    if (time.msecsSinceStartOfDay() == 0)
        return day;
    return day + u' ' + time.toString(u"H:mm:ss"_s);
}

WeekQuery weekQuery(const QList<QDate> &days, bool branchOnly, qint32 branch)
{
    WeekQuery q;
    QStringList columns;
    for (const QString &c : kEventColumns)
        columns << u"dietarioevento."_s + c;
    columns << u"cliente.sCliente"_s << u"paciente.sPaciente"_s;
    QStringList dayConditions;
    for (const QDate &d : days) {
        dayConditions << u"dietarioevento.sInicio LIKE ?"_s;
        q.values << QVariant(d.toString(kDateFormat) + u"%"_s);
    }
    dayConditions << u"dietarioevento.bVariosDias = 1"_s;
    q.sql = u"SELECT "_s + columns.join(u',')
        + u" FROM ((dietarioevento"
          u" LEFT JOIN cliente ON cliente.nIdCliente=dietarioevento.nIdCliente)"
          u" LEFT JOIN paciente ON paciente.nIdPaciente=dietarioevento.nIdPaciente)"
          u" WHERE ("_s
        + dayConditions.join(u" OR "_s) + u")"_s;
    if (branchOnly) {
        q.sql += u" AND dietarioevento.nIdSucursal = ?"_s;
        q.values << QVariant(qlonglong(branch));
    }
    return q;
}

QList<QDate> loadedDays()
{
    QList<QDate> days;
    DI_F *w = DI_F::instance();
    if (!w)
        return days;
    const QDate first = w->DatePicker1_NA->selectionBegin();
    if (!first.isValid())
        return days;
    const int count = w->Calendar_NN->viewType() == 3 ? 42 : 7;
    for (int i = 0; i < count; ++i)
        days << first.addDays(i);
    return days;
}

void load_week_events()
{
    try {
        DI_F *w = DI_F::instance();
        if (!w)
            return;
        platform::CalendarData &data = w->pData();
        data.removeAllEvents();
        const QList<QDate> days = loadedDays();
        if (!days.isEmpty()) {
            const AA_M::State &s = AA_M::g();
            const WeekQuery q = weekQuery(days, s.bUnDietarioPorSuc, s.nIdSucursal);
            platform::ado::Recordset rs;
            AA_M::oAdo().GetRs(q.sql, q.values, rs);
            EventRecord &r = currentEvent();
            const bool open = rs.State() != 0;
            const int idIndex = open ? rs.fieldIndex(u"nIdDietarioEvento"_s) : -1;
            const std::optional<RowCopier> copier
                = open ? std::optional<RowCopier>(std::in_place, rs, true) : std::nullopt;
            if (open)
                data.reserve(rs.RecordCount());
            for (; open && !rs.Eof(); rs.MoveNext()) {
                const ShownNumbers numbers = copier->copyShown(rs, r);
                if (r.sInicio.trimmed().isEmpty())
                    continue;
                CalendarEvent e;
                e.id = rs.value(idIndex).toLongLong();
                try {
                    fillEvent(r, numbers, e);
                } catch (const OvError &) {
                    logUnreadable(e.id, r);
                    continue;
                }
                data.addEvent(e);
            }
            // The record is left holding the last row, whole.
            if (open && rs.RecordCount() > 0) {
                rs.MoveLast();
                copier->copy(rs, r);
                if (number(r.bPrivado) == 1)
                    r.mDescripcion.clear();
            }
            if (rs.State() != 0)
                rs.Close();
        }
        w->Calendar_NN->Populate();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::load_week_events"_s);
    }
}

void load_one_event(qint64 nId)
{
    try {
        platform::ado::Recordset rs;
        AA_M::oAdo().GetRs(
            u"SELECT * FROM dietarioevento WHERE nIdDietarioEvento = ?"_s, { QVariant(nId) }, rs);
        if (rs.State() != 0 && !rs.Eof())
            RowCopier(rs, false).copy(rs, currentEvent());
        if (rs.State() != 0)
            rs.Close();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::load_one_event"_s);
    }
}

qint32 save_one_event(qint32 &nId)
{
    try {
        currentEvent().nIdSucursal = QString::number(AA_M::g().nIdSucursal);
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        if (nId != 0) {
            ado.RecUpdate(
                kTable, field_list(), value_list(), u"nIdDietarioEvento = ?"_s, { QVariant(nId) });
            return nId;
        }
        nId = ado.RecInsert(kTable, field_list(), value_list());
        return nId;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::save_one_event"_s);
    }
    return 0;
}

void delete_one_event(const CalendarEvent &event)
{
    try {
        AA_M::oAdo().Execute(
            u"DELETE FROM dietarioevento WHERE nIdDietarioEvento = ?"_s, { QVariant(event.id) });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::delete_one_event"_s);
        return;
    }
    load_week_events();
}

void modify_one_event(const CalendarEvent &event)
{
    try {
        load_one_event(event.id);
        // Only what a drag changes is written: the row keeps its subject, description and
        // the rest as another workstation may have changed them since the week load.
        EventRecord &r = currentEvent();
        r.sInicio = storedText(event.startTime.date, event.startTime.time, StoredForm::Drag);
        r.sFin = storedText(event.endTime.date, event.endTime.time, StoredForm::Drag);
        r.nIdTipoGrupoDietario = QString::number(event.scheduleId);
        r.nIdSucursal = QString::number(AA_M::g().nIdSucursal);
        AA_M::oAdo().RecUpdate(kTable, u"sInicio,sFin,nIdTipoGrupoDietario,nIdSucursal"_s,
            { r.sInicio, r.sFin, qlonglong(event.scheduleId), qlonglong(AA_M::g().nIdSucursal) },
            u"nIdDietarioEvento = ?"_s, { QVariant(event.id) });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::modify_one_event"_s);
        return;
    }
    load_week_events();
}

void copy_event(CalendarEvent &event, int nDirection)
{
    try {
        if (nDirection == 1)
            toEvent(currentEvent(), event);
        else
            toRecord(event, currentEvent());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_M::copy_event"_s);
    }
}

} // namespace Kivora::DI_M
