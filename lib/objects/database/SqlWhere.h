#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace OvObjects {

// The condition of one statement with the values of its "?" markers. Each statement builds
// its own, so a condition never waits in a shared buffer for whichever load runs next.
//
// Conditions are joined with AND; each keeps its own meaning (one holding an OR at its top
// is put in parentheses when joined). Values stay in marker order: those of the first
// condition, then those of the second, and so on.
class OVOBJECTS_EXPORT SqlWhere final
{
public:
    SqlWhere() = default;
    // A first condition, as add() takes it.
    explicit SqlWhere(const QString &condition, const QVariantList &values = {});

    // Adds a condition whose "?" markers take values, in order. An empty (or blank)
    // condition adds nothing; its values are then dropped too.
    SqlWhere &add(const QString &condition, const QVariantList &values = {});
    // The conditions and values of another one, after these.
    SqlWhere &add(const SqlWhere &other);

    bool isEmpty() const { return m_parts.isEmpty(); }
    void clear();

    // The conditions joined with AND; "" when there are none.
    QString text() const;
    // " WHERE " + text(), or "" when there are none.
    QString clause() const;
    // " AND " + text(), or "": to go after a condition of the caller's own.
    QString andClause() const;
    QVariantList values() const { return m_values; }

    // The text with each marker replaced by its value written as a literal (numbers as
    // numbers, texts quoted by the one escaping function, Null as NULL): for a log line, or
    // for an interface that carries finished condition text. Markers inside quoted values,
    // quoted names and comments are not markers.
    QString inlined() const;

private:
    QStringList m_parts;
    QVariantList m_values;
};

} // namespace OvObjects
