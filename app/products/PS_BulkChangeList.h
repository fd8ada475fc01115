#pragma once

#include "objects/database/SqlWhere.h"

#include <QString>

namespace OvControls {
class Frm;
class Ov_C_Grid;
} // namespace OvControls

namespace Kivora {

// What the bulk price and tax changes reach of the products list they act on: its right,
// the rows of its last full load (its statement's FROM with the joins, and its filter) and
// its grid to load again. The list implements it, so
// the bulk windows never know the list itself.
class BulkChangeList
{
public:
    virtual OvControls::Frm *frm() const = 0;
    virtual OvControls::Ov_C_Grid *listGrid() const = 0;
    virtual OvObjects::SqlWhere lastFilter() const = 0;
    virtual QString selectFrom() const = 0;

protected:
    ~BulkChangeList() = default;
};

} // namespace Kivora
