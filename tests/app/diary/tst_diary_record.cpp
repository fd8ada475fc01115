// The event store's text rules, without a database: the time of a stored start, the prefix
// taken out of a description, and the copies between the record and a calendar event.
#include "DI_M.h"

#include "platform/widgets/calendar/CalendarTypes.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace DI_M = Kivora::DI_M;

class TstDiaryRecord final : public QObject
{
    Q_OBJECT

private slots:
    void init() { DI_M::resetCurrentEvent(); }
    void timePart_data();
    void timePart();
    void storedTimes_data();
    void storedTimes();
    void storedForms_data();
    void storedForms();
    void prefixRemoved_data();
    void prefixRemoved();
    void valuesInFieldOrder();
    void copyToCalendar();
    void copyToRecord();
};

void TstDiaryRecord::timePart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::newRow("bare date") << u"07/03/2011"_s << u"00:00"_s;
    QTest::newRow("24:00") << u"07/03/2011 24:00"_s << u"23:59"_s;
    QTest::newRow("seconds dropped") << u"07/03/2011 9:30:00"_s << u"09:30"_s;
    QTest::newRow("long time alone") << u"9:30:00"_s << u"09:30"_s;
    QTest::newRow("hour 25") << u"07/03/2011 25:10"_s << u"00:00"_s;
    QTest::newRow("minute 75") << u"07/03/2011 10:75"_s << u"00:00"_s;
    QTest::newRow("24:30") << u"07/03/2011 24:30"_s << u"00:00"_s;
    QTest::newRow("editor form") << u"07/03/2011 18:05"_s << u"18:05"_s;
    QTest::newRow("zero") << u"0"_s << u"00:00"_s;
}

void TstDiaryRecord::timePart()
{
    QFETCH(QString, text);
    QFETCH(QString, time);
    QCOMPARE(DI_M::time_part(text), time);
}

// What the week load makes of a stored text: the date in one order for every language.
void TstDiaryRecord::storedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::newRow("editor") << u"07/03/2011 9:05"_s << QDate(2011, 3, 7) << QTime(9, 5);
    QTest::newRow("drag") << u"07/03/2011 9:05:00"_s << QDate(2011, 3, 7) << QTime(9, 5);
    QTest::newRow("midnight") << u"07/03/2011"_s << QDate(2011, 3, 7) << QTime(0, 0);
    QTest::newRow("end of day") << u"07/03/2011 24:00"_s << QDate(2011, 3, 7) << QTime(23, 59);
    QTest::newRow("month first is no date") << u"03/31/2011 10:00"_s << QDate() << QTime(10, 0);
    QTest::newRow("letters") << u"07/03/2011 ab:cd"_s << QDate(2011, 3, 7) << QTime();
    QTest::newRow("empty") << QString() << QDate() << QTime(0, 0);
}

void TstDiaryRecord::storedTimes()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QCOMPARE(DI_M::storedDate(text), date);
    QCOMPARE(DI_M::storedTime(text), time);
}

// The three stored forms: the editor's "HH:mm", the calendar's "H:mm:ss", and the calendar's
// bare date at midnight; each reads back as what was written.
void TstDiaryRecord::storedForms_data()
{
    using Form = DI_M::StoredForm;
    QTest::addColumn<Form>("form");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("editor") << Form::Editor << QTime(9, 5) << u"07/03/2011 09:05"_s;
    QTest::newRow("editor at midnight") << Form::Editor << QTime(0, 0) << u"07/03/2011 00:00"_s;
    QTest::newRow("drag") << Form::Drag << QTime(9, 5, 7) << u"07/03/2011 9:05:07"_s;
    QTest::newRow("drag, evening") << Form::Drag << QTime(18, 30) << u"07/03/2011 18:30:00"_s;
    QTest::newRow("drag at midnight") << Form::Drag << QTime(0, 0) << u"07/03/2011"_s;
}

void TstDiaryRecord::storedForms()
{
    QFETCH(DI_M::StoredForm, form);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    const QDate day(2011, 3, 7);
    QCOMPARE(DI_M::storedText(day, time, form), text);
    QCOMPARE(DI_M::storedDate(text), day);
    QCOMPARE(DI_M::storedTime(text), QTime(time.hour(), time.minute()));
}

void TstDiaryRecord::prefixRemoved_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("stored");
    const QString mine = u"(Ruiz, Ana/Toby)\r\n"_s;
    QTest::newRow("with patient") << u"Ruiz, Ana"_s << u"Toby"_s << mine + u"Vacuna"_s
                                  << u"Vacuna"_s;
    QTest::newRow("without patient")
        << u"Ruiz, Ana"_s << QString() << u"(Ruiz, Ana/)\r\nVacuna"_s << u"Vacuna"_s;
    QTest::newRow("twice") << u"Ruiz, Ana"_s << u"Toby"_s << mine + mine + u"Vacuna"_s
                           << u"Vacuna"_s;
    QTest::newRow("another client's stays")
        << u"Ruiz, Ana"_s << u"Toby"_s << u"(Gil, Eva/Luna)\r\nVacuna"_s
        << u"(Gil, Eva/Luna)\r\nVacuna"_s;
    QTest::newRow("no client: nothing taken")
        << QString() << QString() << u"(/)\r\nVacuna"_s << u"(/)\r\nVacuna"_s;
}

