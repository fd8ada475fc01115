// Spreadsheet export of a recordset (TAB-separated text, or an Excel workbook for a name
// ending in .xlsx) and the reading of rows from a workbook.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/ExportSupport.h"
#include "objects/database/Ov_M.h"
#include "objects/database/WorkbookReader.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <xlsxwriter.h>

#include <cmath>

namespace OvObjects {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;
namespace xs = exportsupport;

namespace {

constexpr long kPathFileAccess = 75;

// Where the rows of a spreadsheet export go.
class Sheet
{
public:
    virtual ~Sheet() = default;
    virtual void header(const QStringList &names) = 0;
    // values: the shown fields of one record; a boolean already as its translated word.
    virtual void record(const QVariantList &values) = 0;
    virtual void finish() = 0;
};

// The spreadsheet text: TAB-separated, every record line starting with a blank.
class TextSheet final : public Sheet
{
public:
    explicit TextSheet(QString path)
        : m_path(std::move(path))
    { }

    void header(const QStringList &names) override
    {
        QStringList cells;
        for (const QString &n : names)
            cells.append(xs::delimitedField(withoutCrLf(n), u"\t"_s));
        QString line = cells.join(QLatin1Char('\t'));
        // A text file that starts with "ID" is taken for a SYLK file by spreadsheet programs.
        if (line.startsWith(u"ID "_s))
            line.replace(u"ID "_s, u"Id "_s);
        else if (line.startsWith(u"ID\t"_s))
            line.replace(u"ID\t"_s, u"Id\t"_s);
        m_text += line + vb::vbCrLf;
    }

    void record(const QVariantList &values) override
    {
        QStringList cells;
        for (const QVariant &v : values) {
            const QString text = withoutCrLf(xs::valueText(v));
            // The leading blank of the line belongs to the first field, inside its quotes.
            cells.append(xs::delimitedField(cells.isEmpty() ? u" "_s + text : text, u"\t"_s));
        }
        if (cells.isEmpty())
            cells.append(u" "_s);
        m_text += cells.join(QLatin1Char('\t')) + vb::vbCrLf;
    }

    void finish() override { xs::writeText(m_path, m_text); }

private:
    static QString withoutCrLf(QString s) { return s.remove(u"\r\n"_s); }

    QString m_path;
    QString m_text;
};

// An Excel workbook of one worksheet named after the file.
class WorkbookSheet final : public Sheet
{
public:
    explicit WorkbookSheet(const QString &path)
        : m_path(path)
    {
        m_book = workbook_new(QFile::encodeName(path).constData());
        if (!m_book)
            vb::Raise(kPathFileAccess);
        m_sheet = workbook_add_worksheet(m_book, sheetName(path).toUtf8().constData());
        if (!m_sheet)
            m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        const bool monthFirst = librarySettings().lang == QLatin1String("en");
        const char *day = monthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy";
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, day);
        m_dateTime = workbook_add_format(m_book);
        const QByteArray dayAndTime = QByteArray(day) + " hh:mm:ss";
        format_set_num_format(m_dateTime, dayAndTime.constData());
        m_time = workbook_add_format(m_book);
        format_set_num_format(m_time, "hh:mm:ss");
    }

    ~WorkbookSheet() override
    {
        if (m_book)
            lxw_workbook_free(m_book);
    }

    void header(const QStringList &names) override
    {
        for (int c = 0; c < names.size(); ++c)
            writeText(c, names.at(c), m_bold);
        ++m_row;
    }

    void record(const QVariantList &values) override
    {
        for (int c = 0; c < values.size(); ++c)
            writeValue(c, values.at(c));
        ++m_row;
    }

    void finish() override
    {
        for (int c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                std::min(60.0, std::max(8.43, m_widths.at(c) + 2.0)), nullptr);
        lxw_workbook *book = m_book;
        m_book = nullptr; // closing frees it, whatever the outcome
        if (workbook_close(book) != LXW_NO_ERROR)
            vb::Raise(kPathFileAccess);
    }

private:
    // Excel's rules for sheet names: at most 31 characters, none of []:*?/\ .
    static QString sheetName(const QString &path)
    {
        QString name = QFileInfo(path).completeBaseName();
        for (QChar &c : name)
            if (QStringView(u"[]:*?/\\").contains(c))
                c = QLatin1Char('_');
        while (name.startsWith(QLatin1Char('\'')))
            name.remove(0, 1);
        name = name.left(31);
        while (name.endsWith(QLatin1Char('\'')))
            name.chop(1);
        return name.isEmpty() ? u"Sheet1"_s : name;
    }

    void widen(int c, qsizetype chars)
    {
        while (m_widths.size() <= c)
            m_widths.append(0);
        m_widths[c] = std::max(m_widths.at(c), double(chars));
    }

    void writeText(int c, const QString &text, lxw_format *format = nullptr)
    {
        const QString cut = text.left(32767); // the most a cell holds
        worksheet_write_string(m_sheet, m_row, lxw_col_t(c), cut.toUtf8().constData(), format);
        widen(c, std::min<qsizetype>(cut.size(), 60));
    }

