#pragma once

#include <QString>
#include <QStringList>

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
// Connected as root: the network account's accounts exist and hold exactly their list of
// rights (granted, the rest taken back, SHOW GRANTS compared); otherwise nothing is changed
// and a box says so. True when every account holds its list.
bool PostConn_CuentaRed();
QString networkAccountNotChangedText();
// Once root@localhost has a password, root's other accounts get the configured one.
void PostConn_ClaveRoot();

// Each of root's accounts gets the password (SET PASSWORD, one statement a host).
QStringList rootPasswordStatements(const QString &password, const QStringList &hosts);

} // namespace Admin::L_FixOps
