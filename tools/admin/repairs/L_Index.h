#pragma once

#include <QString>
#include <QStringList>

// The fixed list of secondary indexes the tool carries (schema/indexes.kvi).
namespace Admin::CF_M_IndexData {

// The entry at position (from 0) as "name|table|column expression"; empty beyond the list.
QString IndexData(long position);
// Every entry, in order.
const QStringList &entries();

} // namespace Admin::CF_M_IndexData

// The index rebuild of "Performance (Index)".
namespace Admin::L_Index {

// Drops the secondary indexes of the connected database (never PRIMARY, never a unique one,
// never another database's) and creates those of the list. Failed statements are passed
// over; nothing is reported.
void RebuildIndexes();

// Creates the indexes of entries ("name|table|columns") the connected database lacks: none
// under the entry's name (and, with coveredCounts, none leading with its columns). An entry
// whose table or columns the database does not have is passed over, and so are failed
// statements.
void CreateMissingIndexes(const QStringList &entries, bool coveredCounts = false);
// The after-update fixes' share: the missing indexes of the list and of the balance.
void CreateListedIndexes();
// A client's balance reads by these, "name|table|column".
const QStringList &balanceIndexes();

// The indexes of the clients list's filters, kept apart from the list: "name|table|column".
const QStringList &searchIndexes();
// Creates those of them the connected database lacks; failed statements are passed over.
void CreateSearchIndexes();

// The diary's week load: the virtual column dietarioevento.bVariosDias (start and end on
// different days) and the indexes on the start and on that column, "name|table|column".
const QStringList &diaryIndexes();
// Adds the column when dietarioevento lacks it, then the indexes it lacks; failed statements
// are passed over.
void CreateDiaryIndexes();

} // namespace Admin::L_Index
