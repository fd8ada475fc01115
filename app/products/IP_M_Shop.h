#pragma once

// The import of shop sales from the folder Import/movs.
namespace Kivora::IP_M_Shop {

enum class ImportStatus {
    Imported, // every file went in
    Failed, // nothing or not everything went in; the user was told why
    Busy, // another workstation imports the folder right now
};

// Imports the CSV files of Import/movs. Until the products subsystem is built it only says,
// with message 188, that the module is not available.
ImportStatus importMovements();

} // namespace Kivora::IP_M_Shop
