#pragma once

// The start-up and after-update fixes: what older versions of the system left behind.
namespace Admin::L_FixOps {

// bAtStartup: the files and folders of the installation, before the tool connects.
// Otherwise the database, after the schema steps.
void PostConn_Fixes(bool bAtStartup);

// Start-up set.
void PostConn_IniDataPath(); // settings key DataPath becomes Data; raises when it cannot
void PostConn_BorrarLangReports(); // older copies of the translation table and reports
void PostConn_CarpetasIdioma(); // the old database folder; language folders by code

// After-update set.
void PostConn_EliminarFacturasItemsFallidas(); // item rows without a client
void PostConn_CrearTiposImpuesto(); // an empty tax-rate table from the rates in use
void PostConn_CuentaRedSinFile(); // the network account may not make the server write files

} // namespace Admin::L_FixOps
