// The registry's file: the .reg text form of its keys and values.

#include "platform/core/os/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::registry {

namespace {

bool samePath(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString normalisedPath(const QString &path)
{
    QStringList levels;
    for (const QString &level : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        const QString trimmed = level.trimmed();
        if (!trimmed.isEmpty())
            levels << trimmed;
    }
    return levels.join(QLatin1Char('\\'));
}

qsizetype findKey(const Hive &hive, const QString &path)
{
    for (qsizetype i = 0; i < hive.size(); ++i) {
        if (samePath(hive.at(i).path, path))
            return i;
    }
    return -1;
}

qsizetype findValue(const Key &key, const QString &name)
{
    for (qsizetype i = 0; i < key.values.size(); ++i) {
        if (key.values.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text at pos; pos ends after the closing quote. False on a broken text.
bool unquote(const QString &line, qsizetype &pos, QString &out)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == QLatin1Char('"'))
            return true;
        if (c == QLatin1Char('\\') && pos < line.size()) {
            const QChar e = line.at(pos++);
            out += e == QLatin1Char('n') ? QChar(u'\n') : e == QLatin1Char('r') ? QChar(u'\r') : e;
        } else {
            out += c;
        }
    }
    return false;
}

QByteArray utf16Bytes(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QString fromUtf16Bytes(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8)));
    return text;
}

QString hexList(const QByteArray &bytes)
{
    QStringList parts;
    for (const char b : bytes)
        parts << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}

QString valueText(const Registry::Value &v)
{
    switch (v.kind) {
    case Registry::String:
        return quoted(v.data.toString());
    case Registry::Dword:
        return QStringLiteral("dword:%1").arg(quint32(v.data.toInt()), 8, 16, QLatin1Char('0'));
    case Registry::Binary:
        return QLatin1String("hex:") + hexList(v.data.toByteArray());
    case Registry::ExpandString:
        return QLatin1String("hex(2):") + hexList(utf16Bytes(v.data.toString() + QChar(0)));
    case Registry::MultiString: {
        QString joined;
        for (const QString &s : v.data.toStringList())
            joined += s + QChar(0);
        return QLatin1String("hex(7):") + hexList(utf16Bytes(joined + QChar(0)));
    }
    default:
        return QStringLiteral("hex(%1):").arg(int(v.kind), 0, 16) + hexList(v.data.toByteArray());
    }
}

std::optional<QByteArray> parseHexList(const QString &text)
{
    QByteArray bytes;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 0xff)
            return std::nullopt;
        bytes += char(b);
    }
    return bytes;
}

std::optional<Registry::Value> parseValue(const QString &text)
{
    Registry::Value v;
    if (text.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString s;
        if (!unquote(text, pos, s))
            return std::nullopt;
        v.kind = Registry::String;
        v.data = s;
        return v;
    }
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint n = text.mid(6).trimmed().toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        v.kind = Registry::Dword;
        v.data = qint32(n);
        return v;
    }
    int kind = Registry::Binary;
    QString list;
    if (text.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        list = text.mid(4);
    } else if (text.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(QLatin1String("):"));
        bool ok = false;
        kind = close > 4 ? text.mid(4, close - 4).toInt(&ok, 16) : 0;
        if (!ok)
            return std::nullopt;
        list = text.mid(close + 2);
    } else {
        return std::nullopt;
    }
    const auto bytes = parseHexList(list);
    if (!bytes)
        return std::nullopt;
    v.kind = static_cast<Registry::Kind>(kind);
    if (kind == Registry::ExpandString) {
        QString s = fromUtf16Bytes(*bytes);
        if (s.endsWith(QChar(0)))
            s.chop(1);
        v.data = s;
    } else if (kind == Registry::MultiString) {
        QStringList list7 = fromUtf16Bytes(*bytes).split(QChar(0));
        while (!list7.isEmpty() && list7.last().isEmpty())
            list7.removeLast();
        v.data = list7;
    } else {
        v.data = *bytes;
    }
    return v;
}

} // namespace

Hive load()
{
    Hive hive;
    QFile file(Registry::storePath());
    if (!file.open(QIODevice::ReadOnly))
        return hive;
    const QStringList raw = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Long hex lists may continue on the next line after a "\".
    QStringList lines;
    QString pending;
    for (QString line : raw) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!pending.isEmpty())
            line = pending + line.trimmed();
        pending.clear();
        if (line.endsWith(QLatin1Char('\\')) && !line.startsWith(QLatin1Char('['))
            && line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)) {
            pending = line.chopped(1);
            continue;
        }
        lines << line;
    }
    Key *current = nullptr;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = normalisedPath(line.mid(1, line.size() - 2));
            const qsizetype at = findKey(hive, path);
            if (at >= 0) {
                current = &hive[at];
            } else {
                hive.append(Key { path, {} });
                current = &hive.last();
            }
            continue;
        }
        if (!current || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        QString name;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue;
        const auto v = parseValue(line.mid(pos + 1));
        if (!v)
            continue;
        const qsizetype at = findValue(*current, name);
        if (at >= 0)
            current->values[at].value = *v;
        else
            current->values.append(NamedValue { name, *v });
    }
    return hive;
}

bool save(const Hive &hive)
{
    const QString path = Registry::storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\n");
    for (const Key &key : hive) {
        text += QLatin1String("\n[") + key.path + QLatin1String("]\n");
        for (const NamedValue &nv : key.values) {
            text += (nv.name.isEmpty() ? QStringLiteral("@") : quoted(nv.name)) + QLatin1Char('=')
                + valueText(nv.value) + QLatin1Char('\n');
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace platform::registry
