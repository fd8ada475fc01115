#pragma once

#include <QStringList>

// The indexes of the catalogue's movements and of the shop import's id map, kept apart from
// the index list as the clients list's are.
namespace Admin::L_Index {

// "name|table|columns".
const QStringList &productIndexes();
// Creates those of them the connected database lacks; failed statements are passed over.
void CreateProductIndexes();

} // namespace Admin::L_Index
