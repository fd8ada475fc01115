#include "objects/database/TranslationTable.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <algorithm>

namespace OvObjects {

namespace {

QStringList readOrRaise(const QString &path)
{
    QStringList lines;
    if (!platform::text::readLines(path, lines))
        platform::Err::raise(platform::errFileNotFound, QStringLiteral("File not found"));
    return lines;
}

[[noreturn]] void subscriptOutOfRange()
{
    platform::Err::raise(
        platform::errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

} // namespace

int TranslationTable::columnFor(const QString &lang)
{
    if (lang == QLatin1String("es"))
        return 0;
    if (lang == QLatin1String("pt"))
        return 2;
    if (lang == QLatin1String("ca"))
        return 3;
    return 1;
}

void TranslationTable::load(const QString &langCsv, const QString &customCsv, int column)
{
    m_keys.clear();
    m_shown.clear();
    m_keyIndex.clear();
    m_shownIndex.clear();
    m_loaded = true;
    loadShipped(langCsv, column);
    applyOverrides(customCsv, column);
}

void TranslationTable::loadShipped(const QString &path, int column)
{
    const QStringList lines = readOrRaise(path);
    for (const QString &line : lines) {
        if (vb::Trim(line).isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        QString text;
        if (fields.size() >= 5 && !fields.at(4).isEmpty())
            text = vb::Trim(fields.at(4));
        else if (column < fields.size())
            text = vb::Trim(fields.at(column));
        else
            subscriptOutOfRange();
        const qsizetype row = m_keys.size();
        m_keys.append(fields.at(0));
        m_shown.append(QString());
        const QString folded = fields.at(0).toLower();
        if (!m_keyIndex.contains(folded)) // the first line of a key wins
            m_keyIndex.insert(folded, row);
        setShown(row, text);
    }
}

void TranslationTable::applyOverrides(const QString &path, int column)
{
    const QStringList lines = readOrRaise(path);
    for (const QString &line : lines) {
        if (vb::Trim(line).isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        const QString find = vb::Trim(fields.at(0));
        qsizetype row = -1;
        if (column == 0)
            row = this->find(find);
        else if (column == 1)
            row = findShown(find);
        else if (find.isEmpty() && !m_keys.isEmpty())
            row = 0; // the Portuguese and Catalan columns are empty in the table
        if (row < 0)
            continue;
        if (fields.size() < 2)
            subscriptOutOfRange();
        setShown(row, vb::Trim(fields.at(1)));
    }
}

qsizetype TranslationTable::find(const QString &text) const
{
    return m_keyIndex.value(text.toLower(), -1);
}

qsizetype TranslationTable::findShown(const QString &text) const
{
    const auto it = m_shownIndex.constFind(text.toLower());
    return it == m_shownIndex.cend() || it->isEmpty() ? -1 : it->first();
}

void TranslationTable::setShown(qsizetype row, const QString &text)
{
    const QString oldKey = m_shown.at(row).toLower();
    auto old = m_shownIndex.find(oldKey);
    if (old != m_shownIndex.end())
        old->removeOne(row);
    m_shown[row] = text;
    QList<qsizetype> &rows = m_shownIndex[text.toLower()];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

} // namespace OvObjects
