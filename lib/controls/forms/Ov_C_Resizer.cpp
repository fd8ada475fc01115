#include "controls/forms/Ov_C_Resizer.h"

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <QFont>
#include <QLayout>

#include <cmath>
#include <exception>
#include <optional>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;
using platform::ControlKind;

namespace {

bool holds(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && holds(item->layout(), w)))
            return true;
    }
    return false;
}

// A control a Qt layout places is the layout's: moving it as well would undo the layout at
// every resize.
bool placedByLayout(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && parent->layout() && holds(parent->layout(), w);
}

// The classes the layout rules tell apart.
enum Group : int {
    gOther, // scales in every way
    gTextBox, // keeps its height unless multi-line
    gSmall, // combo, check, option and command buttons, labels: keep their height
    gBox, // pictures, frames and lists: scale in both ways unless the suffix says otherwise
    gVScroll,
    gHScroll,
    gDatePicker,
    gCalendar,
};

int groupOf(const Control &c)
{
    switch (c.kind()) {
    case ControlKind::DateField:
        return gDatePicker;
    case ControlKind::Calendar:
        return gCalendar;
    default:
        break;
    }
    const QString cls = c.typeName().toUpper();
    if (cls == u"TEXTBOX"_s)
        return gTextBox;
    if (cls == u"COMBOBOX"_s || cls == u"CHECKBOX"_s || cls == u"OPTIONBUTTON"_s
        || cls == u"COMMANDBUTTON"_s || cls == u"LABEL"_s || cls == u"ASXTOOLBAR"_s)
        return gSmall;
    if (cls == u"IMAGE"_s || cls == u"PICTUREBOX"_s || cls == u"FRAME"_s || cls == u"IMGXCTRL"_s
        || cls == u"LISTBOX"_s || cls == u"LISTVIEW"_s)
        return gBox;
    if (cls == u"VSCROLLBAR"_s)
        return gVScroll;
    if (cls == u"HSCROLLBAR"_s)
        return gHScroll;
    if (cls == u"DATEPICKER"_s)
        return gDatePicker;
    if (cls == u"CALENDARCONTROL"_s)
        return gCalendar;
    return gOther;
}

// A place and size to give a control; what is not set stays as it is.
struct Place
{
    std::optional<int> left, top, width, height;
    bool any() const { return left || top || width || height; }
};

struct Scaled
{
    int L, T, Wd, Ht, A;
};

Place placeFor(int group, const Control &c, const Scaled &s)
{
    const QString name = c.name();
    const QString suffix = name.right(3);
    const Place all { s.L, s.T, s.Wd, s.Ht };
    switch (group) {
    case gTextBox:
        return { s.L, s.T, s.Wd, c.multiLine() ? std::optional<int>(s.Ht) : std::nullopt };
    case gSmall:
        if (suffix == u"_NN"_s)
            return {};
        if (suffix == u"_NA"_s)
            return { s.A, {}, {}, {} };
        if (suffix == u"_NR"_s)
            return { s.L, s.T, {}, {} };
        if (suffix == u"_RT"_s)
            return all;
        return { s.L, s.T, s.Wd, {} };
    case gBox:
        if (name == u"fr"_s)
            return { 0, 0, s.Wd, s.Ht };
        if (!name.contains(u'_'))
            return all;
        if (suffix == u"_NN"_s)
            return {};
        if (suffix == u"_NA"_s)
            return { s.A, {}, {}, {} };
        if (suffix == u"_NR"_s || suffix == u"_DW"_s)
            return { s.L, s.T, {}, {} };
        if (suffix == u"_FR"_s)
            return { s.L, s.T, s.Wd, {} };
        if (suffix == u"_NH"_s)
            return { s.L, s.T, {}, s.Ht };
        return all;
    case gVScroll:
        return { s.L, s.T, {}, s.Ht };
    case gHScroll:
        return { s.L, s.T, s.Wd, {} };
    case gDatePicker:
        if (suffix == u"_NN"_s)
            return {};
        if (suffix == u"_NA"_s)
            return { s.A, {}, {}, {} };
        return all;
    case gCalendar:
        if (suffix == u"_NN"_s)
            return {};
        return all;
    default:
        return all;
    }
}

