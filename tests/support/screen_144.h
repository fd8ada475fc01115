#pragma once

// Runs a widget test on an offscreen screen of 144 dpi (10 twips a pixel), without Qt's own
// scaling, which would make it 96 again. Sizes in twips are then exact to 10, where 96 dpi
// rounds them to 15.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

inline int runOnScreenOf144Dpi(QObject &test, int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport

// QTEST_MAIN on that screen.
#define KIVORA_TEST_MAIN_144DPI(TestClass)                                                         \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestClass test;                                                                            \
        return testsupport::runOnScreenOf144Dpi(test, argc, argv);                                 \
    }
