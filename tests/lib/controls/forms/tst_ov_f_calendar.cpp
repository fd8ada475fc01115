// The calendar window: the lists it offers around today, and the date a clicked day writes
// into the field, in the order of the library language.
#include "frm_fixture.h"
#include "popup_fixture.h"

#include "controls/forms/Ov_F_Calendar.h"
#include "platform/widgets/ui/Controls.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <memory>

using namespace Qt::StringLiterals;
using OvControls::Ov_F_Calendar;

namespace {

const QDateTime kToday(QDate(2026, 3, 10), QTime(9, 30));

QString iniFor(const QString &lang)
{
    return u"[Console]\r\nLang="_s + lang + u"\r\n"_s;
}

QComboBox *list(QWidget *w, const QString &name)
{
    return qobject_cast<QComboBox *>(platform::findControl(w, name).widget());
}

// Clicks the cell of a day of the month shown, as the user would. Day 15 is never one of the
// neighbouring months' days the grid also shows.
void clickDay(QCalendarWidget *calendar, int day)
{
    auto *view = calendar->findChild<QTableView *>(u"qt_calendar_calendarview"_s);
    QVERIFY(view);
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex at = model->index(r, c);
            if (model->data(at).toString() == QString::number(day)) {
                QTest::mouseClick(
                    view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
                return;
            }
        }
    }
    QFAIL("no such day shown");
}

// Chooses an item of a list as the user does: its text typed over, then Enter.
void choose(QComboBox *c, const QString &text)
{
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    QCOMPARE(c->currentText(), text);
}

} // namespace

class TstOvFCalendar final : public QObject
{
    Q_OBJECT

private slots:
    void init() { platform::Clock::setFixed(kToday); }
    void cleanup() { platform::Clock::reset(); }
    void listsAroundToday_data();
    void listsAroundToday();
    void pickedDayWritesTheDate_data();
    void pickedDayWritesTheDate();
};

void TstOvFCalendar::listsAroundToday_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("january");
    QTest::addColumn<QString>("june");
    QTest::addColumn<Qt::DayOfWeek>("firstDay");
    // The table gives the names in lower case; one it lacks stays Spanish.
    QTest::newRow("en") << u"en"_s << QString() << u"Calendar"_s << u"January"_s << u"June"_s
                        << Qt::Sunday;
    QTest::newRow("es, with a title") << u"es"_s << u"Fecha de alta"_s << u"Fecha de alta"_s
                                      << u"Enero"_s << u"Junio"_s << Qt::Monday;
}

void TstOvFCalendar::listsAroundToday()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, january);
    QFETCH(QString, june);
    QFETCH(Qt::DayOfWeek, firstDay);
    frmtest::Library lib(iniFor(lang));
    QWidget opener;
    QLineEdit field(&opener);
    auto w = std::make_unique<Ov_F_Calendar>();
    w->Load();
    w->Setup(lib.main.get(), &field, title);
    QCOMPARE(w->Caption(), caption);

    QComboBox *years = list(w.get(), u"cboYear_SN"_s);
    QCOMPARE(years->count(), 56);
    QCOMPARE(years->itemText(0), u"2020"_s);
    QCOMPARE(years->itemText(55), u"2075"_s);
    QCOMPARE(years->currentText(), u"2026"_s);

    QComboBox *months = list(w.get(), u"cboMonth_SN"_s);
    QCOMPARE(months->count(), 12);
    QCOMPARE(months->itemText(0), january);
    QCOMPARE(months->itemText(5), june);
    QCOMPARE(months->itemText(11), u"Diciembre"_s);
    QCOMPARE(months->itemData(11).toInt(), 12);
    QCOMPARE(months->currentIndex(), 2);

    QCalendarWidget *calendar = w->calendar();
    QCOMPARE(calendar->selectedDate(), kToday.date());
    QCOMPARE(calendar->yearShown(), 2026);
    QCOMPARE(calendar->monthShown(), 3);
    QCOMPARE(calendar->firstDayOfWeek(), firstDay);
}

void TstOvFCalendar::pickedDayWritesTheDate_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("month"); // chosen in the list first, when given
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("pick"); // click day 15, else Esc
    QTest::addColumn<QString>("text");

    QTest::newRow("es") << u"es"_s << QString() << QString() << true << u"15/03/2026"_s;
    QTest::newRow("en: month first")
        << u"en"_s << QString() << QString() << true << u"03/15/2026"_s;
    QTest::newRow("another month and year")
        << u"es"_s << u"Junio"_s << u"2031"_s << true << u"15/06/2031"_s;
    QTest::newRow("closed without a day")
        << u"es"_s << u"Junio"_s << u"2031"_s << false << u"unchanged"_s;
}

void TstOvFCalendar::pickedDayWritesTheDate()
{
    QFETCH(QString, lang);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(bool, pick);
    QFETCH(QString, text);
    frmtest::Library lib(iniFor(lang));
    QWidget opener;
    QLineEdit field(u"unchanged"_s, &opener);
    auto w = std::make_unique<Ov_F_Calendar>();
    w->Load();
    w->Setup(lib.main.get(), &field, {});

    popuptest::showModal(w.get(), [&] {
        QCalendarWidget *calendar = w->calendar();
        if (!month.isEmpty()) {
            choose(list(w.get(), u"cboMonth_SN"_s), month);
            choose(list(w.get(), u"cboYear_SN"_s), year);
            QCOMPARE(calendar->monthShown(), 6);
            QCOMPARE(calendar->yearShown(), year.toInt());
            QCOMPARE(field.text(), u"unchanged"_s);
        }
        if (!pick) {
            QTest::keyClick(calendar, Qt::Key_Escape);
            return;
        }
        clickDay(calendar, 15);
        // The date is written at once; the window stays a moment to show the day.
        QCOMPARE(field.text(), text);
        QVERIFY(w->isVisible());
        QTRY_VERIFY(!w->isLoaded());
    });
    QVERIFY(!w->isLoaded());
    QCOMPARE(field.text(), text);
    if (pick)
        QCOMPARE(field.selectedText(), text);
}

QTEST_MAIN(TstOvFCalendar)
#include "tst_ov_f_calendar.moc"