    void writeNumber(int c, double d)
    {
        worksheet_write_number(m_sheet, m_row, lxw_col_t(c), d, nullptr);
        widen(c, QString::number(d, 'g', 15).size());
    }

    void writeMoment(int c, const QDate &date, const QTime &time, lxw_format *format)
    {
        lxw_datetime dt { date.year(), date.month(), date.day(), time.hour(), time.minute(),
            time.second() + time.msec() / 1000.0 };
        worksheet_write_datetime(m_sheet, m_row, lxw_col_t(c), &dt, format);
        widen(c, format == m_dateTime ? 19 : 10);
    }

    void writeValue(int c, const QVariant &v)
    {
        if (vb::IsNull(v) || !v.isValid())
            return;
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

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_time = nullptr;
    lxw_row_t m_row = 0;
    QList<double> m_widths;
};

// A field is left out when the hidden list holds its position from 1 in two digits or more.
bool shown(int index, const QString &hiddenCols)
{
    return !hiddenCols.contains(QString::number(index + 1).rightJustified(2, QLatin1Char('0')));
}

// "a, [b] ,c" -> a, b, c: the column names of a SELECT list (quotes, brackets and
// back-quotes around a name taken off).
QStringList selectList(const QString &fields)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : fields) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        else if (c == QLatin1Char(',')) {
            out.append(current.trimmed());
            current.clear();
        } else
            current += c;
    }
    out.append(current.trimmed());
    return out;
}

} // namespace

bool Ov_C_Ado::SendData_Rs_To_Xls(
    ado::Recordset &pRecordset, const QString &sPathXls, const QString &strHiddenCols)
{
    Ov_M::CallScope scope;
    try {
        xs::checkTarget(sPathXls);
        const QString path = QDir::fromNativeSeparators(sPathXls);
        try {
            pRecordset.MoveFirst();
        } catch (const OvError &) {
            xs::writeText(path, QString()); // an empty table leaves an empty file
            throw;
        }
        std::unique_ptr<Sheet> sheet;
        if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
            sheet = std::make_unique<WorkbookSheet>(path);
        else
            sheet = std::make_unique<TextSheet>(path);
        xs::EscapeWatch escape;
        platform::ui::WaitPointer wait;

        QList<int> fields;
        QStringList names;
        for (int i = 0; i < pRecordset.FieldCount(); ++i)
            if (shown(i, strHiddenCols)) {
                fields.append(i);
                names.append(pRecordset.Fields(i).Name());
            }
        sheet->header(names);
        QString yes;
        QString no;
        while (!pRecordset.Eof()) {
            if (escape.pressed()) {
                sheet->finish(); // what was written so far stays
                return false;
            }
            QVariantList values;
            for (const int i : std::as_const(fields)) {
                const ado::Field f = pRecordset.Fields(i);
                QVariant v = f.Value();
                if (f.Type() == ado::adBoolean && !vb::IsNull(v)) {
                    if (yes.isEmpty()) {
                        yes = libTranslate(u"Sí"_s);
                        no = libTranslate(u"No"_s);
                    }
                    v = v.toBool() ? yes : no;
                }
                values.append(v);
            }
            sheet->record(values);
            pRecordset.MoveNext();
            QCoreApplication::processEvents();
        }
        sheet->finish();
        return true;
    } catch (const OvError &e) {
        return xs::exportFailed(e, u"Ov_C_Ado::SendData_Rs_To_Xls"_s, true);
    }
}

ado::RowsArray Ov_C_Ado::GetRowsXls(const QString &sXlsFile, const QString &sFlds)
{
    Ov_M::CallScope scope;
    try {
        const QString table = u"Translator"_s;
        m_sSql = SQL_Mutate(u"SELECT "_s + sFlds + u" FROM "_s + table);
        const workbook::Table t = workbook::readTable(sXlsFile, table);
        QList<int> columns;
        for (const QString &name : selectList(SQL_Mutate(sFlds))) {
            if (name == QLatin1String("*")) {
                for (int c = 0; c < t.names.size(); ++c)
                    columns.append(c);
                continue;
            }
            qsizetype c = 0;
            while (c < t.names.size() && t.names.at(c).compare(name, Qt::CaseInsensitive) != 0)
                ++c;
            if (c == t.names.size())
                throw OvError(ado::err::DB_E_ERRORSINCOMMAND,
                    u"No column named "_s + name + u" in the table "_s + table, u"Workbook"_s);
            columns.append(int(c));
        }
        if (t.rows.isEmpty())
            throw OvError(ado::err::adErrNoCurrentRecord,
                u"Either BOF or EOF is True, or the current record has been deleted."_s,
                u"ADODB.Recordset"_s);
        ado::RowsArray rows;
        for (const int c : std::as_const(columns)) {
            QVariantList column;
            column.reserve(t.rows.size());
            for (const QVariantList &r : t.rows)
                column.append(r.at(c));
            rows.append(column);
        }
        return rows;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::GetRowsXls"_s, QString());
    }
}

} // namespace OvObjects
