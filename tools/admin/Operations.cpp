#include "Operations.h"

#include "AccessRights.h"
#include "L_Demo.h"
#include "L_FixOps.h"
#include "L_Index.h"
#include "PostConnFixes.h"

#include "platform/core/ui/MsgBox.h"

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
    table().reconstruirAcceso = &L_FixOps::PostConn_ReconstruirAcceso;
    table().postConnFixes = &L_FixOps::PostConn_Fixes;
    L_FixOps::install();
    table().rebuildIndexes = &L_Index::RebuildIndexes;
    table().useData = &L_Demo::UseData;
    table().cleanTables = &L_Demo::CleanTables;
    table().createData = &L_Demo::Create_DataXX;
}

void notAvailable(const QString &what)
{
    platform::ui::MsgBox(what + u": not available yet"_s,
        platform::ui::vbInformation | platform::ui::vbOKOnly, u"Admin"_s);
}

} // namespace Admin::Operations
