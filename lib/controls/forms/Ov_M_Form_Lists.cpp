// The list-box helpers: select all, tab stops and the sideways scrolling extent.

#include "controls/forms/Ov_M_Form.h"

#include "controls/forms/Ov_M_Form_Internal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;
using namespace detail;
using platform::Control;
namespace vb = platform::vb;

namespace {

// The list's tab stops in dialog units (a list of numbers) and its extent in pixels.
constexpr char kTabStopsProperty[] = "TabStops";
constexpr char kExtentProperty[] = "HorizontalExtent";
constexpr int kDefaultTabStop = 32;

// A dialog unit is a quarter of the font's average character width, as Windows reckons it.
double dialogUnit(const QFont &font)
{
    const QFontMetrics fm(font);
    const int letters
        = fm.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s);
    return ((letters / 26 + 1) / 2) / 4.0;
}

void applyTabStops(QTextOption &option, const QWidget *list, const QFont &font)
{
    const QVariantList stops = list ? list->property(kTabStopsProperty).toList() : QVariantList();
    const double unit = dialogUnit(font);
    if (stops.size() <= 1) {
        const int every = stops.isEmpty() ? kDefaultTabStop : stops.first().toInt();
        option.setTabStopDistance(std::max(1, every) * unit);
        return;
    }
    QList<qreal> positions;
    for (const QVariant &stop : stops)
        positions << stop.toInt() * unit;
    option.setTabArray(positions);
}

// Draws an item's text with the list's tab stops, and widens the items to the list's extent.
class ListBoxDelegate final : public QStyledItemDelegate
{
public:
    explicit ListBoxDelegate(QListWidget *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (!opt.text.contains(u'\t')) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        textRect.adjust(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                 : QPalette::Inactive;
        const QPalette::ColorRole role
            = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        QTextOption layout(opt.displayAlignment);
        layout.setWrapMode(QTextOption::NoWrap);
        applyTabStops(layout, m_list, opt.font);

        painter->save();
        painter->setClipRect(textRect);
        painter->setPen(opt.palette.color(group, role));
        painter->setFont(opt.font);
        painter->drawText(QRectF(textRect), text, layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list)
            size.setWidth(std::max(size.width(), m_list->property(kExtentProperty).toInt()));
        return size;
    }

private:
    QPointer<QListWidget> m_list;
};

void ensureDelegate(QListWidget *list)
{
    if (!dynamic_cast<ListBoxDelegate *>(list->itemDelegate()))
        list->setItemDelegate(new ListBoxDelegate(list));
}

} // namespace

void Lb_SelectAll(const Control &Lb)
{
    const int count = Lb.listCount();
    for (int i = 0; i < count; ++i)
        Lb.setSelected(i, true);
}

void Lb_TabStops(const Control &Lb, const QString &sTabStops)
{
    auto *list = qobject_cast<QListWidget *>(Lb.widget());
    if (!list)
        return;
    QVariantList stops;
    if (!sTabStops.isEmpty()) {
        for (const QString &piece : sTabStops.split(u',')) {
            qint32 stop = 0;
            try {
                stop = vb::CLng(QVariant(piece.trimmed()));
            } catch (const OvError &) { }
            stops << stop;
        }
    }
    list->setProperty(kTabStopsProperty, stops);
    ensureDelegate(list);
    list->viewport()->update();
}

void Lb_HorizontalScrollBar(const Control &Lb, qint32 nWidth)
{
    auto *list = qobject_cast<QListWidget *>(widgetOf(Lb));
    if (!list)
        return;
    list->setProperty(kExtentProperty, std::max(0, nWidth));
    ensureDelegate(list);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(nWidth > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->doItemsLayout();
}

} // namespace OvControls::Ov_M_Form
