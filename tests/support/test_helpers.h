#pragma once

// Small helpers the unit tests share.

#include "platform/OvError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>

namespace testsupport {

// Runs the call and gives the VB error number it raised (0 when none).
inline long errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OvError &e) {
        return e.number;
    }
    return 0;
}

// The bytes of a file, "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace testsupport
