#include "platform/core/files/IniFile.h"

#include "platform/core/files/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform::ini {

namespace {

// One line of the file as it was read: its bytes, its own line end, and what it means.
struct Line
{
    QByteArray raw; // without the line end
    QByteArray eol; // "\r\n", "\n", "\r" or empty for a last line without one
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section or key name, trimmed
    QString value; // key value, trimmed and unquoted
};

struct Section
{
    int header = -1; // line of "[name]"
    int end = 0; // first line after the section
    int lastKey = -1;
    QHash<QString, int> keys; // folded key name -> first line holding it
};

struct Parsed
{
    bool exists = false;
    bool utf8 = false;
    QList<Line> lines;
    QList<Section> sections;
    QHash<QString, int> byName; // folded section name -> first section of that name
};

QString fold(const QString &name)
{
    return name.toLower();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Not vb::Trim: the profile reader drops tabs as well as spaces.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

void classify(Line &line, const QString &text)
{
    const QString t = trimBlanks(text);
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimBlanks(t.mid(1, close - 1));
            return;
        }
    }
    if (t.startsWith(QLatin1Char(';')))
        return;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    line.kind = Line::Key;
    line.name = trimBlanks(t.left(eq));
    QString v = trimBlanks(t.mid(eq + 1));
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = v;
}

void index(Parsed &p)
{
    p.sections.clear();
    p.byName.clear();
    for (int i = 0; i < p.lines.size(); ++i) {
        const Line &line = p.lines.at(i);
        if (line.kind == Line::Section) {
            if (!p.sections.isEmpty())
                p.sections.last().end = i;
            Section s;
            s.header = i;
            // A name given twice: the first section is the one read and written.
            const QString f = fold(line.name);
            if (!p.byName.contains(f))
                p.byName.insert(f, int(p.sections.size()));
            p.sections.append(s);
        } else if (line.kind == Line::Key && !p.sections.isEmpty()) {
            Section &s = p.sections.last();
            const QString f = fold(line.name);
            if (!s.keys.contains(f))
                s.keys.insert(f, i);
            s.lastKey = i;
        }
    }
    if (!p.sections.isEmpty())
        p.sections.last().end = int(p.lines.size());
}

Parsed parse(const QByteArray &bytes, bool exists)
{
    Parsed p;
    p.exists = exists;
    p.utf8 = text::isUtf8WithBom(bytes);
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && bytes.at(i) != '\r' && bytes.at(i) != '\n')
            ++i;
        Line line;
        line.raw = bytes.mid(start, i - start);
        qsizetype next = i;
        if (i < n) {
            next = (bytes.at(i) == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ? i + 2 : i + 1;
            line.eol = bytes.mid(i, next - i);
        }
        QByteArray content = line.raw;
        if (start == 0 && p.utf8)
            content = content.mid(3);
        classify(line, p.utf8 ? QString::fromUtf8(content) : text::decode1252(content));
        p.lines.append(line);
        start = next;
    }
    index(p);
    return p;
}

QByteArray serialize(const Parsed &p)
{
    QByteArray out;
    for (const Line &line : p.lines)
        out += line.raw + line.eol;
    return out;
}

// What identifies the file's content on disk: a rename or any write changes it.
struct Stamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    Stamp s;
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = quint64(st.st_ino);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return s;
    s.exists = true;
    s.size = info.size();
    s.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

struct Cached
{
    Stamp stamp;
    std::shared_ptr<const Parsed> parsed;
};

QMutex g_mutex;
QHash<QString, Cached> g_cache;
constexpr int kCacheFiles = 32;

QString cacheKey(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

std::shared_ptr<const Parsed> load(const QString &file)
{
    const QString key = cacheKey(file);
    const Stamp before = stampOf(file);
    {
        QMutexLocker lock(&g_mutex);
        const auto it = g_cache.constFind(key);
        if (it != g_cache.constEnd() && it->stamp == before)
            return it->parsed;
    }
    QByteArray bytes;
    bool exists = false;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
        exists = f.error() == QFileDevice::NoError;
    }
    auto parsed = std::make_shared<const Parsed>(parse(exists ? bytes : QByteArray(), exists));
    // Only a file that did not change while it was read may be kept.
    if (exists && stampOf(file) == before) {
        QMutexLocker lock(&g_mutex);
        if (g_cache.size() >= kCacheFiles)
            g_cache.clear();
        g_cache.insert(key, { before, parsed });
    }
    return parsed;
}

