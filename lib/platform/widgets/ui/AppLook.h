#pragma once

#include <QString>

// The look every program with windows shares: its font and Qt's own texts in its language.
namespace platform::ui {

// The windows' twips layouts were drawn for an 8-point sans-serif of Arial's widths:
// Liberation Sans has them.
void setApplicationFont();

// Loads Qt's translation of its own texts (standard buttons, file dialogs) for a two-letter
// language, in place of any loaded before. False when there is none for it (English needs
// none).
bool installQtTranslations(const QString &lang);

} // namespace platform::ui
