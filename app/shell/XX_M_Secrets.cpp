#include "XX_M_Secrets.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/crypto/Secret.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"

#include <QMap>

#include <optional>

namespace Kivora::XX_M_Secrets {

using namespace Qt::StringLiterals;
using platform::Secret;

namespace {

std::optional<QByteArray> key()
{
    return Secret::loadKey(keyPath());
}

// A line of ErrorReport.log: which value, never the value.
void logLine(const QString &text)
{
    try {
        platform::text::appendLine(AA_M::g().sPathData + u"/ErrorReport.log"_s,
            platform::Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u" "_s + text);
    } catch (const OvError &) { }
}

// The widths of the password columns this database has.
QMap<QString, int> columnWidths()
{
    QMap<QString, int> out;
    platform::ado::Recordset rs;
    if (AA_M::oAdo().GetRs(u"SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM "
                           u"information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                           u"TABLE_NAME = 'sucursal'"_s,
            {}, rs)) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString name = rs.Fields(0).Value().toString();
            for (const QString &c : passwordColumns())
                if (name.compare(c, Qt::CaseInsensitive) == 0)
                    out.insert(c, rs.Fields(1).Value().toInt());
        }
    }
    rs.Close();
    return out;
}

// The column's width is in characters; the sealed form is ASCII.
bool fits(const QString &sealed, const QMap<QString, int> &widths, const QString &column)
{
    return sealed.size() <= widths.value(column);
}

// column is one of columnWidths(): never a name from outside.
void store(const QString &column, const QString &sealed, const QVariant &id)
{
    AA_M::oAdo().Execute(
        u"UPDATE sucursal SET "_s + column + u" = ? WHERE nIdSucursal = ?"_s, { sealed, id });
}

} // namespace

const QStringList &passwordColumns()
{
    static const QStringList list { u"sEmailPwd"_s, u"sSmsPwd"_s, u"sFtpWebPwd"_s,
        u"sDistrivexPwd"_s };
    return list;
}

QString keyPath()
{
    return AA_M::g().sPathData + u"/Kivora.key"_s;
}

QString missingKeyText()
{
    return XX_M_Message::messageText(525);
}

QString branchPassword(const QString &sField, bool bCentral)
{
    const QString stored = XX_M_General::getBranchSetting(sField, bCentral).toString();
    if (!Secret::isSealed(stored))
        return stored;
    if (const auto k = key())
        if (const auto clear = Secret::open(stored, *k))
            return *clear;
    logLine(u"sucursal."_s + sField + u": the stored password cannot be opened on this PC"_s);
    return {};
}

bool setBranchPassword(const QString &sField, qint32 nIdSucursal, const QString &clear)
{
    // The name goes into the statement: only a password column of this database.
    const QMap<QString, int> widths = columnWidths();
    QString column;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        if (it.key().compare(sField, Qt::CaseInsensitive) == 0)
            column = it.key();
    if (column.isEmpty())
        throw OvError(5, u"No password column "_s + sField, u"XX_M_Secrets::setBranchPassword"_s);
    const auto k = key();
    if (!k) {
        XX_M_Message::message(4, 525);
        return false;
    }
    const QString sealed = Secret::seal(clear, *k);
    if (!fits(sealed, widths, column)) {
        XX_M_Message::message(4, 524);
        return false;
    }
    store(column, sealed, nIdSucursal);
    return true;
}

AtStart sealAtStart()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QMap<QString, int> widths = columnWidths();
    if (widths.isEmpty())
        return AtStart::Done;
    QStringList columns;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        columns << it.key();
    struct Clear
    {
        QVariant id;
        QString column;
        QString value;
    };
    QList<Clear> clear;
    bool anySealed = false;
    platform::ado::Recordset rs;
    if (ado.GetRs(
            u"SELECT nIdSucursal, "_s + columns.join(u", "_s) + u" FROM sucursal"_s, {}, rs)) {
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < columns.size(); ++i) {
                const QString v = rs.Fields(i + 1).Value().toString();
                if (Secret::isSealed(v))
                    anySealed = true;
                else if (!v.isEmpty())
                    clear.append({ rs.Fields(0).Value(), columns.at(i), v });
            }
    }
    rs.Close();
    const auto k = key();
    if (!k) {
        // Clear values still work here; sealed ones wait for the key.
        if (!anySealed)
            return AtStart::Done;
        logLine(u"Data/Kivora.key is missing: this PC does not open the branch's sealed "
                u"passwords until it is copied from the server PC"_s);
        return AtStart::KeyMissing;
    }
    if (clear.isEmpty())
        return AtStart::Done;
    ado.allOrNone([&] {
        for (const Clear &c : clear) {
            const QString sealed = Secret::seal(c.value, *k);
            if (!fits(sealed, widths, c.column)) {
                logLine(u"sucursal."_s + c.column + u" of branch "_s + c.id.toString()
                    + u": the sealed password does not fit the column; left as it is"_s);
                continue;
            }
            store(c.column, sealed, c.id);
        }
    });
    return AtStart::Done;
}

} // namespace Kivora::XX_M_Secrets
