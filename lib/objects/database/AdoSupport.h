#pragma once

#include <QString>

#include <functional>

// Small helpers the members of the database object share.
namespace OvObjects {
class Ov_C_Ado;
}

namespace OvObjects::dbsupport {

// Runs the work in one transaction of the object: committed when it ends, rolled back when it
// raises (the work's own error is the one passed on).
void allOrNone(Ov_C_Ado &db, const std::function<void()> &work);

} // namespace OvObjects::dbsupport
