#pragma once

// What the control helpers' tests share: a window laid out top to bottom, and named controls
// put on it, optionally as members of a control array.

#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <QLayout>
#include <QString>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace formtest {

template <typename W> W *add(QWidget *parent, const QString &name, std::optional<int> index = {})
{
    auto *w = new W(parent);
    w->setObjectName(name);
    if (index)
        platform::Control(w).setIndex(*index);
    if (parent->layout())
        parent->layout()->addWidget(w);
    return w;
}

inline std::unique_ptr<platform::Form> newForm()
{
    auto form = std::make_unique<platform::Form>();
    form->setObjectName(QStringLiteral("frmTest"));
    new QVBoxLayout(form.get());
    return form;
}

} // namespace formtest
