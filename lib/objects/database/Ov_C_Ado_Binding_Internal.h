#pragma once

// What the two bindings of a window's controls share: by column (Ov_C_Ado_Binding.cpp) and by
// key of a settings table (Ov_C_Ado_BindingSettings.cpp).

#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace OvObjects::binding {

// A stored value as the text a control shows; Null and Empty show nothing.
inline QString valueText(const QVariant &v)
{
    return vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v);
}

inline QList<platform::Control> controlsOf(QObject *oForm)
{
    return platform::Controls(qobject_cast<QWidget *>(oForm));
}

} // namespace OvObjects::binding
