#include "bench_support.h"

#include "objects/utility/Ov_C.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace bench {

double bestOf(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OvError(75, u"cannot write "_s + path);
    f.write(platform::text::encode(text));
}

ScratchDatabase::ScratchDatabase(const QString &port, const QString &prefix)
    : name(prefix + QString::number(QRandomGenerator::global()->bounded(1000000000)))
{
    params.server = u"127.0.0.1"_s;
    params.port = port.toInt();
    params.user = u"root"_s;
    admin.Open(params.toConnectionString());
    admin.executeNoRecords(u"CREATE DATABASE "_s + name);
}

ScratchDatabase::~ScratchDatabase()
{
    try {
        admin.executeNoRecords(u"DROP DATABASE IF EXISTS "_s + name);
    } catch (const OvError &) { }
}

void createBenchTable(ScratchDatabase &scratch, int rows)
{
    const QString &db = scratch.name;
    scratch.admin.executeNoRecords(u"CREATE TABLE "_s + db
        + u".bench (nId INT PRIMARY KEY, sName VARCHAR(40), sSurname VARCHAR(60),"
          u" sCity VARCHAR(40), sNotes VARCHAR(120), nAge INT, nBranch SMALLINT,"
          u" nAmount DECIMAL(12,4), dBirth DATE, fWeight DOUBLE)"_s);
    scratch.admin.executeNoRecords(u"INSERT INTO "_s + db
        + u".bench SELECT seq, CONCAT('Nombre ', seq), CONCAT('Apellido ', seq MOD 977),"
          u" ELT(1 + seq MOD 4, 'Barcelona', 'Madrid', 'Lisboa', 'Girona'),"
          u" REPEAT('x', seq MOD 100), seq MOD 20, seq MOD 7, seq * 1.25,"
          u" DATE('2000-01-01') + INTERVAL (seq MOD 7000) DAY, seq / 3.0"
          u" FROM "_s
        + db + u".seq_1_to_%1"_s.arg(rows));
}

Installation::Installation(const QString &port, const QString &database, const QString &langCsv)
{
    QDir().mkpath(root + u"/Data"_s);
    QDir().mkpath(root + u"/Lang"_s);
    write(root + u"/Data/Kivora.ini"_s,
        u"[Console]\r\nLang=en\r\n[Database]\r\nServer=127.1\r\nUid=root\r\nPort="_s + port
            + u"\r\nDatabase="_s + database + u"\r\n"_s);
    write(root + u"/Lang/Lang.csv"_s, langCsv);
    write(root + u"/Data/Lang.custom.csv"_s, QString());
    OvObjects::Ov_C::Setup(nullptr, nullptr, root, root + u"/Data/Kivora.ini"_s);
}

} // namespace bench
