#pragma once

// Small helpers every test may use.

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// Runs the call and gives the VB error number it raised (0 when none).
long errorOf(const std::function<void()> &call);

// The bytes of a file, "<missing>" when it cannot be read.
QByteArray readBytes(const QString &path);

// Replaces a file's contents; a file that cannot be written fails the running test.
void writeBytes(const QString &path, const QByteArray &bytes);

// A file of tests/data by its path there, e.g. dataPath(u"schema/golden_schema.tsv"_s).
QString dataPath(const QString &relative);

} // namespace testsupport
