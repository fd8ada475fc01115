#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QPushButton;

// The diary's date picker: a month over a today button, without week numbers and without a
// "none" button. Attached to a calendar, its selection is the range the calendar shows (the
// day; the work week or week holding the picked day, from its first day; the month grid from
// its first day), and picking a day makes the calendar show its range. SelectionChanged comes
// only from the user: a selection set by code, or following the calendar, raises nothing.
namespace platform {

class Calendar;

class DatePicker final : public QWidget
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    // Takes the calendar's day, language and first weekday, and follows its view and language
    // from now on.
    void attachToCalendar(Calendar *calendar);
    Calendar *calendar() const { return m_calendar.data(); }

    QString todayButtonText() const;
    void setTodayButtonText(const QString &text);

    // The day picked last, and the range selected: the days the attached calendar shows,
    // else that day alone.
    QDate selectedDate() const { return m_picked; }
    void setSelectedDate(const QDate &date);
    QDate selectionBegin() const;
    QDate selectionEnd() const;
    QList<QDate> selectedDays() const;

    QCalendarWidget *monthWidget() const { return m_month; }
    QPushButton *todayButton() const { return m_today; }

signals:
    void SelectionChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDate &date);
    void showRange(const QDate &date);
    void refresh();

    QCalendarWidget *m_month = nullptr;
    QPushButton *m_today = nullptr;
    QPointer<Calendar> m_calendar;
    QDate m_picked;
    bool m_byCode = false;
};

} // namespace platform
