// A control's state, selection, colours, font and geometry, and the watch on the user's edits.

#include "platform/widgets/ui/Controls.h"

#include "platform/widgets/ui/ControlsInternal.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace platform {

using namespace Qt::StringLiterals;

namespace controls {

namespace {
int g_codeEdits = 0;
} // namespace

CodeEdit::CodeEdit()
{
    ++g_codeEdits;
}

CodeEdit::~CodeEdit()
{
    --g_codeEdits;
}

bool CodeEdit::active()
{
    return g_codeEdits > 0;
}

} // namespace controls

namespace {

constexpr char kWatchedProperty[] = "qt_kivoraWatched";
constexpr char kMaxLengthProperty[] = "qt_kivoraMaxLength";
constexpr char kLockedProperty[] = "qt_kivoraLocked";

// The line edit that holds a control's text: a line edit, or an editable combo box's.
QLineEdit *lineEditOf(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e;
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->isEditable() ? c->lineEdit() : nullptr;
    return nullptr;
}

QTextCursor cursorOf(QWidget *w)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->textCursor();
    return qobject_cast<QTextEdit *>(w)->textCursor();
}

void setCursorOf(QWidget *w, const QTextCursor &c)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setTextCursor(c);
    else
        qobject_cast<QTextEdit *>(w)->setTextCursor(c);
}

bool isDocumentEdit(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The palette roles a kind of control paints its background and text with.
std::pair<QPalette::ColorRole, QPalette::ColorRole> colourRoles(const QWidget *w)
{
    if (qobject_cast<const QPushButton *>(w))
        return { QPalette::Button, QPalette::ButtonText };
    if (lineEditOf(const_cast<QWidget *>(w)) || isDocumentEdit(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QListWidget *>(w))
        return { QPalette::Base, QPalette::Text };
    return { QPalette::Window, QPalette::WindowText };
}

void markChanged(QWidget *w)
{
    if (!controls::CodeEdit::active())
        w->setProperty(kDataChangedProperty, true);
}

// A multi-line box keeps to its MaxLength as a line edit does.
void cutToMaxLength(QWidget *w)
{
    const int limit = w->property(kMaxLengthProperty).toInt();
    if (limit <= 0)
        return;
    QTextDocument *doc = qobject_cast<QPlainTextEdit *>(w)
        ? qobject_cast<QPlainTextEdit *>(w)->document()
        : qobject_cast<QTextEdit *>(w)->document();
    if (doc->characterCount() - 1 <= limit)
        return;
    QTextCursor c(doc);
    c.setPosition(limit);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void watchDocument(QWidget *w)
{
    auto changed = [w] {
        cutToMaxLength(w);
        if (w->hasFocus())
            markChanged(w);
    };
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        QObject::connect(p, &QPlainTextEdit::textChanged, w, changed);
    else if (auto *r = qobject_cast<QTextEdit *>(w))
        QObject::connect(r, &QTextEdit::textChanged, w, changed);
}

} // namespace

bool Control::visible() const
{
    if (!m_w)
        unsupported();
    return !m_w->isHidden();
}

void Control::setVisible(bool visible) const
{
    if (!m_w)
        unsupported();
    m_w->setVisible(visible);
}

bool Control::enabled() const
{
    if (!m_w)
        unsupported();
    return !m_w->testAttribute(Qt::WA_ForceDisabled);
}

void Control::setEnabled(bool enabled) const
{
    if (!m_w)
        unsupported();
    m_w->setEnabled(enabled);
}

bool Control::locked() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        return e->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(m_w))
        return p->isReadOnly();
    if (auto *r = qobject_cast<QTextEdit *>(m_w))
        return r->isReadOnly();
    if (qobject_cast<QComboBox *>(m_w))
        return m_w->property(kLockedProperty).toBool();
    unsupported();
}

void Control::setLocked(bool locked) const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_w)) {
        e->setReadOnly(locked);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(m_w)) {
        p->setReadOnly(locked);
    } else if (auto *r = qobject_cast<QTextEdit *>(m_w)) {
        r->setReadOnly(locked);
    } else if (auto *c = qobject_cast<QComboBox *>(m_w)) {
        c->setProperty(kLockedProperty, locked);
        if (QLineEdit *edit = c->lineEdit())
            edit->setReadOnly(locked);
    } else {
        unsupported();
    }
}

bool Control::tabStop() const
{
    if (!m_w)
        unsupported();
    return (m_w->focusPolicy() & Qt::TabFocus) != 0;
}