int scaled(int size, double ratio)
{
    // Halves go to the even neighbour, as the layout always rounded.
    return int(std::nearbyint(size * ratio));
}

// Suspends the window's repainting while the controls move, and gives it back as it was.
class UpdatesSuspended final
{
public:
    explicit UpdatesSuspended(QWidget *w)
        : m_w(w)
        , m_was(w->updatesEnabled())
    {
        if (m_was)
            m_w->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended()
    {
        if (m_was && m_w)
            m_w->setUpdatesEnabled(true);
    }
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    QPointer<QWidget> m_w;
    bool m_was;
};

} // namespace

Ov_C_Resizer::Ov_C_Resizer(QObject *parent)
    : QObject(parent)
{ }

Ov_C_Resizer::~Ov_C_Resizer() = default;

void Ov_C_Resizer::Setup(platform::Form *oForm, const QString &sControlsExcepted)
{
    if (m_form)
        disconnect(m_form, nullptr, this, nullptr);
    m_form = oForm;
    m_records.clear();
    m_excepted.clear();
    if (!oForm)
        return;
    m_isMdiForm = qobject_cast<platform::MdiForm *>(oForm) != nullptr;
    nMinWidth = oForm->Width();
    nMinHeight = oForm->Height();
    connect(oForm, &platform::Form::Resized, this, &Ov_C_Resizer::resizeNow);
    if (m_isMdiForm)
        return;
    m_excepted = sControlsExcepted.split(u',', Qt::SkipEmptyParts);
    recordControls();
}

void Ov_C_Resizer::resizeNow()
{
    if (!m_form)
        return;
    KeepMinimumSize();
    if (!m_isMdiForm)
        layoutControls();
}

void Ov_C_Resizer::KeepMinimumSize()
{
    if (m_form->formState() != platform::FormState::Normal)
        return;
    // One dimension at a time: the resize this raises corrects the other.
    if (m_form->Width() < nMinWidth)
        m_form->setWidth(nMinWidth);
    else if (m_form->Height() < nMinHeight)
        m_form->setHeight(nMinHeight);
}

void Ov_C_Resizer::recordControls()
{
    const double innerW = m_form->ScaleWidth();
    const double innerH = m_form->ScaleHeight();
    const int outerW = m_form->Width();
    for (const Control &c : platform::Controls(m_form)) {
        // The bar docks itself.
        if (c.kind() == ControlKind::Bar || placedByLayout(c.widget()))
            continue;
        ResizeRecord r;
        r.control = c.widget();
        r.group = groupOf(c);
        const int left = c.left();
        if (innerW > 0) {
            r.WidthRatio = c.width() / innerW;
            r.LeftRatio = left / innerW;
        }
        if (innerH > 0) {
            r.HeightRatio = c.height() / innerH;
            r.TopRatio = c.top() / innerH;
        }
        r.RightGap = outerW - left;
        r.FontSize = c.widget()->font().pointSizeF();
        m_records.append(r);
    }
}

bool Ov_C_Resizer::isExcepted(QWidget *control) const
{
    if (m_excepted.isEmpty())
        return false;
    const Control c(control);
    return m_excepted.contains(c.name()) || m_excepted.contains(c.container().name());
}

void Ov_C_Resizer::layoutControls()
{
    if (m_form->formState() == platform::FormState::Minimized)
        return;
    const int W = m_form->ScaleWidth();
    const int H = m_form->ScaleHeight();
    const int Wo = m_form->Width();
    const UpdatesSuspended suspended(m_form);
    for (const ResizeRecord &r : std::as_const(m_records)) {
        if (!r.control || isExcepted(r.control))
            continue;
        const Control c(r.control);
        try {
            const Scaled s { scaled(W, r.LeftRatio), scaled(H, r.TopRatio), scaled(W, r.WidthRatio),
                scaled(H, r.HeightRatio), Wo - r.RightGap };
            const Place p = placeFor(r.group, c, s);
            if (p.any())
                c.move(p.left.value_or(c.left()), p.top, p.width, p.height);
            if (r.group == gSmall && c.kind() == ControlKind::ComboBox && c.style() == 0)
                c.setSelLength(0);
        } catch (const std::exception &) {
            // A control that refuses a step keeps what the steps before it gave.
        }
    }
}

} // namespace OvControls
