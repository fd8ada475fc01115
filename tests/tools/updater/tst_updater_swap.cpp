// The exchange of folders and files by journaled renames, and its settling after a stop.
#include "platform/core/files/SwapJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::files::SwapItem;
using platform::files::SwapJournal;

namespace {

struct Stopped
{
};

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Three places, old in the base and new in the scratch folder; "Fresh" is new only.
class Places
{
public:
    Places()
    {
        for (const char *age : { "old", "new" }) {
            const QString at = QString::fromLatin1(age) == u"old"_s ? base() : scratch();
            write(at + u"/Exe/kivora"_s, QByteArray("kivora ") + age);
            write(at + u"/Lang/Lang.csv"_s, QByteArray("lang ") + age);
            write(at + u"/Data/Reports/es/r.xml"_s, QByteArray("report ") + age);
        }
        write(scratch() + u"/Fresh/f.txt"_s, "fresh");
    }
    QString base() const { return tmp.path() + u"/Kivora"_s; }
    QString scratch() const { return base() + u"/Update/staging-707"_s; }
    QString journal() const { return base() + u"/Update/swap-707.journal"_s; }
    QList<SwapItem> items() const
    {
        QList<SwapItem> out;
        for (const QString &p : { u"Exe"_s, u"Lang/Lang.csv"_s, u"Data/Reports/es"_s, u"Fresh"_s })
            out.append({ base() + u'/' + p, scratch() + u'/' + p });
        return out;
    }
    // "old", "new" or a mixture, as the places read now.
    QString age() const
    {
        QStringList ages;
        ages << QString::fromLatin1(read(base() + u"/Exe/kivora"_s)).section(u' ', 1)
             << QString::fromLatin1(read(base() + u"/Lang/Lang.csv"_s)).section(u' ', 1)
             << QString::fromLatin1(read(base() + u"/Data/Reports/es/r.xml"_s)).section(u' ', 1)
             << (QFile::exists(base() + u"/Fresh/f.txt"_s) ? u"new"_s : u"old"_s);
        ages.removeDuplicates();
        return ages.join(u'+');
    }
    QTemporaryDir tmp;
};

} // namespace

class TstUpdaterSwap : public QObject
{
    Q_OBJECT

private slots:
    void stopBetweenRenames_data();
    void stopBetweenRenames();
    void doneLeavesNoPreviousCopies();
    void failedRenameUndoesTheEarlierOnes();
};

void TstUpdaterSwap::stopBetweenRenames_data()
{
    QTest::addColumn<int>("stopAfter");
    for (int n = 0; n <= 4; ++n)
        QTest::addRow("after %d renames", n) << n;
}

// A stop anywhere leaves a journal from which the next start puts every place back.
void TstUpdaterSwap::stopBetweenRenames()
{
    QFETCH(int, stopAfter);
    Places p;
    SwapJournal journal(p.journal(), p.base());
    SwapJournal::Hooks hooks;
    hooks.afterSwap = [&](int done) {
        if (done == stopAfter)
            throw Stopped {};
    };
    if (stopAfter == 0)
        hooks.refuse = [](const QString &) -> bool { throw Stopped {}; };
    QString why;
    bool stopped = false;
    try {
        journal.swap(p.items(), p.scratch(), &why, hooks);
    } catch (const Stopped &) {
        stopped = true;
    }
    QVERIFY(stopped);
    QCOMPARE(journal.state(), SwapJournal::State::Interrupted);
    QCOMPARE(p.age(), stopAfter == 0 ? u"old"_s : stopAfter == 4 ? u"new"_s : u"new+old"_s);
    QCOMPARE(SwapJournal::settleAll(p.base() + u"/Update"_s, u"swap-*.journal"_s, p.base(), &why),
        stopAfter > 0);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(p.age(), u"old"_s);
    QVERIFY(!QFile::exists(p.journal()));
    QVERIFY(!QFile::exists(p.scratch()));
    // Settling twice changes nothing.
    QVERIFY(!SwapJournal::settle(p.journal(), p.base(), &why));
    QCOMPARE(p.age(), u"old"_s);
}

void TstUpdaterSwap::doneLeavesNoPreviousCopies()
{
    Places p;
    SwapJournal journal(p.journal(), p.base());
    QString why;
    QVERIFY2(journal.swap(p.items(), p.scratch(), &why), qPrintable(why));
    QCOMPARE(p.age(), u"new"_s);
    // The previous copies wait in the scratch folder until the swap is settled.
    QCOMPARE(read(p.scratch() + u"/Exe/kivora"_s), QByteArray("kivora old"));
    QVERIFY(journal.markDone(&why));
    QVERIFY(!SwapJournal::settle(p.journal(), p.base(), &why));
    QCOMPARE(p.age(), u"new"_s);
    QVERIFY(!QFile::exists(p.scratch()));
    QVERIFY(!QFile::exists(p.journal()));
}

void TstUpdaterSwap::failedRenameUndoesTheEarlierOnes()
{
    Places p;
    SwapJournal journal(p.journal(), p.base());
    SwapJournal::Hooks hooks;
    hooks.refuse = [&](const QString &target) { return target.endsWith(u"/Data/Reports/es"_s); };
    QString why;
    QVERIFY(!journal.swap(p.items(), p.scratch(), &why, hooks));
    QVERIFY(why.startsWith(p.base() + u"/Data/Reports/es: "_s));
    QCOMPARE(p.age(), u"old"_s);
    QCOMPARE(journal.state(), SwapJournal::State::Undone);
    // The replacements are back where they were, ready for another try.
    QCOMPARE(read(p.scratch() + u"/Exe/kivora"_s), QByteArray("kivora new"));
}

QTEST_GUILESS_MAIN(TstUpdaterSwap)
#include "tst_updater_swap.moc"
