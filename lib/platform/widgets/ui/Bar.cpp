#include "platform/widgets/ui/Bar.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QAction>
#include <QChildEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <algorithm>

#include <optional>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

constexpr char kToolTipTextProperty[] = "ToolTipText";
constexpr char kDescriptionProperty[] = "Description";
constexpr char kShortcutProperty[] = "ShortcutText";
constexpr char kSubBandProperty[] = "SubBand";
constexpr char kPanelToolProperty[] = "qt_panelTool";

[[noreturn]] void outOfRange()
{
    Err::raise(errSubscriptOutOfRange, u"Subscript out of range"_s);
}

[[noreturn]] void keyTaken()
{
    Err::raise(457, u"This key is already associated with an element of this collection"_s);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void invalidCall()
{
    Err::raise(errInvalidProcedureCall, u"Invalid procedure call or argument"_s);
}

// A band's tools, its separators left out.
QList<QAction *> toolsOf(const QWidget *band)
{
    QList<QAction *> tools;
    const QList<QAction *> actions = band->actions();
    for (QAction *a : actions) {
        if (!a->isSeparator())
            tools << a;
    }
    return tools;
}

QAction *findTool(const QWidget *band, const QString &name)
{
    const QList<QAction *> actions = toolsOf(band);
    for (QAction *a : actions) {
        if (sameName(a->objectName(), name))
            return a;
    }
    return nullptr;
}

// A separator shows only where a visible tool stands on each side of it.
void tidySeparators(const QWidget *band)
{
    QAction *pending = nullptr;
    bool seenTool = false;
    const QList<QAction *> actions = band->actions();
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            if (pending && pending != a)
                pending->setVisible(false);
            if (seenTool)
                pending = a;
            else
                a->setVisible(false);
            continue;
        }
        if (!a->isVisible())
            continue;
        if (pending)
            pending->setVisible(true);
        pending = nullptr;
        seenTool = true;
    }
    if (pending)
        pending->setVisible(false);
}

int heightOf(const QWidget *band, int width)
{
    return band->hasHeightForWidth() ? band->heightForWidth(width) : band->sizeHint().height();
}

bool atTop(BandKind kind)
{
    return kind != BandKind::Status;
}

bool docked(BandKind kind)
{
    return kind != BandKind::Popup;
}

int keyOf(const QString &name)
{
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return c.unicode();
        return 0;
    }
    if (name.size() >= 2 && name.size() <= 3 && name.at(0).toUpper() == u'F') {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && name.at(1) != u'0')
            return Qt::Key_F1 + n - 1;
    }
    return 0;
}

} // namespace

QKeySequence shortcutFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList parts = trimmed.split(u'+');
    Qt::KeyboardModifiers modifiers;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts.at(i).trimmed();
        Qt::KeyboardModifier modifier = Qt::NoModifier;
        if (sameName(m, u"Control"_s) || sameName(m, u"Ctrl"_s))
            modifier = Qt::ControlModifier;
        else if (sameName(m, u"Shift"_s))
            modifier = Qt::ShiftModifier;
        else if (sameName(m, u"Alt"_s))
            modifier = Qt::AltModifier;
        if (modifier == Qt::NoModifier || modifiers.testFlag(modifier))
            invalidCall();
        modifiers |= modifier;
    }
    const int key = keyOf(parts.last().trimmed());
    if (key == 0)
        invalidCall();
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

BarTool::BarTool(QAction *action)
    : m_action(action)
{ }

QString BarTool::name() const
{
    return m_action ? m_action->objectName() : QString();
}

QString BarTool::caption() const
{
    return m_action ? m_action->text() : QString();
}

void BarTool::setCaption(const QString &caption) const
{
    if (m_action && m_action->text() != caption)
        m_action->setText(caption);
}

QString BarTool::toolTipText() const
{
    return m_action ? m_action->property(kToolTipTextProperty).toString() : QString();
}

void BarTool::setToolTipText(const QString &text) const
{
    if (!m_action || toolTipText() == text)
        return;
    m_action->setProperty(kToolTipTextProperty, text);
    m_action->setToolTip(text);
}

