#pragma once

// The import of shop sales from the folder Import/movs.
namespace Kivora::IP_M_Shop {

enum class ImportStatus {
    Imported, // every file was imported, skipped or refused
    Failed, // nothing or not everything went in; the user was told why
    Busy, // another workstation imports the folder right now
    Cancelled, // the user stopped it: the file it was at wrote nothing and stays
};

// Imports the CSV files of Import/movs (SHOP-FORMAT.md), each in one transaction, while
// message 159 stands in the main window's first panel. A malformed file is moved to
// Import/refused and logged in Data/ShopImport.log; a database failure stops the run.
// Another workstation running it gives Busy; no generic client, or a failure, Failed.
// The claim and the files' work run on a session of the import's own, on a thread of its
// own, while the screen goes on. A long file shows its progress in a dialog whose Cancel stops
// the run: the file it was at is rolled back and stays in the folder, as do the files after
// it (Cancelled). No box opens while the dialog shows.
ImportStatus importMovements();

} // namespace Kivora::IP_M_Shop
