#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The schema-step operations written in C++ (data moves, conditions), named so that the
// step files can call them with "code <name>". A source tools/admin/schema/StepCode_*.cpp
// registers its operations when the program loads:
//
//     const bool registered = Admin::StepCode::registerOperation(u"MoveStock"_s, &moveStock);
//
// admin_core is an object library, so every such source is linked into the tool and into the
// tests even when nothing else refers to it.
namespace Admin::StepCode {

using Operation = std::function<void()>;

// Registers fn under name (compared without regard to case). A name registered twice keeps
// its first operation; the second registration returns false and is reported as a warning.
bool registerOperation(const QString &name, Operation fn);
// The operation of that name; an empty function when none is registered.
Operation lookup(const QString &name);
// Every registered name, in the order of registration.
QStringList names();

} // namespace Admin::StepCode
