#include "IP_M_ShopText.h"

#include "platform/core/files/TextFile.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Kivora::IP_M_Shop {

namespace {

constexpr qint64 kChunk = 256 * 1024;
const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

bool ShopText::open(
    const QString &path, qint64 maxBytes, QString *reason, const std::function<void()> &tick)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *reason = u"cannot be read: "_s + m_file.errorString();
        return false;
    }
    // The house rule: UTF-8 with a byte-order mark, or valid UTF-8 holding bytes above 127,
    // else Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool high = false;
    bool bom = false;
    qint64 total = 0;
    int ends = 0;
    bool lastWasCr = false;
    bool pending = false; // text after the last line end
    while (true) {
        const QByteArray chunk = m_file.read(kChunk);
        if (chunk.isEmpty())
            break;
        if (total == 0)
            bom = chunk.startsWith(kBom);
        total += chunk.size();
        if (total > maxBytes) {
            *reason = u"larger than 50 MB"_s;
            return false;
        }
        for (const char c : chunk) {
            const auto u = static_cast<unsigned char>(c);
            high = high || u > 127;
            if (c == '\n') {
                if (!lastWasCr)
                    ++ends;
                pending = false;
            } else if (c == '\r') {
                ++ends;
                pending = false;
            } else {
                pending = true;
            }
            lastWasCr = c == '\r';
        }
        if (!utf8.hasError()) {
            const QString decoded = utf8.decode(chunk); // decodes only when converted
        }
        if (tick)
            tick();
    }
    m_utf8 = high && !utf8.hasError();
    m_start = m_utf8 && bom ? kBom.size() : 0;
    m_lines = ends + (pending ? 1 : 0);
    if (m_start > 0 && total == kBom.size())
        m_lines = 0;
    m_size = total;
    rewind();
    return true;
}

void ShopText::rewind()
{
    m_file.seek(m_start);
    m_buf.clear();
    m_bufStart = m_start;
    m_pos = 0;
    m_eof = false;
}

bool ShopText::fill()
{
    if (m_eof)
        return false;
    m_buf.remove(0, m_pos);
    m_bufStart += m_pos;
    m_pos = 0;
    const QByteArray more = m_file.read(kChunk);
    if (more.isEmpty()) {
        m_eof = true;
        return false;
    }
    m_buf.append(more);
    return true;
}

QString ShopText::decodeLine(const QByteArray &bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : platform::text::decode1252(bytes);
}

bool ShopText::next(QString &line, qint64 &offset)
{
    while (true) {
        qsizetype end = m_pos;
        while (end < m_buf.size() && m_buf.at(end) != '\r' && m_buf.at(end) != '\n')
            ++end;
        const bool found = end < m_buf.size();
        // A CR at the end of the buffer may be the first half of CR LF.
        const bool needPeek = found && m_buf.at(end) == '\r' && end + 1 == m_buf.size() && !m_eof;
        if ((!found && !m_eof) || needPeek) {
            if (fill() || m_eof)
                continue;
        }
        if (!found && m_pos >= m_buf.size())
            return false;
        offset = m_bufStart + m_pos;
        line = decodeLine(QByteArray::fromRawData(m_buf.constData() + m_pos, end - m_pos));
        qsizetype after = end;
        if (found) {
            after = end + 1;
            if (m_buf.at(end) == '\r' && after < m_buf.size() && m_buf.at(after) == '\n')
                ++after;
        }
        m_pos = after;
        return true;
    }
}

QString ShopText::lineAt(qint64 offset)
{
    // Sequential reading starts from there: lines of one document mostly follow each other.
    if (offset < m_bufStart || offset > m_bufStart + m_buf.size()) {
        m_file.seek(offset);
        m_buf.clear();
        m_bufStart = offset;
        m_pos = 0;
        m_eof = false;
    } else {
        m_pos = offset - m_bufStart;
    }
    QString line;
    qint64 at = 0;
    if (!next(line, at))
        return QString();
    return line;
}

} // namespace Kivora::IP_M_Shop
