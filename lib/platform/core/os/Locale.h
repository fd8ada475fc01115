#pragma once

#include <QString>

// The user-locale items the system reads and writes (GetLocaleInfo / SetLocaleInfo).
// Held by the program in its own per-user file; it never changes the desktop's settings.
namespace platform {

enum LocaleItem : int {
    LOCALE_SABBREVLANGNAME = 3,
    LOCALE_SDECIMAL = 14,
    LOCALE_STHOUSAND = 15,
    LOCALE_SSHORTDATE = 31,
    LOCALE_STIMEFORMAT = 4099,
};

class UserLocale final
{
public:
    // Text of the item; empty when unknown. Items never set come from LANG (es_ES gives
    // "ESP", "," and "dd/MM/yyyy"; en_US "ENU", "." and "M/d/yyyy"; en_GB "ENG"; C gives
    // "ENU"), read once and again after setStorePath or reset. The store is read once, on
    // first use; set() writes it through.
    static QString get(int lcType);
    static void set(int lcType, const QString &value);

    static QChar decimalSeparator();
    static QChar thousandSeparator();
    static QString shortDateFormat();
    // True when the short-date format puts the month before the day.
    static bool monthFirst();

    // Where the items are kept (default: the user's config folder). Tests point it at a
    // temporary file; an empty path keeps the items in memory only.
    static void setStorePath(const QString &path);
    static QString storePath();
    // Forget the items set so far, in memory and in the store file (tests).
    static void reset();
};

} // namespace platform
