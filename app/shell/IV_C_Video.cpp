#include "IV_C_Video.h"

#include "XX_M_Message.h"

#include "platform/core/files/PrivateFiles.h"
#include "platform/core/ui/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kBitmapType = 19778; // "BM"
constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kInfoHeader = 40;
constexpr qint32 kUncompressed = 0;

qint32 i32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.data() + at);
}

qint32 u16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}

void put32(QByteArray &b, qsizetype at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

void put16(QByteArray &b, qsizetype at, qint32 v)
{
    qToLittleEndian<quint16>(quint16(v), b.data() + at);
}

// The pixel bytes of an uncompressed bitmap: rows padded to four bytes.
qint64 uncompressedSize(qint32 width, qint32 height, qint32 bitCount)
{
    const qint64 row = (qint64(qAbs(width)) * bitCount + 31) / 32 * 4;
    return row * qAbs(qint64(height));
}

} // namespace

void IV_C_Video::readInfoHeader(QByteArrayView header)
{
    m_sizeInfoHeader = i32(header, 0);
    m_width = i32(header, 4);
    m_height = i32(header, 8);
    m_planes = u16(header, 12);
    m_bitCount = u16(header, 14);
    m_compression = i32(header, 16);
    m_sizeImage = i32(header, 20);
    m_xppm = i32(header, 24);
    m_yppm = i32(header, 28);
    m_clrUsed = i32(header, 32);
    m_clrImportant = i32(header, 36);
}

QByteArray IV_C_Video::fileHeader() const
{
    QByteArray h(kFileHeader, '\0');
    put16(h, 0, m_fileType);
    put32(h, 2, m_sizeFile);
    put32(h, 10, m_bitOffset);
    return h;
}

bool IV_C_Video::CreateFromFile(const QString &FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists() || !info.isFile()) {
        XX_M_Message::message(5, 211);
        return false;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::OpenError && !info.isReadable())
            XX_M_Message::message(5, 212);
        else
            platform::ui::MsgBox(file.errorString(), platform::ui::vbCritical, u"Error"_s);
        return false;
    }
    // The file closes with its object on every way out.
    const QByteArray data = file.readAll();
    const auto refuse = [] {
        XX_M_Message::message(5, 213);
        return false;
    };
    if (data.size() < kFileHeader + kInfoHeader)
        return refuse();
    const QByteArrayView bytes(data);
    if (u16(bytes, 0) != kBitmapType)
        return refuse();
    const qint32 bitOffset = i32(bytes, 10);
    const QByteArrayView header = bytes.sliced(kFileHeader, kInfoHeader);
    qint64 sizeImage = i32(header, 20);
    if (sizeImage == 0 && i32(header, 16) == kUncompressed)
        sizeImage = uncompressedSize(i32(header, 4), i32(header, 8), u16(header, 14));
    if (bitOffset < kFileHeader + kInfoHeader || sizeImage <= 0
        || qint64(bitOffset) + sizeImage > data.size())
        return refuse();
    m_fileType = kBitmapType;
    m_sizeFile = i32(bytes, 2);
    m_bitOffset = bitOffset;
    readInfoHeader(header);
    m_sizeImage = qint32(sizeImage);
    m_bits = data.sliced(bitOffset, qsizetype(sizeImage));
    m_info = data.sliced(kFileHeader, bitOffset - kFileHeader);
    return true;
}

bool IV_C_Video::CreateFromPackedDIBPointer(QByteArrayView pDIB)
{
    if (pDIB.size() < kInfoHeader)
        return false;
    const QByteArrayView header = pDIB.first(kInfoHeader);
    if (u16(header, 14) < 16)
        return false;
    const qint32 sizeImage = i32(header, 20);
    if (sizeImage <= 0 || kInfoHeader + qint64(sizeImage) > pDIB.size())
        return false;
    readInfoHeader(header);
    m_bits = pDIB.sliced(kInfoHeader, sizeImage).toByteArray();
    m_info = header.toByteArray();
    m_fileType = kBitmapType;
    m_sizeFile = qint32(kFileHeader + kInfoHeader) + sizeImage;
    m_bitOffset = qint32(kFileHeader + kInfoHeader);
    return true;
}

bool IV_C_Video::WriteToFile(const QString &FileName) const
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || !platform::files::makePrivate(file))
        return false;
    const QByteArray header = fileHeader();
    if (file.write(header) != header.size() || file.write(m_info) != m_info.size()
        || file.write(m_bits) != m_bits.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Kivora
