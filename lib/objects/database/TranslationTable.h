#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace OvObjects {

// The texts of one language, keyed by the Spanish text. Built from the shipped table
// (lines "Spanish;English;Portuguese;Catalan[;text for every language]") and the local
// overrides (lines "text to find;replacement", matched against the language's column).
// Look-ups ignore letter case; when a key occurs twice the first line wins.
class TranslationTable final
{
public:
    // The column of the shipped table a library language reads: es 0, en 1, pt 2, ca 3,
    // any other language 1.
    static int columnFor(const QString &lang);

    // Replaces the table. Raises OvError 53 for a missing file and 9 for a line lacking the
    // language's field (or an override without a replacement); rows read before stay.
    void load(const QString &langCsv, const QString &customCsv, int column);

    bool isLoaded() const { return m_loaded; }
    qsizetype rowCount() const { return m_keys.size(); }
    // First row whose key equals text without regard to case; -1 when none.
    qsizetype find(const QString &text) const;
    QString key(qsizetype row) const { return m_keys.at(row); }
    QString shown(qsizetype row) const { return m_shown.at(row); }

private:
    void loadShipped(const QString &path, int column);
    void applyOverrides(const QString &path, int column);
    void setShown(qsizetype row, const QString &text);
    qsizetype findShown(const QString &text) const;

    QStringList m_keys;
    QStringList m_shown;
    QHash<QString, qsizetype> m_keyIndex; // lower-cased key -> first row
    QHash<QString, QList<qsizetype>> m_shownIndex; // lower-cased text -> rows, ascending
    bool m_loaded = false;
};

} // namespace OvObjects