bool BarTool::visible() const
{
    return m_action && m_action->isVisible();
}

void BarTool::setVisible(bool visible) const
{
    if (m_action)
        m_action->setVisible(visible);
}

bool BarTool::enabled() const
{
    return m_action && m_action->isEnabled();
}

void BarTool::setEnabled(bool enabled) const
{
    if (m_action)
        m_action->setEnabled(enabled);
}

QString BarTool::description() const
{
    return m_action ? m_action->property(kDescriptionProperty).toString() : QString();
}

void BarTool::setDescription(const QString &text) const
{
    if (!m_action || description() == text)
        return;
    m_action->setProperty(kDescriptionProperty, text);
    m_action->setStatusTip(text);
}

QString BarTool::shortcut() const
{
    return m_action ? m_action->property(kShortcutProperty).toString() : QString();
}

void BarTool::setShortcut(const QString &text) const
{
    if (!m_action)
        return;
    const QKeySequence keys = shortcutFromText(text);
    m_action->setProperty(kShortcutProperty, text);
    if (m_action->shortcut() != keys)
        m_action->setShortcut(keys);
}

QIcon BarTool::picture() const
{
    return m_action ? m_action->icon() : QIcon();
}

void BarTool::setPicture(const QIcon &picture) const
{
    if (m_action)
        m_action->setIcon(picture);
}

QString BarTool::subBand() const
{
    return m_action ? m_action->property(kSubBandProperty).toString() : QString();
}

void BarTool::setSubBand(const QString &band) const
{
    if (!m_action)
        return;
    QMenu *menu = nullptr;
    if (!band.isEmpty()) {
        const auto *bar = qobject_cast<const Bar *>(m_action->parent());
        if (!bar)
            outOfRange();
        const Bar::Band &b = bar->m_bands[bar->indexOf(band)];
        if (b.kind != BandKind::Popup)
            outOfRange();
        menu = qobject_cast<QMenu *>(b.widget.data());
    }
    m_action->setProperty(kSubBandProperty, menu ? band : QString());
    m_action->setMenu(menu);
}

BarBand::BarBand(const Bar *bar, std::size_t index)
    : m_bar(const_cast<Bar *>(bar))
    , m_index(index)
{ }

QString BarBand::name() const
{
    return m_bar ? m_bar->m_bands[m_index].name : QString();
}

BandKind BarBand::kind() const
{
    return m_bar ? m_bar->m_bands[m_index].kind : BandKind::Toolbar;
}

QWidget *BarBand::widget() const
{
    return m_bar ? m_bar->m_bands[m_index].widget.data() : nullptr;
}

QString BarBand::caption() const
{
    const QWidget *w = widget();
    if (const auto *menu = qobject_cast<const QMenu *>(w))
        return menu->title();
    return w ? w->windowTitle() : QString();
}

void BarBand::setCaption(const QString &caption) const
{
    QWidget *w = widget();
    if (auto *menu = qobject_cast<QMenu *>(w))
        menu->setTitle(caption);
    else if (w)
        w->setWindowTitle(caption);
}

bool BarBand::visible() const
{
    if (!m_bar)
        return false;
    const Bar::Band &b = m_bar->m_bands[m_index];
    if (!docked(b.kind))
        return b.widget && b.widget->isVisible();
    return b.visible;
}

void BarBand::setVisible(bool visible) const
{
    if (!m_bar)
        return;
    Bar::Band &b = m_bar->m_bands[m_index];
    if (!docked(b.kind)) {
        auto *menu = qobject_cast<QMenu *>(b.widget.data());
        if (!menu || menu->isVisible() == visible)
            return;
        if (!visible) {
            menu->hide();
            return;
        }
        // Opened as the user opens it: from the menu title that leads to it.
        for (const Bar::Band &other : m_bar->m_bands) {
            auto *menuBar = qobject_cast<QMenuBar *>(other.widget.data());
            if (!menuBar || !menuBar->isVisible())
                continue;
            const QList<QAction *> titles = toolsOf(menuBar);
            for (QAction *title : titles) {
                if (title->menu() == menu && title->isVisible()) {
                    menuBar->setActiveAction(title);
                    return;
                }
            }
        }
        menu->popup(m_bar->mapToGlobal(QPoint(0, m_bar->height())));
        return;
    }
    if (b.visible == visible)
        return;
    b.visible = visible;
    m_bar->dock();
}

