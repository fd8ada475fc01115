#pragma once

#include "controls/OvControlsExport.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace platform {
class Form;
class Control;
} // namespace platform

namespace OvControls {

// The properties of a typed field that a window sets and reads through its form manager.
enum eCBoxProperty : int {
    bAccentsOut = 0,
    bFirstToUCase = 1,
    bUCase = 2,
    nDigSCta = 3,
    nTbLines = 4,
    bSelText = 5,
    bArrowIsTabInTb = 6,
    nMaxLength = 7,
    sSearch = 8,
    sCboItemToSelect = 9,
    sCboItemToAdd = 10,
    nCboGetItemData = 11,
    nCboSetHeight = 12,
    nCboSetWidth = 13,
    nCboSetTextLength = 14,
    sLsTabStops = 15,
    nLsHorScrollbar = 16,
    bTxtChangedByUsr = 17,
    nPbDrawColor = 18,
    nPbDrawWidth = 19,
    bCboAutoDropdown = 20,
    nTbMaxNumber = 21,
    nTbMinNumber = 22,
};

// What the form manager needs of the typed field it makes for each suffixed control: the
// control's name, the F12 switch, and the pending event text ("name|event|parameter...")
// that the manager reads and empties on each tick.
class OVCONTROLS_EXPORT TypedField
{
public:
    virtual ~TypedField();
    virtual QString sControlName() const = 0;
    virtual QWidget *control() const = 0;
    virtual void setF12Windows(bool on) = 0;
    QString Evt;
};

// Makes the typed field of a suffixed control of a host window. Until one is installed no
// field is made.
using TypedFieldFactory
    = std::function<std::unique_ptr<TypedField>(platform::Form *host, QWidget *control)>;

} // namespace OvControls
