#include "XX_M_Secrets.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"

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
    return AA_M::tr(u"Este PC no tiene la clave de la instalación: copie Data/Kivora.key del "
                    u"PC servidor. Hasta entonces no se usan las contraseñas de las cuentas de "
                    u"la sucursal."_s);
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

void sealAtStart()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const QMap<QString, int> widths = columnWidths();
    if (widths.isEmpty())
        return;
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
        if (anySealed || !clear.isEmpty())
            logLine(missingKeyText());
        return;
    }
    if (clear.isEmpty())
        return;
    ado.allOrNone([&] {
        for (const Clear &c : clear) {
            const QString sealed = Secret::seal(c.value, *k);
            if (sealed.size() > widths.value(c.column)) {
                logLine(u"sucursal."_s + c.column + u" of branch "_s + c.id.toString()
                    + u": the sealed password does not fit the column; left as it is"_s);
                continue;
            }
            ado.Execute(u"UPDATE sucursal SET "_s + c.column + u" = ? WHERE nIdSucursal = ?"_s,
                { sealed, c.id });
        }
    });
}

} // namespace Kivora::XX_M_Secrets
