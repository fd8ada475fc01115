#pragma once

#include "platform/widgets/calendar/CalendarData.h"
#include "platform/widgets/calendar/CalendarLayout.h"

#include <QAbstractScrollArea>

class QPagedPaintDevice;

#include <functional>

// The diary's calendar: one day, a work week, a week or a month of events, painted from its
// own data provider. No slot, day or event is a widget, an item or a QObject.
//
// Each day of the day views holds a column per enabled resource; all-day and multi-day events
// sit in a band above the hours, and events that overlap share their column side by side.
// The view changes only when the program sets it; clicking a day header switches nothing.
// Events move and stretch by dragging (those of the band and the month move by whole days), and
// the Delete key deletes the selected one; each asks BeforeEditOperation first. Events are neither
// created nor edited in place.
//
// Errors: a setting out of its range raises OvError 380 and changes nothing.
namespace platform {

class Calendar final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit Calendar(QWidget *parent = nullptr);
    ~Calendar() override;

    // The loaded events. What changes there shows at the next Populate or paint.
    CalendarData &dataProvider() { return m_data; }
    const CalendarData &dataProvider() const { return m_data; }
    // Lays the view out again from the data provider and repaints.
    void Populate();
    // Repaints.
    void RedrawControl();

    // 0 day, 1 work week, 2 week, 3 month (six weeks). A change raises ViewChanged.
    int viewType() const { return m_viewType; }
    void setViewType(int type);
    // The day the view is built around: the day view shows it, the week views the (work) week
    // holding it, the month view the six weeks from the grid's first day on or before the
    // first of its month. A change of the days shown raises ViewChanged. Today at start.
    QDate displayDate() const { return m_displayDate; }
    void setDisplayDate(const QDate &date);
    QList<QDate> shownDays() const;
    QDate firstShownDay() const;
    QDate lastShownDay() const;

    // Options. Working days: Sunday 1, Monday 2 ... Saturday 64; 0 (the start) is drawn as
    // Monday to Friday. The first day of the week 1 (Sunday) to 7, Monday (2) at start.
    int workWeekMask() const { return m_workWeekMask; }
    void setWorkWeekMask(int mask); // 0 to 127
    int firstDayOfTheWeek() const { return m_firstDay; }
    void setFirstDayOfTheWeek(int day);
    QTime workDayStartTime() const { return m_workStart; } // 9:00 at start
    void setWorkDayStartTime(const QTime &time);
    QTime workDayEndTime() const { return m_workEnd; } // 20:00 at start
    void setWorkDayEndTime(const QTime &time);
    // Day views: minutes per slot (1 to 60, dividing 60; 30 at start) and the first and last
    // time shown (0:00 and 23:59 at start).
    int timeScale() const { return m_scale; }
    void setTimeScale(int minutes);
    QTime timeScaleMinTime() const { return m_minTime; }
    void setTimeScaleMinTime(const QTime &time);
    QTime timeScaleMaxTime() const { return m_maxTime; }
    void setTimeScaleMaxTime(const QTime &time);
    // Print options, kept for the program's printing: landscape, and the first and last hour
    // printed (null until set).
    bool printLandscape() const { return m_printLandscape; }
    void setPrintLandscape(bool landscape) { m_printLandscape = landscape; }
    QTime printStartTime() const { return m_printStart; }
    void setPrintStartTime(const QTime &time) { m_printStart = time; }
    QTime printEndTime() const { return m_printEnd; }
    void setPrintEndTime(const QTime &time) { m_printEnd = time; }

    // The columns of each day, in order; only the enabled ones are shown. Without any, one
    // column shows every event.
    QList<CalendarResource> resources() const { return m_resources; }
    void setResources(const QList<CalendarResource> &resources);
    // The shown columns.
    int columnCount() const;

    // Day and month names come from the QLocale of a language code ("es", "en"), which
    // becomes the widget's locale.
    QString language() const { return m_language; }
    void setLanguage(const QString &code);
    // The calendar's other texts go through this; unchanged until set.
    void setTranslator(std::function<QString(const QString &)> translate);
    QString translate(const QString &text) const;

