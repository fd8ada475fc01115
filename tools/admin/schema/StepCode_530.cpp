// The operations of steps 530 to 558 that move data, take conditions, or touch the
// workstation's ini file and the server's accounts.
#include "schema/StepCode_530.h"

#include "L.h"
#include "Ov_M_File.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "repairs/PostConnFixes.h"
#include "schema/StepCode.h"

#include "objects/server/MariaDbServer.h"
#include "objects/server/NetworkAccount.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QMap>
#include <QSet>
#include <QStringDecoder>

namespace Admin::StepCode530 {

using namespace Qt::StringLiterals;
namespace File = Admin::Ov_M_File;
using L_Ado::detail::Failure;

QStringList networkAccountStatements(const QString &password, const QString &database)
{
    return OvObjects::NetworkAccount::createStatements(u"global"_s, password, database);
}

QStringList accountPasswordStatements(const QString &password, const QStringList &rootHosts)
{
    const QString pwd = u"=PASSWORD("_s + platform::sql::quote(password) + u")"_s;
    QStringList out = L_FixOps::rootPasswordStatements(password, rootHosts);
    out << u"SET PASSWORD FOR 'clientuser'@'%'"_s + pwd;
    for (const QString &host : OvObjects::NetworkAccount::hosts())
        out << u"SET PASSWORD FOR "_s + OvObjects::NetworkAccount::accountName(u"global"_s, host)
                + pwd;
    out << u"DROP USER 'clientuser'@'%'"_s;
    return out;
}

namespace {

// root's accounts as the server lists them; root@localhost when it lists none. A server the
// tool did not reach through Connect is not the installation's own, and root's network
// accounts there are not the tool's to change: root@localhost only.
QStringList rootHosts()
{
    if (!L_Ado::onInstallationServer())
        return { u"localhost"_s };
    QStringList hosts;
    for (const L_Ado::RootAccount &a : L_Ado::rootAccounts())
        hosts << a.host;
    return hosts.isEmpty() ? QStringList { u"localhost"_s } : hosts;
}

// The password the network account connects with (environment, ini, default).
QString configuredPassword()
{
    return L_Ado::networkAccount().password;
}

// Each statement on its own, untranslated: the password must reach the server as written.
// A refused statement is logged (password masked) and the next one runs. Only root changes
// accounts: connected otherwise the update says so once, after its steps.
void runAccountStatements(const QStringList &statements)
{
    if (!L_Ado::connectedAsRoot())
        return;
    for (const QString &sql : statements)
        L_Ado::detail::runQuietly(sql);
}

// --- the workstation's ini file ------------------------------------------------------

QString settingsFile()
{
    return L::paths().settings;
}

void deleteSections(std::initializer_list<QString> sections)
{
    if (settingsFile().isEmpty())
        return;
    for (const QString &section : sections)
        File::File_IniDeleteSection(settingsFile(), section);
}

void deleteKeys(const QString &section, std::initializer_list<QString> keys)
{
    if (settingsFile().isEmpty())
        return;
    for (const QString &key : keys)
        File::File_IniDeleteKey(settingsFile(), section, key);
}

void writeKey(const QString &section, const QString &key, const QString &value)
{
    if (!settingsFile().isEmpty())
        File::File_IniWrite(settingsFile(), section, key, value);
}

// --- step 531: branch settings --------------------------------------------------------

const QString kBranchTable = uR"(CREATE TABLE Sucursal2 (
  nIdSucursal int(11) NOT NULL auto_increment,
  bActivo tinyint(1) default 1,
  sNombreSucursal varchar(100) default NULL,
  sNombreEmpresa varchar(100) default NULL,
  bCentral tinyint(1) default 0,
  sNif varchar(50) default NULL,
  sDomicilio varchar(100) default NULL,
  sProvincia varchar(50) default NULL,
  sPoblacion varchar(50) default NULL,
  sPais varchar(50) default NULL,
  sCodigoPostal varchar(15) default NULL,
  sTelefono1 varchar(20) default NULL,
  sTelefono2 varchar(20) default NULL,
  sFax varchar(20) default NULL,
  sEMail varchar(100) default NULL,
  sWeb varchar(100) default NULL,
  sProvinciaPorDefecto varchar(50) default NULL,
  sPoblacionPorDefecto varchar(50) default NULL,
  sSmsUsr varchar(100) default NULL,
  sSmsPwd varchar(100) default NULL,
  sSmsRemitente varchar(100) default NULL,
  sEmailSvr varchar(100) default NULL,
  sEmailUsr varchar(100) default NULL,
  sEmailPwd varchar(100) default NULL,
  nEmailPrt int(11) default 0,
  bEmailAut tinyint(1) default 0,
  bEmailSsl tinyint(1) default 0,
  nIdiomaDocumentos int(11) default 0,
  sMonedaPorDefecto varchar(100) default NULL,
  bBusquedaDinamica tinyint(1) default 0,
  bBusquedaMensajes tinyint(1) default 0,
  bListarAlInicio tinyint(1) default 0,
  bCreacionTiposDesdeFichas tinyint(1) default 0,
  bAlbaranPermiteCobro tinyint(1) default 0,
  Primary KEY(nIdSucursal)
) ENGINE=InnoDB AUTO_INCREMENT=13 DEFAULT CHARSET=latin1)"_s;