int BarBand::count() const
{
    const QWidget *w = widget();
    return w ? int(toolsOf(w).size()) : 0;
}

QStringList BarBand::toolNames() const
{
    QStringList names;
    if (const QWidget *w = widget()) {
        const QList<QAction *> actions = toolsOf(w);
        for (const QAction *a : actions)
            names << a->objectName();
    }
    return names;
}

BarTool BarBand::tools(const QString &name) const
{
    const QWidget *w = widget();
    QAction *a = w ? findTool(w, name) : nullptr;
    if (!a)
        outOfRange();
    return BarTool(a);
}

BarTool BarBand::tools(int index) const
{
    const QWidget *w = widget();
    const QList<QAction *> actions = w ? toolsOf(w) : QList<QAction *>();
    if (index < 0 || index >= actions.size())
        outOfRange();
    return BarTool(actions.at(index));
}

Bar::Bar(QWidget *parent)
    : QWidget(parent)
{
    setProperty(kTypeNameProperty, u"ActiveBar3"_s);
    setContextMenuPolicy(Qt::PreventContextMenu);
    attach();
}

Bar::~Bar()
{
    // The status bands live on the parent; the top ones go with the Bar.
    for (const Band &b : m_bands) {
        if (!atTop(b.kind))
            delete b.widget.data();
    }
}

std::size_t Bar::indexOf(const QString &band) const
{
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        if (sameName(m_bands[i].name, band))
            return i;
    }
    outOfRange();
}

BarBand Bar::addBand(const QString &name, BandKind kind)
{
    for (const Band &b : m_bands) {
        if (sameName(b.name, name))
            keyTaken();
    }
    QWidget *band = nullptr;
    const std::size_t index = m_bands.size();
    switch (kind) {
    case BandKind::Menu: {
        auto *menu = new QMenuBar(this);
        menu->setNativeMenuBar(false); // it belongs to this window, wherever the program runs
        menu->setContextMenuPolicy(Qt::PreventContextMenu);
        // A title under the pointer shows its description too.
        connect(menu, &QMenuBar::hovered, this,
            [this](QAction *title) { showTip(title ? title->statusTip() : QString()); });
        band = menu;
        break;
    }
    case BandKind::Toolbar: {
        auto *tools = new QToolBar(this);
        tools->setMovable(false);
        tools->setFloatable(false);
        // No menu of its own on a right click: the bars are not for customising.
        tools->setContextMenuPolicy(Qt::PreventContextMenu);
        band = tools;
        break;
    }
    case BandKind::Popup: {
        auto *menu = new QMenu(this);
        connect(menu, &QMenu::aboutToShow, this, [this, index] { opening(index); });
        connect(menu, &QMenu::aboutToHide, this, [this, index] {
            showTip(QString());
            emit BandClose(m_bands[index].name);
        });
        band = menu;
        break;
    }
    case BandKind::Status: {
        auto *status = new QStatusBar(parentWidget() ? parentWidget() : this);
        status->setSizeGripEnabled(parentWidget() && parentWidget()->isWindow());
        band = status;
        break;
    }
    }
    band->setObjectName(u"qt_band_"_s + name);
    m_bands.push_back({ name, kind, band, true });
    // A band's size follows its tools; the Bar docks again once it has settled.
    if (docked(kind))
        band->installEventFilter(this);
    dock();
    raiseBands();
    return BarBand(this, index);
}

