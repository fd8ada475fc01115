#pragma once

// The set-up of a tool test on a database of its own: the installation in use, no command
// line, the scratch database with the tool's connection on it and the message boxes answered
// by the test hook; and its undoing, in the reverse order.

#include "admin_test_support.h"

#include "platform/MsgBox.h"

namespace admintest {

// The caller checks db->opened.
inline void openAdminDb(std::unique_ptr<Installation> &inst, std::unique_ptr<ScratchDb> &db)
{
    inst = std::make_unique<Installation>();
    inst->use();
    Admin::L::setCommandLine(QString());
    db = std::make_unique<ScratchDb>();
    if (!db->opened)
        return;
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
}

inline void closeAdminDb(std::unique_ptr<Installation> &inst, std::unique_ptr<ScratchDb> &db)
{
    platform::ui::TestHook::disable();
    db.reset();
    Admin::L::setPaths({});
    inst.reset();
}

} // namespace admintest
