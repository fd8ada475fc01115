// The support library's own parts that the other tests cannot show wrong: ports reserved
// against other programs and given back at the end, and the golden schema read as written.
#include "free_port.h"
#include "golden_schema.h"
#include "test_helpers.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString lockFile(int port)
{
    return u"/tmp/kivora-test-ports/%1.lock"_s.arg(port);
}

// Whether another program could take the port's lock now.
bool lockable(int port)
{
    const int fd = ::open(QFile::encodeName(lockFile(port)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

class TstTestsupport final : public QObject
{
    Q_OBJECT

private slots:
    void portsAreHeldForTheProgram();
    void portsGoBackWhenTheProgramEnds();
    void goldenLinesAsWritten();
};

void TstTestsupport::portsAreHeldForTheProgram()
{
    QSet<int> seen;
    for (int i = 0; i < 20; ++i) {
        const int port = testsupport::freePort();
        QVERIFY(port >= 20000 && port <= 32000);
        QVERIFY2(!seen.contains(port), qPrintable(QString::number(port)));
        seen.insert(port);
        QVERIFY(QFile::exists(lockFile(port)));
        QVERIFY(!lockable(port));
    }
}

void TstTestsupport::portsGoBackWhenTheProgramEnds()
{
    const int mine = testsupport::freePort();
    QVERIFY(mine > 0);
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    std::fflush(nullptr); // or the child's end writes our buffered output again
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const int port = testsupport::freePort();
        const bool sent = ::write(channel[1], &port, sizeof port) == sizeof port;
        std::exit(sent ? 0 : 1); // the static clean-up runs as at any normal end
    }
    ::close(channel[1]);
    int port = 0;
    const bool received = ::read(channel[0], &port, sizeof port) == sizeof port;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(received && port > 0 && port != mine);
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(!QFile::exists(lockFile(port)));
    // The child had a copy of our reservations: ours are still there and held.
    QVERIFY(QFile::exists(lockFile(mine)));
    QVERIFY(!lockable(mine));
}

// Every line of the file comes back from the parsed columns unchanged, in the file's order.
void TstTestsupport::goldenLinesAsWritten()
{
    QFile f(testsupport::dataPath(u"schema/golden_schema.tsv"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList file = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.removeFirst(); // the heading
    QStringList parsed;
    for (const QList<testsupport::GoldenColumn> &table : testsupport::goldenSchema())
        for (const testsupport::GoldenColumn &c : table)
            parsed.append(c.line());
    QCOMPARE(parsed.size(), file.size());
    QCOMPARE(parsed, file);
}

QTEST_APPLESS_MAIN(TstTestsupport)
#include "tst_testsupport.moc"
