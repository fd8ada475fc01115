#include "test_helpers.h"

#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QTest>

namespace testsupport {

long errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OvError &e) {
        return e.number;
    }
    return 0;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QString dataPath(const QString &relative)
{
    return QStringLiteral(KIVORA_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

} // namespace testsupport
