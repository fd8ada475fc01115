#include "repairs/PostConnFixes.h"

#include "repairs/L_Column_Password.h"
#include "repairs/L_Column_RichText.h"
#include "repairs/L_Index.h"
#include "repairs/L_Index_Consultations.h"
#include "repairs/L_Index_Products.h"

#include "L.h"
#include "Ov_M_File.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "objects/server/MariaDbServer.h"
#include "objects/server/NetworkAccount.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <utility>

namespace Admin::L_FixOps {

using namespace Qt::StringLiterals;

namespace {

QString inData(const QString &relative)
{
    return L::paths().data + u"/"_s + relative;
}

} // namespace

void PostConn_Fixes(bool bAtStartup)
{
    if (bAtStartup) {
        PostConn_IniDataPath();
        PostConn_BorrarLangReports();
        PostConn_CarpetasIdioma();
    } else {
        PostConn_EliminarFacturasItemsFallidas();
        PostConn_CrearTiposImpuesto();
        PostConn_CuentaRed();
        PostConn_ClaveRoot();
        // Every listed index, whether or not the index rebuild ever ran.
        L_Index::CreateListedIndexes();
        // The clients list's filters each have an index of their own.
        L_Index::CreateSearchIndexes();
        L_Index::CreateProductIndexes();
        L_Index_Consultations::CreateConsultationIndexes();
        // The diary's week load reads by index.
        L_Index::CreateDiaryIndexes();
        L_Column_RichText::WidenRichTextColumns();
        // The account passwords are kept sealed, which is longer than the password.
        L_Column_Password::WidenPasswordColumns();
    }
}

void PostConn_IniDataPath()
{
    Ov_M_File::File_ReplaceText(L::paths().settings, u"DataPath"_s, u"Data"_s);
}

void PostConn_BorrarLangReports()
{
    try {
        Ov_M_File::File_Kill(inData(u"Lang.csv"_s));
        Ov_M_File::File_Kill(inData(u"Reports/*.xml"_s));
    } catch (const std::exception &) { }
}

void PostConn_CarpetasIdioma()
{
    try {
        Ov_M_File::File_DirDelete(inData(u"DatabaseMDB"_s));
        static const std::pair<const char16_t *, const char16_t *> folders[] = {
            { u"Docs/English", u"Docs/en" },
            { u"Docs/Español", u"Docs/es" },
            { u"Docs/Português", u"Docs/pt" },
            { u"Mailings/English", u"Mailings/en" },
            { u"Mailings/Español", u"Mailings/es" },
            { u"Mailings/Português", u"Mailings/pt" },
        };
        // File_Rename leaves a folder alone when it is missing or the new name is taken.
        for (const auto &[from, to] : folders)
            Ov_M_File::File_Rename(
                inData(QString::fromUtf16(from)), inData(QString::fromUtf16(to)));
        // The programs propose and read files in the folder of their language: each exists.
        for (const char16_t *kind : { u"Docs", u"Mailings", u"Reports" }) {
            for (const char16_t *lang : { u"es", u"en", u"pt" })
                QDir().mkpath(inData(QString::fromUtf16(kind) + u'/' + QString::fromUtf16(lang)));
        }
    } catch (const std::exception &) { }
}

void PostConn_EliminarFacturasItemsFallidas()
{
    try {
        L_Ado::Execute(u"DELETE * FROM facturaitem where nidcliente=0"_s);
        L_Ado::Execute(u"DELETE * FROM albaranitem where nidcliente=0"_s);
    } catch (const std::exception &) {
        platform::ui::MsgBox(
            u"Fix::PostConn_EliminarFacturasItemsFallidas"_s, platform::ui::vbOKOnly);
        // The update's caller ends the tool as it does for every error of the update.
        throw;
    }
}

void PostConn_CrearTiposImpuesto()
{
    if (!L_Ado::TableIsEmpty(u"TipoImpuesto"_s))
        return;
    platform::ado::Recordset rs;
    platform::ado::Recordset *p = &rs;
    QVariantList rates;
    if (L_Ado::GetRs(u"SELECT DISTINCT nPorcIpto FROM ProductoServicio WHERE "
                     u"ProductoServicio.bActivo=1 ORDER BY nIdProductoServicio"_s,
            p)
        > 0) {
        for (; !rs.Eof(); rs.MoveNext()) {
            // A product without a rate gives no tax type.
            const QVariant rate = rs.value(0);
            if (!rate.isNull() && !rates.contains(rate))
                rates.append(rate);
        }
    }
    if (rs.State() != platform::ado::adStateClosed)
        rs.Close();
    // The rates come from the database and go back as bound values.
    for (qsizetype i = 0; i < rates.size(); ++i) {
        const QString n = QString::number(i + 1);
        L_Ado::detail::runQuietly(u"INSERT INTO TipoImpuesto(nIdTipoImpuesto,sTipoImpuesto,"
                                  u"sDescripcion,nPorcIpto) VALUES (?,?,'',?)"_s,
            QVariantList { QVariant(int(i + 1)), QVariant(u"VAT "_s + n), rates.at(i) });
    }
}

QStringList networkAccountGrants(const QString &account)
{
    QStringList rows;
    try {
        auto rs = L_Ado::detail::run(
            u"SHOW GRANTS FOR "_s + account, {}, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows << rs->Fields(0).Value().toString();
    } catch (const OvError &) { }
    return rows;
}

QString networkAccountNotChangedText()
{
    return u"The database accounts were not checked: Admin is connected as the network account "
           u"(global), which may not change them. Set the database password of Kivora.ini "
           u"(DbPassword) or KIVORA_DB_PASSWORD to root's and run the update again."_s;
}

bool PostConn_CuentaRed()
{
    namespace Account = OvObjects::NetworkAccount;
    if (!L_Ado::connectedAsRoot()) {
        platform::ui::MsgBox(networkAccountNotChangedText(), platform::ui::vbExclamation);
        return false;
    }
    const QString user = L_Ado::networkAccount().user;
    const QString database = L_Ado::configuredDatabase();
    for (const QString &sql :
        Account::createStatements(user, L_Ado::networkAccount().password, database))
        L_Ado::detail::runQuietly(sql);
    bool all = true;
    for (const QString &host : Account::hosts()) {
        const QString account = Account::accountName(user, host);
        const QList<Account::Grant> wanted = Account::grantsFor(host, database);
        // ALL PRIVILEGES taken back takes the wanted ones with it: they are granted again and
        // the rest taken back once more.
        bool same = false;
        for (int round = 0; round < 2 && !same; ++round) {
            if (round > 0)
                for (const QString &sql : Account::grantStatements(user, host, database))
                    L_Ado::detail::runQuietly(sql);
            for (const QString &sql : Account::revokeStatements(
                     account, Account::parseShowGrants(networkAccountGrants(account)), wanted))
                L_Ado::detail::runQuietly(sql);
            same
                = Account::sameSet(Account::parseShowGrants(networkAccountGrants(account)), wanted);
        }
        if (!same) {
            all = false;
            platform::ui::MsgBox(u"The rights of the database account "_s + account
                    + u" could not be brought to the list; see AdminUpdate.log."_s,
                platform::ui::vbExclamation);
        }
    }
    return all;
}

QStringList rootPasswordStatements(const QString &password, const QStringList &hosts)
{
    QStringList out;
    for (const QString &host : hosts)
        out << u"SET PASSWORD FOR 'root'@"_s + platform::sql::quote(host) + u"=PASSWORD("_s
                + platform::sql::quote(password) + u")"_s;
    return out;
}

void PostConn_ClaveRoot()
{
    if (!L_Ado::onInstallationServer())
        return;
    const QList<L_Ado::RootAccount> accounts = L_Ado::rootAccounts();
    const bool localSet = std::any_of(accounts.cbegin(), accounts.cend(),
        [](const L_Ado::RootAccount &a) { return a.host == u"localhost"_s && a.hasPassword; });
    if (!localSet)
        return;
    QStringList open;
    for (const L_Ado::RootAccount &a : accounts)
        if (!a.hasPassword)
            open << a.host;
    for (const QString &sql : rootPasswordStatements(L_Ado::networkAccount().password, open))
        L_Ado::detail::runQuietly(sql);
}

} // namespace Admin::L_FixOps
