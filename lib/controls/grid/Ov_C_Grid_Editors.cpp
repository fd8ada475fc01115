// The three editors' own events: key rules by column type, the length limit, commits when the
// focus leaves the grid, check-box clicks, and the combo the host fills.
#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "controls/forms/Ov_M_Form_Keys.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace keys = platform::keys;
namespace Ov_M_Form = OvControls::Ov_M_Form;

namespace OvControls {

namespace {

constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kBackspace = 8;

enum Code : int {
    kT = 0,
    kC = 1,
    kK = 2,
    kS = 3,
    kD = 4,
    kL = 5,
    kH = 6,
    kN = 7,
    kM = 8,
    kP = 9,
    kQ = 10,
    kU = 11,
    kE = 12
};

// Focus and mouse events of the editors, handed to the grid object.
class EditorEvents final : public QObject
{
public:
    EditorEvents(QObject *parent, std::function<void(QObject *, QEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_handler(watched, event);
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_handler;
};

} // namespace

// Column beyond the type list: a text column; beyond the length list: no limit.
int Ov_C_Grid::editorCode() const
{
    const int col = m_fg.isNull() ? 0 : m_fg->col();
    return col >= 0 && col < m_nColsCtlType.size() ? m_nColsCtlType.at(col) : kT;
}

qint32 Ov_C_Grid::editorLimit()
{
    return m_fg.isNull() ? -1 : ColMaxLength(qint16(m_fg->col()));
}

bool Ov_C_Grid::currentCellEditable()
{
    return !m_fg.isNull() && Edition_CellEditable(m_fg->row(), m_fg->col());
}

void Ov_C_Grid::connectEditors()
{
    // Plain addresses: an editor being destroyed still sends its focus-out, and is no longer
    // the kind of widget it was.
    const QObject *tb = m_tb.data();
    const QObject *cb = m_cb.data();
    const QObject *cbEdit = m_cb->lineEdit();
    const QObject *ck = m_ck.data();
    auto *events = new EditorEvents(this, [=, this](QObject *watched, QEvent *event) {
        if (m_bTearingDown)
            return;
        const bool in = event->type() == QEvent::FocusIn;
        const bool out = event->type() == QEvent::FocusOut;
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        if (watched == tb) {
            if (!qobject_cast<QLineEdit *>(watched))
                return;
            if (in)
                tb_GotFocus();
            else if (out)
                editorLostFocus();
            else if (press)
                tb_MouseDown();
            else if (dbl)
                tb_DblClick();
        } else if (watched == cb || (cbEdit && watched == cbEdit)) {
            if (!qobject_cast<QComboBox *>(watched) && !qobject_cast<QLineEdit *>(watched))
                return;
            if (in && watched == cb)
                cb_GotFocus();
            else if (out && watched == cb)
                editorLostFocus();
        } else if (watched == ck) {
            if (!qobject_cast<QCheckBox *>(watched))
                return;
            if (in)
                ck_GotFocus();
            else if (out)
                editorLostFocus();
            else if (press)
                ck_MouseDown();
        }
    });
    m_tb->installEventFilter(events);
    m_cb->installEventFilter(events);
    if (m_cb->lineEdit())
        m_cb->lineEdit()->installEventFilter(events);
    m_ck->installEventFilter(events);
    m_cb->setCompleter(nullptr);

    connect(m_tb.data(), &QLineEdit::textChanged, this, [this] { editorChange(m_tb); });
    connect(m_cb.data(), &QComboBox::editTextChanged, this, [this] { editorChange(m_cb); });
    connect(m_cb.data(), &QComboBox::activated, this, [this] { cb_Click(); });
    connect(m_ck.data(), &QCheckBox::clicked, this, [this] { ck_Click(); });

    auto *tbKeys = new keys::KeyPreview(m_tb);
    connect(tbKeys, &keys::KeyPreview::keyDown, this,
        [this](int &KeyCode, int &Shift) { tb_KeyDown(KeyCode, Shift); });
    connect(tbKeys, &keys::KeyPreview::keyPress, this,
        [this](int &KeyAscii) { tb_KeyPress(KeyAscii); });
    connect(tbKeys, &keys::KeyPreview::keyUp, this,
        [this](int &KeyCode, int &Shift) { tb_KeyUp(KeyCode, Shift); });
    auto *cbKeys = new keys::KeyPreview(m_cb);
    connect(cbKeys, &keys::KeyPreview::keyDown, this,
        [this](int &KeyCode, int &Shift) { cb_KeyDown(KeyCode, Shift); });
    connect(cbKeys, &keys::KeyPreview::keyPress, this,
        [this](int &KeyAscii) { cb_KeyPress(KeyAscii); });
    auto *ckKeys = new keys::KeyPreview(m_ck);
    connect(ckKeys, &keys::KeyPreview::keyDown, this,
        [this](int &KeyCode, int &Shift) { ck_KeyDown(KeyCode, Shift); });
}

// An apostrophe becomes a backquote; a combo's lone "?" goes; the length limit holds for
// pasted text too.
void Ov_C_Grid::editorChange(QWidget *editor)
{
    // The cell's own text, loaded by the grid, stays as stored.
    if (m_bLoadingEditor)
        return;
    const platform::Control c(editor);
    QString text = c.text();
    if (text.contains(u'\'')) {
        text.replace(u'\'', u'`');
        c.setText(text);
        c.setSelStart(int(text.size()));
    }
    const qint32 limit = editorLimit();
    if (limit >= 0 && text.size() >= limit && text.size() > limit) {
        text = text.left(limit);
        c.setText(text);
    } else if (limit == 0 && !text.isEmpty()) {
        c.setText(QString());
    }
    if (editor == m_cb && text == u"?"_s)
        c.setText(QString());
}

// Focus that leaves the grid and its editors commits the edit and comes back.
void Ov_C_Grid::editorLostFocus()
{
    if (!FocusInAnyGridCtl()) {
        Fusion();
        Focus(true);
    }
    Selector_Draw(false);
}

bool Ov_C_Grid::commonKeyDown(int &KeyCode)
{
    if (!currentCellEditable() && KeyCode != kEnter && KeyCode != kEsc
        && KeyCode != keys::vbKeyTab) {
        KeyCode = 0;
        return false;
    }
    return true;
}

bool Ov_C_Grid::lengthRefuses(const QString &text, int KeyAscii)
{
    const qint32 limit = editorLimit();
    return limit >= 0 && KeyAscii != kBackspace && text.size() >= limit;
}

void Ov_C_Grid::tb_GotFocus()
{
    ColsHelp_Show(m_tb, fg().col());
    KeysHelp_Show();
    if (m_sColsMaxLength.isEmpty() && m_bAutoMaxLength)
        ColsMaxLength_AutoSet();
    m_tb->setReadOnly(!currentCellEditable());
}

void Ov_C_Grid::tb_DblClick()
{
    Edition_PasteMoveEdit(0, true);
}

void Ov_C_Grid::tb_MouseDown()
{
    if (!currentCellEditable())
        m_tb->setReadOnly(true);
}

void Ov_C_Grid::tb_KeyPress(int &KeyAscii)
{
    Ov_M::CallScope scope;
    try {
        if (!currentCellEditable() && KeyAscii != kEnter && KeyAscii != kEsc)
            KeyAscii = 0;
        KeyAscii_Filter(KeyAscii);
        if (KeyAscii != 0 && lengthRefuses(m_tb->text(), KeyAscii))
            KeyAscii = 0;
        if (KeyAscii != 0) {
            const platform::Control c(m_tb.data());
            QVariant key = KeyAscii;
            switch (editorCode()) {
            case kD:
                Ov_M_Form::Tb_DateKeys(c, key, Ov_M_Form::tbp_KeyPress, false);
                KeyAscii = key.toInt();
                break;
            case kL:
                Ov_M_Form::Tb_DateKeys(c, key, Ov_M_Form::tbp_KeyPress, true);
                KeyAscii = key.toInt();
                break;
            case kH:
                Ov_M_Form::Tb_TimeKeys(c, key, Ov_M_Form::tbp_KeyPress);
                KeyAscii = key.toInt();
                break;
            case kN:
                Ov_M_Form::Tb_IntegerKeys(c, KeyAscii, false);
                break;
            case kM:
                Ov_M_Form::Tb_DecimalKeys(c, true, KeyAscii);
                break;
            case kP:
                Ov_M_Form::Tb_Percent2Keys(c, true, KeyAscii);
                break;
            case kQ:
                Ov_M_Form::Tb_Percent3Keys(c, true, KeyAscii);
                break;
            case kE:
                Ov_M_Form::Tb_Decimal3Keys(c, true, KeyAscii);
                break;
            default:
                break;
            }
        }
        AllControls_KeyPress(m_tb, KeyAscii);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Tb_KeyPress"_s, {});
    }
}

void Ov_C_Grid::tb_KeyDown(int &KeyCode, int &Shift)
{
    Ov_M::CallScope scope;
    try {
        commonKeyDown(KeyCode);
        const platform::Control c(m_tb.data());
        const int code = editorCode();
        int kind = -1;
        if (code == kL)
            kind = Ov_M_Form::tsk_Date;
        else if (code == kH)
            kind = Ov_M_Form::tsk_Time;
        else if (code == kN)
            kind = Ov_M_Form::tsk_Integer;
        else if (code == kM || code == kP || code == kQ || code == kE)
            kind = Ov_M_Form::tsk_Number;
        if (kind >= 0 && (KeyCode == keys::vbKeyUp || KeyCode == keys::vbKeyDown))
            Ov_M_Form::Tb_ArrowStep(c, kind, KeyCode, Shift);
        if (Shift == 0 && KeyCode > 0 && KeyCode != kEsc && !(KeyCode >= 112 && KeyCode <= 127)) {
            QVariant key = KeyCode;
            if (code == kD || code == kL)
                Ov_M_Form::Tb_DateKeys(c, key, Ov_M_Form::tbp_KeyDown, code == kL);
            else if (code == kH)
                Ov_M_Form::Tb_TimeKeys(c, key, Ov_M_Form::tbp_KeyDown);
            KeyCode = key.toInt();
        }
        AllControls_KeyDown(m_tb, KeyCode, Shift);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::tb_KeyDown"_s, {});
    }
}

void Ov_C_Grid::tb_KeyUp(int &KeyCode, int &Shift)
{
    Q_UNUSED(Shift)
    Ov_M::CallScope scope;
    try {
        if (!currentCellEditable()) {
            if (KeyCode == 93)
                m_tb->setReadOnly(true);
            if (KeyCode != kEsc && KeyCode != kEnter)
                KeyCode = 0;
        }
        const platform::Control c(m_tb.data());
        const int code = editorCode();
        QVariant key = KeyCode;
        if (code == kD || code == kL)
            Ov_M_Form::Tb_DateKeys(c, key, Ov_M_Form::tbp_KeyUp, code == kL);
        else if (code == kH)
            Ov_M_Form::Tb_TimeKeys(c, key, Ov_M_Form::tbp_KeyUp);
        KeyCode = key.toInt();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::tb_KeyUp"_s, {});
    }
}

void Ov_C_Grid::cb_GotFocus()
{
    Ov_M::CallScope scope;
    try {
        platform::Control(m_cb.data()).setLocked(!currentCellEditable());
        ColsHelp_Show(m_cb, fg().col());
        cb_DropDown();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Cb_GotFocus"_s, {});
    }
}

void Ov_C_Grid::cb_DropDown()
{
    qint32 col = fg().col();
    emit evtComboDropDown(col);
}

void Ov_C_Grid::cb_KeyDown(int &KeyCode, int &Shift)
{
    Ov_M::CallScope scope;
    try {
        commonKeyDown(KeyCode);
        if ((KeyCode == keys::vbKeyDown || KeyCode == keys::vbKeyUp) && m_cb->count() == 0)
            cb_DropDown();
        AllControls_KeyDown(m_cb, KeyCode, Shift);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::cb_KeyDown"_s, {});
    }
}

void Ov_C_Grid::cb_KeyPress(int &KeyAscii)
{
    Ov_M::CallScope scope;
    try {
        KeyAscii_Filter(KeyAscii);
        if (!currentCellEditable() && KeyAscii != kEnter && KeyAscii != kEsc)
            KeyAscii = 0;
        if (KeyAscii != 0 && lengthRefuses(m_cb->currentText(), KeyAscii))
            KeyAscii = 0;
        if (KeyAscii != 0 && editorCode() == kS)
            Ov_M_Form::Cb_IncrementalSearch(platform::Control(m_cb.data()), KeyAscii, false);
        AllControls_KeyPress(m_cb, KeyAscii);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::cb_KeyPress"_s, {});
    }
}

// A pick with the mouse commits at once; one with the keyboard when the edit ends.
void Ov_C_Grid::cb_Click()
{
    if (keys::asyncKeyState(keys::vbKeyLButton) == 0)
        return;
    Fusion();
    Edition_InitEdit();
    qint32 col = fg().col();
    emit evtComboClickMouse(col);
}

void Ov_C_Grid::ck_GotFocus()
{
    Ov_M::CallScope scope;
    try {
        ColsHelp_Show(m_ck, fg().col());
        platform::FlexGrid &g = fg();
        const bool ticked
            = g.textMatrix(g.row(), g.col()).compare(m_sYes, Qt::CaseInsensitive) == 0;
        const QSignalBlocker quiet(m_ck.data());
        m_ck->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ck_GotFocus"_s, {});
    }
}

void Ov_C_Grid::ck_MouseDown()
{
    if (!currentCellEditable()) {
        m_ck->setEnabled(false);
        m_ck->setEnabled(true);
    }
    m_bCkUserAction = true;
}

void Ov_C_Grid::ck_KeyDown(int &KeyCode, int &Shift)
{
    Ov_M::CallScope scope;
    try {
        commonKeyDown(KeyCode);
        if (KeyCode == 32 && m_frameCk->isVisible())
            m_bCkUserAction = true;
        AllControls_KeyDown(m_ck, KeyCode, Shift);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Ck_KeyDown"_s, {});
    }
}

void Ov_C_Grid::ck_Click()
{
    Ov_M::CallScope scope;
    try {
        platform::FlexGrid &g = fg();
        if (!currentCellEditable()) {
            const QSignalBlocker quiet(m_ck.data());
            const bool ticked
                = g.textMatrix(g.row(), g.col()).compare(m_sYes, Qt::CaseInsensitive) == 0;
            m_ck->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            return;
        }
        const bool checked = m_ck->checkState() != Qt::Unchecked;
        g.setTextMatrix(g.row(), g.col(), checked ? m_sYes : m_sNo);
        if (!m_bCkUserAction)
            return;
        m_bCkUserAction = false;
        Throw_RecOperation(g.textMatrix(g.row(), 1).isEmpty() ? rop_Insert : rop_Edit);
        qint32 row = g.row();
        qint32 col = g.col();
        bool ticked = checked;
        emit evtCkClick(row, col, ticked);
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::ck_Click"_s, {});
    }
}

// What hosts call on the combo editor.
bool Ov_C_Grid::Combo_AddItems(const QString &sTextSelected, const QStringList &vItems)
{
    m_cb->clear();
    m_cb->addItems(vItems);
    m_cb->setEditText(sTextSelected);
    if (QLineEdit *edit = m_cb->lineEdit())
        edit->selectAll();
    return false;
}

bool Ov_C_Grid::Combo_FillControl(const QString &sSql, bool bKeepTextSelected)
{
    const QString kept = m_cb->currentText();
    m_cb->clear();
    db()->FillControl(m_cb, sSql);
    if (bKeepTextSelected) {
        m_cb->setEditText(kept);
        if (QLineEdit *edit = m_cb->lineEdit())
            edit->selectAll();
    }
    return false;
}

qint32 Ov_C_Grid::Combo_FillControl2(const QString &sSql, const QString &sShowField,
    const QString &sItemDataField, bool bAddItemDataToText)
{
    const QString kept = m_cb->currentText();
    m_cb->clear();
    const qint32 count
        = db()->FillControl2(m_cb, sSql, sShowField, sItemDataField, bAddItemDataToText);
    m_cb->setEditText(kept);
    if (QLineEdit *edit = m_cb->lineEdit())
        edit->selectAll();
    return count;
}

bool Ov_C_Grid::Combo_SetWidth(qint32 nWidth)
{
    Ov_M_Form::Cb_SetWidth(platform::Control(m_cb.data()), nWidth);
    return false;
}

void Ov_C_Grid::Combo_SetHeight(qint32 nHeight)
{
    Ov_M_Form::Cb_SetHeight(platform::Control(m_cb.data()), nHeight);
}

qint16 Ov_C_Grid::Combo_ListIndex() const
{
    return m_cb ? qint16(m_cb->currentIndex()) : qint16(0);
}

void Ov_C_Grid::setCombo_ListIndex(qint16 nIndex)
{
    m_cb->setCurrentIndex(nIndex);
}

qint16 Ov_C_Grid::Combo_ListCount() const
{
    return m_cb ? qint16(m_cb->count()) : qint16(0);
}

} // namespace OvControls
