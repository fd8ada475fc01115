// Spreadsheet export of a recordset (TAB-separated text, or an Excel workbook for a name
// ending in .xlsx) and the reading of rows from a workbook.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/ExportSupport.h"
#include "objects/database/Ov_M.h"
#include "objects/database/WorkbookReader.h"
#include "objects/database/XlsxBook.h"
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
    WorkbookSheet(const QString &path, QString kinds)
        : m_book(path)
        , m_kinds(std::move(kinds))
    {
        m_book.addSheet(QFileInfo(path).completeBaseName());
    }

    void header(const QStringList &names) override { m_book.header(names); }
    void record(const QVariantList &values) override { m_book.record(values, m_kinds); }
    void finish() override { m_book.finish(); }

private:
    XlsxBook m_book;
    QString m_kinds;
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

bool Ov_C_Ado::SendData_Rs_To_Xls(ado::Recordset &pRecordset, const QString &sPathXls,
    const QString &strHiddenCols, const QStringList &titles, const QString &types)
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
        QList<int> fields;
        QStringList names;
        QString kinds;
        for (int i = 0; i < pRecordset.FieldCount(); ++i)
            if (shown(i, strHiddenCols)) {
                fields.append(i);
                // The titles a caller shows stand in for the field names.
                const QString title = titles.value(i);
                names.append(title.isEmpty() ? pRecordset.Fields(i).Name() : title);
                kinds.append(i < types.size() ? types.at(i) : QLatin1Char(' '));
            }
        std::unique_ptr<Sheet> sheet;
        if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
            sheet = std::make_unique<WorkbookSheet>(path, kinds);
        else
            sheet = std::make_unique<TextSheet>(path);
        xs::EscapeWatch escape;
        platform::ui::WaitPointer wait;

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
