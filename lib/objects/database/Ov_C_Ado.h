#pragma once

#include "controls/IDatabase.h"
#include "objects/OvObjectsExport.h"
#include "objects/database/TranslationTable.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/Currency.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ado {
class Connection;
struct Error;
} // namespace platform::ado

namespace platform {
class ReportPrinter;
}

namespace OvObjects {

namespace Ov_M_Array {
class Array2D;
}
class MariaDbServer;
struct MariaDbAccount;

enum eConnection : int { cn_Open = 0, cn_Close = 1, cn_CloseAndDestroy = 2 };
enum eConnectionType : int { ct_Mysql_Server = 0, ct_Mysql_Client = 1 };
enum eMySql : int { my_Startup = 0, my_Shutdown = 1, my_Dump = 2, my_GlobalUser = 3 };
enum eAdo_Transaction : int { db_BeginTrans = 0, db_CommitTrans = 1, db_RollbackTrans = 2 };
enum eBlob : int { blb_Save = 0, blb_Load = 1, blb_Delete = 2 };
enum eAdo_SqlParts : int { sp_Select = 0, sp_From = 1, sp_Where = 2, sp_Order = 3, sp_Group = 4 };

// The database object: one connection to the MariaDB server of the installation (or of
// another PC), the statements and recordsets on it, and the translation of every text the
// system shows. When the server is this PC the object starts and stops it.
//
// Members that fail raise OvError through the error trail (Ov_M::Err_Raise): the number of
// the failure and, as description, one line per member the failure passed, inner first.
class OVOBJECTS_EXPORT Ov_C_Ado final : public QObject,
                                        public ITranslator,
                                        public OvControls::IDatabase
{
    Q_OBJECT

public:
    explicit Ov_C_Ado(QObject *parent = nullptr);
    ~Ov_C_Ado() override;

    // Public variables.
    float nConnSpeed = 0; // seconds the last successful Connection call took
    bool bLastQuerySucceded = false; // outcome of the last statement that completed
    // The connection string of the last open, with the password masked.
    QString sConnectionString;

    // Life and connection. Shutdown stops the installation's own server on the server PC
    // only, and only while the server lists no session but this object's (read before the
    // connection closed, when it is closed): on a client PC's settings it stops nothing.
    void Shutdown();
    // Stops the server the last open started, when it started one: a start that could not
    // connect leaves no server behind.
    void stopServerStartedHere();
    bool Setup();
    QString Lang() const override;
    void setLang(const QString &sNewLang);
    platform::ado::Connection *GetConnection() const;
    bool Connection(int nAction, bool bReserved = false, bool bDontStartServer = false);
    // What another object needs to open a session of its own to this object's server, as this
    // one last opened it. It holds the password: hand it only to openSession.
    struct SessionSettings
    {
        QString connectionString;
        int connectSeconds = 0;
        QString server, database, user, password, port, dataDir;
    };
    SessionSettings sessionSettings() const;
    // Opens this object's connection with those settings, and only the connection: no server
    // start, no account statements, no box; raises when it cannot. Made for a worker thread's
    // own object, used on that thread.
    void openSession(const SessionSettings &settings);
    eConnectionType ConnectionType();
    bool IsMysqlInstalled();

    // Schema inspection and table definition.
    QVariant GetTableNames();
    // Refreshes the column-name list; with sColumnName the entry at that index comes back.
    QVariant GetColumnNames(const QString &sTable, const QString &sColumnName = {});
    qint32 GetColumnQy(const QString &sTable);
    QVariant GetColumnProperties(const QString &sTable) override;
    QString GetColumnNumsFromColumnNames(const QString &sTable, const QVariant &sColsNames);
    // sFlds "Copiar <table>" copies that table's columns; taken by reference, the built
    // definition comes back in it.
    QVariant TableCreate(const QString &sTable, QString &sFlds, const QString &sSql = {},
        bool bEraseOldTable = false);
    QVariant TableCreate(const QString &sTable, const QString &sFlds, const QString &sSql = {},
        bool bEraseOldTable = false);
    QVariant TableDrop(const QString &sTable);
    bool TableExists(const QString &sTable);

    // Statements and recordsets. The statement arguments taken by reference come back as
    // they were sent.
    QString SQL_Mutate(const QString &sOldSql) const;
    bool Execute(QString &sSql, bool bAsync = false);
    bool Execute(const QString &sSql, bool bAsync = false);
    bool GetRs(const QString &sSql, platform::ado::Recordset &RsTemp) override;
    platform::ado::Recordset *GetRsAsync(QString &sSql, bool bAsync = false, bool bFetch = false);
    platform::ado::Recordset *GetRsAsync(
        const QString &sSql, bool bAsync = false, bool bFetch = false);
    // All rows, indexed [field][row]; empty when the statement gives none.
    platform::ado::RowsArray GetRows(QString &sSql);
    platform::ado::RowsArray GetRows(const QString &sSql);
    QVariant Transaction(int F_Transaction);
    bool TransactionOn() const;
    // Levels of transaction open now (nested begins count each).
    int transactionDepth() const { return m_transactionDepth; }
    // One unit of work: begun, run and committed. When the work or the commit raises, the
    // unit is rolled back (rollbackUnit) and the work's own error goes on.
    void allOrNone(const std::function<void()> &work, const QString &sProcedure = {});
    // Ends a failed unit that was begun at depth levels: rolled back down to them (and a unit
    // lost with its connection ended). A rollback that raises too is written to
    // ErrorReport.log under sProcedure and goes no further, so it never hides the error that
    // failed the unit.
    void rollbackUnit(int depth = 0, const QString &sProcedure = {});
    // A named lock of the server (GET_LOCK), held by this connection's session until
    // ReleaseLock: true when it was granted within the seconds given. While a lock is held a
    // lost connection is not opened again before its release.
    bool GetLock(const QString &name, int seconds = 0);
    void ReleaseLock(const QString &name);

    // Value look-ups and aggregates.
    bool GetRsSum(platform::ado::Recordset &RsTemp, const QString &sTable, const QString &sWhere,
        const QVariantList &vFieldsToSum);
    qint32 GetCount(const QString &sTable, const QString &sWhere = {});
    // A number or the empty text as field means the table's first column; the overloads
    // taking the field by reference hand its name back.
    qint32 GetMax(const QString &sTable, QVariant &vField, const QString &sWhere = {});
    qint32 GetMax(const QString &sTable, const QVariant &vField = QString(),
        const QString &sWhere = {}) override;
    qint32 GetMin(const QString &sTable, QVariant &vGetField, const QString &sWhere = {});
    qint32 GetMin(const QString &sTable, const QVariant &vGetField = QString(),
        const QString &sWhere = {}) override;
    double GetSum(const QString &sTable, const QVariant &vSumField, const QString &sWhere = {});
    // The exact sum of the field over the rows the condition selects, its markers bound to
    // vValues: added as DECIMAL(19,4), read back without a double. No rows or Null give 0.
    Currency GetSumCurrency(const QString &sTable, const QString &sField, const QString &sWhere,
        const QVariantList &vValues);
    // The field's value as text; with no row 0 (numeric field), False (boolean field) or an
    // invalid QVariant. An empty text (or invalid QVariant) as field reads the first field;
    // the overload taking it by reference hands that field's name back.
    QVariant GetValue(const QString &sTable, const QString &sWhere, QVariant &vFldToGet,
        const QString &sSumFld = {});
    QVariant GetValue(const QString &sTable, const QString &sWhere = {},
        const QVariant &vFldToGet = {}, const QString &sSumFld = {}) override;

    // SQL text helpers.
    QString SQL_GetPart(const QString &sSQL_Treated, int PartToGet) override;
    QString FormatField_Date(const QString &sYYYYMMDD);
    QString FormatField_Time(const QString &sHHMM);
    QString FormatField_Age(const QString &sBirthdayYYYYMMDD);
    QString FormatField_RoundMoney(const QString &sValue);

    // List filling of a combo or list box. The statement taken by reference comes back as it
    // was run.
    qint32 FillControl(QWidget *Ctl, QString &sSql, bool bChooseFirstItem = false,
        bool bClearFirst = false, bool bFirstItemEmpty = false);
    qint32 FillControl(QWidget *Ctl, const QString &sSql, bool bChooseFirstItem = false,
        bool bClearFirst = false, bool bFirstItemEmpty = false) override;
    qint32 FillControl2(QWidget *Ctl, QString &sSql, const QString &sShowField,
        const QString &sItemDataField, bool bAddItemDataToText = false,
        bool bChooseFirstItem = false, const QString &sChooseItemdataOrText = {},
        bool bClearFirst = false, bool bFirstItemEmpty = false);
    qint32 FillControl2(QWidget *Ctl, const QString &sSql, const QString &sShowField,
        const QString &sItemDataField, bool bAddItemDataToText = false,
        bool bChooseFirstItem = false, const QString &sChooseItemdataOrText = {},
        bool bClearFirst = false, bool bFirstItemEmpty = false) override;
    QVariant FillControl3(QWidget *Ctl, const QString &sChooseText, const QVariantList &sValues);

    // Form binding: oForm is the window (a QWidget), its controls those of platform::Controls.
    // Values travel as bound parameters; a save needs a condition (it never writes every row)
    // and runs as one transaction.
    bool SendData1_Frm_To_Db(QObject *oForm, const QString &sTable, const QString &sWhere = {},
        const QString &sContainerName = {}, const QString &sContainerIndex = {});
    bool SendData1_Db_To_Frm(QObject *oForm, const QString &sTable, const QString &sWhere = {},
        const QString &sContainerName = {}, const QString &sContainerIndex = {});
    // An empty condition becomes "nIdDato>0"; the overloads taking it by reference hand that
    // text back.
    bool SendData2_Frm_To_Db(QObject *oForm, const QString &sTable, QString &sWhere);
    bool SendData2_Frm_To_Db(QObject *oForm, const QString &sTable, const QString &sWhere = {});
    bool SendData2_Db_To_Frm(QObject *oForm, const QString &sTable, QString &sWhere);
    bool SendData2_Db_To_Frm(QObject *oForm, const QString &sTable, const QString &sWhere = {});

    // Statistics, exports and imports, copies.
    // The MAX, MIN, SUM and CNT (second index 0 to 3) of each column (first index, the
    // column's place in vColsDbFlds, a list of texts) over one SELECT; a figure not computed
    // for a column stays Empty. Always an Empty result.
    QVariant GetStats(const QString &sTable, const QString &sWhere, const QVariant &vColsDbFlds,
        Ov_M_Array::Array2D &vColStats) override;
    // The same, the condition's "?" markers bound to vValues in order.
    QVariant GetStats(const QString &sTable, const QString &sWhere, const QVariantList &vValues,
        const QVariant &vColsDbFlds, Ov_M_Array::Array2D &vColStats) override;
    // The rows of sSql as a list report in vp: header, footer with the page number, title,
    // a table formatted by sColFmt (or a no-data line) and closing comments. sSql comes back
    // as it ran (brackets turned into quotes). Always an Empty result.
    QVariant FillVsPrinterWithData(platform::ReportPrinter &vp, const QString &sHdrLeftPart,
        const QString &sFinalComments, const QString &sReportTitle, bool bInTable, QString &sSql,
        bool bAlternColors, const QString &sColFmt);
    QVariant FillVsPrinterWithData(platform::ReportPrinter &vp, const QString &sHdrLeftPart,
        const QString &sFinalComments, const QString &sReportTitle, bool bInTable,
        const QString &sSql, bool bAlternColors, const QString &sColFmt);
    // Copies the selected rows as new rows of their table, in one transaction: all or none.
    qint32 SendData_Rs_To_Db(const QString &sSql, const QString &svFldsToChange = {},
        const QString &svValsToChange = {});
    bool SendData_Rs_To_Xml(platform::ado::Recordset &pRecordset, const QString &sPathXml) override;
    std::unique_ptr<platform::ado::Recordset> SendData_Xml_To_Rs(const QVariant &sPathXml);
    bool SendData_Rs_To_Html(platform::ado::Recordset &pRecordset, const QString &sPathHtml = {},
        const QString &vableAttribs = QStringLiteral("border='1' width='100%'"),
        const QString &vNullValues = {}, bool bShowFieldNames = true,
        const QStringList &titles = {}) override;
    // The same, handing the null text back ("&nbsp;" when it was empty).
    bool SendData_Rs_To_Html(platform::ado::Recordset &pRecordset, const QString &sPathHtml,
        QString &vableAttribs, QString &vNullValues, bool bShowFieldNames = true,
        const QStringList &titles = {});
    bool SendData_Rs_To_Txt(platform::ado::Recordset &pRecordset, const QString &sPathTxt,
        const QString &sSeparador = QStringLiteral(";")) override;
    // TAB-separated text, or an Excel workbook when the name ends in ".xlsx".
    bool SendData_Rs_To_Xls(platform::ado::Recordset &pRecordset, const QString &sPathXls = {},
        const QString &strHiddenCols = {}, const QStringList &titles = {},
        const QString &types = {}) override;
    // Rows of the table Translator of an .xls or .xlsx workbook, indexed [field][row].
    platform::ado::RowsArray GetRowsXls(const QString &sXlsFile, const QString &sFlds);

    // Translation.
    QVariant Translate_Setup();
    QString Translate(const QString &sSpanishText) override;

    // Server dump into Data/Database/kivora_<yyyymmddhhmm>.sql (a new name when that file
    // exists). True when a complete dump was written; its path goes to writtenFile. When it
    // fails, why (the dump program's own words, the password masked) goes to failure and to
    // the error trail.
    bool Dump(QString *writtenFile = nullptr, QString *failure = nullptr);

    // Blobs and record operations.
    bool Blob(int op, const QString &sTable, const QString &sId, const QString &sName,
        const QString &sPathBlob);
    // Takes the collected parts out as " WHERE ..." and empties the buffer.
    QString Where();
    void setWhere(const QString &sWhere);
    // The id of the new row; taken by reference, sFlds comes back without table prefixes.
    qint32 RecInsert(const QString &sTable, QString &sFlds, const QString &sVals = {});
    qint32 RecInsert(
        const QString &sTable, const QString &sFlds = {}, const QString &sVals = {}) override;
    qint32 RecUpdate(const QString &sTable, const QString &sFlds, const QString &sVals,
        const QString &sWhere = {}) override;
    bool RecDelete(const QString &sTable, const QString &sWhere);
    QVariant ExecuteInAllTables(const QString &sSql);
    QString GetIdField(const QString &sTable);

    // Values bound to the statement's "?" markers, in order; the text still passes SQL_Mutate
    // and, for readings, the lower-casing outside literals. No value can change what the
    // statement does.
    bool Execute(const QString &sSql, const QVariantList &vValues, bool bAsync = false) override;
    bool GetRs(const QString &sSql, const QVariantList &vValues,
        platform::ado::Recordset &RsTemp) override;
    qint32 GetCount(
        const QString &sTable, const QString &sWhere, const QVariantList &vValues) override;
    // The field's value of the first row the condition selects (the first field when sFldToGet
    // is empty); Null reads as the empty text, a missing numeric value as 0.
    QVariant GetValue(const QString &sTable, const QString &sWhere, const QVariantList &vValues,
        const QString &sFldToGet = {}, const QString &sSumFld = {}) override;
    // INSERT INTO sTable(sFlds) VALUES(?, ...): one value per field; the new row's id (the one
    // the server gave it where the key is AUTO_INCREMENT) or 0.
    qint32 RecInsert(
        const QString &sTable, const QString &sFlds, const QVariantList &vValues) override;
    // UPDATE sTable SET f1 = ?, ... WHERE sWhere, the condition's markers bound to
    // vWhereValues; the rows the condition matched. A condition is required.
    qint32 RecUpdate(const QString &sTable, const QString &sFlds, const QVariantList &vValues,
        const QString &sWhere, const QVariantList &vWhereValues) override;

    // Rows changed (or matched) by the last statement that completed.
    qint64 recordsAffected() const { return m_recordsAffected; }

private:
    bool MySql(int nAction);
    void Conn_ExecuteComplete(qint64 recordsAffected, const platform::ado::Error &error,
        int adStatus, platform::ado::Recordset *recordset);
    // The connection to run a statement on. One that was lost is opened again, and only the
    // connection, unless the unit it was lost in (a transaction, a held lock) has not ended:
    // then every statement fails as a lost connection.
    platform::ado::Connection &connectionOrRaise();
    void Conn_Lost();
    // Ends the failed unit of a lost connection at the caller's commit or rollback.
    bool endLostUnit(int F_Transaction);
    void createConnection();
    std::unique_ptr<MariaDbServer> localServer() const;
    // The settings of the installation make this PC the server PC.
    bool isServerPc() const;
    // Reads how many sessions besides ours the server lists, when connected on the server
    // PC (a session of a closed connection counts none; an unreadable list counts one).
    void noteOtherSessions();
    MariaDbAccount account() const;
    bool runInternal(const QString &sql);
    QString prepareReading(const QString &sql, bool tableShortcut) const;

    // Look-ups, record operations and the schema.
    struct TableKeys
    {
        QString firstColumn;
        QString autoIncrement; // the AUTO_INCREMENT column, "" when none
    };
    QVariant getValue(const QString &sTable, const QString &sWhere, QVariant *vFldToGet,
        const QString &sSumFld, const QVariantList &params = {});
    qint32 getExtreme(bool max, const QString &sTable, QVariant &vField, const QString &sWhere);
    qint32 RecInsertX(const QString &sTable, QString &sFlds, const QString &sVals);
    // Runs the INSERT and gives the new row's id, from the row itself where the table has an
    // AUTO_INCREMENT key, else the largest first column; 0 when the statement failed.
    qint32 insertRow(const QString &table, const QString &sql, const QVariantList &params);
    qint32 RecUpdateX(const QString &sTable, const QString &sIdField, const QString &sFlds,
        const QString &sVals, const QVariant &id);
    bool RecDeleteX(const QString &sTable, const QString &sIdField, const QVariant &id);
    QStringList SplitLocal(const QString &sList);
    QVariant getStats(const QString &sTable, const QString &sWhere, const QVariantList *values,
        const QVariant &vColsDbFlds, Ov_M_Array::Array2D &vColStats);
    const TableKeys &tableKeys(const QString &table);

    std::unique_ptr<platform::ado::Connection> m_cn;
    std::unique_ptr<platform::ado::Recordset> m_rs; // the shared recordset
    int m_transactionDepth = 0;
    int m_serverLocks = 0; // GET_LOCK claims held
    bool m_unitLost = false; // the connection was lost inside a transaction not yet ended
    bool m_lockLost = false; // ... or while a lock was held that is not yet released
    bool m_quietStatement = false; // statements of our own leave the caller's outcome alone
    qint64 m_recordsAffected = 0;
    QString m_sSql; // the statement text the last SQL member prepared
    QString m_sWhere;
    QStringList m_columnNames;
    QHash<QString, TableKeys> m_tableKeys; // by table, for the connection string below
    QString m_tableKeysOf;
    TranslationTable m_table;

    // Connection values of the last open.
    QString m_server;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_port;
    QString m_dataDir;
    bool m_startedServer = false; // the last open started the installation's server
    int m_otherSessions = 0; // sessions besides ours, read at the last close or Shutdown
};

} // namespace OvObjects
