#pragma once

#include <QString>

#include <array>
#include <functional>

// The tool's operations that live in modules of their own (after-update fixes, access
// rights, repairs, stock, indexes, demo data). A slot stays empty until its module is
// built; the window's buttons and the command line call through here.
namespace Admin::Operations {

struct Table
{
    std::function<void(bool bAtStartup)> postConnFixes; // PostConn_Fixes
    std::function<void(bool bReset)> reconstruirAcceso; // PostConn_ReconstruirAcceso
    std::function<void()> rebuildIndexes; // L_Index::RebuildIndexes
    std::function<void(const QString &lang)> useData; // L_Demo::UseData
    std::function<void()> cleanTables; // L_Demo::CleanTables
    std::function<void(const QString &lang)> createData; // L_Demo::Create_DataXX ("ES" ...)
    // The repairs of the boxes 2 to 10 of "Fixes", in their order.
    std::array<std::function<void()>, 9> fixes;
    // Fix_RebuildStock: date (yyyymmdd), first delivery note, invoice and supplier note,
    // and whether the previous stock is cleaned first.
    std::function<void(long, long, long, long, bool)> rebuildStock;
};

Table &table();
// Fills the table with the modules this build holds.
void install();
// Tells the user, through the message layer, that the operation is not available yet.
void notAvailable(const QString &what);

} // namespace Admin::Operations
