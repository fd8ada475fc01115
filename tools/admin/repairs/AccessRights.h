#pragma once

#include <QString>
#include <QStringList>

// The access keys of the main program's modules and the rights of the user groups on them
// (acceso, accesogrupo). A key without a row counts as full right in the main program.
namespace Admin::L_FixOps {

// The program's access keys, in the order they are created.
const QStringList &accessKeys();

// bReset: wipe every key and right, then create every key with full right for each group.
// Otherwise rename the keys of older versions and add only the missing keys (full right
// for each group); existing rights stay as they are.
void PostConn_ReconstruirAcceso(bool bReset);

} // namespace Admin::L_FixOps
