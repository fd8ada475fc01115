#include "IP_M_ShopFile.h"

#include "platform/core/files/TextFile.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cstring>

using namespace Qt::StringLiterals;

namespace Kivora::IP_M_Shop {

namespace {

// Larger amounts would no longer come back exactly from the DOUBLE columns they fill.
constexpr int kMaxWholeDigits = 11;

struct Fail
{
    Refusal r;
};

[[noreturn]] void refuse(int line, int field, const QString &reason)
{
    throw Fail { Refusal { line, field, reason } };
}

QStringList splitAnyLineEnd(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

struct Fields
{
    QStringList text;
    QList<bool> quoted;
};

// A spreadsheet pads every row to its widest record with empty fields.
void dropPadding(Fields &f, int expected)
{
    while (f.text.size() > expected && f.text.last().isEmpty() && !f.quoted.last()) {
        f.text.removeLast();
        f.quoted.removeLast();
    }
}

// The separator the file's first line uses after its kind: ";" or ",".
QChar separatorOf(const QString &firstLine)
{
    for (const QString &head : { u"KVSHOP"_s, u"\"KVSHOP\""_s }) {
        if (firstLine.startsWith(head) && firstLine.size() > head.size()
            && (firstLine.at(head.size()) == u';' || firstLine.at(head.size()) == u','))
            return firstLine.at(head.size());
    }
    return u';';
}

Fields splitFields(const QString &line, int lineNo, QChar sep)
{
    Fields out;
    QStringList &fields = out.text;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        QString field;
        const bool quoted = i < n && line.at(i) == u'"';
        if (quoted) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
            if (!closed)
                refuse(lineNo, int(fields.size()) + 1, u"unclosed quote"_s);
            if (i < n && line.at(i) != sep)
                refuse(lineNo, int(fields.size()) + 1, u"text after a closing quote"_s);
        } else {
            const qsizetype end = line.indexOf(sep, i);
            field = line.mid(i, end < 0 ? -1 : end - i);
            if (field.contains(u'"'))
                refuse(lineNo, int(fields.size()) + 1, u"quote inside an unquoted field"_s);
            i = end < 0 ? n : end;
        }
        fields << field;
        out.quoted << quoted;
        if (i >= n)
            break;
        ++i; // the separator
        if (i == n) {
            fields << QString();
            out.quoted << false;
            break;
        }
    }
    return out;
}

bool isRefusedCharacter(char32_t c)
{
    if (c == u'\t')
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Embeddings, overrides and isolates turn how a name reads on screen.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// At most width characters as the column counts them, never half a character.
QString cut(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype counted = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        const qsizetype points = text.mid(end, next - end).toUcs4().size();
        if (counted + points > width)
            break;
        counted += points;
        end = next;
    }
    return text.left(end);
}

class Reader
{
public:
    Reader(const Fields &fields, int line, QChar sep)
        : m_f(fields)
        , m_line(line)
        , m_sep(sep)
    { }

    // Field k, 1-based, counting the kind as field 1.
    QString raw(int k) const { return m_f.text.at(k - 1); }

    QString text(int k, int width) const { return cut(raw(k).trimmed(), width); }

