#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QMdiArea;
class QMdiSubWindow;

// A VB form over a QWidget: its Name, Caption and BorderStyle, its geometry in twips, and its
// events in VB order. Each event reaches the window's own handler (the Form_* members) first
// and the listeners of its signal after it, so a window's Load code runs before whatever
// listens to the load.
//
// A form loads once, at the first question that needs it loaded (MDIChild) or when shown;
// after it unloads, the next show loads it again. An MDI child shows inside the MdiForm as a
// QMdiSubWindow; its outer size is the sub-window's, its inner size the form's own. The
// sub-window owns the form, so an MDI child is released when it unloads.
namespace platform {

class MdiForm;

enum class FormState { Normal = 0, Minimized = 1, Maximized = 2 };

// Why a form is being unloaded (QueryUnload's UnloadMode).
enum UnloadMode : int {
    vbFormControlMenu = 0, // the close box, or a close posted to the window
    vbFormCode = 1, // Unload from code
    vbFormMDIForm = 4, // the main window is closing
};

class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }
    QString Caption() const;
    void setCaption(const QString &caption);
    // 0 none, 1 fixed single, 2 sizable (the default), 3 fixed dialog, 4 and 5 tool windows.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // BorderStyle 1, 3, 4 or 5: the window keeps its size, in the workspace too.
    bool isFixedBorder() const;
    // Asking loads the form, as a VB form loaded at the first question asked of it.
    bool MDIChild();
    void setMDIChild(bool mdiChild) { m_mdiChild = mdiChild; }

    // Outer geometry in twips: the sub-window of an MDI child, the frame of a window.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void Move(int left, std::optional<int> top = {}, std::optional<int> width = {},
        std::optional<int> height = {});
    // Inner size in twips: the form itself (for the main window, its workspace).
    virtual int ScaleWidth() const;
    virtual int ScaleHeight() const;

    FormState formState() const;
    void setFormState(FormState state);

    // The named control that has, or last had, the focus in this window; none when none.
    QWidget *ActiveControl() const;

    bool isLoaded() const { return m_loaded; }
    void Load();
    // Shows the form, loading it first. Modal: returns when it has unloaded or hidden.
    void Show(bool modal = false);
    // Unload from code (UnloadMode 1). False when a handler cancelled it.
    bool Unload();
    // Unload with another reason; the main window uses it when it closes.
    bool unloadFor(int unloadMode);

    // The widget that is the window on screen: the sub-window of a shown MDI child, else the
    // form itself.
    QWidget *outerWidget() const;
    QMdiSubWindow *subWindow() const;

    // Every form loaded now, in loading order (VB's Forms collection).
    static QList<Form *> loadedForms();
    // The window a control sits on: its nearest enclosing form, none for a widget on no form.
    static Form *of(const QWidget *control);

signals:
    void Loaded();
    void Activated();
    void Resized();
    void QueryUnloaded(int &cancel, int unloadMode);
    void Unloaded(int &cancel);

protected:
    virtual void Form_Load() { }
    virtual void Form_Activate() { }
    virtual void Form_Resize() { }
    virtual void Form_QueryUnload(int &Cancel, int UnloadMode)
    {
        Q_UNUSED(Cancel)
        Q_UNUSED(UnloadMode)
    }
    virtual void Form_Unload(int &Cancel) { Q_UNUSED(Cancel) }

    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class MdiForm;
    void raiseActivate();
    int takeUnloadMode();
    // QueryUnload, then Unload: each false when a handler cancelled.
    bool queryUnload(int mode);
    bool finishUnload();
    void wrapInto(MdiForm *main);
    void setOuterGeometry(const QRect &pixels);
    QRect outerGeometry() const;

    int m_borderStyle = 2;
    bool m_mdiChild = false;
    bool m_loaded = false;
    bool m_loading = false;
    int m_pendingUnloadMode = -1;
    QPointer<QMdiSubWindow> m_sub;
};

// The main window: an MDI workspace that shows the MDI children. The workspace fills the
// window's contents rectangle, so a bar docked on the window keeps its room.
class MdiForm : public Form
{
    Q_OBJECT

public:
    explicit MdiForm(QWidget *parent = nullptr);
    ~MdiForm() override;

    QMdiArea *area() const { return m_area; }
    int ScaleWidth() const override;
    int ScaleHeight() const override;

    // The main window of the program; none before one is made.
    static MdiForm *instance();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeArea();

    QMdiArea *m_area = nullptr;
};

} // namespace platform
