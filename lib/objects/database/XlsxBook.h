#pragma once

#include "objects/OvObjectsExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace OvObjects {

// An Excel workbook (.xlsx, through libxlsxwriter) written sheet by sheet: a bold head row,
// then one row per record with typed cells, numbers and money as numbers and dates as
// dates with a date format, so a spreadsheet sums and sorts them.
class OVOBJECTS_EXPORT XlsxBook final
{
public:
    // Raises error 75 when the file cannot be made.
    explicit XlsxBook(const QString &path);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // A new sheet, its name made fit for Excel (31 characters, none of []:*?/\, unique).
    void addSheet(const QString &name);
    void header(const QStringList &names);
    // One record. kinds holds a letter per value telling what a text or number stands for,
    // as the grid's column types do: l a date as yyyymmdd, d a month as yyyymm, h a time as
    // hhmm, n m p q e a number (a text with "." or the locale's decimal comma too); any other
    // letter, or none, takes the value's own type.
    void record(const QVariantList &values, const QString &kinds = {});
    // Writes the file; raises error 75 when it cannot.
    void finish();

    // The sheet name Excel accepts for name.
    static QString sheetName(const QString &name);

private:
    void widen(int c, qsizetype chars);
    void writeText(int c, const QString &text, lxw_format *format = nullptr);
    void writeNumber(int c, double d, lxw_format *format = nullptr);
    void writeMoment(int c, const QDate &date, const QTime &time, lxw_format *format);
    void writeValue(int c, const QVariant &v, QChar kind);
    void closeSheet();

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_month = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_time = nullptr;
    lxw_format *m_shortTime = nullptr;
    unsigned m_row = 0;
    QList<double> m_widths;
    QStringList m_names;
};

} // namespace OvObjects
