#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Mail merge on RTF letter templates, working on the document's text: MERGEFIELD fields and
// «Name» placeholders of the known fields take the values of one record; everything else of
// the document is copied as it stands.
namespace platform {

class MailMerge final
{
public:
    // The data of a merge: the field names and the records, one value per field.
    struct Data
    {
        QStringList fields;
        QList<QStringList> records;
    };

    struct Result
    {
        QByteArray rtf;
        // Fields and placeholders whose name is no field of the data; they stay as written.
        QStringList unknown;
        // Fields and placeholders replaced.
        int replaced = 0;
    };

    // Tab-separated text: the first line names the fields, every further line is a record.
    // Lines end in CR LF, LF or CR; an empty line is no record.
    static Data fromTabText(const QString &text);

    // The data as the system's CSV text: ";" between values, CR LF after every line, a
    // value quoted (quotes doubled) when it holds ";", a quote, CR or LF.
    static QString csvText(const Data &data);

    // What a template file holds: only RTF can be merged.
    enum class Kind { Rtf, WordBinary, Zip, Other };
    // A Word 97-2003 document (an OLE compound file), a zip (.docx, .odt), RTF or other.
    static Kind kind(const QByteArray &bytes);

    // The document's code page (\ansicpgN in its header), 1252 when it names none.
    static int codePage(const QByteArray &rtf);

    // value as RTF text of a document in that code page: "\", "{" and "}" escaped, tabs as
    // \tab, line breaks as \line, other control characters dropped, a character the code
    // page holds as \'xx, any other as {\uc1\uN?} (a group, so the skip count around it
    // does not matter).
    static QByteArray escape(const QString &value, int codePage = 1252);

    // Replaces the MERGEFIELD fields (keeping the formatting of their shown result) and the
    // «Name» placeholders of the document's text whose name is one of fields, without regard
    // to case, by the escaped value at the same place. Field instructions, font and colour
    // tables, pictures and the other non-text parts are not touched.
    static Result merge(
        const QByteArray &rtf, const QStringList &fields, const QStringList &values);

    // A new template: the title in bold, then one «Name» placeholder per field and line.
    static QByteArray skeleton(const QString &title, const QStringList &fields);
};

} // namespace platform