BarTool Bar::addTool(const QString &band, const QString &toolName, const QString &caption,
    const QString &toolTipText)
{
    const Band &b = m_bands[indexOf(band)];
    if (findTool(b.widget, toolName))
        keyTaken();
    auto *action = new QAction(caption, this);
    action->setObjectName(toolName);
    if (b.kind == BandKind::Status) {
        auto *status = static_cast<QStatusBar *>(b.widget.data());
        auto *panel = new QLabel(caption, status);
        panel->setObjectName(u"qt_panel_"_s + toolName);
        panel->setTextFormat(Qt::PlainText);
        // A click on the panel is a click on its tool.
        panel->setProperty(kPanelToolProperty, QVariant::fromValue<QObject *>(action));
        panel->installEventFilter(this);
        status->addWidget(panel, status->actions().isEmpty() ? 1 : 0);
        connect(action, &QAction::changed, panel, [this, panel, action] {
            QString tip = action->property(kToolTipTextProperty).toString();
            if (!action->icon().isNull()) {
                // A panel with a picture shows the picture, its caption as the hint.
                const qint64 key = action->icon().cacheKey();
                if (panel->property("qt_iconKey").toLongLong() != key) {
                    panel->setPixmap(action->icon().pixmap(16, 16));
                    panel->setProperty("qt_iconKey", key);
                }
                if (tip.isEmpty())
                    tip = action->text();
            } else {
                showPanel(action);
            }
            panel->setToolTip(tip);
            panel->setEnabled(action->isEnabled());
            panel->setVisible(action->isVisible());
        });
    }
    b.widget->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { triggered(action); });
    const BarTool tool(action);
    tool.setToolTipText(toolTipText);
    // A pull-down's tools take no room on the window.
    if (docked(b.kind)) {
        connect(action, &QAction::changed, this, &Bar::dock);
        dock();
    }
    return tool;
}

void Bar::addSeparator(const QString &band)
{
    const Band &b = m_bands[indexOf(band)];
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    b.widget->addAction(separator);
    if (docked(b.kind))
        dock();
}

BarBand Bar::bands(const QString &name) const
{
    return BarBand(this, indexOf(name));
}

QStringList Bar::bandNames() const
{
    QStringList names;
    for (const Band &b : m_bands)
        names << b.name;
    return names;
}

BarTool Bar::tools(const QString &name) const
{
    for (const Band &b : m_bands) {
        if (QAction *a = b.widget ? findTool(b.widget, name) : nullptr)
            return BarTool(a);
    }
    outOfRange();
}

void Bar::click(const QString &toolName)
{
    QAction *action = tools(toolName).action();
    const QScopedValueRollback clicking(m_clicking, true);
    action->trigger();
}

void Bar::Refresh()
{
    update();
    for (const Band &b : m_bands) {
        if (b.widget)
            b.widget->update();
    }
}

void Bar::RecalcLayout()
{
    for (const Band &b : m_bands) {
        if (b.widget && b.kind != BandKind::Status)
            tidySeparators(b.widget);
    }
    dock();
    Refresh();
}

void Bar::opening(std::size_t band)
{
    bool cancel = false;
    emit BandOpen(m_bands[band].name, cancel);
    if (!cancel)
        return;
    // The menu is on its way to the screen; it goes again as soon as it is there.
    QPointer<QWidget> menu = m_bands[band].widget;
    QMetaObject::invokeMethod(
        this,
        [menu] {
            if (menu)
                menu->hide();
        },
        Qt::QueuedConnection);
}

QAction *Bar::tipPanel() const
{
    for (const Band &b : m_bands) {
        if (b.kind == BandKind::Status && b.widget) {
            const QList<QAction *> panels = toolsOf(b.widget);
            return panels.isEmpty() ? nullptr : panels.first();
        }
    }
    return nullptr;
}

void Bar::showPanel(QAction *panel) const
{
    if (!panel)
        return;
    for (const Band &b : m_bands) {
        if (b.kind != BandKind::Status || !b.widget)
            continue;
        if (auto *label = b.widget->findChild<QLabel *>(u"qt_panel_"_s + panel->objectName())) {
            const QString text = !m_tip.isEmpty() && panel == tipPanel() ? m_tip : panel->text();
            if (label->text() != text)
                label->setText(text);
            return;
        }
    }
}