// The column names of a table of this database, lower case, as the program knows them.
QMap<QString, QString> columnsOf(const QString &table)
{
    QMap<QString, QString> out;
    try {
        auto rs = L_Ado::detail::run(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                     u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"_s,
            { table }, Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->value(0).toString();
            out.insert(name.toLower(), name);
        }
    } catch (const OvError &) { }
    return out;
}

struct Setting
{
    QString name;
    QVariant value;
};

// The old table, one row per setting, by branch number. False when it cannot be read so.
bool readOldSettings(QMap<long, QList<Setting>> &byBranch)
{
    try {
        auto rs = L_Ado::detail::run(
            u"select nIdSucursal, sDato, sValor from sucursal order by nIdSucursal"_s, {},
            Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            byBranch[rs->value(0).toLongLong()].append(
                { rs->value(1).toString(), rs->Fields(2).isNull() ? QVariant() : rs->value(2) });
        return true;
    } catch (const OvError &) {
        return false;
    }
}

// A name for keeping a table that is free in this database: table_bak, table_bak2 ...
QString freeBackupName(const QString &table)
{
    QString name = table + u"_bak"_s;
    for (int n = 2; L_Ado::TableExists(name) && n < 100; ++n)
        name = table + u"_bak"_s + QString::number(n);
    return name;
}

void rebuildBranchSettings()
{
    // Only a database still in the old layout has the company settings table.
    if (!L_Ado::TableExists(u"Empresa"_s))
        return;
    QMap<long, QList<Setting>> byBranch;
    if (L_Ado::TableExists(u"sucursal"_s) && !readOldSettings(byBranch))
        return; // not one row per setting: nothing to rebuild from
    L_Ado::LogExec(kBranchTable);
    const QMap<QString, QString> columns = columnsOf(u"sucursal2"_s);
    if (columns.isEmpty())
        return; // the new table is not there: keep everything as it is

    static const QSet<QString> skipped = { u"bsincronizacionprep"_s, u"ssincronizacionusr"_s,
        u"ssincronizacionpwd"_s, u"ssincronizacionsvr"_s };
    // Every branch is carried, numbered from 1; a setting that cannot be carried keeps the
    // old tables.
    bool complete = true;
    for (auto it = byBranch.cbegin(); it != byBranch.cend(); ++it) {
        QString names = u"nIdSucursal"_s;
        QString marks = u"?"_s;
        QVariantList values { QVariant::fromValue<qlonglong>(it.key() + 1) };
        for (const Setting &s : it.value()) {
            const QString key = s.name.trimmed().toLower();
            if (skipped.contains(key))
                continue;
            const auto column = columns.constFind(key);
            if (column == columns.cend() || key == u"nidsucursal"_s) {
                complete = false;
                continue;
            }
            names += u",`"_s + column.value() + u"`"_s;
            marks += u",?"_s;
            values.append(s.value);
        }
        const QString sql = u"insert into sucursal2("_s + names + u") values("_s + marks + u")"_s;
        if (!L_Ado::detail::runQuietly(sql, values))
            complete = false;
    }

    L_Ado::LogExec(u"update sucursal2 set sNombreEmpresa=coalesce((select svalor from empresa "
                   u"where sdato='snombre' limit 1),sNombreEmpresa);"_s);
    // A central branch whose name is empty is still the central branch.
    if (L_Ado::GetCount(u"sucursal2"_s, u"bCentral=1"_s) <= 0)
        L_Ado::LogExec(u"update sucursal2 set bCentral=1 where nidsucursal=1;"_s);

    if (complete) {
        L_Ado::LogExec(u"DROP TABLE empresa"_s);
        L_Ado::LogExec(u"DROP TABLE sucursal"_s);
    } else {
        L_Ado::RenameTable(u"empresa"_s, freeBackupName(u"empresa"_s));
        if (L_Ado::TableExists(u"sucursal"_s))
            L_Ado::RenameTable(u"sucursal"_s, freeBackupName(u"sucursal"_s));
    }

    for (const QString &sql : {
             u"update contador set nIdSucursal=nIdSucursal+1;"_s,
             u"update productoserviciostock set nIdSucursal=nIdSucursal+1;"_s,
             u"update salaespera set nIdSucursal=nIdSucursal+1;"_s,
             u"update tipocaja set nIdSucursal=nIdSucursal+1;"_s,
             u"update usuario set nIdSucursal=nIdSucursal+1;"_s,
             u"update productoserviciotraspaso set nIdSucursalOrigen=nIdSucursalOrigen+1;"_s,
             u"update productoserviciotraspaso set nIdSucursalDestino=nIdSucursalDestino+1;"_s,
         })
        L_Ado::LogExec(sql);
    L_Ado::RenameTable(u"sucursal2"_s, u"sucursal"_s);
}

// --- step 532: texts of general consultations ----------------------------------------

QString blobText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return platform::text::decode(bytes);
}

