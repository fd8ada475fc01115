#pragma once

#include "controls/OvControlsExport.h"
#include "platform/widgets/ui/Controls.h"

#include <QString>

// The combo and list helpers: searching the list while the user types, adding the typed text
// to the table behind the combo, choosing an item by its item data or text, and the size of
// the open list. They keep no state; the typed fields, the form manager and the grid call them.
namespace OvControls::Ov_M_Form {

// Opens the combo's list.
OVCONTROLS_EXPORT void Cb_ShowDropDown(const platform::Control &Ctl);
// The item data of the chosen item; with none, that of the last item whose text is exactly
// the control's text; 0 when no item has it.
OVCONTROLS_EXPORT qint32 Cb_GetItemData(const platform::Control &Ctl);
// A numeric sText chooses the first item with that item data, another the first item whose
// trimmed text is sText trimmed, in any case. True when one was found; an empty sText
// chooses the first item and gives False; without a match the choice stays.
OVCONTROLS_EXPORT bool Cb_SelectItem(const platform::Control &Ctl, const QString &sText);
// Handles a typed key of an SR (bFreeText) or SN combo: the text up to the selection and the
// key look for the first item that begins with them. The key is consumed (KeyAscii 0) unless
// it is Backspace, Esc or Enter; True when an item was found, and for those three keys.
OVCONTROLS_EXPORT bool Cb_IncrementalSearch(
    const platform::Control &Ctl, int &KeyAscii, bool bFreeText);
// Stores the combo's text as a new row of sTable (with bActivo true when the table has that
// column), refills the combo from the table and chooses the new item. Nothing happens for an
// empty text or the text of an item. Names that are not plain identifiers raise error 5; a
// failed insert leaves the combo as it was and raises.
OVCONTROLS_EXPORT void Cb_NewItem(const platform::Control &Ctl, const QString &sTable,
    const QString &sIdField, const QString &sTextField, bool bActivo);
// The open list is at least nWidth pixels wide.
OVCONTROLS_EXPORT void Cb_SetWidth(const platform::Control &Ctl, qint32 nWidth);
// The open list shows as many rows as fit above nBottom (twips of the combo's container),
// all of them when fewer.
OVCONTROLS_EXPORT void Cb_SetHeight(const platform::Control &Ctl, qint32 nBottom);

} // namespace OvControls::Ov_M_Form
