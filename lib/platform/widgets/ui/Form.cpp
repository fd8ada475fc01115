#include "platform/widgets/ui/Form.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

QList<QPointer<Form>> &loaded()
{
    static QList<QPointer<Form>> forms;
    return forms;
}

QPointer<MdiForm> &mainForm()
{
    static QPointer<MdiForm> form;
    return form;
}

// A sub-window knows which button of its title bar a press is on from the last move of the
// pointer over it. One that appears, or moves, under a resting pointer has seen none, and
// would take a press on its close box for the start of a drag: it is shown the pointer
// where it rests.
class HoverOnArrival final : public QObject
{
public:
    explicit HoverOnArrival(QMdiSubWindow *sub)
        : QObject(sub)
        , m_sub(sub)
    {
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched == m_sub && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize))
            QMetaObject::invokeMethod(
                this, [this] { hover(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void hover()
    {
        if (!m_sub->isVisible() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        const QPoint global = QCursor::pos();
        const QPoint local = m_sub->mapFromGlobal(global);
        if (!m_sub->rect().contains(local))
            return;
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton,
            QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(m_sub, &move);
    }

    QMdiSubWindow *m_sub;
};

bool isNamedControl(const QWidget *w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s);
}

} // namespace

Form::Form(QWidget *parent)
    : QWidget(parent)
{ }

Form::~Form()
{
    loaded().removeAll(QPointer<Form>(this));
}

QString Form::Caption() const
{
    return windowTitle();
}

void Form::setCaption(const QString &caption)
{
    if (caption == windowTitle())
        return;
    setWindowTitle(caption);
    if (m_sub)
        m_sub->setWindowTitle(caption);
}

void Form::setBorderStyle(int style)
{
    if (style < 0 || style > 5)
        Err::raise(380, u"Invalid property value"_s);
    m_borderStyle = style;
}

bool Form::MDIChild()
{
    Load();
    return m_mdiChild;
}

QWidget *Form::outerWidget() const
{
    if (m_sub)
        return m_sub;
    return const_cast<Form *>(this);
}

QMdiSubWindow *Form::subWindow() const
{
    return m_sub;
}

QRect Form::outerGeometry() const
{
    if (m_sub)
        return m_sub->geometry();
    if (isWindow())
        return frameGeometry();
    return geometry();
}

void Form::setOuterGeometry(const QRect &pixels)
{
    if (m_sub) {
        m_sub->setGeometry(pixels);
        return;
    }
    if (isWindow()) {
        // Only the inside can be set: take the frame off what is asked.
        const QRect frame = frameGeometry();
        const QRect inside = geometry();
        const int extraW = frame.width() - inside.width();
        const int extraH = frame.height() - inside.height();
        move(pixels.topLeft());
        resize(std::max(0, pixels.width() - extraW), std::max(0, pixels.height() - extraH));
        return;
    }
    setGeometry(pixels);
}

int Form::Left() const
{
    return twips::toTwips(outerGeometry().x());
}

int Form::Top() const
{
    return twips::toTwips(outerGeometry().y());
}

int Form::Width() const
{
    return twips::toTwips(outerGeometry().width());
}

int Form::Height() const
{
    return twips::toTwips(outerGeometry().height());
}

void Form::setLeft(int left)
{
    Move(left);
}

void Form::setTop(int top)
{
    Move(Left(), top);
}

void Form::setWidth(int width)
{
    Move(Left(), Top(), width);
}

void Form::setHeight(int height)
{
    Move(Left(), Top(), Width(), height);
}

void Form::Move(
    int left, std::optional<int> top, std::optional<int> width, std::optional<int> height)
{
    const QRect now = outerGeometry();
    const QRect want(twips::px(left), top ? twips::px(*top) : now.y(),
        width ? std::max(0, twips::px(*width)) : now.width(),
        height ? std::max(0, twips::px(*height)) : now.height());
    if (want != now)
        setOuterGeometry(want);
}

int Form::ScaleWidth() const
{
    return twips::toTwips(QWidget::width());
}

int Form::ScaleHeight() const
{
    return twips::toTwips(QWidget::height());
}

FormState Form::formState() const
{
    const Qt::WindowStates s = outerWidget()->windowState();
    if (s & Qt::WindowMinimized)
        return FormState::Minimized;
    if (s & Qt::WindowMaximized)
        return FormState::Maximized;
    return FormState::Normal;
}

void Form::setFormState(FormState state)
{
    QWidget *w = outerWidget();
    switch (state) {
    case FormState::Normal:
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case FormState::Minimized:
        w->setWindowState((w->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case FormState::Maximized:
        // A dialog's frame keeps the size it was drawn at.
        if (m_sub && isFixedBorder())
            break;
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    }
}

QWidget *Form::ActiveControl() const
{
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (isNamedControl(w))
            return w;
    }
    return nullptr;
}

void Form::Load()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    m_loaded = true;
    loaded().append(QPointer<Form>(this));
    trackUserEdits(this);
    try {
        Form_Load();
        emit Loaded();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
}

bool Form::isFixedBorder() const
{
    return m_borderStyle == 1 || m_borderStyle == 3 || m_borderStyle == 4 || m_borderStyle == 5;
}

void Form::wrapInto(MdiForm *main)
{
    // The size and place given before the window was shown are its outer ones.
    const QRect asked = geometry();
    Qt::WindowFlags flags;
    if (isFixedBorder()) {
        // A dialog's frame: no box to maximise or minimise it.
        flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
    }
    m_sub = main->area()->addSubWindow(this, flags);
    new HoverOnArrival(m_sub);
    m_sub->setWindowTitle(windowTitle());
    m_sub->setGeometry(asked);
}

void Form::Show(bool modal)
{
    Load();
    if (!m_loaded) // the load unloaded it again
        return;
    if (m_mdiChild && !modal) {
        MdiForm *main = MdiForm::instance();
        if (!main)
            Err::raise(366, u"No MDI form available to load"_s);
        if (!m_sub)
            wrapInto(main);
        // A window this one opens while it shows (from its first activation) stays in front
        // of it: the workspace finishes showing this one after it.
        QMdiArea *area = main->area();
        QPointer<QMdiSubWindow> opened;
        {
            // Disconnected however the showing ends.
            struct Watch
            {
                QMetaObject::Connection c;
                ~Watch() { QObject::disconnect(c); }
            } watch { QObject::connect(
                area, &QMdiArea::subWindowActivated, this, [this, &opened](QMdiSubWindow *sub) {
                    if (sub && sub != m_sub)
                        opened = sub;
                }) };
            m_sub->show();
            show();
        }
        if (opened && opened->isVisible()) {
            opened->raise();
            area->setActiveSubWindow(opened);
        } else if (m_sub) {
            area->setActiveSubWindow(m_sub);
        }
        return;
    }
    if (!modal) {
        show();
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    const QPointer<Form> self(this);
    while (self && m_loaded && isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool Form::Unload()
{
    return unloadFor(vbFormCode);
}

bool Form::unloadFor(int unloadMode)
{
    if (!m_loaded)
        return true;
    m_pendingUnloadMode = unloadMode;
    QPointer<Form> self(this);
    if (m_sub)
        m_sub->close();
    else
        close();
    if (!self)
        return true;
    m_pendingUnloadMode = -1;
    return !m_loaded;
}

Form *Form::of(const QWidget *control)
{
    for (QWidget *p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *form = qobject_cast<Form *>(p))
            return form;
    }
    return nullptr;
}

QList<Form *> Form::loadedForms()
{
    QList<Form *> out;
    for (const QPointer<Form> &f : loaded()) {
        if (f)
            out.append(f.data());
    }
    return out;
}

void Form::raiseActivate()
{
    if (!m_loaded || m_loading)
        return;
    Form_Activate();
    emit Activated();
}

bool Form::event(QEvent *e)
{
    // An MDI child is activated through its workspace; a window when it becomes active.
    if (e->type() == QEvent::WindowActivate && isWindow())
        raiseActivate();
    return QWidget::event(e);
}

int Form::takeUnloadMode()
{
    const int mode = m_pendingUnloadMode >= 0 ? m_pendingUnloadMode : vbFormControlMenu;
    m_pendingUnloadMode = -1;
    return mode;
}

bool Form::queryUnload(int mode)
{
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    emit QueryUnloaded(cancel, mode);
    return cancel == 0;
}

bool Form::finishUnload()
{
    int cancel = 0;
    Form_Unload(cancel);
    emit Unloaded(cancel);
    if (cancel != 0)
        return false;
    m_loaded = false;
    loaded().removeAll(QPointer<Form>(this));
    return true;
}

void Form::closeEvent(QCloseEvent *e)
{
    const int mode = takeUnloadMode();
    if (m_loaded && (!queryUnload(mode) || !finishUnload())) {
        e->ignore();
        return;
    }
    e->accept();
}

void Form::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!m_loaded || m_loading)
        return;
    Form_Resize();
    emit Resized();
}

MdiForm::MdiForm(QWidget *parent)
    : Form(parent)
    , m_area(new QMdiArea(this))
{
    mainForm() = this;
    // A window opened over a maximised one keeps its own size, and the other stays maximised.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    QObject::connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        if (!sub)
            return;
        if (auto *f = qobject_cast<Form *>(sub->widget()))
            f->raiseActivate();
    });
    placeArea();
}

