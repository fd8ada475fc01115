#include "platform/core/files/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform::text {

namespace {

// 0x80..0x9F; 0 where the code page defines no character.
constexpr char16_t kHigh[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021, //
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0, //
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014, //
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

const QByteArray kBom("\xEF\xBB\xBF", 3);

char encodeOne(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == 0 ? c == char32_t(0x80 + i) : c == kHigh[i])
            return char(0x80 + i);
    }
    return '?';
}

bool appendEncoded(const QString &path, const QString &text)
{
    QFile file(path);
    // The programs' files hold personal data: a new one is for this account alone.
    if (!file.open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A file kept in UTF-8 stays UTF-8; a mixed file would read as neither.
    const bool utf8 = file.size() >= 3 && file.read(3) == kBom;
    if (!file.seek(file.size()))
        return false;
    const QByteArray bytes = utf8 ? text.toUtf8() : encode(text);
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool isUtf8WithBom(const QByteArray &bytes)
{
    if (!bytes.startsWith(kBom))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString ignored = utf8.decode(bytes);
    return !utf8.hasError();
}

QString decode1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *d++ = QChar(u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] ? kHigh[u - 0x80] : char16_t(u));
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    if (isUtf8WithBom(bytes))
        return QString::fromUtf8(bytes.mid(3));
    return decode1252(bytes);
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        out.append(encodeOne(c));
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool readAll(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = decode(bytes);
    return true;
}

bool readLines(const QString &path, QStringList &lines)
{
    QString text;
    if (!readAll(path, text))
        return false;
    lines = splitLines(text);
    return true;
}

bool appendLine(const QString &path, const QString &line)
{
    return appendEncoded(path, line + QLatin1String("\r\n"));
}

bool appendText(const QString &path, const QString &text)
{
    return appendEncoded(path, text);
}

bool writeAtomic(const QString &path, const QString &text)
{
    return writeAtomicBytes(path, encode(text));
}

bool writeAtomicBytes(const QString &path, const QByteArray &bytes)
{
    // No direct-write fallback: a half-written file is worse than none written.
    QSaveFile file(path);
    const bool existed = QFile::exists(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // A file that was there keeps its mode; a new one is for this account alone.
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.commit();
}

} // namespace platform::text
