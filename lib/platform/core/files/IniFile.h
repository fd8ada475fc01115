#pragma once

#include <QString>

#include <optional>

// Private-profile (ini) files with the Windows rules: sections and keys matched without
// regard to case, blanks around names and values dropped, a value in matching quotes
// unquoted, the value cut at the buffer size, file/section/key created on write, every
// other line (comments, unknown lines) kept. Windows-1252 with CR LF. Writes are atomic.
namespace platform::ini {

// GetPrivateProfileString: copies at most size-1 characters of the value (or of def when
// the key is missing) into out and returns the number copied.
int getPrivateProfileString(const QString &section, const QString &key, const QString &def,
    QString &out, int size, const QString &file);

// The key's whole value when the key is there, an empty value too; nothing when the file,
// the section or the key is missing. For settings whose empty value means something.
std::optional<QString> keyValue(const QString &section, const QString &key, const QString &file);

// WritePrivateProfileString: a null key deletes the section, a null value deletes the key.
// Returns false when the file cannot be written.
bool writePrivateProfileString(
    const QString &section, const QString &key, const QString &value, const QString &file);

} // namespace platform::ini
