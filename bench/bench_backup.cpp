// The nightly backup of a 200,000-row database: CF_M::createBackup against
// "mariadb-dump --single-transaction | gzip -6" of the same database in the same run, and the
// longest gap between the ticks of a 10 ms timer on the UI thread while the backup runs on
// its worker thread, as the main window runs it.
//
// usage: kivora-bench-backup [port]    (default: KIVORA_TEST_DB_PORT; user root, no password)

#include "bench_support.h"
#include "bench_table.h"

#include "CF_M.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 200000;

struct Gaps
{
    double backupMs = 0;
    qint64 longestGapMs = 0;
    int ticks = 0;
};

// One backup on a worker thread while the UI thread counts its timer's ticks.
Gaps backupWithTicks(const Kivora::CF_M::BackupSource &source, const QString &zip, bool &ok)
{
    Gaps g;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        g.longestGapMs = qMax(g.longestGapMs, sinceTick.restart());
        ++g.ticks;
    });
    QThread *worker = QThread::create([&] { ok = Kivora::CF_M::createBackup(source, zip); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    total.start();
    sinceTick.start();
    ticker.start();
    worker->start();
    loop.exec();
    ticker.stop();
    g.longestGapMs = qMax(g.longestGapMs, sinceTick.elapsed());
    g.backupMs = double(total.nsecsElapsed()) / 1e6;
    delete worker;
    return g;
}

} // namespace

int main(int argc, char **argv)
{
    // The UI thread's event loop needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString port
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("KIVORA_TEST_DB_PORT");
    const QString dumpProgram = QStandardPaths::findExecutable(u"mariadb-dump"_s);
    if (port.isEmpty() || dumpProgram.isEmpty()) {
        std::fprintf(stderr, "usage: kivora-bench-backup [port] (mariadb-dump on PATH)\n");
        return 2;
    }
    bench::ScratchDatabase scratch(port, u"kvbackup_"_s);
    bench::createBenchTable(scratch, kRows);

    QTemporaryDir tmp;
    Kivora::CF_M::BackupSource source;
    source.dumpProgram = dumpProgram;
    source.host = u"127.0.0.1"_s;
    source.port = port.toInt();
    source.user = u"root"_s;
    source.database = scratch.name;
    source.dataFolder = tmp.path() + u"/Data"_s;
    source.optionFolder = tmp.path() + u"/Data/Temp/db-client"_s;
    for (const QString &f : { u"Docs"_s, u"Mailings"_s, u"Reports"_s })
        QDir().mkpath(source.dataFolder + u"/"_s + f);
    QDir().mkpath(tmp.path() + u"/Backup"_s);

    int run = 0;
    bool allOk = true;
    Gaps worst;
    qint64 archiveBytes = 0;
    const double viaBackup = bench::bestOf([&] {
        const QString zip = tmp.path() + u"/Backup/auto%1.zip"_s.arg(20240301 + run++);
        bool ok = false;
        const Gaps g = backupWithTicks(source, zip, ok);
        allOk = allOk && ok;
        archiveBytes = QFileInfo(zip).size();
        if (g.longestGapMs > worst.longestGapMs)
            worst = g;
        QFile::remove(zip);
    });

    const QString gz = tmp.path() + u"/dump.sql.gz"_s;
    const QString pipeline = u"set -o pipefail; \"$0\" --no-defaults --protocol=tcp -h127.0.0.1 "
                             u"-P\"$1\" -uroot --quick --single-transaction -- \"$2\" "
                             u"| gzip -6 > \"$3\""_s;
    const double viaPipe = bench::bestOf([&] {
        QProcess sh;
        sh.start(u"bash"_s, { u"-c"_s, pipeline, dumpProgram, port, scratch.name, gz });
        sh.waitForFinished(600000);
        allOk = allOk && sh.exitCode() == 0;
    });

    std::printf("Backup of %d rows x 10 columns (best of %d runs)\n", kRows, bench::kRuns);
    std::printf("  CF_M::createBackup            %9.1f ms  (%lld bytes)\n", viaBackup,
        static_cast<long long>(archiveBytes));
    std::printf("  mariadb-dump | gzip -6        %9.1f ms  (%lld bytes)\n", viaPipe,
        static_cast<long long>(QFileInfo(gz).size()));
    std::printf("  ratio                         %9.2f  (aim under 1.5)\n", viaBackup / viaPipe);
    bench::figure("nightly backup against mariadb-dump | gzip", viaBackup, viaPipe, 1.5);
    std::printf("  longest UI tick gap           %9lld ms  (%d ticks of 10 ms; aim under 50)\n",
        static_cast<long long>(worst.longestGapMs), worst.ticks);
    bench::figure("nightly backup, longest UI tick gap", double(worst.longestGapMs), 0, 50);
    return allOk ? 0 : 1;
}