void TstDiaryRecord::prefixRemoved()
{
    QFETCH(QString, client);
    QFETCH(QString, patient);
    QFETCH(QString, description);
    QFETCH(QString, stored);
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.sCliente = client;
    r.sPaciente = patient;
    r.mDescripcion = description;
    const QStringList fields = DI_M::field_list().split(u',');
    const QVariantList values = DI_M::value_list();
    QCOMPARE(values.at(fields.indexOf(u"mDescripcion"_s)).toString(), stored);
    // The record itself keeps what it holds.
    QCOMPARE(r.mDescripcion, description);
}

void TstDiaryRecord::valuesInFieldOrder()
{
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.nIdCliente = u"7"_s;
    r.sAsunto = u"O'Brien \\ [x]"_s;
    r.bPrivado = QString();
    r.nIdTipoGrupoDietario = u"3"_s;
    const QStringList fields = DI_M::field_list().split(u',');
    QCOMPARE(fields.size(), 20);
    QCOMPARE(fields.first(), u"nIdSucursal"_s);
    QCOMPARE(fields.last(), u"sIconos"_s);
    const QVariantList values = DI_M::value_list();
    QCOMPARE(values.size(), 20);
    QCOMPARE(values.at(fields.indexOf(u"nIdCliente"_s)).toLongLong(), 7);
    QCOMPARE(values.at(fields.indexOf(u"bPrivado"_s)).toLongLong(), 0);
    QCOMPARE(values.at(fields.indexOf(u"nIdTipoGrupoDietario"_s)).toLongLong(), 3);
    QCOMPARE(values.at(fields.indexOf(u"sAsunto"_s)).toString(), u"O'Brien \\ [x]"_s);
}

void TstDiaryRecord::copyToCalendar()
{
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.sCliente = u"Ruiz, Ana"_s;
    r.sPaciente = u"Toby"_s;
    r.sInicio = u"07/03/2011"_s;
    r.sFin = u"07/03/2011 9:30:00"_s;
    r.mDescripcion = u"(Ruiz, Ana/Toby)\r\nVacuna"_s;
    r.sAsunto = u"Cita"_s;
    r.sLugar = u"Sala 2"_s;
    r.nIdRecordatorio = u"2"_s;
    r.bReunion = u"1"_s;
    r.bPrivado = u"1"_s;
    r.nIdTipoAsuntoDietario = u"12"_s;
    r.nIdTipoGrupoDietario = u"4"_s;
    r.nEstado = u"2"_s;
    r.nImportancia = u"1"_s;
    platform::CalendarEvent e;
    DI_M::copy_event(e, 1);
    QCOMPARE(e.startTime.date, QDate(2011, 3, 7));
    QCOMPARE(e.startTime.time, QTime(0, 0));
    QCOMPARE(e.endTime.time, QTime(9, 30));
    // The description holding its own prefix shows it once.
    QCOMPARE(e.body, u"(Ruiz, Ana/Toby)\r\nVacuna"_s);
    QCOMPARE(e.subject, u"Cita"_s);
    QCOMPARE(e.location, u"Sala 2"_s);
    QVERIFY(!e.reminderFlag); // only 1 is a reminder
    QVERIFY(e.meetingFlag);
    QVERIFY(e.privateFlag);
    QCOMPARE(e.label, 12);
    QCOMPARE(e.scheduleId, 4);
    QCOMPARE(e.busyStatus, 2);
    QCOMPARE(e.importance, 1);
}

void TstDiaryRecord::copyToRecord()
{
    DI_M::EventRecord &r = DI_M::currentEvent();
    r.bPrivado = u"1"_s;
    r.bReunion = u"0"_s;
    r.nIdRecordatorio = u"0"_s;
    platform::CalendarEvent e;
    e.startTime = { QDate(2011, 3, 7), QTime(9, 5) };
    e.endTime = { QDate(2011, 3, 8), QTime(0, 0) };
    e.subject = u"Cita"_s;
    e.body = u"texto"_s;
    e.location = u"Sala"_s;
    e.privateFlag = false;
    e.meetingFlag = true;
    e.reminderFlag = true;
    e.label = 3;
    e.busyStatus = 1;
    e.importance = 2;
    e.scheduleId = 5;
    DI_M::copy_event(e, 0);
    QCOMPARE(r.sInicio, u"07/03/2011 9:05:00"_s);
    QCOMPARE(r.sFin, u"08/03/2011"_s);
    QCOMPARE(r.sAsunto, u"Cita"_s);
    QCOMPARE(r.mDescripcion, u"texto"_s);
    QCOMPARE(r.sLugar, u"Sala"_s);
    QCOMPARE(r.nIdTipoAsuntoDietario, u"3"_s);
    QCOMPARE(r.nEstado, u"1"_s);
    QCOMPARE(r.nImportancia, u"2"_s);
    QCOMPARE(r.nIdTipoGrupoDietario, u"5"_s);
    // The flags are not taken back.
    QCOMPARE(r.bPrivado, u"1"_s);
    QCOMPARE(r.bReunion, u"0"_s);
    QCOMPARE(r.nIdRecordatorio, u"0"_s);
}

QTEST_MAIN(TstDiaryRecord)
#include "tst_diary_record.moc"