void Control::setTabStop(bool tabStop) const
{
    if (!m_w)
        unsupported();
    if (tabStop == this->tabStop())
        return;
    // Without a tab stop the control still takes the focus from a click, as in VB.
    m_w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QString Control::toolTipText() const
{
    if (!m_w)
        unsupported();
    return m_w->toolTip();
}

void Control::setToolTipText(const QString &text) const
{
    if (!m_w)
        unsupported();
    if (text != m_w->toolTip())
        m_w->setToolTip(text);
}

int Control::tabIndex() const
{
    if (!m_w)
        unsupported();
    const QVariant own = m_w->property(kTabIndexProperty);
    if (own.isValid())
        return own.toInt();
    QWidget *window = m_w->window();
    int place = 0;
    QWidget *w = window;
    // The focus chain is a ring through every widget of the window; count the named
    // controls before this one.
    do {
        w = w->nextInFocusChain();
        if (w == m_w)
            return place;
        if (w != window && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            ++place;
    } while (w && w != window);
    return 9999;
}

void Control::setTabIndex(int index) const
{
    if (!m_w)
        unsupported();
    m_w->setProperty(kTabIndexProperty, index);
}

bool Control::dataChanged() const
{
    return m_w && m_w->property(kDataChangedProperty).toBool();
}

void Control::setDataChanged(bool changed) const
{
    if (m_w)
        m_w->setProperty(kDataChangedProperty, changed);
}

int Control::selStart() const
{
    if (QLineEdit *e = lineEditOf(m_w))
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (isDocumentEdit(m_w))
        return cursorOf(m_w).selectionStart();
    unsupported();
}

void Control::setSelStart(int start) const
{
    const int pos = std::max(0, start);
    if (QLineEdit *e = lineEditOf(m_w)) {
        e->setCursorPosition(std::min<int>(pos, e->text().size()));
    } else if (isDocumentEdit(m_w)) {
        QTextCursor c = cursorOf(m_w);
        c.setPosition(std::min(pos, c.document()->characterCount() - 1));
        setCursorOf(m_w, c);
    } else {
        unsupported();
    }
}

int Control::selLength() const
{
    if (QLineEdit *e = lineEditOf(m_w))
        return e->selectedText().size();
    if (isDocumentEdit(m_w)) {
        const QTextCursor c = cursorOf(m_w);
        return c.selectionEnd() - c.selectionStart();
    }
    unsupported();
}

void Control::setSelLength(int length) const
{
    const int start = selStart();
    if (QLineEdit *e = lineEditOf(m_w)) {
        const int end = std::min<int>(start + std::max(0, length), e->text().size());
        if (end > start)
            e->setSelection(start, end - start);
        else
            e->setCursorPosition(start);
    } else {
        QTextCursor c = cursorOf(m_w);
        const int last = c.document()->characterCount() - 1;
        c.setPosition(start);
        c.setPosition(std::min(start + std::max(0, length), last), QTextCursor::KeepAnchor);
        setCursorOf(m_w, c);
    }
}

QString Control::selText() const
{
    if (QLineEdit *e = lineEditOf(m_w))
        return e->selectedText();
    if (isDocumentEdit(m_w))
        return cursorOf(m_w).selectedText().replace(QChar::ParagraphSeparator, u"\r\n"_s);
    unsupported();
}

void Control::setSelText(const QString &text) const
{
    const controls::CodeEdit byCode;
    if (QLineEdit *e = lineEditOf(m_w)) {
        e->insert(text);
    } else if (isDocumentEdit(m_w)) {
        QTextCursor c = cursorOf(m_w);
        c.insertText(text);
        setCursorOf(m_w, c);
    } else {
        unsupported();
    }
}

int Control::maxLength() const
{
    if (QLineEdit *e = lineEditOf(m_w))
        return e->maxLength() == 32767 ? 0 : e->maxLength();
    if (isDocumentEdit(m_w))
        return m_w->property(kMaxLengthProperty).toInt();
    unsupported();
}

void Control::setMaxLength(int length) const
{
    if (length < 0)
        controls::raise(vberr::InvalidPropertyValue, "Invalid property value");
    if (QLineEdit *e = lineEditOf(m_w)) {
        e->setMaxLength(length == 0 ? 32767 : length);
    } else if (isDocumentEdit(m_w)) {
        m_w->setProperty(kMaxLengthProperty, length);
        if (!m_w->property(kWatchedProperty).toBool()) {
            m_w->setProperty(kWatchedProperty, true);
            watchDocument(m_w);
        }
        cutToMaxLength(m_w);
    } else {
        unsupported();
    }
}

TextAlignment Control::alignment() const
{
    Qt::Alignment a;
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        a = e->alignment();
    else if (auto *l = qobject_cast<QLabel *>(m_w))
        a = l->alignment();
    else if (isDocumentEdit(m_w))
        return TextAlignment::Left;
    else
        unsupported();
    if (a & Qt::AlignRight)
        return TextAlignment::Right;
    if (a & Qt::AlignHCenter)
        return TextAlignment::Center;
    return TextAlignment::Left;
}

void Control::setAlignment(TextAlignment alignment) const
{
    const Qt::Alignment h = alignment == TextAlignment::Right ? Qt::AlignRight
        : alignment == TextAlignment::Center                  ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    if (auto *e = qobject_cast<QLineEdit *>(m_w))
        e->setAlignment(h | Qt::AlignVCenter);
    else if (auto *l = qobject_cast<QLabel *>(m_w))
        l->setAlignment(h | (l->alignment() & Qt::AlignVertical_Mask));
    else if (!isDocumentEdit(m_w)) // a multi-line box keeps its own
        unsupported();
}

bool Control::multiLine() const
{
    if (qobject_cast<QLineEdit *>(m_w))
        return false;
    if (isDocumentEdit(m_w))
        return true;
    unsupported();
}

qint64 Control::backColor() const
{
    if (!m_w)
        unsupported();
    return toOleColor(m_w->palette().color(colourRoles(m_w).first));
}

void Control::setBackColor(qint64 ole) const
{
    if (!m_w)
        unsupported();
    const QColor colour = oleColor(ole);
    const QPalette::ColorRole role = colourRoles(m_w).first;
    if (m_w->palette().color(role) == colour)
        return;
    QPalette p = m_w->palette();
    p.setColor(role, colour);
    m_w->setPalette(p);
    if (role == QPalette::Window)
        m_w->setAutoFillBackground(true);
}

qint64 Control::foreColor() const
{
    if (!m_w)
        unsupported();
    return toOleColor(m_w->palette().color(colourRoles(m_w).second));
}

void Control::setForeColor(qint64 ole) const
{
    if (!m_w)
        unsupported();
    const QColor colour = oleColor(ole);
    const QPalette::ColorRole role = colourRoles(m_w).second;
    if (m_w->palette().color(role) == colour)
        return;
    QPalette p = m_w->palette();
    p.setColor(role, colour);
    m_w->setPalette(p);
}

bool Control::fontUnderline() const
{
    if (!m_w)
        unsupported();
    return m_w->font().underline();
}

void Control::setFontUnderline(bool underline) const
{
    if (!m_w)
        unsupported();
    if (m_w->font().underline() == underline)
        return;
    QFont f = m_w->font();
    f.setUnderline(underline);
    m_w->setFont(f);
}

int Control::left() const
{
    if (!m_w)
        unsupported();
    return twips::toTwips(m_w->x());
}

int Control::top() const
{
    if (!m_w)
        unsupported();
    return twips::toTwips(m_w->y());
}

int Control::width() const
{
    if (!m_w)
        unsupported();
    return twips::toTwips(m_w->width());
}

int Control::height() const
{
    if (!m_w)
        unsupported();
    return twips::toTwips(m_w->height());
}

void Control::move(
    int left, std::optional<int> top, std::optional<int> width, std::optional<int> height) const
{
    if (!m_w)
        unsupported();
    const QRect now = m_w->geometry();
    const QRect want(twips::px(left), top ? twips::px(*top) : now.y(),
        width ? std::max(0, twips::px(*width)) : now.width(),
        height ? std::max(0, twips::px(*height)) : now.height());
    if (want != now)
        m_w->setGeometry(want);
}

void trackUserEdits(QWidget *window)
{
    for (const Control &c : Controls(window)) {
        QWidget *w = c.widget();
        if (w->property(kWatchedProperty).toBool())
            continue;
        w->setProperty(kWatchedProperty, true);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            QObject::connect(e, &QLineEdit::textEdited, w, [w] { markChanged(w); });
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QObject::connect(combo, &QComboBox::activated, w, [w] { markChanged(w); });
            if (QLineEdit *edit = combo->lineEdit())
                QObject::connect(edit, &QLineEdit::textEdited, w, [w] { markChanged(w); });
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                QObject::connect(b, &QAbstractButton::clicked, w, [w] { markChanged(w); });
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            QObject::connect(l, &QListWidget::itemClicked, w, [w] { markChanged(w); });
        } else if (isDocumentEdit(w)) {
            watchDocument(w);
        }
    }
}

} // namespace platform