MdiForm::~MdiForm()
{
    if (mainForm() == this)
        mainForm() = nullptr;
}

MdiForm *MdiForm::instance()
{
    return mainForm();
}

int MdiForm::ScaleWidth() const
{
    return twips::toTwips(m_area->width());
}

int MdiForm::ScaleHeight() const
{
    return twips::toTwips(m_area->height());
}

void MdiForm::placeArea()
{
    m_area->setGeometry(contentsRect());
}

bool MdiForm::event(QEvent *e)
{
    if (e->type() == QEvent::ContentsRectChange)
        placeArea();
    return Form::event(e);
}

void MdiForm::resizeEvent(QResizeEvent *e)
{
    placeArea();
    Form::resizeEvent(e);
}

void MdiForm::closeEvent(QCloseEvent *e)
{
    const int mode = takeUnloadMode();
    if (!isLoaded()) {
        e->accept();
        return;
    }
    // The main window is asked first, so a refusal there leaves every window open. Then every
    // other window unloads, told that the main window is closing; one that refuses keeps the
    // program open. The main window's own Unload comes last.
    if (!queryUnload(mode)) {
        e->ignore();
        return;
    }
    // From the last loaded down: a child closes before the window that opened it.
    const QList<Form *> forms = Form::loadedForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        Form *f = *it;
        if (f == this)
            continue;
        if (!f->unloadFor(vbFormMDIForm)) {
            e->ignore();
            return;
        }
    }
    if (!finishUnload()) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace platform
