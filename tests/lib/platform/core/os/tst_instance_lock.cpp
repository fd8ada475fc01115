// The one-copy lock tells a lock another process holds from a folder it cannot write.
#include "platform/core/os/InstanceLock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstInstanceLock final : public QObject
{
    Q_OBJECT

private slots:
    void heldOrUnwritable();
};

void TstInstanceLock::heldOrUnwritable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"kivora.lock"_s);
    platform::InstanceLock first(path);
    QVERIFY(first.tryLock());
    QVERIFY(!first.cannotWrite());

    // Held by a live process: another copy, not a folder fault.
    platform::InstanceLock second(path);
    QVERIFY(!second.tryLock());
    QVERIFY(!second.cannotWrite());
    first.unlock();
    QVERIFY(second.tryLock());
    second.unlock();

    // A folder where no file can be made, whoever runs the test (root included).
    platform::InstanceLock nowhere(u"/proc/kivora-no-folder/kivora.lock"_s);
    QVERIFY(!nowhere.tryLock());
    QVERIFY(nowhere.cannotWrite());
}

QTEST_GUILESS_MAIN(TstInstanceLock)
#include "tst_instance_lock.moc"
