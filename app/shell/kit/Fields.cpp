#include "kit/Fields.h"

#include "AA_M.h"

#include "controls/forms/Ov_M_Form.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace Kivora::kit::Fields {

namespace {

template <class W> W *named(W *w, const QString &name, const QString &column)
{
    if (!name.isEmpty())
        w->setObjectName(name);
    if (!column.isEmpty())
        platform::Control(w).setTag(column);
    return w;
}

template <class W> W *placed(W *w, At at)
{
    platform::Control(w).move(at.left, at.top, at.width, at.height);
    return w;
}

} // namespace

QLabel *caption(QWidget *parent, const QString &text, At at, const QString &name)
{
    return placed(named(new QLabel(text, parent), name, {}), at);
}

QLineEdit *box(QWidget *parent, const QString &name, const QString &column, int maxLength)
{
    auto *tx = named(new QLineEdit(parent), name, column);
    if (maxLength > 0)
        tx->setMaxLength(maxLength);
    return tx;
}

QLineEdit *box(QWidget *parent, const QString &name, const QString &column, At at, int maxLength)
{
    return placed(box(parent, name, column, maxLength), at);
}

QPlainTextEdit *memo(QWidget *parent, const QString &name, const QString &column, int maxLength)
{
    auto *tx = named(new QPlainTextEdit(parent), name, column);
    OvControls::Ov_M_Form::Ctl_LimitLength(tx, maxLength);
    return tx;
}

QPlainTextEdit *memo(
    QWidget *parent, const QString &name, const QString &column, At at, int maxLength)
{
    return placed(memo(parent, name, column, maxLength), at);
}

QComboBox *combo(
    QWidget *parent, const QString &name, const QString &column, bool editable, int maxLength)
{
    auto *cb = named(new QComboBox(parent), name, column);
    if (editable) {
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        if (maxLength > 0)
            cb->lineEdit()->setMaxLength(maxLength);
    }
    return cb;
}

QComboBox *combo(QWidget *parent, const QString &name, const QString &column, bool editable, At at,
    int maxLength)
{
    return placed(combo(parent, name, column, editable, maxLength), at);
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &column, const QString &text)
{
    return named(new QCheckBox(text, parent), name, column);
}

QCheckBox *check(
    QWidget *parent, const QString &name, const QString &column, const QString &text, At at)
{
    return placed(check(parent, name, column, text), at);
}

QLabel *hidden(QWidget *parent, const QString &name, const QString &column)
{
    auto *lbl = named(new QLabel(parent), name, column);
    lbl->hide();
    return lbl;
}

void limitToColumns(QWidget *form, const QString &table)
{
    OvControls::Ov_M_Form::Ctl_LimitToColumns(form, AA_M::oAdo(), table);
}

} // namespace Kivora::kit::Fields
