#include "platform/core/os/Locale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace platform {

namespace {

struct Store
{
    QMutex mutex;
    bool pathChosen = false;
    QString path;
    bool loaded = false;
    QHash<int, QString> items; // items set by the user or read from the file
    // Defaults from LANG as first asked for; a grid asks for some of them for every cell.
    QHash<int, QString> defaults;
};

Store &store()
{
    static Store s;
    return s;
}

QString defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Kivora/locale.ini");
}

// Language and country of LANG ("es_ES.UTF-8@euro" gives es and ES; C and POSIX give none).
void langOfEnvironment(QString &language, QString &country)
{
    QString lang = qEnvironmentVariable("LANG");
    for (QChar stop : { QLatin1Char('.'), QLatin1Char('@') }) {
        const qsizetype at = lang.indexOf(stop);
        if (at >= 0)
            lang.truncate(at);
    }
    if (lang == QLatin1String("C") || lang == QLatin1String("POSIX")) {
        language.clear();
        country.clear();
        return;
    }
    const qsizetype sep = lang.indexOf(QLatin1Char('_'));
    language = (sep >= 0 ? lang.left(sep) : lang).toLower();
    country = sep >= 0 ? lang.mid(sep + 1).toUpper() : QString();
}

QString defaultItem(int lcType)
{
    QString language, country;
    langOfEnvironment(language, country);
    const bool commaDecimal = language == QLatin1String("es") || language == QLatin1String("pt")
        || language == QLatin1String("ca") || language == QLatin1String("fr")
        || language == QLatin1String("de") || language == QLatin1String("it");
    const bool englishUs
        = language.isEmpty() || (language == QLatin1String("en") && country != QLatin1String("GB"));

    switch (lcType) {
    case LOCALE_SABBREVLANGNAME:
        if (language.isEmpty())
            return QStringLiteral("ENU");
        if (language == QLatin1String("es"))
            return QStringLiteral("ESP");
        if (language == QLatin1String("en"))
            return country == QLatin1String("GB") ? QStringLiteral("ENG") : QStringLiteral("ENU");
        if (language == QLatin1String("pt"))
            return country == QLatin1String("PT") ? QStringLiteral("PTG") : QStringLiteral("PTB");
        if (language == QLatin1String("ca"))
            return QStringLiteral("CAT");
        // Other languages: the two letters of the language and a third, as Windows forms them.
        return (language.left(2) + (country.isEmpty() ? language.left(1) : country.left(1)))
            .toUpper();
    case LOCALE_SDECIMAL:
        return commaDecimal ? QStringLiteral(",") : QStringLiteral(".");
    case LOCALE_STHOUSAND:
        return commaDecimal ? QStringLiteral(".") : QStringLiteral(",");
    case LOCALE_SSHORTDATE:
        return englishUs ? QStringLiteral("M/d/yyyy") : QStringLiteral("dd/MM/yyyy");
    case LOCALE_STIMEFORMAT:
        if (englishUs)
            return QStringLiteral("h:mm:ss tt");
        return language == QLatin1String("en") ? QStringLiteral("HH:mm:ss")
                                               : QStringLiteral("H:mm:ss");
    default:
        return {};
    }
}

// Caller holds the mutex.
void ensureLoaded(Store &s)
{
    if (!s.pathChosen) {
        s.path = defaultPath();
        s.pathChosen = true;
    }
    if (s.loaded)
        return;
    s.loaded = true;
    s.items.clear();
    s.defaults.clear();
    if (s.path.isEmpty())
        return;
    QFile file(s.path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || eq <= 0)
            continue;
        bool ok = false;
        const int key = line.left(eq).trimmed().toInt(&ok);
        if (ok)
            s.items.insert(key, QString::fromUtf8(line.mid(eq + 1)));
    }
}

// Caller holds the mutex. A file that cannot be written leaves the item in memory only.
void save(const Store &s)
{
    if (s.path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(s.path).absolutePath());
    QSaveFile file(s.path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QList<int> keys = s.items.keys();
    std::sort(keys.begin(), keys.end());
    QByteArray out = "; Kivora user locale: item number=value\n";
    for (int key : keys) {
        QString value = s.items.value(key);
        value.remove(QLatin1Char('\n'));
        value.remove(QLatin1Char('\r'));
        out += QByteArray::number(key) + '=' + value.toUtf8() + '\n';
    }
    file.write(out);
    file.commit();
}

} // namespace

QString UserLocale::get(int lcType)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    const auto it = s.items.constFind(lcType);
    if (it != s.items.cend())
        return *it;
    auto def = s.defaults.constFind(lcType);
    if (def == s.defaults.cend())
        def = s.defaults.insert(lcType, defaultItem(lcType));
    return *def;
}

void UserLocale::set(int lcType, const QString &value)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    s.items.insert(lcType, value);
    save(s);
}

QChar UserLocale::decimalSeparator()
{
    const QString sep = get(LOCALE_SDECIMAL);
    return sep.isEmpty() ? QLatin1Char('.') : sep.at(0);
}

QChar UserLocale::thousandSeparator()
{
    const QString sep = get(LOCALE_STHOUSAND);
    return sep.isEmpty() ? QLatin1Char(',') : sep.at(0);
}

QString UserLocale::shortDateFormat()
{
    return get(LOCALE_SSHORTDATE);
}

bool UserLocale::monthFirst()
{
    const QString fmt = shortDateFormat();
    const qsizetype month = fmt.indexOf(QLatin1Char('M'));
    const qsizetype day = fmt.indexOf(QLatin1Char('d'));
    return month >= 0 && (day < 0 || month < day);
}

void UserLocale::setStorePath(const QString &path)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.pathChosen = true;
    s.loaded = false;
}

QString UserLocale::storePath()
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    return s.path;
}

void UserLocale::reset()
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    s.items.clear();
    s.defaults.clear();
    if (!s.path.isEmpty())
        QFile::remove(s.path);
}

} // namespace platform
