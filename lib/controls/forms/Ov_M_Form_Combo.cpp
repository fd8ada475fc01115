// The combo and list helpers.

#include "controls/forms/Ov_M_Form_Combo.h"

#include "controls/IDatabase.h"
#include "controls/forms/ComboSearchIndex.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <algorithm>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;
using namespace detail;
using platform::Control;
namespace keys = platform::keys;

namespace {

// An error of our own, in the range VB leaves to objects.
constexpr long kNoRowInserted = -2147221504 + 1;

// A row of the open list is 8 pixels lower than the closed combo, as Windows draws them.
constexpr int kItemHeightLess = 8;

QComboBox *comboOf(const Control &ctl)
{
    return qobject_cast<QComboBox *>(ctl.widget());
}

// The chosen item. Qt keeps an editable combo's current item while the user edits its text;
// VB's ListIndex is -1 as soon as the text is no longer the chosen item's.
int chosenItem(const Control &ctl)
{
    const int index = ctl.listIndex();
    const QComboBox *combo = comboOf(ctl);
    if (index >= 0 && combo && combo->isEditable()
        && combo->currentText() != combo->itemText(index))
        return -1;
    return index;
}

qint32 itemDataOf(const Control &ctl, const QString &text)
{
    const int chosen = chosenItem(ctl);
    if (chosen >= 0)
        return ctl.itemData(chosen);
    qint32 data = 0;
    const int count = ctl.listCount();
    for (int i = 0; i < count; ++i) {
        if (ctl.list(i) == text)
            data = ctl.itemData(i);
    }
    return data;
}

// Table and column names go into the statements as they are: they must not carry anything
// but a name.
void requireName(const QString &name)
{
    const bool plain = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'_';
    });
    if (!plain)
        vb::Raise(platform::errInvalidProcedureCall);
}

} // namespace

void Cb_ShowDropDown(const Control &Ctl)
{
    widgetOf(Ctl);
    if (QComboBox *combo = comboOf(Ctl))
        combo->showPopup();
}

qint32 Cb_GetItemData(const Control &Ctl)
{
    widgetOf(Ctl);
    return itemDataOf(Ctl, Ctl.text());
}

bool Cb_SelectItem(const Control &Ctl, const QString &sText)
{
    widgetOf(Ctl);
    const int count = Ctl.listCount();
    if (count == 0)
        return false;
    if (sText.isEmpty()) {
        Ctl.setListIndex(0);
        return false;
    }
    int found = -1;
    if (vb::IsNumeric(QVariant(sText))) {
        const double wanted = vb::CDbl(QVariant(sText));
        for (int i = 0; i < count && found < 0; ++i) {
            if (Ctl.itemData(i) == wanted)
                found = i;
        }
    } else {
        const QString wanted = vb::Trim(sText).toUpper();
        for (int i = 0; i < count && found < 0; ++i) {
            if (vb::Trim(Ctl.list(i)).toUpper() == wanted)
                found = i;
        }
    }
    if (found < 0)
        return false;
    Ctl.setListIndex(found);
    return true;
}

bool Cb_IncrementalSearch(const Control &Ctl, int &KeyAscii, bool bFreeText)
{
    // Tab moves the focus: it is never a character of the search.
    if (KeyAscii == 0 || KeyAscii == keys::vbKeyTab)
        return false;
    if (KeyAscii == keys::vbKeyBack || KeyAscii == keys::vbKeyEscape
        || KeyAscii == keys::vbKeyReturn)
        return true;

    QString text;
    tolerant([&] { text = Ctl.text(); });
    QString search = text;
    tolerant([&] {
        if (Ctl.selLength() > 0)
            search = text.left(Ctl.selStart());
    });
    const char32_t typed = keys::fromAnsi(KeyAscii);
    search += QString::fromUcs4(&typed, 1);
    const int length = int(search.size());

    QComboBox *combo = comboOf(Ctl);
    const int found = combo ? ComboSearchIndex::of(combo).find(search) : -1;
    if (found >= 0) {
        tolerant([&] { Ctl.setListIndex(found); });
        tolerant([&] {
            Ctl.setSelStart(length);
            Ctl.setSelLength(int(Ctl.text().size()) - length + 1);
        });
    } else if (bFreeText) {
        tolerant([&] { Ctl.setText(search); });
        tolerant([&] { Ctl.setSelStart(length); });
    } else {
        tolerant([&] {
            Ctl.setSelStart(length - 1);
            Ctl.setSelLength(int(Ctl.text().size()) - length + 1);
        });
    }
    KeyAscii = 0;
    return found >= 0;
}

void Cb_NewItem(const Control &Ctl, const QString &sTable, const QString &sIdField,
    const QString &sTextField, bool bActivo)
{
    widgetOf(Ctl);
    // The list shows its texts trimmed: the row holds the text as the list will show it.
    const QString text = vb::Trim(Ctl.text());
    if (text.isEmpty() || itemDataOf(Ctl, text) != 0)
        return;
    requireName(sTable);
    requireName(sIdField);
    requireName(sTextField);
    IDatabase *db = Ov_M::state().oDb;
    if (!db)
        vb::Raise(91);

    const QString value = platform::sql::quote(text);
    const qint32 id = bActivo
        ? db->RecInsert(sTable, u"bActivo,"_s + sTextField, u"true,"_s + value)
        : db->RecInsert(sTable, sTextField, value);
    if (id == 0)
        platform::Err::raise(kNoRowInserted, u"No row was inserted into "_s + sTable);

    db->FillControl2(Ctl.widget(),
        u"SELECT "_s + sIdField + u","_s + sTextField + u" FROM "_s + sTable + u" ORDER BY "_s
            + sTextField,
        sTextField, sIdField, false, false, text, true, false);
    // The new row by its id: another item may carry the same text in another case.
    const int count = Ctl.listCount();
    for (int i = 0; i < count; ++i) {
        if (Ctl.itemData(i) == id) {
            Ctl.setListIndex(i);
            return;
        }
    }
    Cb_SelectItem(Ctl, Ctl.text());
}

void Cb_SetWidth(const Control &Ctl, qint32 nWidth)
{
    widgetOf(Ctl);
    if (QComboBox *combo = comboOf(Ctl))
        combo->view()->setMinimumWidth(std::max(0, nWidth));
}

void Cb_SetHeight(const Control &Ctl, qint32 nBottom)
{
    QComboBox *combo = comboOf(Ctl);
    if (!combo)
        return;
    const int height = Ctl.height();
    const int itemPixels = std::max(1, twips::px(height) - kItemHeightLess);
    const int fit = (nBottom - Ctl.top() - height) / std::max(1, twips::toTwips(itemPixels));
    const int count = Ctl.listCount();
    const int rows = count <= fit ? count : fit;
    // Windows shows one row however little room there is.
    combo->setMaxVisibleItems(std::max(1, rows));
}

} // namespace OvControls::Ov_M_Form
