#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

// The VB control model over Qt's own widgets: a control's Name, Tag, Index and kind, its
// text or value, its list items with their ItemData, and a window's Controls collection.
//
// A control is a widget with an objectName. Its Tag is the dynamic property "Tag", its
// CausesValidation the dynamic property "CausesValidation", and the elements of a control
// array share one objectName and differ in the dynamic property "Index".
//
// Members a kind of control does not have raise OvError 438, as a late-bound call did; bad
// values raise 380 (property value) or 381 (list index).
namespace platform {

enum class ControlKind {
    Form, // the window itself (never in its own Controls collection)
    TextBox, // QLineEdit, QPlainTextEdit (a multi-line text box)
    RichTextBox, // QTextEdit
    ComboBox, // QComboBox: Style 0 when editable, 2 when not
    ListBox, // QListWidget
    CheckBox, // QCheckBox: Value 0, 1 or 2 (greyed)
    OptionButton, // QRadioButton: Value True or False
    Label, // QLabel
    DateField, // QDateEdit: Value a date, Text the date as the field shows it
    Frame, // QGroupBox or a plain QFrame: a container
    TabControl, // QTabWidget: a container for the controls of all its pages
    CommandButton, // QPushButton
    Slider, // QSlider
    PictureBox, // platform::PictureBox
    Image, // a QLabel whose "TypeName" is "Image" (a picture only)
    TreeView, // QTreeWidget
    ScrollBar, // QScrollBar: "VScrollBar" or "HScrollBar" by its orientation
    Calendar, // QCalendarWidget
    Bar, // platform::Bar: menus, toolbars and the status bar
    Other, // any other named widget
};

namespace vberr {
constexpr long InvalidPropertyValue = 380;
constexpr long InvalidPropertyArrayIndex = 381;
constexpr long TextReadOnly = 383;
constexpr long ObjectNotAnArray = 343;
constexpr long NotSupported = 438;
} // namespace vberr

inline constexpr char kTagProperty[] = "Tag";
inline constexpr char kIndexProperty[] = "Index";
inline constexpr char kCausesValidationProperty[] = "CausesValidation";
// Overrides the type name of a widget whose class says nothing to VB code ("MSFlexGrid").
inline constexpr char kTypeNameProperty[] = "TypeName";
// The place of a control in its window's tab order, when the window gives one.
inline constexpr char kTabIndexProperty[] = "TabIndex";
// Set when the user edits the control (never by code), cleared by code.
inline constexpr char kDataChangedProperty[] = "DataChanged";

// VB's Alignment of text boxes and labels.
enum class TextAlignment { Left = 0, Right = 1, Center = 2 };

// A handle on a widget, copied freely; const members may still change the widget.
class Control final
{
public:
    Control() = default;
    Control(QWidget *widget); // NOLINT: a widget is a control wherever one is expected

    QWidget *widget() const { return m_w.data(); }
    bool isNull() const { return m_w.isNull(); }
    bool operator==(const Control &other) const { return m_w == other.m_w; }

    ControlKind kind() const;
    static ControlKind kindOf(const QWidget *widget);
    // VB's TypeName: "TextBox", "ComboBox", "Label", "DTPicker", "SSTab" ...; for other
    // widgets the "TypeName" property or the class name without its namespace.
    QString typeName() const;
    // A kind that holds other controls (Frame, TabControl, Form).
    bool isContainer() const;

    QString name() const;
    QString tag() const;
    void setTag(const QString &tag) const;
    // The element number within its control array; none when the control is not in one.
    std::optional<int> index() const;
    void setIndex(int index) const;
    bool causesValidation() const; // True unless set otherwise
    void setCausesValidation(bool causes) const;

    // The frame or tab control that holds this control directly, or its window.
    Control container() const;

    // Text: text boxes, combo and list boxes (the selected item), date fields. Setting the
    // text of a combo box that is not editable selects the item of that text (383 when
    // there is none); an editable one also selects the item whose text matches.
    QString text() const;
    void setText(const QString &text) const;
    // Caption: labels, frames, check and option buttons, command buttons, the window.
    QString caption() const;
    void setCaption(const QString &caption) const;
    // The default property: Text, Caption, or Value (check box 0/1/2, option button and
    // command button Boolean, slider a number, date field a date, tab control the tab).
    QVariant value() const;
    void setValue(const QVariant &value) const;

