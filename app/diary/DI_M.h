#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace platform {
struct CalendarEvent;
}

// The diary's event store: the only code that reads and writes diary events. It keeps one
// current-event record for the whole program, moves it to and from rows of dietarioevento,
// fills the diary window's calendar with the shown days' events and turns the calendar's
// deletions and drags into writes.
//
// Stored starts and ends hold their date as "dd/MM/yyyy" in every language, a blank and a
// time ("hh:mm" from the editor, "H:mm:ss" after a drag, none at midnight after a drag).
// Every value reaches the server bound.
namespace Kivora::DI_M {

// One text per column of dietarioevento, and the names of the event's client and patient,
// which feed the prefix the calendar shows before the description.
struct EventRecord
{
    QString nIdSucursal;
    QString nIdEmpleado;
    QString nIdCliente;
    QString nIdPaciente;
    QString sCliente;
    QString sPaciente;
    QString sInicio;
    QString sFin;
    QString nIdRecordatorio;
    QString sAsunto;
    QString nIdTipoAsuntoDietario;
    QString nIdTipoGrupoDietario;
    QString mDescripcion;
    QString sRef;
    QString sLugar;
    QString sTelefono1;
    QString sTelefono2;
    QString bReunion;
    QString bPrivado;
    QString nEstado;
    QString nImportancia;
    QString sIconos;
};

// The record the diary window, the event editor and the store share.
EventRecord &currentEvent();
// Empties it (a test starts from nothing).
void resetCurrentEvent();

// The date of a stored start or end: the text before the first blank.
QString date_part(const QString &text);
// Its time as "hh:mm": none is 00:00, 24:00 is 23:59, an hour above 24 or minutes above 59 (or
// 24 with minutes) are 00:00; seconds are dropped.
QString time_part(const QString &text);
// The 20 columns a save writes, comma-separated.
QString field_list();
// The record's values for field_list, in its order: numbers as numbers, texts as they are,
// the description without the event's own prefix.
QVariantList value_list();
// "(client/patient)" and CR LF.
QString displayPrefix(const QString &client, const QString &patient);

// A stored start or end as date and time; invalid when it is none.
QDate storedDate(const QString &text);
QTime storedTime(const QString &text);
// Who writes a stored start or end: the event editor, or a change made in the calendar.
enum class StoredForm { Editor, Drag };
// The one writer of a stored start or end: the date as "dd/MM/yyyy" in every language, a
// blank and the time, "HH:mm" from the editor, "H:mm:ss" from the calendar; the calendar
// stores the bare date at midnight.
QString storedText(const QDate &date, const QTime &time, StoredForm form = StoredForm::Drag);

// The week load's statement and values for the days loaded and, when the branch limit is
// on, the branch.
struct WeekQuery
{
    QString sql;
    QVariantList values;
};
WeekQuery weekQuery(const QList<QDate> &days, bool branchOnly, qint32 branch);
// The days the diary window's calendar shows from the picker's first selected day: 7, or the
// 42 of the month grid.
QList<QDate> loadedDays();

// Fills the diary window's calendar with the events of the loaded days and every multi-day
// event. A row whose start or end is no date and time is left out and logged once.
void load_week_events();
// Fills the record from the row; without a row it stays as it was.
void load_one_event(qint64 nId);
// Writes the record: an update of that id, or an insert whose new id comes back in nId.
qint32 save_one_event(qint32 &nId);
// The event's row goes, then the week is loaded again.
void delete_one_event(const platform::CalendarEvent &event);
// A drag: the row's start, end, group and branch are written, nothing else; then the week
// is loaded again.
void modify_one_event(const platform::CalendarEvent &event);
// Direction 1: record to calendar event; 0: calendar event to record.
void copy_event(platform::CalendarEvent &event, int nDirection);

} // namespace Kivora::DI_M
