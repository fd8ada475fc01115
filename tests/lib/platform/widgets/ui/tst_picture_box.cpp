// The picture box: strokes kept in its image, the "drawn" flag, pictures in and out, the mouse.
#include "platform/widgets/ui/PictureBox.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/OleColor.h"
#include "platform/widgets/ui/Twips.h"

#include "test_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::PictureBox;
using testsupport::errorOf;

namespace {

constexpr qint64 kRed = 0x0000FF; // OLE colours are &H00BBGGRR
constexpr qint64 kBlue = 0xFF0000;
constexpr qint64 kGreen = 0x00FF00;

// Twips of a pixel position, so that the tests read in pixels.
double tw(int pixels)
{
    return pixels * twips::perPixel();
}

QRgb rgbOf(qint64 ole)
{
    return platform::oleColor(ole).rgb();
}

QRgb at(const PictureBox &box, int x, int y)
{
    return box.image().pixel(x, y) | 0xFF000000u;
}

// The pixels of the box that are not white.
int inked(const PictureBox &box)
{
    const QImage image = box.image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    }
    return count;
}

} // namespace

class TstPictureBox final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(twips::perPixel(), 15.0); }
    void aPictureBox();
    void pointAsWideAsDrawWidth_data();
    void pointAsWideAsDrawWidth();
    void lineWithRoundEnds();
    void drawnFlag();
    void disabledDrawsNothing();
    void imageInAndOut();
    void growsKeepingWhatWasDrawn();
    void mouseInTwips();
};

void TstPictureBox::aPictureBox()
{
    PictureBox box;
    box.resize(200, 100);
    QCOMPARE(platform::Control(&box).typeName(), u"PictureBox"_s);
    QCOMPARE(box.backColor(), qint64(0xFFFFFF));
    QCOMPARE(box.drawWidth(), 1);
    QCOMPARE(errorOf([&] { box.setDrawWidth(0); }), 380L);
    QCOMPARE(box.drawWidth(), 1);

    box.PSet(tw(10), tw(10), kRed);
    box.setBackColor(kBlue); // clears the picture to the new colour
    QCOMPARE(box.image().size(), QSize(200, 100));
    QCOMPARE(at(box, 10, 10), rgbOf(kBlue));
    QCOMPARE(at(box, 199, 99), rgbOf(kBlue));
    QVERIFY(!box.linesDrawn());
}

void TstPictureBox::pointAsWideAsDrawWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("inside"); // pixels from the centre still drawn
    QTest::addColumn<int>("outside"); // and the first ones left white
    QTest::newRow("1 pixel") << 1 << 0 << 1;
    QTest::newRow("5 pixels") << 5 << 2 << 3;
    QTest::newRow("9 pixels") << 9 << 4 << 5;
}

void TstPictureBox::pointAsWideAsDrawWidth()
{
    QFETCH(int, width);
    QFETCH(int, inside);
    QFETCH(int, outside);
    PictureBox box;
    box.resize(200, 100);
    box.setDrawWidth(width);
    box.PSet(tw(50), tw(40), kRed);
    for (const QPoint d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
        QCOMPARE(at(box, 50 + d.x() * inside, 40 + d.y() * inside), rgbOf(kRed));
        QCOMPARE(at(box, 50 + d.x() * outside, 40 + d.y() * outside), 0xFFFFFFFFu);
    }
    // Round, not square: the corners of its square stay white.
    if (width > 1)
        QCOMPARE(at(box, 50 + inside, 40 + inside), 0xFFFFFFFFu);

    // Without a colour of its own, ForeColor.
    box.setForeColor(kGreen);
    box.PSet(tw(150), tw(40));
    QCOMPARE(at(box, 150, 40), rgbOf(kGreen));
}

void TstPictureBox::lineWithRoundEnds()
{
    PictureBox box;
    box.resize(200, 100);
    box.setDrawWidth(3);
    box.Line(tw(20), tw(50), tw(120), tw(50), kBlue);
    for (int x = 20; x <= 120; x += 10)
        QCOMPARE(at(box, x, 50), rgbOf(kBlue));
    QCOMPARE(at(box, 70, 49), rgbOf(kBlue));
    QCOMPARE(at(box, 70, 51), rgbOf(kBlue));
    QCOMPARE(at(box, 70, 53), 0xFFFFFFFFu);
    QCOMPARE(at(box, 70, 47), 0xFFFFFFFFu);
    // The round ends reach past the end points, a flat end would not.
    QCOMPARE(at(box, 19, 50), rgbOf(kBlue));
    QCOMPARE(at(box, 121, 50), rgbOf(kBlue));
    QCOMPARE(at(box, 17, 50), 0xFFFFFFFFu);
    QCOMPARE(at(box, 123, 50), 0xFFFFFFFFu);

    // One pixel wide, from end to end.
    box.setForeColor(kRed);
    box.setDrawWidth(1);
    box.Line(tw(10), tw(10), tw(10), tw(30));
    for (int y = 10; y <= 30; ++y)
        QCOMPARE(at(box, 10, y), rgbOf(kRed));
    QCOMPARE(at(box, 10, 9), 0xFFFFFFFFu);
    QCOMPARE(at(box, 10, 31), 0xFFFFFFFFu);
    QCOMPARE(at(box, 9, 20), 0xFFFFFFFFu);
    QCOMPARE(at(box, 11, 20), 0xFFFFFFFFu);
}

