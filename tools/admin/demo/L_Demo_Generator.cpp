// The generator of demo data sets: every row of the connected database written out in the
// format the loader reads, so that a generated set loads back into the same rows.
#include "demo/L_Demo.h"

#include "L.h"
#include "Ov_M_File.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ado/ServerTypes.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace Admin::L_Demo {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

QString numberText(const QVariant &value)
{
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return value.toString();
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    // A decimal column keeps a decimal point: 0 is written 0.0, as the data sets write it.
    if (!s.contains(u'.') && !s.contains(u'e'))
        s += u".0"_s;
    return s;
}

QDateTime asDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0), QTimeZone::utc());
    return value.toDateTime();
}

} // namespace

QString SqlName(const QString &vName)
{
    QString s = vName;
    s.replace(u' ', u'_');
    s.replace(u'-', u'_');
    s.replace(u'(', u'_');
    s.replace(u')', u'_');
    return s;
}

QString BytesLiteral(const QByteArray &vBytes)
{
    return u"0x"_s + QString::fromLatin1(vBytes.toHex().toUpper());
}

QString GuidLiteral(const QString &vGuid)
{
    if (vGuid.size() != 38)
        return u"0x00"_s;
    return u"0x"_s + vGuid.mid(1, 8) + vGuid.mid(10, 4) + vGuid.mid(15, 4) + vGuid.mid(20, 4)
        + vGuid.mid(25, 12);
}

QVariant FieldLiteral(int nType, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (ado::typeFamily(nType)) {
    case ado::TypeFamily::Integer:
    case ado::TypeFamily::Text:
        return value.toString();
    case ado::TypeFamily::Fraction:
        return numberText(value);
    case ado::TypeFamily::Boolean:
        return value.toBool() ? u"1"_s : u"0"_s;
    case ado::TypeFamily::Time:
        return value.toTime().toString(u"hh:mm:ss"_s);
    case ado::TypeFamily::Date:
        return value.typeId() == QMetaType::QDate
            ? value.toDate().toString(u"yyyy-MM-dd"_s)
            : asDateTime(value).toString(u"yyyy-MM-dd hh:mm:ss"_s);
    case ado::TypeFamily::Timestamp:
        return asDateTime(value).toString(u"yyyyMMddhhmmss"_s);
    case ado::TypeFamily::Binary:
        return BytesLiteral(value.toByteArray());
    case ado::TypeFamily::Other:
        break;
    }
    if (nType == ado::adFileTime)
        throw OvError(platform::errTypeMismatch, u"a file-time column cannot be written"_s,
            u"L_Demo::FieldLiteral"_s);
    if (nType == ado::adGUID)
        return GuidLiteral(value.toString());
    return QString();
}

DemoTable TableInserts(const QString &sTable)
{
    DemoTable t;
    t.table = SqlName(sTable);
    auto rs = L_Ado::detail::run(
        u"SELECT * FROM "_s + platform::sql::quoteName(sTable), {}, L_Ado::detail::Failure::Quiet);
    if (!rs || rs->State() == ado::adStateClosed)
        return t;
    QList<int> types;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        t.columns.append(SqlName(rs->Fields(i).Name()));
        types.append(rs->Fields(i).Type());
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        row.reserve(types.size());
        for (int i = 0; i < types.size(); ++i)
            row.append(FieldLiteral(types[i], rs->Fields(i).Value()));
        t.rows.append(row);
    }
    return t;
}

QString generate()
{
    QList<DemoTable> tables;
    for (const L_Ado::CatalogTable &c : L_Ado::CatalogTables()) {
        if (c.type.compare(u"TABLE"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (c.name.compare(u"AccesoGrupo"_s, Qt::CaseInsensitive) == 0
            || c.name.compare(u"Acceso"_s, Qt::CaseInsensitive) == 0)
            continue;
        DemoTable t = TableInserts(c.name);
        // A table without rows writes nothing.
        if (!t.rows.isEmpty())
            tables.append(t);
    }
    return write(tables, { u"**** Archivo generado por la función L_Demo:Create_DataXX ****"_s });
}

void Create_DataXX(const QString &sLang)
{
    const QString path = L::paths().data + u"/demo_"_s + sLang.toLower() + u".kvd"_s;
    QString text;
    try {
        text = generate();
    } catch (const OvError &e) {
        platform::ui::MsgBox(e.description, platform::ui::vbCritical, u"L_Demo::Create_DataXX"_s);
        return;
    }
    // The file is replaced as a whole: a second run gives the same file, not two sets. It
    // holds the live database, passwords included: for its owner's eyes only.
    if (!Ov_M_File::writePrivateFile(path, text.toUtf8())) {
        platform::ui::MsgBox(u"No se pudo escribir:\n"_s + path, platform::ui::vbCritical,
            u"L_Demo::Create_DataXX"_s);
        return;
    }
    platform::ui::MsgBox(
        u"Ha sido creado:\n"_s + path + u"\nAhora deberá compilar nuevamente Admin!"_s,
        platform::ui::vbInformation, u"Operación Exitosa"_s);
}

} // namespace Admin::L_Demo