    // State. Visible and Enabled are the control's own settings, whatever its container's.
    bool visible() const;
    void setVisible(bool visible) const;
    bool enabled() const;
    void setEnabled(bool enabled) const;
    // Text boxes, rich text boxes and combo boxes.
    bool locked() const;
    void setLocked(bool locked) const;
    bool tabStop() const;
    void setTabStop(bool tabStop) const;
    QString toolTipText() const;
    void setToolTipText(const QString &text) const;
    // The "TabIndex" property when the window sets one, else the control's place among the
    // window's controls in its focus chain (from 0); 9999 for a control outside the chain.
    int tabIndex() const;
    void setTabIndex(int index) const;
    bool dataChanged() const;
    void setDataChanged(bool changed) const;

    // The selection of text boxes, rich text boxes and editable combo boxes.
    int selStart() const;
    void setSelStart(int start) const;
    int selLength() const;
    void setSelLength(int length) const;
    QString selText() const;
    void setSelText(const QString &text) const;
    // Text boxes and editable combo boxes: 0 for no limit.
    int maxLength() const;
    void setMaxLength(int length) const;
    TextAlignment alignment() const;
    void setAlignment(TextAlignment alignment) const;
    bool multiLine() const; // text boxes: fixed by the kind of widget

    // Colours as OLE colours (&H00BBGGRR), and the font's underline.
    qint64 backColor() const;
    void setBackColor(qint64 ole) const;
    qint64 foreColor() const;
    void setForeColor(qint64 ole) const;
    bool fontUnderline() const;
    void setFontUnderline(bool underline) const;

    // Geometry in twips, relative to the control's container.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    // VB's Move: the values not given stay as they are.
    void move(int left, std::optional<int> top = {}, std::optional<int> width = {},
        std::optional<int> height = {}) const;

    // Combo and list boxes.
    bool hasList() const;
    int listCount() const;
    int listIndex() const; // -1 when none is chosen
    void setListIndex(int index) const;
    QString list(int index) const; // the empty text outside the list
    void setList(int index, const QString &text) const;
    qint32 itemData(int index) const;
    void setItemData(int index, qint32 data) const;
    int newIndex() const; // the item AddItem added last; -1 after Clear
    // Adds an item at the end (or at index) and keeps the choice as it was: no item becomes
    // chosen because the list was empty.
    void addItem(const QString &text, int index = -1) const;
    void removeItem(int index) const;
    void clear() const; // the items, and the text of an editable combo box
    // combo box: 0 editable (drop-down combo), 1 simple combo (SimpleCombo), 2 drop-down list
    int style() const;
    // List box: the item is selected; on a list of Style 1 (dynamic property "Style" 1, check
    // boxes) its tick, and its items are added unticked.
    bool selected(int index) const;
    void setSelected(int index, bool selected) const;

private:
    [[noreturn]] void unsupported() const;
    void checkItem(int index) const;

    QPointer<QWidget> m_w;
};

// The window's Controls collection: every named control on it, at any depth, in the order
// of the widget tree (a container before the controls it holds), as VB loads them. Widgets
// inside a control that is not a container (a combo box's edit field, a list's viewport)
// and other windows are not controls of this window.
QList<Control> Controls(QWidget *window);
// The first control of that name (without regard to case) and, when given, that Index.
Control findControl(QWidget *window, const QString &name, std::optional<int> index = {});

// Tells its listeners that code changed a label's caption through the control model: a QLabel
// has no signal of its own for it.
class ControlNotifier final : public QObject
{
    Q_OBJECT

signals:
    void captionChanged(QWidget *control);
};
ControlNotifier &controlNotifier();

// Watches the window's controls so that a user's edit sets their DataChanged: typing in a
// text or combo box, choosing an item, ticking a box. Controls added later are not watched;
// calling it again watches them too (a control is watched once).
void trackUserEdits(QWidget *window);

} // namespace platform