void Bar::showTip(const QString &tip)
{
    if (m_tip == tip)
        return;
    m_tip = tip;
    showPanel(tipPanel());
}

void Bar::triggered(QAction *action)
{
    // A menu title opens its pull-down; it is no command.
    if (action->menu())
        return;
    const QString name = action->objectName();
    if (sameName(name, u"SysCustomize"_s)) {
        bool cancel = false;
        emit customizeRequested(name, cancel);
        if (cancel)
            return;
    }
    // A click on the bar reaches here inside the mouse or key event; a click() from code not.
    std::optional<keys::InputScope> input;
    if (!m_clicking)
        input.emplace();
    emit ToolClick(name);
}

void Bar::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    dock();
}

QSize Bar::sizeHint() const
{
    return { parentWidget() ? parentWidget()->width() : QWidget::sizeHint().width(), m_top };
}

bool Bar::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        showTip(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::ParentChange)
        attach();
    else if (event->type() == QEvent::LayoutRequest)
        dock();
    return QWidget::event(event);
}

bool Bar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_host)
            dock();
        break;
    case QEvent::LayoutRequest:
        dock();
        break;
    case QEvent::MouseButtonRelease: {
        auto *panel = qobject_cast<QLabel *>(watched);
        auto *tool = panel
            ? qobject_cast<QAction *>(panel->property(kPanelToolProperty).value<QObject *>())
            : nullptr;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (tool && tool->isEnabled() && mouse->button() == Qt::LeftButton
            && panel->rect().contains(mouse->position().toPoint()))
            tool->trigger();
        break;
    }
    case QEvent::Leave:
        if (qobject_cast<QMenuBar *>(watched))
            showTip(QString());
        break;
    case QEvent::ChildAdded:
        // A control made after the Bar would cover it.
        if (watched == m_host && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            raiseBands();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Bar::attach()
{
    QWidget *host = parentWidget();
    if (host == m_host)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    for (const Band &b : m_bands) {
        if (!atTop(b.kind) && b.widget)
            b.widget->setParent(host ? host : this);
    }
    if (host)
        host->installEventFilter(this);
    dock();
    raiseBands();
}

void Bar::raiseBands()
{
    raise();
    for (const Band &b : m_bands) {
        if (!atTop(b.kind) && b.widget)
            b.widget->raise();
    }
}

void Bar::dock()
{
    QWidget *host = parentWidget();
    const int width = host ? host->width() : this->width();
    const int height = host ? host->height() : this->height();
    const bool shown = !isHidden();
    int top = 0;
    int bottom = 0;
    // Status bands stack upwards from the bottom in the order they were added.
    for (const Band &b : m_bands) {
        if (!b.widget || !docked(b.kind))
            continue;
        const bool show = shown && b.visible;
        if (b.widget->isHidden() == show)
            b.widget->setVisible(show);
        if (!show)
            continue;
        const int h = heightOf(b.widget, width);
        if (atTop(b.kind)) {
            b.widget->setGeometry(0, top, width, h);
            top += h;
        } else {
            bottom += h;
            b.widget->setGeometry(0, height - bottom, width, h);
        }
    }
    m_top = top;
    m_bottom = bottom;
    if (!host)
        return;
    setGeometry(0, 0, width, top);
    // A window may hold two bars (tools at the top, a status bar at the bottom): the room is
    // the same whichever of them asks, or each would undo the other's without end.
    int roomTop = 0;
    int roomBottom = 0;
    for (const Bar *bar : host->findChildren<Bar *>(Qt::FindDirectChildrenOnly)) {
        roomTop = std::max(roomTop, bar->m_top);
        roomBottom = std::max(roomBottom, bar->m_bottom);
    }
    const QMargins room(0, roomTop, 0, roomBottom);
    if (host->contentsMargins() != room)
        host->setContentsMargins(room);
}

} // namespace platform
