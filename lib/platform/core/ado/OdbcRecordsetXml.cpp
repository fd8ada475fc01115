// ADO's XML persistence format (adPersistXML): the rowset schema, then one z:row per record.

#include "platform/core/ado/OdbcInternal.h"

#include "platform/core/files/PrivateFiles.h"
#include "platform/core/vb/OvError.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace platform::ado {

namespace {

const QString kNsS = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kNsDt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kNsRs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kNsZ = QStringLiteral("#RowsetSchema");

struct XmlType
{
    int adoType;
    const char *dtType;
    const char *dbType; // rs:dbtype, or null
};

constexpr XmlType kXmlTypes[] = {
    { adTinyInt, "i1", nullptr },
    { adUnsignedTinyInt, "ui1", nullptr },
    { adSmallInt, "i2", nullptr },
    { adUnsignedSmallInt, "ui2", nullptr },
    { adInteger, "int", nullptr },
    { adUnsignedInt, "ui4", nullptr },
    { adBigInt, "i8", nullptr },
    { adUnsignedBigInt, "ui8", nullptr },
    { adSingle, "r4", nullptr },
    { adDouble, "float", nullptr },
    { adCurrency, "i8", "currency" },
    { adNumeric, "number", "numeric" },
    { adDecimal, "number", "decimal" },
    { adBoolean, "boolean", nullptr },
    { adDBDate, "date", nullptr },
    { adDBTime, "time", nullptr },
    { adDBTimeStamp, "dateTime", "timestamp" },
    { adDate, "dateTime", nullptr },
    { adChar, "string", "str" },
    { adVarChar, "string", "str" },
    { adLongVarChar, "string", "str" },
    { adBinary, "bin.hex", nullptr },
    { adVarBinary, "bin.hex", nullptr },
    { adLongVarBinary, "bin.hex", nullptr },
    { adWChar, "string", nullptr },
    { adVarWChar, "string", nullptr },
    { adLongVarWChar, "string", nullptr },
};

bool isLong(int t)
{
    return t == adLongVarWChar || t == adLongVarChar || t == adLongVarBinary;
}

bool isFixed(int t)
{
    return t != adVarWChar && t != adVarChar && t != adVarBinary && !isLong(t);
}

bool validName(const QString &n)
{
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
                || c == QLatin1Char('.')))
            return false;
    return true;
}

QString xmlValue(const Recordset::Data &data, int col, qint64 row)
{
    const QVariant v = data.value(col, row);
    switch (data.cols[size_t(col)].kind) {
    case CellKind::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case CellKind::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case CellKind::Binary:
        return QString::fromLatin1(v.toByteArray().toHex());
    case CellKind::Date:
        return v.toDate().toString(Qt::ISODate);
    case CellKind::Time:
        return v.metaType().id() == QMetaType::QTime ? v.toTime().toString(Qt::ISODateWithMs)
                                                     : v.toString();
    case CellKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default:
        return v.toString();
    }
}

QVariant fromXml(const Column &c, const QString &text)
{
    switch (c.kind) {
    case CellKind::Bool: {
        const QString t = text.trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1");
    }
    case CellKind::Double:
        return text.toDouble();
    case CellKind::Binary:
        return QByteArray::fromHex(text.toLatin1());
    case CellKind::Date:
        return QDate::fromString(text.left(10), Qt::ISODate);
    case CellKind::DateTime: {
        QString t = text;
        if (t.size() == 10)
            t += QStringLiteral("T00:00:00");
        return QDateTime::fromString(t.left(19), Qt::ISODate);
    }
    default:
        return text;
    }
}

[[noreturn]] void fileError(const QString &path)
{
    raise(err::E_FAIL_, QStringLiteral("Cannot read or write the recordset file ") + path,
        QStringLiteral("ADODB.Recordset"));
}

} // namespace