    // No field carries characters that are not text.
    void checkCharacters() const
    {
        for (qsizetype k = 0; k < m_f.text.size(); ++k) {
            for (const char32_t c : m_f.text.at(k).toUcs4()) {
                if (isRefusedCharacter(c))
                    refuse(m_line, int(k) + 1,
                        u"a control or text-direction character U+"_s
                            + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
            }
        }
    }

    QString id(int k, bool optional = false) const
    {
        const QString v = raw(k).trimmed();
        if (v.isEmpty() && optional)
            return v;
        if (v.isEmpty() || v.size() > 10)
            refuse(m_line, k, u"an id has 1 to 10 characters"_s);
        for (const QChar c : v) {
            const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
            if (!ok)
                refuse(m_line, k, u"an id holds only A-Z a-z 0-9 . _ -"_s);
        }
        return v;
    }

    Currency number(int k) const
    {
        QString v = raw(k).trimmed();
        // A decimal comma where it cannot be the separator: a ";" file or a quoted field.
        if (v.contains(u',')) {
            if (v.contains(u'.'))
                refuse(m_line, k, u"a number with both \".\" and \",\""_s);
            if (m_sep == u';' || m_f.quoted.at(k - 1))
                v.replace(u',', u'.');
        }
        qsizetype i = 0;
        if (i < v.size() && v.at(i) == u'-')
            ++i;
        const qsizetype wholeStart = i;
        while (i < v.size() && v.at(i).isDigit() && v.at(i).unicode() < 128)
            ++i;
        const qsizetype wholeDigits = i - wholeStart;
        qsizetype decimals = 0;
        bool ok = wholeDigits > 0;
        if (ok && i < v.size() && v.at(i) == u'.') {
            ++i;
            const qsizetype decStart = i;
            while (i < v.size() && v.at(i).isDigit() && v.at(i).unicode() < 128)
                ++i;
            decimals = i - decStart;
            ok = decimals >= 1 && decimals <= 4;
        }
        if (!ok || i != v.size())
            refuse(m_line, k, u"not a number of the form -123.4567"_s);
        if (wholeDigits > kMaxWholeDigits)
            refuse(m_line, k, u"number too large"_s);
        bool parsed = false;
        const Currency c = Currency::fromText(v, u'.', &parsed);
        if (!parsed)
            refuse(m_line, k, u"not a number of the form -123.4567"_s);
        return c;
    }

    Currency rate(int k) const
    {
        const Currency c = number(k);
        if (c < Currency() || c > Currency::whole(100))
            refuse(m_line, k, u"a rate lies between 0 and 100"_s);
        return c;
    }

    qint32 date(int k) const
    {
        const QString v = raw(k).trimmed();
        const QDate d = QDate::fromString(v, u"yyyyMMdd"_s);
        if (v.size() != 8 || !d.isValid())
            refuse(m_line, k, u"not a date yyyymmdd"_s);
        if (d.year() < 1900 || d.year() > 2100)
            refuse(m_line, k, u"a date lies between 1900 and 2100"_s);
        return v.toInt();
    }

    qint32 time(int k) const
    {
        QString v = raw(k).trimmed();
        // A spreadsheet that took 0930 for a number writes 930.
        if (v.size() == 3)
            v.prepend(u'0');
        bool digits = v.size() == 4;
        for (const QChar c : v)
            digits = digits && c >= u'0' && c <= u'9';
        if (!digits || v.left(2).toInt() > 23 || v.mid(2).toInt() > 59)
            refuse(m_line, k, u"not a time hhmm from 0000 to 2359"_s);
        return v.toInt();
    }

    QString choice(int k, const QStringList &allowed) const
    {
        const QString v = raw(k).trimmed();
        if (!allowed.contains(v))
            refuse(m_line, k, u"one of "_s + allowed.join(u", "_s) + u" expected"_s);
        return v;
    }

    qint32 positive(int k) const
    {
        const QString v = raw(k).trimmed();
        bool ok = !v.isEmpty() && v.size() <= 9;
        for (const QChar c : v)
            ok = ok && c >= u'0' && c <= u'9';
        if (!ok || v.toInt() <= 0)
            refuse(m_line, k, u"a positive whole number expected"_s);
        return v.toInt();
    }

private:
    const Fields &m_f;
    int m_line;
    QChar m_sep;
};

// Registers an id of one kind; a second one of the same id (any letter case) is refused.
void unique(QSet<quint64> *seen, const QString &id, int line, int field)
{
    if (!seen)
        return;
    const quint64 key = ShopCheck::key(id);
    if (seen->contains(key))
        refuse(line, field, u"repeated id "_s + id);
    seen->insert(key);
}

struct Counts
{
    const char *kind;
    int fields;
};

constexpr Counts kFieldCounts[] = {
    { "KVSHOP", 5 },
    { "CLI", 12 },
    { "PS", 7 },
    { "DOC", 10 },
    { "LIN", 12 },
    { "PAY", 6 },
    { "END", 2 },
};

// The sets of ids each kind keeps unique; none when a checked file is read again.
struct Seen
{
    QSet<quint64> *clients = nullptr, *items = nullptr, *docs = nullptr, *lines = nullptr,
                  *payments = nullptr;
};

void readRecord(
    const QString &text, int lineNo, int lineCount, QChar sep, const Seen &seen, ShopRecord &rec)
{
    Fields split = splitFields(text, lineNo, sep);
    const QStringList &fields = split.text;
    const QString kind = fields.at(0).trimmed();
    int expected = -1;
    for (const Counts &c : kFieldCounts) {
        if (kind == QLatin1StringView(c.kind))
            expected = c.fields;
    }
    if (expected < 0)
        refuse(lineNo, 1, u"unknown record kind"_s);
    dropPadding(split, expected);
    if (fields.size() != expected)
        refuse(lineNo, 0,
            u"%1 has %2 fields, %3 expected"_s.arg(kind).arg(fields.size()).arg(expected));
    if ((kind == u"KVSHOP") != (lineNo == 1))
        refuse(lineNo, 1, u"KVSHOP is the first line, once"_s);
    const Reader r(split, lineNo, sep);
    r.checkCharacters();
    if (kind == u"KVSHOP") {
        rec.kind = ShopRecord::KvShop;
        r.choice(2, { u"1"_s });
        rec.batch = r.id(3);
        rec.date = r.date(4);
        rec.time = r.time(5);
    } else if (kind == u"CLI") {
        rec.kind = ShopRecord::Client;
        ShopClient &c = rec.client;
        c.line = lineNo;
        c.id = r.id(2);
        unique(seen.clients, c.id, lineNo, 2);
        c.name = r.text(3, 100);
        c.dni = r.text(4, 15);
        c.code = r.text(5, 50);
        c.address = r.text(6, 100);
        c.town = r.text(7, 30);
        c.province = r.text(8, 20);
        c.postcode = r.text(9, 10);
        c.phone = r.text(10, 15);
        c.mobile = r.text(11, 15);
        c.email = r.text(12, 50);
    } else if (kind == u"PS") {
        rec.kind = ShopRecord::Item;
        ShopItem &it = rec.item;
        it.line = lineNo;
        it.id = r.id(2);
        unique(seen.items, it.id, lineNo, 2);
        it.code = r.text(3, 50);
        it.name = r.text(4, 100);
        it.product = r.choice(5, { u"1"_s, u"0"_s }) == u"1";
        it.rate = r.rate(6);
        it.price = r.number(7);
    } else if (kind == u"DOC") {
        rec.kind = ShopRecord::Doc;
        ShopDoc &d = rec.doc;
        d.line = lineNo;
        d.id = r.id(2);
        unique(seen.docs, d.id, lineNo, 2);
        d.kind = r.choice(3, { u"1"_s, u"2"_s }).toInt();
        d.number = r.text(4, 16);
        d.date = r.date(5);
        d.time = r.time(6);
        d.clientId = r.id(7, true);
        d.base = r.number(8);
        d.tax = r.number(9);
        d.total = r.number(10);
    } else if (kind == u"LIN") {
        rec.kind = ShopRecord::Line;
        ShopLine &l = rec.line;
        l.line = lineNo;
        l.docId = r.id(2);
        l.id = r.id(3);
        unique(seen.lines, l.id, lineNo, 3);
        l.itemId = r.id(4);
        l.units = r.number(5);
        if (l.units.isZero())
            refuse(lineNo, 5, u"units are never 0"_s);
        l.price = r.number(6);
        l.discountPct = r.rate(7);
        l.discount = r.number(8);
        l.base = r.number(9);
        l.rate = r.rate(10);
        l.tax = r.number(11);
        l.total = r.number(12);
        if (l.base + l.tax != l.total)
            refuse(lineNo, 12, u"total is not base + tax"_s);
    } else if (kind == u"PAY") {
        rec.kind = ShopRecord::Payment;
        ShopPayment &p = rec.payment;
        p.line = lineNo;
        p.docId = r.id(2);
        p.id = r.id(3);
        unique(seen.payments, p.id, lineNo, 3);
        p.date = r.date(4);
        p.tipoCobro = r.positive(5);
        p.amount = r.number(6);
    } else { // END
        rec.kind = ShopRecord::End;
        const QString v = fields.at(1).trimmed();
        if (lineCount >= 0 && v != QString::number(lineCount))
            refuse(lineNo, 2, u"END counts %1 lines, the file has %2"_s.arg(v).arg(lineCount));
    }
}

constexpr char kIdChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._-";
constexpr quint64 kIdBase = sizeof(kIdChars); // 65 characters and "none"

} // namespace

quint64 ShopCheck::pack(const QString &id)
{
    quint64 v = 0;
    for (qsizetype i = std::min<qsizetype>(id.size(), 10) - 1; i >= 0; --i) {
        const char *at
            = std::strchr(kIdChars, char(id.at(i).unicode() < 128 ? id.at(i).unicode() : '?'));
        v = v * kIdBase + (at && *at ? quint64(at - kIdChars) + 1 : 0);
    }
    return v;
}

QString ShopCheck::spelled(quint64 packed)
{
    QString out;
    while (packed > 0) {
        const quint64 d = packed % kIdBase;
        out += QLatin1Char(d > 0 ? kIdChars[d - 1] : '?');
        packed /= kIdBase;
    }
    return out;
}

quint64 ShopCheck::key(const QString &id)
{
    return pack(id.toUpper());
}

Refusal ShopCheck::read(const QString &text, int lineNo, qint64 offset, ShopRecord &rec)
{
    try {
        if (lineNo == 1)
            m_sep = separatorOf(text);
        if (m_ended)
            refuse(lineNo, 0, u"a line after END"_s);
        const Seen seen { &m_clientIds, &m_itemIds, &m_docIds, &m_lineIds, &m_payIds };
        readRecord(text, lineNo, m_lineCount, m_sep, seen, rec);
        switch (rec.kind) {
        case ShopRecord::KvShop:
            m_batch = rec.batch;
            break;
        case ShopRecord::Client:
            ++m_clientCount;
            break;
        case ShopRecord::Item:
            ++m_itemCount;
            break;
        case ShopRecord::Doc: {
            const ShopDoc &d = rec.doc;
            m_docAt.insert(key(d.id), m_docs.size());
            m_docs << ShopAt { lineNo, offset };
            m_sums << DocSums { key(d.id), d.base, d.tax, d.total };
            if (!d.clientId.isEmpty()) {
                const quint64 c = key(d.clientId);
                if (!m_namedClients.contains(c)) {
                    m_namedClients.insert(c);
                    m_missingClients << ShopReference { d.clientId, lineNo, 7 };
                }
            }
            break;
        }
        case ShopRecord::Line: {
            const ShopLine &l = rec.line;
            const quint64 doc = key(l.docId);
            m_lineRefs << Ref { doc, pack(l.docId), lineNo, offset };
            LineSums &sums = m_lineSums[doc];
            sums.base += l.base;
            sums.tax += l.tax;
            sums.total += l.total;
            const quint64 i = key(l.itemId);
            if (!m_namedItems.contains(i)) {
                m_namedItems.insert(i);
                m_missingItems << ShopReference { l.itemId, lineNo, 4 };
            }
            break;
        }
        case ShopRecord::Payment: {
            const ShopPayment &p = rec.payment;
            m_payRefs << Ref { key(p.docId), pack(p.docId), lineNo, offset };
            if (!m_payTypeSeen.contains(p.tipoCobro)) {
                m_payTypeSeen.insert(p.tipoCobro);
                m_payTypes << ShopPayTypeRef { p.tipoCobro, lineNo };
            }
            break;
        }
        case ShopRecord::End:
            m_ended = true;
            break;
        }
    } catch (const Fail &f) {
        return f.r;
    }
    return {};
}

Refusal ShopCheck::finish()
{
    try {
        if (m_lineCount == 0)
            refuse(1, 0, u"empty file"_s);
        if (!m_ended)
            refuse(m_lineCount, 0, u"END missing"_s);
        // Every line and payment belongs to a document of the file, and each document equals
        // its lines.
        QList<qsizetype> lineDoc, payDoc;
        lineDoc.reserve(m_lineRefs.size());
        for (const Ref &l : std::as_const(m_lineRefs)) {
            const auto it = m_docAt.constFind(l.doc);
            if (it == m_docAt.cend())
                refuse(l.line, 2, u"no DOC "_s + spelled(l.spelled) + u" in the file"_s);
            lineDoc << *it;
        }
        payDoc.reserve(m_payRefs.size());
        for (const Ref &p : std::as_const(m_payRefs)) {
            const auto it = m_docAt.constFind(p.doc);
            if (it == m_docAt.cend())
                refuse(p.line, 2, u"no DOC "_s + spelled(p.spelled) + u" in the file"_s);
            payDoc << *it;
        }
        m_docAt.clear();
        m_docAt.squeeze();
        // The writing reads each document with its own lines and payments.
        const auto group = [this](const QList<Ref> &refs, const QList<qsizetype> &docOf,
                               QList<ShopAt> &at, QList<qsizetype> &from) {
            from = QList<qsizetype>(m_docs.size() + 1, 0);
            for (const qsizetype d : docOf)
                ++from[d + 1];
            for (qsizetype d = 0; d < m_docs.size(); ++d)
                from[d + 1] += from[d];
            at = QList<ShopAt>(refs.size());
            QList<qsizetype> fill(from.begin(), from.end() - 1);
            for (qsizetype i = 0; i < refs.size(); ++i)
                at[fill[docOf.at(i)]++] = ShopAt { refs.at(i).line, refs.at(i).offset };
        };
        group(m_lineRefs, lineDoc, m_linesAt, m_lineFrom);
        m_lineRefs = {};
        lineDoc = {};
        group(m_payRefs, payDoc, m_paysAt, m_payFrom);
        m_payRefs = {};
        payDoc = {};
        for (qsizetype i = 0; i < m_docs.size(); ++i) {
            const DocSums &s = m_sums.at(i);
            const LineSums l = m_lineSums.value(s.key);
            const int line = m_docs.at(i).line;
            if (s.base != l.base)
                refuse(line, 8, u"base differs from its lines' "_s + l.base.toString());
            if (s.tax != l.tax)
                refuse(line, 9, u"tax differs from its lines' "_s + l.tax.toString());
            if (s.total != l.total)
                refuse(line, 10, u"total differs from its lines' "_s + l.total.toString());
        }
        m_sums = {};
        m_lineSums = {};
        // What the file holds is not missing.
        m_missingClients.removeIf(
            [this](const ShopReference &r) { return m_clientIds.contains(key(r.id)); });
        m_missingItems.removeIf(
            [this](const ShopReference &r) { return m_itemIds.contains(key(r.id)); });
        for (QSet<quint64> *s : { &m_clientIds, &m_itemIds, &m_docIds, &m_lineIds, &m_payIds,
                 &m_namedClients, &m_namedItems })
            *s = {};
    } catch (const Fail &f) {
        return f.r;
    }
    return {};
}

Refusal readShopRecord(const QString &text, int lineNo, QChar separator, ShopRecord &record)
{
    try {
        readRecord(text, lineNo, -1, separator, Seen {}, record);
    } catch (const Fail &f) {
        return f.r;
    }
    return {};
}

QString decodeShopText(const QByteArray &bytes)
{
    if (platform::text::isUtf8WithBom(bytes))
        return platform::text::decode(bytes);
    bool high = false;
    for (const char c : bytes)
        high = high || (static_cast<unsigned char>(c) > 127);
    if (high) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return platform::text::decode1252(bytes);
}

Refusal parseShopFile(const QString &text, ShopFile &file)
{
    file = ShopFile();
    const QStringList lines = splitAnyLineEnd(text);
    ShopCheck check(int(lines.size()));
    Refusal r;
    for (int n = 0; n < lines.size() && r.isNull(); ++n) {
        ShopRecord rec;
        r = check.read(lines.at(n), n + 1, 0, rec);
        if (!r.isNull())
            break;
        switch (rec.kind) {
        case ShopRecord::KvShop:
            file.batch = rec.batch;
            file.date = rec.date;
            file.time = rec.time;
            break;
        case ShopRecord::Client:
            file.clients << rec.client;
            break;
        case ShopRecord::Item:
            file.items << rec.item;
            break;
        case ShopRecord::Doc:
            file.docs << rec.doc;
            break;
        case ShopRecord::Line:
            file.lines << rec.line;
            break;
        case ShopRecord::Payment:
            file.payments << rec.payment;
            break;
        case ShopRecord::End:
            break;
        }
    }
    if (r.isNull())
        r = check.finish();
    if (!r.isNull())
        file = ShopFile();
    return r;
}

QList<ShopReference> missingClients(const ShopFile &file)
{
    QSet<QString> held, named;
    for (const ShopClient &c : file.clients)
        held.insert(c.id.toUpper());
    QList<ShopReference> out;
    for (const ShopDoc &d : file.docs) {
        const QString key = d.clientId.toUpper();
        if (key.isEmpty() || held.contains(key) || named.contains(key))
            continue;
        named.insert(key);
        out << ShopReference { d.clientId, d.line, 7 };
    }
    return out;
}

QList<ShopReference> missingItems(const ShopFile &file)
{
    QSet<QString> held, named;
    for (const ShopItem &i : file.items)
        held.insert(i.id.toUpper());
    QList<ShopReference> out;
    for (const ShopLine &l : file.lines) {
        const QString key = l.itemId.toUpper();
        if (held.contains(key) || named.contains(key))
            continue;
        named.insert(key);
        out << ShopReference { l.itemId, l.line, 4 };
    }
    return out;
}

} // namespace Kivora::IP_M_Shop
