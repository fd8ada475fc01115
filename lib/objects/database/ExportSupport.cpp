#include "objects/database/ExportSupport.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Keys.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OvObjects::exportsupport {

using namespace Qt::StringLiterals;

namespace {

constexpr long kPathFileAccess = 75;

} // namespace

void checkTarget(const QString &path)
{
    if (path.trimmed().isEmpty())
        vb::Raise(kPathFileAccess);
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const QFileInfo folder(file.absolutePath());
    if (file.isDir() || !folder.isDir() || !folder.isWritable()
        || (file.exists() && !file.isWritable()))
        vb::Raise(kPathFileAccess);
}

void writeText(const QString &path, const QString &text)
{
    checkTarget(path);
    if (!platform::text::writeAtomic(QDir::fromNativeSeparators(path), text))
        vb::Raise(kPathFileAccess);
}

void appendText(const QString &path, const QString &text)
{
    checkTarget(path);
    if (!platform::text::appendText(QDir::fromNativeSeparators(path), text))
        vb::Raise(kPathFileAccess);
}

bool exportFailed(const OvError &e, const QString &procName, bool emptyTableMessage)
{
    namespace ui = platform::ui;
    if (e.number == kPathFileAccess) {
        ui::MsgBox(libTranslate(u"Archivo no encontrado."_s), ui::vbCritical | ui::vbOKOnly,
            libTranslate(u"Aviso"_s));
        return false;
    }
    if (emptyTableMessage && e.number == platform::ado::err::adErrNoCurrentRecord) {
        ui::MsgBox(libTranslate(u"Tabla vacía."_s), ui::vbCritical | ui::vbOKOnly,
            libTranslate(u"Aviso"_s));
        return false;
    }
    Ov_M::Err_Raise(e, procName, QString());
}

QString valueText(const QVariant &value)
{
    if (vb::IsNull(value))
        return {};
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    return vb::CStr(value);
}

QString delimitedField(const QString &text, const QString &separator)
{
    const bool quote = (!separator.isEmpty() && text.contains(separator))
        || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString inner = text;
    inner.replace(u"\""_s, u"\"\""_s);
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString htmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

void appendUtf8Html(const QString &path, const QString &html)
{
    checkTarget(path);
    QFile file(QDir::fromNativeSeparators(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, platform::files::kPrivateFile))
        vb::Raise(kPathFileAccess);
    QByteArray bytes;
    // A new file says what it is and how it is encoded; one that holds text keeps it.
    if (file.size() == 0)
        bytes = QByteArrayLiteral("<!DOCTYPE html>\r\n<meta charset=\"utf-8\">\r\n");
    bytes += html.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        vb::Raise(kPathFileAccess);
}

EscapeWatch::EscapeWatch()
{
    platform::keys::install();
    // A press from before the watch began is not this task's.
    platform::keys::asyncKeyState(platform::keys::vbKeyEscape);
}

bool EscapeWatch::pressed()
{
    return platform::keys::asyncKeyState(platform::keys::vbKeyEscape) != 0;
}

} // namespace OvObjects::exportsupport
