// Sealed secrets: what is sealed opens to the same text under the same key only, and a key
// file is made once, readable by its owner alone.
#include "platform/core/crypto/Secret.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Secret;

class TstSecret : public QObject
{
    Q_OBJECT

private slots:
    void sealsAndOpens_data();
    void sealsAndOpens();
    void refusesWhatIsNotItsOwn();
    void keyFile();
};

void TstSecret::sealsAndOpens_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("demo") << u"kzt5731"_s;
    QTest::newRow("100 characters") << QString(100, u'x');
    QTest::newRow("accents and quotes") << u"contraseña'\";\\ €"_s;
    QTest::newRow("looks sealed") << u"kvs1:abc"_s;
}

void TstSecret::sealsAndOpens()
{
    QFETCH(QString, clear);
    const QByteArray key(Secret::kKeyBytes, '\x07');
    const QString sealed = Secret::seal(clear, key);
    QVERIFY(Secret::isSealed(sealed));
    QVERIFY(!sealed.contains(clear.mid(5)));
    QCOMPARE(sealed.size(), Secret::sealedLength(clear));
    QCOMPARE(Secret::open(sealed, key), std::optional<QString>(clear));
    // A fresh nonce every time: the same password never gives the same stored text.
    QVERIFY(Secret::seal(clear, key) != sealed);
    QVERIFY(Secret::sealedLength(QString(100, u'x')) <= 255);
}

void TstSecret::refusesWhatIsNotItsOwn()
{
    const QByteArray key(Secret::kKeyBytes, '\x07');
    const QByteArray other(Secret::kKeyBytes, '\x08');
    const QString sealed = Secret::seal(u"kzt5731"_s, key);
    QVERIFY(!Secret::open(sealed, other));
    QString damaged = sealed;
    damaged[10] = damaged[10] == u'A' ? u'B' : u'A';
    QVERIFY(!Secret::open(damaged, key));
    QVERIFY(!Secret::open(u"kzt5731"_s, key));
    QVERIFY(!Secret::open(u"kvs1:"_s, key));
    QVERIFY(!Secret::open(u"kvs1:!!!"_s, key));
    QVERIFY(!Secret::open(sealed, QByteArray(5, 'k')));
    QCOMPARE(Secret::seal(QString(), key), QString());
}

void TstSecret::keyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kivora.key"_s);
    QVERIFY(!Secret::loadKey(path));
    QString error;
    QVERIFY2(Secret::makeKey(path, &error), qPrintable(error));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    const auto key = Secret::loadKey(path);
    QVERIFY(key);
    // Never replaced: values sealed under it stay readable.
    QVERIFY(!Secret::makeKey(path));
    QCOMPARE(Secret::loadKey(path), key);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    QVERIFY(!Secret::loadKey(path));
}

QTEST_APPLESS_MAIN(TstSecret)
#include "tst_secret.moc"
