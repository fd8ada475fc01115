// The bitmap file class: .bmp files and packed bitmaps read, checked against their own sizes,
// and written back.
#include "installation.h"

#include "AA_M.h"
#include "IV_C_Video.h"

#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::IV_C_Video;
namespace ui = platform::ui;

namespace {

void put32(QByteArray &b, qsizetype at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

void put16(QByteArray &b, qsizetype at, qint32 v)
{
    qToLittleEndian<quint16>(quint16(v), b.data() + at);
}

// The 40-byte information header.
QByteArray infoHeader(qint32 width, qint32 height, qint32 bitCount, qint32 sizeImage)
{
    QByteArray h(40, '\0');
    put32(h, 0, 40);
    put32(h, 4, width);
    put32(h, 8, height);
    put16(h, 12, 1);
    put16(h, 14, bitCount);
    put32(h, 20, sizeImage);
    put32(h, 24, 2835);
    put32(h, 28, 2835);
    return h;
}

// A whole .bmp file: headers, colour table and pixels; bitOffset and fileSize as given when
// set, else the true ones.
QByteArray bmpFile(qint32 width, qint32 height, qint32 bitCount, qint32 sizeImage,
    qsizetype colours, qsizetype pixels, qint32 bitOffset = -1)
{
    QByteArray table(colours * 4, '\0');
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i] = char(i % 251);
    QByteArray bits(pixels, '\0');
    for (qsizetype i = 0; i < bits.size(); ++i)
        bits[i] = char((i * 7) % 256);
    const qint32 offset = bitOffset >= 0 ? bitOffset : qint32(54 + table.size());
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, qint32(54 + table.size() + bits.size()));
    put32(file, 10, offset);
    return file + infoHeader(width, height, bitCount, sizeImage) + table + bits;
}

} // namespace

class TstShellBitmap final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aPalettedFileIsReadAndWrittenBack();
    void aPackedBitmap();
    void refusedFiles_data();
    void refusedFiles();
    void anUncompressedBitmapWithoutItsSize();
    void aWriteThatCannotHappen();

private:
    QString write(const QString &name, const QByteArray &data) const;

    std::unique_ptr<testsupport::Installation> m_inst;
    QTemporaryDir m_dir;
};

void TstShellBitmap::initTestCase()
{
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), nullptr);
    ui::TestHook::enable();
    QVERIFY(m_dir.isValid());
}

void TstShellBitmap::cleanupTestCase()
{
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellBitmap::init()
{
    ui::TestHook::clear();
}

QString TstShellBitmap::write(const QString &name, const QByteArray &data) const
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

void TstShellBitmap::aPalettedFileIsReadAndWrittenBack()
{
    // 8 bits, 256 colours, 16 x 4 pixels.
    const QByteArray data = bmpFile(16, 4, 8, 64, 256, 64);
    const QString path = write(u"paleta.bmp"_s, data);
    IV_C_Video bmp;
    QVERIFY(bmp.CreateFromFile(path));
    QCOMPARE(bmp.SizeBitmapInfo(), 1064);
    QCOMPARE(bmp.BitOffset(), 1078);
    QCOMPARE(bmp.BitCount(), 8);
    QCOMPARE(bmp.Width(), 16);
    QCOMPARE(bmp.height(), 4);
    QCOMPARE(bmp.SizeImage(), 64);
    QCOMPARE(bmp.XPPM(), 2835);
    QCOMPARE(bmp.PointerToBits().size(), 64);
    QCOMPARE(bmp.PointerToBits().at(3), char(21));
    const QString copy = m_dir.filePath(u"copia.bmp"_s);
    QVERIFY(bmp.WriteToFile(copy));
    QFile f(copy);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), data);
    QCOMPARE(ui::TestHook::shown().size(), 0);
}