void saveXml(const Recordset::Data &data, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !files::makePrivate(file))
        fileError(path);
    QXmlStreamWriter w(&file);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);
    w.writeNamespace(kNsS, QStringLiteral("s"));
    w.writeNamespace(kNsDt, QStringLiteral("dt"));
    w.writeNamespace(kNsRs, QStringLiteral("rs"));
    w.writeNamespace(kNsZ, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(kNsS, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(kNsS, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    QStringList keys;
    for (size_t i = 0; i < data.cols.size(); ++i) {
        const FieldInfo &f = data.cols[i].info;
        const QString key = validName(f.name) ? f.name : QStringLiteral("c%1").arg(i);
        keys.append(key);
        w.writeStartElement(kNsS, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), key);
        if (key != f.name)
            w.writeAttribute(kNsRs, QStringLiteral("name"), f.name);
        w.writeAttribute(kNsRs, QStringLiteral("number"), QString::number(i + 1));
        if (f.nullable)
            w.writeAttribute(kNsRs, QStringLiteral("nullable"), QStringLiteral("true"));
        if (!f.baseTable.isEmpty())
            w.writeAttribute(kNsRs, QStringLiteral("basetable"), f.baseTable);
        if (!f.baseColumn.isEmpty())
            w.writeAttribute(kNsRs, QStringLiteral("basecolumn"), f.baseColumn);
        if (f.autoIncrement)
            w.writeAttribute(kNsRs, QStringLiteral("autoincrement"), QStringLiteral("true"));
        w.writeStartElement(kNsS, QStringLiteral("datatype"));
        const XmlType *xt = &kXmlTypes[std::size(kXmlTypes) - 2];
        for (const XmlType &t : kXmlTypes)
            if (t.adoType == f.type) {
                xt = &t;
                break;
            }
        w.writeAttribute(kNsDt, QStringLiteral("type"), QString::fromLatin1(xt->dtType));
        if (xt->dbType)
            w.writeAttribute(kNsRs, QStringLiteral("dbtype"), QString::fromLatin1(xt->dbType));
        w.writeAttribute(kNsDt, QStringLiteral("maxLength"), QString::number(f.definedSize));
        if (f.type == adNumeric || f.type == adDecimal) {
            w.writeAttribute(kNsRs, QStringLiteral("scale"), QString::number(f.numericScale));
            w.writeAttribute(kNsRs, QStringLiteral("precision"), QString::number(f.precision));
        }
        if (isFixed(f.type))
            w.writeAttribute(kNsRs, QStringLiteral("fixedlength"), QStringLiteral("true"));
        if (isLong(f.type))
            w.writeAttribute(kNsRs, QStringLiteral("long"), QStringLiteral("true"));
        w.writeAttribute(kNsRs, QStringLiteral("maybenull"),
            f.nullable ? QStringLiteral("true") : QStringLiteral("false"));
        w.writeEndElement(); // datatype
        w.writeEndElement(); // AttributeType
    }
    w.writeEmptyElement(kNsS, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema
    w.writeStartElement(kNsRs, QStringLiteral("data"));
    for (qint64 r = 0; r < data.rows; ++r) {
        w.writeEmptyElement(kNsZ, QStringLiteral("row"));
        for (size_t c = 0; c < data.cols.size(); ++c)
            if (!data.isNull(int(c), r))
                w.writeAttribute(keys[qsizetype(c)], xmlValue(data, int(c), r));
    }
    w.writeEndElement(); // data
    w.writeEndElement(); // xml
    w.writeEndDocument();
    if (w.hasError() || !file.commit())
        fileError(path);
}

std::unique_ptr<Recordset::Data> loadXml(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fileError(path);
    auto data = std::make_unique<Recordset::Data>();
    QXmlStreamReader x(&file);
    std::map<int, std::pair<QString, Column>> byNumber; // rs:number -> (key, column)
    QHash<QString, int> keyToCol;
    QString currentKey;
    Column current;
    int currentNumber = 0;
    bool inData = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) {
            if (x.isEndElement() && x.namespaceUri() == kNsS
                && x.name() == QLatin1String("AttributeType")) {
                current.kind = cellKindFor(current.info.type);
                byNumber[currentNumber] = { currentKey, current };
            }
            continue;
        }
        const QXmlStreamAttributes a = x.attributes();
        if (x.namespaceUri() == kNsS && x.name() == QLatin1String("AttributeType")) {
            current = Column();
            currentKey = a.value(QLatin1String("name")).toString();
            const QString realName = a.value(kNsRs, QLatin1String("name")).toString();
            current.info.name = realName.isEmpty() ? currentKey : realName;
            currentNumber = a.value(kNsRs, QLatin1String("number")).toInt();
            if (currentNumber == 0)
                currentNumber = int(byNumber.size()) + 1;
            current.info.nullable
                = a.value(kNsRs, QLatin1String("nullable")) == QLatin1String("true")
                || a.value(kNsRs, QLatin1String("maybenull")) == QLatin1String("true");
            current.info.baseTable = a.value(kNsRs, QLatin1String("basetable")).toString();
            current.info.baseColumn = a.value(kNsRs, QLatin1String("basecolumn")).toString();
            current.info.autoIncrement
                = a.value(kNsRs, QLatin1String("autoincrement")) == QLatin1String("true");
            current.info.type = adVarWChar;
        } else if (x.namespaceUri() == kNsS && x.name() == QLatin1String("datatype")) {
            const QString dt = a.value(kNsDt, QLatin1String("type")).toString();
            const QString db = a.value(kNsRs, QLatin1String("dbtype")).toString();
            const bool fixed
                = a.value(kNsRs, QLatin1String("fixedlength")) == QLatin1String("true");
            const bool isLongValue = a.value(kNsRs, QLatin1String("long")) == QLatin1String("true");
            current.info.definedSize = a.value(kNsDt, QLatin1String("maxLength")).toLong();
            current.info.precision = a.value(kNsRs, QLatin1String("precision")).toInt();
            current.info.numericScale = a.value(kNsRs, QLatin1String("scale")).toInt();
            if (a.hasAttribute(kNsRs, QLatin1String("maybenull")))
                current.info.nullable
                    = a.value(kNsRs, QLatin1String("maybenull")) == QLatin1String("true");
            int type = -1;
            for (const XmlType &t : kXmlTypes) {
                if (dt == QLatin1String(t.dtType)
                    && (db.isEmpty() ? t.dbType == nullptr : db == QLatin1String(t.dbType))) {
                    type = t.adoType;
                    break;
                }
            }
            if (dt == QLatin1String("string"))
                type = isLongValue ? (db.isEmpty() ? adLongVarWChar : adLongVarChar)
                    : fixed        ? (db.isEmpty() ? adWChar : adChar)
                                   : (db.isEmpty() ? adVarWChar : adVarChar);
            else if (dt == QLatin1String("bin.hex"))
                type = isLongValue ? adLongVarBinary : (fixed ? adBinary : adVarBinary);
            current.info.type = type < 0 ? adVarWChar : type;
        } else if (x.namespaceUri() == kNsRs && x.name() == QLatin1String("data")) {
            inData = true;
            for (auto &[number, entry] : byNumber) {
                keyToCol.insert(entry.first, int(data->cols.size()));
                data->cols.push_back(entry.second);
            }
            data->indexNames();
        } else if (inData && x.namespaceUri() == kNsZ && x.name() == QLatin1String("row")) {
            data->appendRow();
            for (const QXmlStreamAttribute &at : a) {
                const int c = keyToCol.value(at.name().toString(), -1);
                if (c >= 0)
                    data->setValue(
                        c, data->rows - 1, fromXml(data->cols[size_t(c)], at.value().toString()));
            }
        }
    }
    if (x.hasError())
        raise(err::E_FAIL_, QStringLiteral("The recordset file is not valid: ") + x.errorString(),
            QStringLiteral("ADODB.Recordset"));
    if (!inData) {
        for (auto &[number, entry] : byNumber)
            data->cols.push_back(entry.second);
        data->indexNames();
    }
    return data;
}

} // namespace platform::ado
