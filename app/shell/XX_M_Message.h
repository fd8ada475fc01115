#pragma once

#include <QString>
#include <QVariant>

// The message catalogue: numbered Spanish texts, translated and shown by kind.
namespace Kivora::XX_M_Message {

// The highest id of the catalogue.
inline constexpr qint32 kLastId = 525;

// The Spanish text of row nId; empty for an id without a row.
QString messageSource(qint32 nId);
// messageSource through the database object's translation.
QString messageText(qint32 nId);
// Shows message nId by kind: 0 to 2 in the active window's status panel (97, 98, nId), 3 in
// the main window's (183), 4 an information box (title 100 or nTitleId), 5 an error box
// (title 99), 6 a yes/no question (102 when nId is 0, title 103). Kind 6 gives the answer,
// every other kind an empty value.
QVariant message(qint32 nKind, qint32 nId, qint32 nTitleId = 0);
// Kind 0 to 2 in the status panel of window rather than of the active one (a window that
// saved need not be the active one: a page inside its list, an editor behind its calendar).
void messageIn(const QObject *window, qint32 nKind, qint32 nId = 0);

} // namespace Kivora::XX_M_Message
