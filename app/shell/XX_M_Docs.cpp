#include "XX_M_Docs.h"

#include "AA_M.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/merge/MailMerge.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Kivora::XX_M_Docs {

using namespace Qt::StringLiterals;
using platform::MailMerge;

namespace {

QString valueText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    return vb::CStr(v);
}

// The reader lower-cases quoted names, so the statement's own "AS [Name]" aliases give the
// fields their letter case back when they are the recordset's columns.
QStringList aliases(const QString &sql)
{
    static const QRegularExpression re(
        uR"(\bAS\s*\[([^\]]+)\])"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QRegularExpressionMatch &m : re.globalMatch(sql))
        names << m.captured(1);
    return names;
}

MailMerge::Data sqlData(const QString &sql)
{
    MailMerge::Data data;
    platform::ado::Recordset rs;
    AA_M::oAdo().GetRs(sql, rs);
    const QStringList named = aliases(sql);
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.Fields(i).Name();
        const bool same = named.size() == rs.FieldCount()
            && named.at(i).compare(name, Qt::CaseInsensitive) == 0;
        data.fields << (same ? named.at(i) : name);
    }
    // One letter per merge: the statement selects its one subject.
    if (!rs.Eof()) {
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << valueText(rs.Fields(i).Value());
        data.records << values;
    }
    rs.Close();
    return data;
}

MailMerge::Data mergeRows(const QString &sData)
{
    static const QRegularExpression select(
        u"^\\s*SELECT\\b"_s, QRegularExpression::CaseInsensitiveOption);
    if (select.match(sData).hasMatch())
        return sqlData(sData);
    return MailMerge::fromTabText(sData);
}

// The letter's id for its file name: the Id field, as far as it is a plain name.
QString letterId(const MailMerge::Data &data)
{
    const int index = int(data.fields.indexOf(
        QRegularExpression(u"^id$"_s, QRegularExpression::CaseInsensitiveOption)));
    if (index < 0 || data.records.isEmpty())
        return {};
    QString id = data.records.at(0).value(index);
    id.remove(QRegularExpression(u"[^A-Za-z0-9_-]"_s));
    return id;
}

[[noreturn]] void fileError(long number, const QString &what, const QString &path)
{
    throw OvError(
        number, what + u": "_s + QDir::toNativeSeparators(path), u"XX_M_Docs::Mail_MergeLetter"_s);
}

void writeOrRaise(const QString &path, const QByteArray &bytes)
{
    // Letters go to the export folder, which is the installation's own.
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder) == QFileInfo(AA_M::g().sPathExport))
        platform::files::makePrivateFolder(folder);
    else
        QDir().mkpath(folder);
    if (!platform::text::writeAtomicBytes(path, bytes))
        fileError(platform::errPermissionDenied, u"No se puede escribir el archivo"_s, path);
}

} // namespace

QString dataTwinPath(const QString &sDocPath)
{
    if (isTemplateFile(sDocPath))
        return sDocPath.chopped(4) + u".csv"_s;
    return sDocPath + u".csv"_s;
}

bool isTemplateFile(const QString &name)
{
    return name.endsWith(u".doc"_s, Qt::CaseInsensitive)
        || name.endsWith(u".rtf"_s, Qt::CaseInsensitive);
}

QString templateFile(const QString &folder, const QString &stem)
{
    const QString rtf = existingFile(folder, stem, u"rtf"_s);
    return rtf.isEmpty() ? existingFile(folder, stem, u"doc"_s) : rtf;
}

QString existingFile(const QString &folder, const QString &stem, const QString &ext)
{
    const QString exact = stem + u'.' + ext;
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(exact)).isFile())
        return exact;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (name.size() == exact.size() && name.startsWith(stem + u'.')
            && name.endsWith(ext, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

bool removeFile(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(name);
    // The file helper reads "*" and "?" as wildcards: such a name is removed by itself.
    if (!name.contains(u'*') && !name.contains(u'?'))
        return AA_M::oUniversal().File_Kill(path);
    const QFileInfo info(path);
    return info.isFile() && (info.permissions() & QFileDevice::WriteOwner) && QFile::remove(path);
}

bool isValidTemplateName(const QString &sName)
{
    if (sName.isEmpty() || sName.startsWith(u'.') || sName.contains(u".."_s))
        return false;
    for (const QChar c : sName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return false;
        if (u"/\\<>:\"|?*"_s.contains(c))
            return false;
    }
    return true;
}

void openDocument(const QString &sDocPath, bool bShowMessage)
{
    const QFileInfo doc(sDocPath);
    const QString twin = QFileInfo(dataTwinPath(doc.fileName())).completeBaseName();
    if (!existingFile(doc.absolutePath(), twin, u"csv"_s).isEmpty())
        AA_M::oUniversal().App_OpenFile(sDocPath);
    else if (bShowMessage)
        XX_M_Message::message(4, 239);
}

QString Mail_MergeLetter(const QString &sData, const QString &sDocPath)
{
    const MailMerge::Data data = mergeRows(sData);
    const QFileInfo doc(sDocPath);
    const QString title = doc.fileName().section(u'.', 0, 0);
    if (!doc.exists())
        writeOrRaise(sDocPath, MailMerge::skeleton(title, data.fields));

    QFile file(sDocPath);
    if (!file.open(QIODevice::ReadOnly))
        fileError(platform::errFileNotFound, u"No se puede leer la plantilla"_s, sDocPath);
    const QByteArray rtf = file.readAll();
    file.close();
    // A binary or zipped document would come out as a copy of itself under an .rtf name.
    if (MailMerge::kind(rtf) != MailMerge::Kind::Rtf) {
        XX_M_Message::message(4, 523);
        return {};
    }
    const QStringList values = data.records.isEmpty() ? QStringList() : data.records.at(0);
    const MailMerge::Result merged = MailMerge::merge(rtf, data.fields, values);

    const QString id = letterId(data);
    const QString stamp = platform::Clock::now().toString(u"yyyyMMddHHmm"_s);
    const QString letter
        = QDir(AA_M::g().sPathExport)
              .filePath(title + u' ' + (id.isEmpty() ? QString() : id + u' ') + stamp + u".rtf"_s);
    writeOrRaise(letter, merged.rtf);
    writeOrRaise(dataTwinPath(sDocPath), platform::text::encode(MailMerge::csvText(data)));
    AA_M::oUniversal().App_OpenFile(letter);
    return letter;
}

} // namespace Kivora::XX_M_Docs
