#include "Operations.h"

#include "platform/MsgBox.h"

namespace Admin::Operations {

using namespace Qt::StringLiterals;

Table &table()
{
    static Table t;
    return t;
}

void install()
{
    // Each module of the later operations registers its entry here.
}

void notAvailable(const QString &what)
{
    platform::ui::MsgBox(what + u": not available yet"_s,
        platform::ui::vbInformation | platform::ui::vbOKOnly, u"Admin"_s);
}

} // namespace Admin::Operations
