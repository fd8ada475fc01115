#include "platform/widgets/ui/Twips.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Before the program has a screen: the 96 dpi the windows were designed at, 15 twips a pixel.
class TstTwipsDesign final : public QObject
{
    Q_OBJECT

private slots:
    void fifteenPerPixel() { QCOMPARE(twips::perPixel(), 15.0); }

    void toPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("under half a pixel") << 7 << 0;
        QTest::newRow("over half a pixel") << 8 << 1;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("just under one and a half") << 22 << 1;
        QTest::newRow("just over one and a half") << 23 << 2;
        QTest::newRow("an inch") << 1440 << 96;
        QTest::newRow("the main window's width") << 6345 << 423;
    }
    void toPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(twips::px(twips), pixels);
    }

    void backToTwips()
    {
        QCOMPARE(twips::toTwips(0), 0);
        QCOMPARE(twips::toTwips(1), 15);
        QCOMPARE(twips::toTwips(96), 1440);
        for (int pixels = 0; pixels < 500; ++pixels)
            QCOMPARE(twips::px(twips::toTwips(pixels)), pixels);
    }

    void rectAndSize()
    {
        QCOMPARE(twips::rect(120, 4170, 6105, 690), QRect(8, 278, 407, 46));
        QCOMPARE(twips::size(6390, 4065), QSize(426, 271));
    }
};

// On a screen of 144 dpi: 10 twips a pixel.
class TstTwipsScreen final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144.0); }

    void tenPerPixel() { QCOMPARE(twips::perPixel(), 10.0); }

    void rounding()
    {
        QCOMPARE(twips::px(4), 0);
        QCOMPARE(twips::px(5), 1); // half a pixel rounds up
        QCOMPARE(twips::px(14), 1);
        QCOMPARE(twips::px(15), 2);
        QCOMPARE(twips::px(1440), 144);
        QCOMPARE(twips::toTwips(144), 1440);
        QCOMPARE(twips::rect(120, 540, 6105, 3540), QRect(12, 54, 611, 354));
        QCOMPARE(twips::size(6345, 4980), QSize(635, 498));
    }
};

int main(int argc, char *argv[])
{
    TstTwipsDesign design;
    int status = QTest::qExec(&design, argc, argv);

    // An offscreen screen of 144 dpi, without Qt's own scaling, which would make it 96 again.
    QTemporaryDir dir;
    const QString config = dir.filePath(u"screens.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication app(argc, argv);
    TstTwipsScreen screen;
    status |= QTest::qExec(&screen, argc, argv);
    return status;
}

#include "tst_twips.moc"
