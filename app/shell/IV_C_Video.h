#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Kivora {

// One device-independent bitmap in the layout of a .bmp file: the 14-byte file header, the
// 40-byte information header with any colour table, and the pixel bytes. Every size read is
// checked against the bytes there are, so a damaged file is refused and never read past.
class IV_C_Video final
{
public:
    // A .bmp file; False, after the catalogue's message, when it is missing, locked or no
    // bitmap this class can hold.
    bool CreateFromFile(const QString &FileName);
    // A packed bitmap: the information header and, right after it, the pixel bytes. Only
    // bitmaps of 16 bits per pixel and more, without a colour table.
    bool CreateFromPackedDIBPointer(QByteArrayView pDIB);
    // The whole file replaced, or left as it was: False when it could not be written.
    bool WriteToFile(const QString &FileName) const;

    qint32 BitCount() const { return m_bitCount; }
    qint32 height() const { return m_height; }
    qint32 Width() const { return m_width; }
    qint32 Compression() const { return m_compression; }
    qint32 SizeInfoHeader() const { return m_sizeInfoHeader; }
    qint32 SizeImage() const { return m_sizeImage; }
    qint32 Planes() const { return m_planes; }
    qint32 ClrImportant() const { return m_clrImportant; }
    qint32 ClrUsed() const { return m_clrUsed; }
    qint32 XPPM() const { return m_xppm; }
    qint32 YPPM() const { return m_yppm; }
    qint32 FileType() const { return m_fileType; }
    qint32 SizeFileHeader() const { return m_sizeFile; }
    qint32 BitOffset() const { return m_bitOffset; }

    QByteArrayView PointerToBits() const { return m_bits; }
    QByteArrayView PointerToBitmapInfo() const { return m_info; }
    qint32 SizeBitmapInfo() const { return qint32(m_info.size()); }

private:
    void readInfoHeader(QByteArrayView header);
    QByteArray fileHeader() const;

    qint32 m_fileType = 0;
    qint32 m_sizeFile = 0;
    qint32 m_bitOffset = 0;
    qint32 m_sizeInfoHeader = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    qint32 m_planes = 0;
    qint32 m_bitCount = 0;
    qint32 m_compression = 0;
    qint32 m_sizeImage = 0;
    qint32 m_xppm = 0;
    qint32 m_yppm = 0;
    qint32 m_clrUsed = 0;
    qint32 m_clrImportant = 0;
    QByteArray m_info;
    QByteArray m_bits;
};

} // namespace Kivora
