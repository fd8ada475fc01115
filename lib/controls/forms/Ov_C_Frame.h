#pragma once

#include "controls/OvControlsExport.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace platform {
class Form;
} // namespace platform

namespace OvControls {

// A frame that grows while the focus is on one of its own controls and shrinks back when the
// focus leaves it. A timer in the frame watches the focus; two small labels in its top-left
// corner pin it grown (Lbl1) and release it (Lbl2).
class OVCONTROLS_EXPORT Ov_C_Frame final : public QObject
{
    Q_OBJECT

public:
    explicit Ov_C_Frame(QObject *parent = nullptr);
    // The timer and the labels stay on the window; the timer stops, having no one to tell.
    ~Ov_C_Frame() override;

    // Adds the timer "Timer_" + name and the labels "Lbl1_" + name and "Lbl2_" + name to the
    // frame, and keeps its size as the size it shrinks back to.
    void Setup(QWidget *vbFrame);

    // Growth in percent of the kept size; 0 for none. A value above 1000 is stored as 0.
    int ExtensibleWidth() const { return m_extensibleWidth; }
    void setExtensibleWidth(int percent);
    int ExtensibleHeight() const { return m_extensibleHeight; }
    void setExtensibleHeight(int percent);

    // Grows the frame from its current size, or gives it back the size it had before.
    void Extend(bool bOn);
    // One look at the focus, as every tick of the timer does.
    void tick();

    bool isGrown() const { return m_grown; }
    bool isPinned() const { return m_pinned; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowLabels();
    void windowResized();

    QPointer<QWidget> m_frame;
    QPointer<platform::Form> m_window;
    QString m_name;
    int m_extensibleWidth = 0;
    int m_extensibleHeight = 0;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    bool m_grown = false;
    bool m_pinned = false;
    QPointer<QTimer> Tmr;
    QPointer<QLabel> Lbl1;
    QPointer<QLabel> Lbl2;
};

} // namespace OvControls
