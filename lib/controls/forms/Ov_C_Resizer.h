#pragma once

#include "controls/OvControlsExport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {
class Form;
} // namespace platform

namespace OvControls {

// Keeps a window's layout proportional to its size. Setup records every control's place and
// size as fractions of the window's inner size; each resize of the window lays the controls
// out again from those fractions, by the control's class and the last three characters of its
// name, and never lets the window get smaller than it was at set-up. On the main MDI window
// it only keeps that minimum size.
class OVCONTROLS_EXPORT Ov_C_Resizer final : public QObject
{
    Q_OBJECT

public:
    explicit Ov_C_Resizer(QObject *parent = nullptr);
    ~Ov_C_Resizer() override;

    // sControlsExcepted: comma-separated names of controls, or of their containers, that keep
    // their place and size (exact case).
    void Setup(platform::Form *oForm, const QString &sControlsExcepted);

    // What a resize of the window runs: the minimum size, then (not for the main MDI window)
    // one layout pass.
    void resizeNow();

private:
    struct ResizeRecord
    {
        QPointer<QWidget> control;
        int group = 0; // the row group of the layout rules its class falls in
        double WidthRatio = 0;
        double HeightRatio = 0;
        double TopRatio = 0;
        double LeftRatio = 0;
        int RightGap = 0;
        double FontSize = 0;
    };

    void KeepMinimumSize();
    void recordControls();
    void layoutControls();
    bool isExcepted(QWidget *control) const;

    QPointer<platform::Form> m_form;
    bool m_isMdiForm = false;
    int nMinWidth = 0;
    int nMinHeight = 0;
    QStringList m_excepted;
    QList<ResizeRecord> m_records;
};

} // namespace OvControls
