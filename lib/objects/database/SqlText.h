#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>

// The database object's rewrites of statement text. They touch only the statement itself,
// never the inside of a quoted value, a quoted name or a comment: the text is read by
// platform::sql, which also quotes values (platform/core/sql/SqlQuote.h).
namespace OvObjects::SqlText {

// Every "[" and "]" of the statement text becomes "'".
OVOBJECTS_EXPORT QString replaceBrackets(const QString &sql);
// The statement text and quoted names lower-cased; values and comments kept as written.
OVOBJECTS_EXPORT QString lowerOutsideLiterals(const QString &sql);

} // namespace OvObjects::SqlText