void moveConsultationTexts()
{
    // Kept already: the table of that name now holds pictures, never texts to move.
    if (L_Ado::TableExists(u"cnsgeneralblob_bak"_s) || !L_Ado::TableExists(u"cnsgeneralblob"_s))
        return;
    struct Row
    {
        QVariant id;
        QString text;
    };
    QList<Row> rows;
    try {
        auto rs
            = L_Ado::detail::run(u"select nId, oBlob from cnsgeneralblob"_s, {}, Failure::Logged);
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows.append({ rs->value(0), blobText(rs->value(1).toByteArray()) });
    } catch (const OvError &) {
        return; // unreadable: the rows stay where they are
    }
    for (Row &row : rows) {
        // The consultation window reads "<comma>" back as ",".
        row.text.replace(u","_s, u"<comma>"_s);
        L_Ado::detail::runQuietly(
            u"update consulta set rDetalle=? where nIdConsulta=?"_s, { row.text, row.id });
    }
    L_Ado::RenameTable(u"cnsgeneralblob"_s, u"cnsgeneralblob_bak"_s);
}

// --- the other operations -------------------------------------------------------------

void causeOfLeaving()
{
    const QString lang = L::language();
    const QString cause = lang == u"es"_s ? u"Fallecimiento"_s
        : lang == u"pt"_s                 ? u"Falecimento"_s
                                          : u"Death"_s;
    L_Ado::LogExec(u"update paciente set sCausaBaja='"_s + cause + u"' where bFallecido=1;"_s);
}

void removeLanguageFolder()
{
    if (!L::paths().data.isEmpty())
        File::File_DirDelete(L::paths().data + u"/Lang"_s);
}

void devices542()
{
    deleteKeys(u"Database"_s, { u"Data"_s, u"MySql"_s });
    writeKey(u"Device"_s, u"IdexxPort"_s, u"1"_s);
    writeKey(u"Device"_s, u"CashDrawerPort"_s, u" "_s);
    writeKey(u"Printers"_s, u"BillsPort"_s, u"LPT1"_s);
    writeKey(u"Printers"_s, u"BillsSequence"_s, u"27,105"_s);
    deleteKeys(u"Printers"_s,
        { u"ReceipsPaperHeight"_s, u"ReceipsPaperWidth"_s, u"BillsPaperHeight"_s,
            u"BillsPaperWidth"_s, u"Receips"_s });
    deleteKeys(u"Console"_s, { u"Idexx"_s, u"CashDrawer"_s });
}

const bool registered = [] {
    using StepCode::registerOperation;
    bool ok = true;
    ok &= registerOperation(u"ini-grids-530"_s, [] {
        deleteSections({ u"PS_F_grid"_s, u"SE_F_grid"_s });
    });
    ok &= registerOperation(u"network-account-530"_s, [] {
        runAccountStatements(
            networkAccountStatements(configuredPassword(), L_Ado::configuredDatabase()));
    });
    ok &= registerOperation(
        u"ini-user-530"_s, [] { writeKey(u"Database"_s, u"Usr"_s, u"global"_s); });
    ok &= registerOperation(u"branch-settings-531"_s, &rebuildBranchSettings);
    ok &= registerOperation(u"consultation-texts-532"_s, &moveConsultationTexts);
    ok &= registerOperation(u"lang-folder-533"_s, &removeLanguageFolder);
    ok &= registerOperation(u"ini-grids-535"_s, [] { deleteSections({ u"PS_F_grid"_s }); });
    ok &= registerOperation(u"cause-of-leaving-539"_s, &causeOfLeaving);
    ok &= registerOperation(u"ini-devices-542"_s, &devices542);
    ok &= registerOperation(
        u"ini-analyser-544"_s, [] { writeKey(u"Device"_s, u"IdexxPort"_s, u"0"_s); });
    ok &= registerOperation(u"account-passwords-547"_s,
        [] { runAccountStatements(accountPasswordStatements(configuredPassword(), rootHosts())); });
    ok &= registerOperation(u"ini-connection-547"_s, [] {
        deleteKeys(u"Database"_s, { u"DbName"_s, u"Usr"_s });
    });
    ok &= registerOperation(u"ini-grids-552"_s, [] { deleteSections({ u"CC_F_grid"_s }); });
    ok &= registerOperation(u"ini-grids-555"_s, [] {
        deleteSections({ u"SE_F_grid"_s, u"CN_F_grid"_s });
    });
    return ok;
}();

} // namespace

} // namespace Admin::StepCode530
