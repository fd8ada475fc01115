// The blob store: a file's bytes into a blob table's row and back.
#include "connection/L_Ado.h"

#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QFile>
#include <QSaveFile>

namespace Admin::L_Ado {

using namespace Qt::StringLiterals;
namespace ado = platform::ado;

namespace {

struct Selection
{
    QString where;
    QVariantList params;
};

Selection selection(const QString &sId, const QString &sName)
{
    Selection s { u" where nid=?"_s, { sId } };
    if (!sName.isEmpty()) {
        s.where += u" and sname=?"_s;
        s.params.append(sName);
    }
    return s;
}

void packetBox(const OvError &e)
{
    if (e.number == ado::err::DB_E_ERRORSOCCURRED)
        platform::ui::MsgBox(u"Got a packet bigger than 'max_allowed_packet' bytes"_s,
            platform::ui::vbOKOnly, u"Kivora"_s);
}

// The old row goes only together with the new one: one transaction, unless the caller's
// own is open already.
bool save(const QString &table, const QString &sId, const QString &sName, const QString &sPath)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    ado::Connection *cn = connection();
    if (!cn)
        return false;
    const Selection sel = selection(sId, sName);
    const bool own = !cn->inTransaction();
    try {
        if (own)
            cn->BeginTrans();
        detail::run(u"delete from "_s + table + sel.where + u" limit 1"_s, sel.params);
        detail::run(u"insert into "_s + table + u" (nId, sName, oBlob) values (?, ?, ?)"_s,
            { sId, sName, bytes });
        if (own)
            cn->CommitTrans();
        return true;
    } catch (const OvError &e) {
        if (own && cn->inTransaction()) {
            try {
                cn->RollbackTrans();
            } catch (const OvError &) { }
        }
        packetBox(e);
        return false;
    }
}

bool load(const QString &table, const QString &sId, const QString &sName, const QString &sPath)
{
    const Selection sel = selection(sId, sName);
    auto rs = detail::run(u"select oBlob from "_s + table + sel.where + u" limit 1"_s, sel.params,
        detail::Failure::Quiet);
    if (!rs || rs->State() == ado::adStateClosed || rs->Eof())
        return false;
    const QVariant v = rs->Fields(0).Value();
    const QByteArray bytes = vb::IsNull(v) ? QByteArray() : v.toByteArray();
    QSaveFile out(sPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

bool remove(const QString &table, const QString &rawTable, const QString &sId, const QString &sName)
{
    const Selection sel = selection(sId, sName);
    auto rs = detail::run(u"select nId from "_s + table + sel.where + u" limit 1"_s, sel.params,
        detail::Failure::Quiet);
    // No row: nothing to clear, and the owner's rows stay.
    if (!rs || rs->State() == ado::adStateClosed || rs->Eof())
        return false;
    detail::run(u"delete from "_s + rawTable + u" where nId=?"_s, { sId });
    return true;
}

} // namespace

bool Blob(long nAction, const QString &sTable, const QString &sId, const QString &sName,
    const QString &sPath)
{
    const QString table = detail::lower(sTable);
    try {
        switch (nAction) {
        case ba_Save:
            return save(table, sId, sName, sPath);
        case ba_Load:
            return load(table, sId, sName, sPath);
        case ba_Delete:
            return remove(table, sTable, sId, sName);
        default:
            return false;
        }
    } catch (const OvError &e) {
        packetBox(e);
        return false;
    }
}

} // namespace Admin::L_Ado
