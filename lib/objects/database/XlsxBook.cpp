#include "objects/database/XlsxBook.h"

#include "objects/database/ExportSupport.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace xs = exportsupport;

namespace {

constexpr long kPathFileAccess = 75;

// A text number as a grid shows or a statement gives it: the locale's form, or a "." point.
bool textNumber(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (vb::ParseNumber(t, out))
        return true;
    bool ok = false;
    const double d = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    if (ok && t.count(u',') + t.count(u'.') <= 1) {
        *out = d;
        return true;
    }
    return false;
}

QString digits(const QVariant &v)
{
    return vb::IsNull(v) ? QString() : vb::CStr(v).trimmed();
}

} // namespace

XlsxBook::XlsxBook(const QString &path)
    : m_path(path)
{
    xs::checkTarget(path);
    m_book = workbook_new(QFile::encodeName(path).constData());
    if (!m_book)
        vb::Raise(kPathFileAccess);
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    const bool monthFirst = librarySettings().lang == QLatin1String("en");
    const char *day = monthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy";
    m_date = workbook_add_format(m_book);
    format_set_num_format(m_date, day);
    m_month = workbook_add_format(m_book);
    format_set_num_format(m_month, "mm/yyyy");
    m_dateTime = workbook_add_format(m_book);
    const QByteArray dayAndTime = QByteArray(day) + " hh:mm:ss";
    format_set_num_format(m_dateTime, dayAndTime.constData());
    m_time = workbook_add_format(m_book);
    format_set_num_format(m_time, "hh:mm:ss");
    m_shortTime = workbook_add_format(m_book);
    format_set_num_format(m_shortTime, "hh:mm");
}

XlsxBook::~XlsxBook()
{
    if (m_book)
        lxw_workbook_free(m_book);
}

QString XlsxBook::sheetName(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    out = out.left(31);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    return out.isEmpty() ? u"Sheet1"_s : out;
}

void XlsxBook::addSheet(const QString &name)
{
    closeSheet();
    QString fit = sheetName(name);
    // Sheet names are unique without regard to case.
    for (int n = 2; m_names.contains(fit, Qt::CaseInsensitive); ++n) {
        const QString tail = u" ("_s + QString::number(n) + u')';
        fit = sheetName(name).left(31 - tail.size()) + tail;
    }
    m_names.append(fit);
    m_sheet = workbook_add_worksheet(m_book, fit.toUtf8().constData());
    if (!m_sheet)
        m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        vb::Raise(kPathFileAccess);
    m_row = 0;
    m_widths.clear();
}

void XlsxBook::header(const QStringList &names)
{
    if (!m_sheet)
        addSheet(QString());
    for (int c = 0; c < names.size(); ++c)
        writeText(c, names.at(c), m_bold);
    ++m_row;
}

void XlsxBook::record(const QVariantList &values, const QString &kinds)
{
    if (!m_sheet)
        addSheet(QString());
    for (int c = 0; c < values.size(); ++c)
        writeValue(c, values.at(c), c < kinds.size() ? kinds.at(c).toLower() : QChar());
    ++m_row;
}

void XlsxBook::closeSheet()
{
    if (!m_sheet)
        return;
    for (int c = 0; c < m_widths.size(); ++c)
        worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
            std::min(60.0, std::max(8.43, m_widths.at(c) + 2.0)), nullptr);
    m_sheet = nullptr;
}

void XlsxBook::finish()
{
    if (m_names.isEmpty())
        addSheet(QString());
    closeSheet();
    lxw_workbook *book = m_book;
    m_book = nullptr; // closing frees it, whatever the outcome
    if (workbook_close(book) != LXW_NO_ERROR)
        vb::Raise(kPathFileAccess);
    platform::files::makePrivateFile(m_path);
}

void XlsxBook::widen(int c, qsizetype chars)
{
    while (m_widths.size() <= c)
        m_widths.append(0);
    m_widths[c] = std::max(m_widths.at(c), double(chars));
}

void XlsxBook::writeText(int c, const QString &text, lxw_format *format)
{
    const QString cut = text.left(32767); // the most a cell holds
    worksheet_write_string(m_sheet, m_row, lxw_col_t(c), cut.toUtf8().constData(), format);
    widen(c, std::min<qsizetype>(cut.size(), 60));
}

void XlsxBook::writeNumber(int c, double d, lxw_format *format)
{
    worksheet_write_number(m_sheet, m_row, lxw_col_t(c), d, format);
    widen(c, QString::number(d, 'g', 15).size());
}

void XlsxBook::writeMoment(int c, const QDate &date, const QTime &time, lxw_format *format)
{
    lxw_datetime dt { date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
    worksheet_write_datetime(m_sheet, m_row, lxw_col_t(c), &dt, format);
    widen(c, format == m_dateTime ? 19 : 10);
}

void XlsxBook::writeValue(int c, const QVariant &v, QChar kind)
{
    if (vb::IsNull(v) || !v.isValid())
        return;
    // What the column's letter says a stored number or text stands for.
    switch (kind.unicode()) {
    case u'l':
    case u'd': {
        const QString s = digits(v);
        const QDate date = kind == u'l' ? QDate::fromString(s, u"yyyyMMdd"_s)
                                        : QDate::fromString(s + u"01"_s, u"yyyyMMdd"_s);
        if (date.isValid() && date.year() >= 1900) {
            writeMoment(c, date, QTime(0, 0), kind == u'l' ? m_date : m_month);
            return;
        }
        break;
    }
    case u'h': {
        const QString s = digits(v).rightJustified(4, u'0');
        const QTime time = QTime::fromString(s, u"hhmm"_s);
        if (s.size() == 4 && time.isValid()) {
            lxw_datetime dt { 0, 0, 0, time.hour(), time.minute(), 0 };
            worksheet_write_datetime(m_sheet, m_row, lxw_col_t(c), &dt, m_shortTime);
            widen(c, 5);
            return;
        }
        break;
    }
    case u'n':
    case u'm':
    case u'p':
    case u'q':
    case u'e':
        if (v.typeId() == QMetaType::QString) {
            double d = 0;
            if (v.toString().trimmed().isEmpty())
                return;
            if (textNumber(v.toString(), &d)) {
                writeNumber(c, d);
                return;
            }
        }
        break;
    default:
        break;
    }
    if (vb::isInteger(v)) {
        // A spreadsheet number holds 15 digits exactly; longer ones stay text.
        const double d = v.toDouble();
        if (std::fabs(d) < 1e15)
            writeNumber(c, d);
        else
            writeText(c, v.toString());
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Float:
    case QMetaType::Double:
        writeNumber(c, v.toDouble());
        return;
    case QMetaType::QDate:
        if (v.toDate().year() >= 1900)
            writeMoment(c, v.toDate(), QTime(0, 0), m_date);
        else
            writeText(c, xs::valueText(v));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.date().year() >= 1900)
            writeMoment(c, dt.date(), dt.time(), m_dateTime);
        else
            writeText(c, xs::valueText(v));
        return;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        lxw_datetime dt { 0, 0, 0, t.hour(), t.minute(), t.second() + t.msec() / 1000.0 };
        worksheet_write_datetime(m_sheet, m_row, lxw_col_t(c), &dt, m_time);
        widen(c, 8);
        return;
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        writeNumber(c, v.value<Currency>().toDouble());
        return;
    }
    writeText(c, xs::valueText(v));
}

} // namespace OvObjects
