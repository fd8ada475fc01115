#pragma once

#include <QStringList>

// The columns that hold a consultation's rich text: a TEXT column stops at 64 KB, which a few
// pages or one embedded photo pass, so they become MEDIUMTEXT: "table|column".
namespace Admin::L_Column_RichText {

const QStringList &richTextColumns();
// Widens those of them that are still TEXT, keeping their rows; failed statements are passed
// over.
void WidenRichTextColumns();

} // namespace Admin::L_Column_RichText
