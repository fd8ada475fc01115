#include "IP_M_ShopFile.h"

#include "platform/core/files/TextFile.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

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
void unique(QSet<QString> &seen, const QString &id, int line, int field)
{
    const QString key = id.toUpper();
    if (seen.contains(key))
        refuse(line, field, u"repeated id "_s + id);
    seen.insert(key);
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

void parseInto(const QString &text, ShopFile &file)
{
    const QStringList lines = splitAnyLineEnd(text);
    if (lines.isEmpty())
        refuse(1, 0, u"empty file"_s);
    QSet<QString> clientIds, itemIds, docIds, lineIds, payIds;
    const QChar sep = separatorOf(lines.at(0));
    bool ended = false;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        if (ended)
            refuse(lineNo, 0, u"a line after END"_s);
        Fields split = splitFields(lines.at(n), lineNo, sep);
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
            r.choice(2, { u"1"_s });
            file.batch = r.id(3);
            file.date = r.date(4);
            file.time = r.time(5);
        } else if (kind == u"CLI") {
            ShopClient c;
            c.line = lineNo;
            c.id = r.id(2);
            unique(clientIds, c.id, lineNo, 2);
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
            file.clients << c;
        } else if (kind == u"PS") {
            ShopItem it;
            it.line = lineNo;
            it.id = r.id(2);
            unique(itemIds, it.id, lineNo, 2);
            it.code = r.text(3, 50);
            it.name = r.text(4, 100);
            it.product = r.choice(5, { u"1"_s, u"0"_s }) == u"1";
            it.rate = r.rate(6);
            it.price = r.number(7);
            file.items << it;
        } else if (kind == u"DOC") {
            ShopDoc d;
            d.line = lineNo;
            d.id = r.id(2);
            unique(docIds, d.id, lineNo, 2);
            d.kind = r.choice(3, { u"1"_s, u"2"_s }).toInt();
            d.number = r.text(4, 16);
            d.date = r.date(5);
            d.time = r.time(6);
            d.clientId = r.id(7, true);
            d.base = r.number(8);
            d.tax = r.number(9);
            d.total = r.number(10);
            file.docs << d;
        } else if (kind == u"LIN") {
            ShopLine l;
            l.line = lineNo;
            l.docId = r.id(2);
            l.id = r.id(3);
            unique(lineIds, l.id, lineNo, 3);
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
            file.lines << l;
        } else if (kind == u"PAY") {
            ShopPayment p;
            p.line = lineNo;
            p.docId = r.id(2);
            p.id = r.id(3);
            unique(payIds, p.id, lineNo, 3);
            p.date = r.date(4);
            p.tipoCobro = r.positive(5);
            p.amount = r.number(6);
            file.payments << p;
        } else { // END
            const QString v = fields.at(1).trimmed();
            if (v != QString::number(lines.size()))
                refuse(
                    lineNo, 2, u"END counts %1 lines, the file has %2"_s.arg(v).arg(lines.size()));
            ended = true;
        }
    }
    if (!ended)
        refuse(int(lines.size()), 0, u"END missing"_s);

    // Every line and payment belongs to a document of the file, and each document equals its
    // lines.
    QHash<QString, qsizetype> docAt;
    for (qsizetype i = 0; i < file.docs.size(); ++i)
        docAt.insert(file.docs.at(i).id.toUpper(), i);
    QList<Currency> base(file.docs.size()), tax(file.docs.size()), total(file.docs.size());
    for (const ShopLine &l : std::as_const(file.lines)) {
        const auto it = docAt.constFind(l.docId.toUpper());
        if (it == docAt.cend())
            refuse(l.line, 2, u"no DOC "_s + l.docId + u" in the file"_s);
        base[*it] += l.base;
        tax[*it] += l.tax;
        total[*it] += l.total;
    }
    for (const ShopPayment &p : std::as_const(file.payments)) {
        if (!docAt.contains(p.docId.toUpper()))
            refuse(p.line, 2, u"no DOC "_s + p.docId + u" in the file"_s);
    }
    for (qsizetype i = 0; i < file.docs.size(); ++i) {
        const ShopDoc &d = file.docs.at(i);
        if (d.base != base.at(i))
            refuse(d.line, 8, u"base differs from its lines' "_s + base.at(i).toString());
        if (d.tax != tax.at(i))
            refuse(d.line, 9, u"tax differs from its lines' "_s + tax.at(i).toString());
        if (d.total != total.at(i))
            refuse(d.line, 10, u"total differs from its lines' "_s + total.at(i).toString());
    }
}

} // namespace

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
    try {
        parseInto(text, file);
    } catch (const Fail &f) {
        file = ShopFile();
        return f.r;
    }
    return {};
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
