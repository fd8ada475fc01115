// 10,000 saves and 10,000 look-ups through the database object, against the same statements
// in a plain ODBC loop on a session of the same driver: SQLExecDirect, SQLFetch, SQLGetData.
// A save is one INSERT ... RETURNING in both: the server hands back the new id with the row.
#include "bench_records.h"
#include "bench_support.h"
#include "bench_table.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <algorithm>
#include <cstdio>

#include <sql.h>
#include <sqlext.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCount = 10000;
using bench::bestOf;
using bench::kRuns;

// A plain ODBC session: the baseline.
class RawSession final
{
public:
    explicit RawSession(const QString &connectionString)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const SQLRETURN r = SQLDriverConnectW(m_dbc, nullptr, wide(connectionString), SQL_NTS,
            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r))
            throw OvError(1, u"raw ODBC connect failed"_s);
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_st);
    }
    ~RawSession()
    {
        SQLFreeHandle(SQL_HANDLE_STMT, m_st);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    // The first field of the first row, as text.
    QByteArray value(const QString &sql)
    {
        if (!SQL_SUCCEEDED(SQLExecDirectW(m_st, wide(sql), SQL_NTS)))
            throw OvError(2, u"raw ODBC query failed: "_s + sql);
        QByteArray out;
        if (SQL_SUCCEEDED(SQLFetch(m_st))) {
            char buf[256];
            SQLLEN len = 0;
            if (SQL_SUCCEEDED(SQLGetData(m_st, 1, SQL_C_CHAR, buf, sizeof buf, &len)) && len > 0)
                out = QByteArray(buf, int(std::min<SQLLEN>(len, sizeof buf - 1)));
        }
        SQLFreeStmt(m_st, SQL_CLOSE);
        return out;
    }

private:
    // The ODBC API takes non-const text pointers; it does not write through them.
    static SQLWCHAR *wide(const QString &s)
    {
        return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(s.utf16()));
    }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    SQLHSTMT m_st = SQL_NULL_HSTMT;
};

void printPair(const char *what, double ours, double bare)
{
    std::printf("%s: %d calls (best of %d runs)\n", what, kCount, kRuns);
    std::printf("  Ov_C_Ado        %9.1f ms   %6.1f us/call\n", ours, ours * 1000 / kCount);
    std::printf("  bare ODBC loop  %9.1f ms   %6.1f us/call\n", bare, bare * 1000 / kCount);
    std::printf("  ratio           %9.2f   (aim: 1.10 at most)\n", ours / bare);
    bench::figure(what, ours, bare, 1.1);
}

} // namespace

int benchRecords(const QString &port)
{
    bench::ScratchDatabase scratch(port, u"kvbench_rec_"_s);
    platform::ado::Connection &admin = scratch.admin;
    const QString &db = scratch.name;
    admin.executeNoRecords(u"CREATE TABLE "_s + db
        + u".ficha (nId INT AUTO_INCREMENT PRIMARY KEY, sNombre VARCHAR(60),"
          u" nImporte DECIMAL(12,2), nIdTipo INT) ENGINE=InnoDB"_s);

    bench::Installation inst(port, db, u"Nombre;Name;Nome;Nom\r\n"_s);
    OvObjects::Ov_C_Ado ado;
    if (!ado.Setup()) {
        std::fprintf(stderr, "the database object could not open the bench database\n");
        return 1;
    }
    platform::ado::ConnectionParams p = scratch.params;
    p.database = db;
    RawSession raw(p.toConnectionString());

    const QString fields = u"sNombre,nImporte,nIdTipo"_s;
    const auto values = [](int i) -> QString {
        return platform::sql::quote(u"Nombre d'%1"_s.arg(i)) + u", 12.50, 3"_s;
    };
    qint64 lastId = 0;
    int rc = 0;
    const double saves = bestOf([&] {
        for (int i = 0; i < kCount; ++i)
            lastId = ado.RecInsert(u"ficha"_s, fields, values(i));
    });
    const double rawSaves = bestOf([&] {
        for (int i = 0; i < kCount; ++i) {
            lastId = raw.value(u"INSERT INTO ficha("_s + fields + u") VALUES("_s + values(i)
                            + u") RETURNING nId"_s)
                         .toLongLong();
        }
    });
    if (lastId != 6 * kCount)
        rc = 1;
    printPair("Saves (RecInsert and its new id)", saves, rawSaves);

    qsizetype chars = 0;
    const double lookups = bestOf([&] {
        for (int i = 0; i < kCount; ++i) {
            chars += ado.GetValue(u"ficha"_s, u"nId="_s + QString::number(1 + (i * 7919) % lastId),
                            u"sNombre"_s)
                         .toString()
                         .size();
        }
    });
    const double rawLookups = bestOf([&] {
        for (int i = 0; i < kCount; ++i) {
            chars += raw.value(u"SELECT sNombre FROM ficha WHERE nId="_s
                            + QString::number(1 + (i * 7919) % lastId))
                         .size();
        }
    });
    if (chars == 0)
        rc = 1;
    printPair("Look-ups (GetValue of one field)", lookups, rawLookups);
    return rc;
}
