#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// A shop file read a line at a time, never held whole: a first scan settles its encoding and
// counts its lines; then its lines are read in order, or one again from where it began.
namespace Kivora::IP_M_Shop {

class ShopText
{
public:
    // Opens and scans the file; false with the reason when it cannot be read or is too large.
    // tick runs between two pieces of the scan.
    bool open(const QString &path, qint64 maxBytes, QString *reason,
        const std::function<void()> &tick = {});

    int lineCount() const { return m_lines; }
    qint64 size() const { return m_size; }
    // Where the next line of the sequential reading begins.
    qint64 position() const { return m_bufStart + m_pos; }

    void rewind();
    // The next line and the offset it starts at; false after the last one.
    bool next(QString &line, qint64 &offset);
    // The line that starts at offset.
    QString lineAt(qint64 offset);

private:
    QString decodeLine(const QByteArray &bytes) const;
    bool fill();

    QFile m_file;
    bool m_utf8 = false;
    qint64 m_start = 0; // past a byte-order mark
    qint64 m_size = 0;
    int m_lines = 0;
    QByteArray m_buf;
    qint64 m_bufStart = 0;
    qsizetype m_pos = 0;
    bool m_eof = false;
};

} // namespace Kivora::IP_M_Shop
