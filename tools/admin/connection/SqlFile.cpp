#include "connection/SqlFile.h"

#include "Ov_M_File.h"
#include "connection/L_Ado.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/sql/SqlLexer.h"
#include "platform/core/vb/Vb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Admin::SqlFile {

using namespace Qt::StringLiterals;

namespace {

// /*!40101 ... */ and /*M!100101 ... */: text the server runs, as dumps write it.
bool executable(const QString &comment)
{
    return comment.startsWith(u"/*!"_s) || comment.startsWith(u"/*M!"_s);
}

// "DELIMITER x" at the start of a line, as the mariadb client reads it: the new delimiter
// and the length of the line with its line end; 0 when the text there is no such line.
qsizetype delimiterLine(const QString &code, qsizetype at, QString *delimiter)
{
    static const QRegularExpression line(uR"(\G[ \t]*delimiter[ \t]+(\S+)[ \t]*(\r\n|\n|$))"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(code, at);
    if (!m.hasMatch())
        return 0;
    *delimiter = m.captured(1);
    return m.capturedLength(0);
}

} // namespace

QStringList prepare(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(u"\n"_s, u"\r\n"_s);

    QStringList pieces;
    QString current;
    QString delimiter = u";"_s;
    bool lineStart = true;
    for (const platform::sql::Segment &seg : platform::sql::segments(t)) {
        const QString part = seg.text(t);
        switch (seg.kind) {
        case platform::sql::Kind::LineComment:
            continue;
        case platform::sql::Kind::BlockComment:
            current += executable(part) ? part : u" "_s;
            lineStart = false;
            continue;
        case platform::sql::Kind::Literal:
        case platform::sql::Kind::Identifier:
            current += part;
            lineStart = false;
            continue;
        case platform::sql::Kind::Code:
            break;
        }
        const QString &code = part;
        for (qsizetype i = 0; i < code.size();) {
            if (lineStart && current.trimmed().isEmpty()) {
                if (const qsizetype n = delimiterLine(code, i, &delimiter)) {
                    i += n;
                    continue;
                }
            }
            if (code.mid(i, delimiter.size()) == delimiter) {
                pieces.append(current);
                current.clear();
                i += delimiter.size();
                lineStart = false;
                continue;
            }
            current += code.at(i);
            lineStart = code.at(i) == QLatin1Char('\n');
            ++i;
        }
    }
    pieces.append(current);
    return pieces;
}

bool isSkipped(const QString &piece)
{
    return piece.trimmed().isEmpty();
}

QString repaired(const QString &piece)
{
    QString s = piece;
    s.replace(u"Ã‘"_s, u"Ñ"_s);
    s.replace(u"Âº"_s, u"º"_s);
    s.replace(u"Ã‰"_s, u"É"_s);
    s.replace(u"Ã“"_s, u"Ó"_s);
    s.replace(u"Âª"_s, u"a"_s);
    return s;
}

QString completedName(const QString &path)
{
    const QFileInfo info(path);
    if (!info.fileName().endsWith(u".sql"_s, Qt::CaseInsensitive))
        return path;
    return path + u"x"_s;
}

bool Run(const QString &path, const Status &status)
{
    status(u" Preparing sql file..."_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        status(u" Query 0 failed"_s);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QString text = Ov_M_File::decodeText(bytes, Ov_M_File::detectEncoding(bytes));
    const QStringList pieces = prepare(text);
    // Without any ";" the whole text is one statement: it counts as the last.
    const qsizetype n = std::max<qsizetype>(1, pieces.size() - 1);
    int count = 0;
    for (const QString &piece : pieces) {
        if (isSkipped(piece))
            continue;
        ++count;
        status(u" Executing queries... "_s + QString::number(vb::CLng(count * 100.0 / double(n)))
            + u" %"_s);
        if (!L_Ado::ExecuteRs(repaired(piece))) {
            status(u" Query "_s + QString::number(count) + u" failed"_s);
            return false;
        }
    }
    status(u" Queries successfull !!"_s);
    const QString done = completedName(path);
    if (done != path && (QFileInfo::exists(done) || !QFile::rename(path, done))) {
        status(u" Queries successfull !! The file could not be renamed to "_s
            + QFileInfo(done).fileName());
    }
    return true;
}

} // namespace Admin::SqlFile