void forget(const QString &file)
{
    QMutexLocker lock(&g_mutex);
    g_cache.remove(cacheKey(file));
}

// A name or value holding a line end would split its line and add lines of its own.
QString oneLine(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

Line makeLine(const Parsed &p, const QString &text)
{
    Line line;
    line.raw = p.utf8 ? text.toUtf8() : text::encode(text);
    line.eol = QByteArrayLiteral("\r\n");
    return line;
}

// Inserts a line before index at, ending the line before it first when it had no end.
void insertLine(Parsed &p, int at, const Line &line)
{
    if (at > 0 && p.lines[at - 1].eol.isEmpty())
        p.lines[at - 1].eol = QByteArrayLiteral("\r\n");
    p.lines.insert(at, line);
}

} // namespace

int getPrivateProfileString(const QString &section, const QString &key, const QString &def,
    QString &out, int size, const QString &file)
{
    out.clear();
    if (size <= 0)
        return 0;
    out = keyValue(section, key, file).value_or(def).left(size - 1);
    return int(out.size());
}

std::optional<QString> keyValue(const QString &section, const QString &key, const QString &file)
{
    const auto p = load(file);
    const auto s = p->byName.constFind(fold(trimBlanks(section)));
    if (s == p->byName.constEnd())
        return std::nullopt;
    const Section &sec = p->sections.at(*s);
    const auto k = sec.keys.constFind(fold(trimBlanks(key)));
    if (k == sec.keys.constEnd())
        return std::nullopt;
    return p->lines.at(*k).value;
}

bool writePrivateProfileString(
    const QString &section, const QString &key, const QString &value, const QString &file)
{
    const auto current = load(file);
    // A file that is there but cannot be read must not be replaced by what little we know.
    if (!current->exists && QFileInfo::exists(file))
        return false;
    Parsed p = *current;
    const QString secName = oneLine(trimBlanks(section));
    const QString keyName = oneLine(trimBlanks(key));
    const auto s = p.byName.constFind(fold(secName));
    const Section *sec = s != p.byName.constEnd() ? &p.sections.at(*s) : nullptr;

    if (key.isNull()) {
        if (!sec)
            return true;
        p.lines.remove(sec->header, sec->end - sec->header);
    } else if (value.isNull()) {
        const auto k
            = sec ? sec->keys.constFind(fold(keyName)) : QHash<QString, int>::const_iterator();
        if (!sec || k == sec->keys.constEnd())
            return true;
        p.lines.remove(*k);
    } else {
        const QString v = oneLine(value);
        const auto k
            = sec ? sec->keys.constFind(fold(keyName)) : QHash<QString, int>::const_iterator();
        if (sec && k != sec->keys.constEnd()) {
            Line &line = p.lines[*k];
            // The stored name keeps its spelling; only the value changes.
            const Line fresh = makeLine(p, line.name + QLatin1Char('=') + v);
            if (fresh.raw == line.raw)
                return true;
            line.raw = fresh.raw;
        } else if (sec) {
            const int at = (sec->lastKey >= 0 ? sec->lastKey : sec->header) + 1;
            insertLine(p, at, makeLine(p, keyName + QLatin1Char('=') + v));
        } else {
            const int end = int(p.lines.size());
            insertLine(p, end, makeLine(p, QLatin1Char('[') + secName + QLatin1Char(']')));
            insertLine(p, end + 1, makeLine(p, keyName + QLatin1Char('=') + v));
        }
    }

    const QByteArray bytes = serialize(p);
    forget(file);
    return text::writeAtomicBytes(file, bytes);
}

} // namespace platform::ini