void TstShellBitmap::aPackedBitmap()
{
    const QByteArray packed = QByteArray(infoHeader(10, 10, 24, 320) + QByteArray(320, 'x'));
    IV_C_Video bmp;
    QVERIFY(bmp.CreateFromPackedDIBPointer(packed));
    QCOMPARE(bmp.FileType(), 19778);
    QCOMPARE(bmp.BitOffset(), 54);
    QCOMPARE(bmp.SizeFileHeader(), 374);
    QCOMPARE(bmp.SizeBitmapInfo(), 40);
    const QString path = m_dir.filePath(u"packed.bmp"_s);
    QVERIFY(bmp.WriteToFile(path));
    QCOMPARE(QFileInfo(path).size(), 374);
    // Read back as a file, it is the same bitmap.
    IV_C_Video again;
    QVERIFY(again.CreateFromFile(path));
    QCOMPARE(again.PointerToBits().toByteArray(), QByteArray(320, 'x'));

    IV_C_Video refused;
    QVERIFY(!refused.CreateFromPackedDIBPointer(
        QByteArray(infoHeader(10, 10, 8, 100) + QByteArray(100, 0))));
    QVERIFY(!refused.CreateFromPackedDIBPointer(infoHeader(10, 10, 24, 0)));
    // Pixels promised beyond the bytes handed over.
    QVERIFY(!refused.CreateFromPackedDIBPointer(
        QByteArray(infoHeader(10, 10, 24, 320) + QByteArray(319, 0))));
    QVERIFY(!refused.CreateFromPackedDIBPointer(QByteArray(39, 0)));
    QCOMPARE(ui::TestHook::shown().size(), 0);
}

void TstShellBitmap::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QString notAccepted = u"El archivo no es de un formato aceptado:"_s;
    QTest::newRow("a text file") << QByteArray("Esto no es una imagen, aunque lo diga su nombre.\n"
                                               "Esto no es una imagen, aunque lo diga su nombre.")
                                 << notAccepted;
    QTest::newRow("cut short") << bmpFile(4, 4, 24, 48, 0, 48).left(40) << notAccepted;
    QTest::newRow("pixels past the end") << bmpFile(4, 4, 24, 4800, 0, 48) << notAccepted;
    QTest::newRow("offset past the end") << bmpFile(4, 4, 24, 48, 0, 48, 5000) << notAccepted;
    QTest::newRow("offset inside the headers") << bmpFile(4, 4, 24, 48, 0, 48, 14) << notAccepted;
    QTest::newRow("a negative size") << bmpFile(4, 4, 24, -1, 0, 48) << notAccepted;
}

void TstShellBitmap::refusedFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    const QString path = write(u"malo.bmp"_s, data);
    IV_C_Video bmp;
    QVERIFY(!bmp.CreateFromFile(path));
    const auto shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt, message);
}

void TstShellBitmap::anUncompressedBitmapWithoutItsSize()
{
    // A size of 0 is allowed for uncompressed bitmaps: 5 pixels of 24 bits pad to 16 a row.
    const QString path = write(u"cero.bmp"_s, bmpFile(5, 3, 24, 0, 0, 48));
    IV_C_Video bmp;
    QVERIFY(bmp.CreateFromFile(path));
    QCOMPARE(bmp.SizeImage(), 48);

    IV_C_Video missing;
    QVERIFY(!missing.CreateFromFile(m_dir.filePath(u"no-existe.bmp"_s)));
    const auto shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt, u"Archivo no existe"_s);
}

void TstShellBitmap::aWriteThatCannotHappen()
{
    const QString folder = m_dir.filePath(u"solo-lectura"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    IV_C_Video bmp;
    QVERIFY(
        bmp.CreateFromPackedDIBPointer(QByteArray(infoHeader(2, 2, 32, 16) + QByteArray(16, 1))));
    const QString path = folder + u"/x.bmp"_s;
    // Root writes anywhere: only a refusal the file system makes can be checked.
    QFile probe(folder + u"/probe"_s);
    const bool writable = probe.open(QIODevice::WriteOnly);
    probe.remove();
    QCOMPARE(bmp.WriteToFile(path), writable);
    QCOMPARE(QFile::exists(path), writable);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(TstShellBitmap)
#include "tst_shell_bitmap.moc"
