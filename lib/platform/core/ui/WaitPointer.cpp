#include "platform/core/ui/WaitPointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

WaitPointer::WaitPointer()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_on = true;
    }
}

WaitPointer::~WaitPointer()
{
    if (m_on)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::ui