void TstPictureBox::drawnFlag()
{
    PictureBox box;
    box.resize(100, 50);
    QVERIFY(!box.linesDrawn());
    box.PSet(tw(5), tw(5), kRed);
    QVERIFY(box.linesDrawn());
    box.resetDrawn();
    QVERIFY(!box.linesDrawn());
    QCOMPARE(at(box, 5, 5), rgbOf(kRed)); // resetting the flag keeps the picture
    box.Line(tw(1), tw(1), tw(9), tw(9), kRed);
    QVERIFY(box.linesDrawn());
    box.Cls();
    QVERIFY(!box.linesDrawn());
    QCOMPARE(inked(box), 0);
    box.Line(tw(1), tw(1), tw(9), tw(9), kRed);
    box.setImage(box.image());
    QVERIFY(!box.linesDrawn());
}

void TstPictureBox::disabledDrawsNothing()
{
    PictureBox box;
    box.resize(100, 50);
    box.setEnabled(false);
    box.PSet(tw(5), tw(5), kRed);
    box.Line(tw(1), tw(1), tw(90), tw(40), kRed);
    QVERIFY(!box.linesDrawn());
    QCOMPARE(inked(box), 0);

    box.setEnabled(true);
    box.PSet(tw(5), tw(5), kRed);
    QVERIFY(box.linesDrawn());
    QCOMPARE(inked(box), 1);
}

void TstPictureBox::imageInAndOut()
{
    PictureBox box;
    box.resize(200, 100);

    // Kept as given, though smaller than the box.
    QImage picture(50, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 6, 128));
    }
    box.setImage(picture);
    QCOMPARE(box.image(), picture);
    box.PSet(tw(3), tw(4), kRed);
    QCOMPARE(at(box, 3, 4), rgbOf(kRed));
    QCOMPARE(at(box, 4, 4), picture.pixel(4, 4));

    // A null picture is a clear one of the box's size.
    box.setImage(QImage());
    QCOMPARE(box.image().size(), QSize(200, 100));
    QCOMPARE(inked(box), 0);

    // A picture QPainter cannot draw on is drawn on all the same.
    QImage mono(20, 20, QImage::Format_Mono);
    mono.fill(0);
    mono.setColor(0, qRgb(255, 255, 255));
    mono.setColor(1, qRgb(0, 0, 0));
    box.setImage(mono);
    box.PSet(tw(10), tw(10), kRed);
    QCOMPARE(at(box, 10, 10), rgbOf(kRed));
    QCOMPARE(at(box, 11, 10), 0xFFFFFFFFu);
}

void TstPictureBox::growsKeepingWhatWasDrawn()
{
    PictureBox box;
    box.resize(100, 50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.PSet(tw(90), tw(40), kRed);

    box.resize(300, 200);
    QCOMPARE(box.image().size(), QSize(300, 200));
    QCOMPARE(at(box, 90, 40), rgbOf(kRed));
    QCOMPARE(inked(box), 1);
    box.resize(60, 30); // never smaller
    QCOMPARE(box.image().size(), QSize(300, 200));
    QCOMPARE(at(box, 90, 40), rgbOf(kRed));
    box.PSet(tw(250), tw(150), kRed);
    QCOMPARE(at(box, 250, 150), rgbOf(kRed));

    // A box resized before it was ever shown draws over its whole size.
    PictureBox hidden;
    hidden.resize(400, 300);
    hidden.PSet(tw(350), tw(250), kRed);
    QCOMPARE(hidden.image().size(), QSize(400, 300));
    QCOMPARE(at(hidden, 350, 250), rgbOf(kRed));
}

void TstPictureBox::mouseInTwips()
{
    PictureBox box;
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStringList log;
    const auto record = [&](const QString &what) {
        return [&log, what](int button, int shift, double x, double y) {
            log << u"%1 %2 %3 %4 %5"_s.arg(what).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    connect(&box, &PictureBox::MouseDown, this, record(u"down"_s));
    connect(&box, &PictureBox::MouseMove, this, record(u"move"_s));
    connect(&box, &PictureBox::MouseUp, this, record(u"up"_s));
    bool inside = false;
    connect(
        &box, &PictureBox::MouseDown, this, [&] { inside = platform::keys::insideInputEvent(); });

    QTest::mousePress(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(&box, QPoint(30, 40));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseClick(&box, Qt::RightButton, Qt::ControlModifier, QPoint(2, 3));
    QCOMPARE(log,
        QStringList({ u"down 1 1 150 300"_s, u"move 1 0 450 600"_s, u"up 1 0 450 600"_s,
            u"down 2 2 30 45"_s, u"up 2 2 30 45"_s }));
    QVERIFY(inside);
    QVERIFY(!platform::keys::insideInputEvent());

    log.clear();
    box.setEnabled(false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), box.mapToGlobal(QPointF(10, 10)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    QCOMPARE(log, QStringList());
}

QTEST_MAIN(TstPictureBox)
#include "tst_picture_box.moc"
