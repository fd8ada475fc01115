#include "platform/widgets/ui/Bar.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QAction>
#include <QChildEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

constexpr char kToolTipTextProperty[] = "ToolTipText";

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

QAction *findTool(const QWidget *band, const QString &name)
{
    const QList<QAction *> actions = band->actions();
    for (QAction *a : actions) {
        if (sameName(a->objectName(), name))
            return a;
    }
    return nullptr;
}

int heightOf(const QWidget *band, int width)
{
    return band->hasHeightForWidth() ? band->heightForWidth(width) : band->sizeHint().height();
}

bool atTop(BandKind kind)
{
    return kind != BandKind::Status;
}

} // namespace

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

bool BarBand::visible() const
{
    return m_bar && m_bar->m_bands[m_index].visible;
}

void BarBand::setVisible(bool visible) const
{
    if (!m_bar || m_bar->m_bands[m_index].visible == visible)
        return;
    m_bar->m_bands[m_index].visible = visible;
    m_bar->dock();
}

int BarBand::count() const
{
    const QWidget *w = widget();
    return w ? int(w->actions().size()) : 0;
}

QStringList BarBand::toolNames() const
{
    QStringList names;
    if (const QWidget *w = widget()) {
        const QList<QAction *> actions = w->actions();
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
    if (!w || index < 0 || index >= w->actions().size())
        outOfRange();
    return BarTool(w->actions().at(index));
}

Bar::Bar(QWidget *parent)
    : QWidget(parent)
{
    setProperty(kTypeNameProperty, u"ActiveBar3"_s);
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
    switch (kind) {
    case BandKind::Menu: {
        auto *menu = new QMenuBar(this);
        menu->setNativeMenuBar(false); // it belongs to this window, wherever the program runs
        band = menu;
        break;
    }
    case BandKind::Toolbar: {
        auto *tools = new QToolBar(this);
        tools->setMovable(false);
        tools->setFloatable(false);
        band = tools;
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
    band->installEventFilter(this);
    dock();
    raiseBands();
    return BarBand(this, m_bands.size() - 1);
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
        status->addWidget(panel, status->actions().isEmpty() ? 1 : 0);
        connect(action, &QAction::changed, panel, [panel, action] {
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
            } else if (panel->text() != action->text()) {
                panel->setText(action->text());
            }
            panel->setToolTip(tip);
            panel->setEnabled(action->isEnabled());
            panel->setVisible(action->isVisible());
        });
    }
    b.widget->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { triggered(action); });
    connect(action, &QAction::changed, this, &Bar::dock);
    const BarTool tool(action);
    tool.setToolTipText(toolTipText);
    dock();
    return tool;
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

void Bar::triggered(QAction *action)
{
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
        if (!b.widget)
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
    if (!host)
        return;
    setGeometry(0, 0, width, top);
    const QMargins room(0, top, 0, bottom);
    if (host->contentsMargins() != room)
        host->setContentsMargins(room);
}

} // namespace platform