    // What lies under the mouse at its last press or move over the calendar, or at a point of
    // the viewport.
    CalendarHitTest HitTest() const;
    CalendarHitTest hitTestAt(const QPoint &viewportPoint) const;
    CalendarSelection selection() const { return m_selection; }
    void setSelection(const CalendarSelection &selection);
    // The event clicked last, while it is loaded.
    std::optional<CalendarEvent> selectedEvent() const;

    // Deletes the selected event as the Delete key does (BeforeEditOperation first).
    void DeleteSelectedEvent() { deleteSelected(); }
    // Draws the shown view on one page of printer: a title with the days shown, the columns
    // with their names and, in the day views, the hours from the print start to the print
    // end (the working day when not set). The page is landscape when printLandscape is set.
    void print(QPagedPaintDevice &printer) const;

    // Scrolls the hours so that time is at their top.
    void scrollToTime(const QTime &time);
    // Where things are drawn, in viewport pixels; an empty rectangle when not shown.
    QRect slotRect(const QDate &day, int column, const QTime &time) const;
    QRect allDayRect(const QDate &day, int column) const;
    QRect monthDayRect(const QDate &day) const;
    QList<QRect> eventRects(qint64 id) const;
    // Month view: the events of a day that do not fit its cell, shown as "+n".
    int hiddenEventCount(const QDate &day) const;

signals:
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; x and y in twips from
    // the calendar's top left.
    void MouseDown(int Button, int Shift, double x, double y);
    void ViewChanged();
    // Raised after the event left the data provider; the handler may repopulate it.
    void EventDeleted(const platform::CalendarEvent &event);
    // Raised after a drag changed the event in the data provider.
    void EventChanged(const platform::CalendarEvent &event);
    // Before a drag (EditDragMove 2, EditDragResize 4) or a deletion by the Delete key
    // (EditDelete 5); Cancel set true stops it. Connect directly.
    void BeforeEditOperation(int OpKind, bool &Cancel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Drag { None, Select, Pending, Move, ResizeStart, ResizeEnd, Refused, Dragging };

    void changed(); // the layout is out of date
    void viewMaybeChanged(const QList<QDate> &before);
    const CalendarLayout &layout() const;
    void relayout() const;
    void syncScrollBars() const;
    QPoint toContent(const QPoint &viewportPoint) const;
    int firstGridMinute() const;
    int endGridMinute() const;
    int effectiveMask() const;
    QString timeText(int minute) const;

    // Painting (CalendarPaint.cpp).
    void paintDays(QPainter &p, const QRect &exposed) const;
    void paintMonth(QPainter &p, const QRect &exposed) const;
    void paintEventBox(QPainter &p, const CalendarEvent &e, const QRect &box, bool timed) const;
    int previewColumn(const CalendarLayout &l) const;

    // Input (CalendarInput.cpp).
    void beginDrag(const QPoint &point, const CalendarHitTest &hit);
    void followDrag(const QPoint &point);
    void finishDrag();
    CalendarSelection slotSelection(const CalendarHitTest &hit) const;
    void deleteSelected();

    CalendarData m_data;
    int m_viewType = 1;
    QDate m_displayDate;
    int m_workWeekMask = 0;
    int m_firstDay = 2;
    QTime m_workStart { 9, 0 };
    QTime m_workEnd { 20, 0 };
    int m_scale = 30;
    QTime m_minTime { 0, 0 };
    QTime m_maxTime { 23, 59 };
    bool m_printLandscape = false;
    QTime m_printStart;
    QTime m_printEnd;
    QList<CalendarResource> m_resources;
    QString m_language;
    std::function<QString(const QString &)> m_translate;

    CalendarSelection m_selection;
    qint64 m_selectedId = 0;
    bool m_hasSelectedEvent = false;
    QPoint m_mouse { -1, -1 }; // viewport point of the last press or move

    // The drag under way: the event, the place it started, and where it would go.
    Drag m_drag = Drag::None;
    Drag m_dragKind = Drag::None;
    QPoint m_pressPoint;
    CalendarHitTest m_pressHit;
    CalendarEvent m_dragEvent;
    CalendarEvent m_dragPreview;

    mutable CalendarLayout m_layout;
    mutable bool m_dirty = true;
    mutable quint64 m_laidOutVersion = 0;
    bool m_scrolledOnce = false;
};

} // namespace platform
