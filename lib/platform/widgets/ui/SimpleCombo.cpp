#include "platform/widgets/ui/SimpleCombo.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListView>

namespace platform {

SimpleCombo::SimpleCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list = new QListView(this);
    // A list box's colours, not those the combo box gives its children.
    m_list->setPalette(QApplication::palette("QListView"));
    m_list->setModel(model());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // The list follows the choice, and a click in the list makes one.
    connect(this, &QComboBox::currentIndexChanged, m_list, [this](int index) {
        if (index < 0)
            m_list->clearSelection();
        m_list->setCurrentIndex(model()->index(index, modelColumn()));
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        setCurrentIndex(index.row());
        emit activated(index.row());
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        setCurrentIndex(index.row());
        emit DblClick();
    });
    placeParts();
}

QSize SimpleCombo::sizeHint() const
{
    const QSize line = QComboBox::sizeHint();
    return { line.width(), line.height() * 6 };
}

QSize SimpleCombo::minimumSizeHint() const
{
    const QSize line = QComboBox::minimumSizeHint();
    return { line.width(), line.height() * 3 };
}

bool SimpleCombo::event(QEvent *e)
{
    const bool done = QComboBox::event(e);
    // The combo box places its edit line in its own way on these; ours goes on top.
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
        placeParts();
        break;
    default:
        break;
    }
    return done;
}

void SimpleCombo::paintEvent(QPaintEvent *)
{
    // The edit line and the list draw themselves: no combo box frame or arrow.
}

void SimpleCombo::placeParts()
{
    if (!m_list)
        return;
    const int lineHeight
        = lineEdit() ? lineEdit()->sizeHint().height() : fontMetrics().height() + 8;
    if (lineEdit())
        lineEdit()->setGeometry(0, 0, width(), lineHeight);
    m_list->setGeometry(0, lineHeight, width(), std::max(0, height() - lineHeight));
}

} // namespace platform
