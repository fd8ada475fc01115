#include "connection/SqlFile.h"

#include "connection/L_Ado.h"
#include "connection/SqlScan.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/vb/Vb.h"

#include <QFile>
#include <QFileInfo>

namespace Admin::SqlFile {

using namespace Qt::StringLiterals;

QStringList prepare(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(u"\n"_s, u"\r\n"_s);
    return SqlScan::split(SqlScan::stripComments(t));
}

bool isSkipped(const QString &piece)
{
    return piece.trimmed().isEmpty() || piece.startsWith(u"/*"_s);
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
    QString text;
    if (!platform::text::readAll(path, text)) {
        status(u" Query 0 failed"_s);
        return false;
    }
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
