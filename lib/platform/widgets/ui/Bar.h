#pragma once

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The windows' ActiveBar3 control, as much of it as they use: a menu, pull-downs, tool bars
// and a status bar, addressed by band and tool names.
namespace platform {

enum class BandKind {
    Menu, // a QMenuBar: its tools are the menu titles, each opening a pull-down band
    Toolbar, // a QToolBar
    Status, // a QStatusBar: its tools are its panels, the first one stretching
    Popup, // a QMenu: a pull-down, shown when a menu title opens it
};

// A shortcut written as the windows write theirs: "F3", "Alt+P", "Control+Shift+U" (also
// "Ctrl" for "Control", any case, and digits or F1-F24 as keys). Empty for an empty text;
// error 5 for a text that names no key.
QKeySequence shortcutFromText(const QString &text);

// A tool: the QAction named as the tool (on a status band, a panel's text follows it). A copy
// is a handle on the same tool; a handle whose tool is gone reads empty and sets nothing.
class BarTool final
{
public:
    BarTool() = default;
    explicit BarTool(QAction *action);

    QAction *action() const { return m_action.data(); }
    bool isNull() const { return m_action.isNull(); }
    QString name() const;

    // Setting a value the tool has already changes nothing (no change signal, no relayout).
    QString caption() const;
    void setCaption(const QString &caption) const;
    // Empty until set, whatever Qt would show for a tool without one.
    QString toolTipText() const;
    void setToolTipText(const QString &text) const;
    bool visible() const;
    void setVisible(bool visible) const;
    bool enabled() const;
    void setEnabled(bool enabled) const;
    // The text shown in the first status panel while the pointer rests on the tool.
    QString description() const;
    void setDescription(const QString &text) const;
    // As given ("Alt+P"); error 5 for a text shortcutFromText refuses, and nothing changes.
    QString shortcut() const;
    void setShortcut(const QString &text) const;
    QIcon picture() const;
    void setPicture(const QIcon &picture) const;
    // The pull-down band a menu title opens; a title that opens one raises no ToolClick.
    // Error 9 when the Bar has no such pull-down band.
    QString subBand() const;
    void setSubBand(const QString &band) const;

private:
    QPointer<QAction> m_action;
};

class Bar;

// A band of a Bar, by its place there.
class BarBand final
{
public:
    BarBand() = default;

    QString name() const;
    BandKind kind() const;
    // The QMenuBar, QToolBar, QStatusBar or QMenu.
    QWidget *widget() const;
    // The band's own title (a toolbar's window title, a pull-down's title).
    QString caption() const;
    void setCaption(const QString &caption) const;
    // A pull-down band is visible while it is open; showing one opens it under its menu
    // title, as a user opens it.
    bool visible() const;
    void setVisible(bool visible) const;

    // Tools only: separators are neither counted nor named.
    int count() const;
    QStringList toolNames() const;
    // By name without regard to case, or by place (0 the first); error 9 when there is none.
    BarTool tools(const QString &name) const;
    BarTool tools(int index) const;

private:
    friend class Bar;
    BarBand(const Bar *bar, std::size_t index);

    QPointer<Bar> m_bar;
    std::size_t m_index = 0;
};

// The Bar docks itself on its parent widget: the menu and tool bands stacked at the top over
// the full width (the Bar's own geometry), the status bands at the bottom (widgets of the
// parent, as the Bar cannot be in two places). It follows the parent's size, stays above its
// siblings, and sets the parent's contents margins to the room it takes, so that a layout or
// an MDI workspace placed in contentsRect() stays clear of it.
//
// Band widgets and the widgets in them are named "qt_..." so that no window counts them among
// its controls. Pull-down bands are QMenus of the Bar, shown only while open. The description
// of the tool under the pointer shows in the first panel of the first status band, over the
// panel's own text, which comes back when the pointer leaves. A click on a status panel is a
// click on its tool. No band offers a context menu of its own (no customising of the bars).
class Bar final : public QWidget
{
    Q_OBJECT

public:
    explicit Bar(QWidget *parent = nullptr);
    ~Bar() override;

    // Error 457 for a name already taken (in the Bar, or in the band for a tool).
    BarBand addBand(const QString &name, BandKind kind);
    BarTool addTool(const QString &band, const QString &toolName, const QString &caption,
        const QString &toolTipText = {});
    // A separator line after the band's last tool; not a tool. Error 9 for no such band.
    void addSeparator(const QString &band);

    // Band names without regard to case; error 9 when there is none.
    BarBand bands(const QString &name) const;
    QStringList bandNames() const;
    // The first tool of the name in any band; error 9 when there is none.
    BarTool tools(const QString &name) const;

    // Triggers the tool as a user would (nothing for a disabled tool); error 9 when missing.
    void click(const QString &toolName);
    void Refresh();
    // Lays the bands out again after tools were shown or hidden: a separator shows only
    // between two groups that have visible tools.
    void RecalcLayout();

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

signals:
    // A tool was triggered.
    void ToolClick(const QString &toolName);
    // Before the tool "SysCustomize" (any case) acts; a handler that sets cancel stops it, and
    // no ToolClick follows. The connection must be direct.
    void customizeRequested(const QString &toolName, bool &cancel);
    // A pull-down band is about to open; a handler that sets cancel keeps it closed (it
    // closes again at once, and BandClose follows). The connection must be direct.
    void BandOpen(const QString &band, bool &cancel);
    // A pull-down band closed.
    void BandClose(const QString &band);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class BarBand;
    friend class BarTool;
    struct Band
    {
        QString name;
        BandKind kind = BandKind::Toolbar;
        QPointer<QWidget> widget;
        bool visible = true;
    };

    std::size_t indexOf(const QString &band) const;
    void attach();
    void raiseBands();
    void dock();
    void triggered(QAction *action);
    void opening(std::size_t band);
    void showTip(const QString &tip);
    void showPanel(QAction *panel) const;
    QAction *tipPanel() const;

    std::vector<Band> m_bands;
    QPointer<QWidget> m_host;
    QString m_tip;
    int m_top = 0;
    int m_bottom = 0;
    bool m_clicking = false;
};

} // namespace platform
