// The access-rights rebuild: after a schema update (keep rights, add missing keys), after a
// demo-data load and from the repairs (start again with full rights for everyone).
#include "repairs/AccessRights.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QList>

#include <exception>
#include <utility>

namespace Admin::L_FixOps {

using namespace Qt::StringLiterals;
using L_Ado::detail::Failure;

namespace {

constexpr int kFullRight = 2;

// Keys of older versions and the names they have now. Keys left with "kv" afterwards are
// dropped (their rights stay behind without a key).
const QList<std::pair<QString, QString>> &renamedKeys()
{
    static const QList<std::pair<QString, QString>> keys {
        { u"kvClientesMascotas"_s, u"ClientePaciente"_s },
        { u"kvSalaEspera"_s, u"SalaEspera"_s },
        { u"kvFacturacion"_s, u"Facturacion"_s },
        { u"kvCorreo"_s, u"CorreoP"_s },
        { u"kvRecordatorios"_s, u"Recordatorio"_s },
        { u"kvDietario"_s, u"Dietario"_s },
        { u"kvProveedores"_s, u"Proveedor"_s },
        { u"kvProductosServicios"_s, u"ProductoServicio"_s },
        { u"kvCompras"_s, u"Compra"_s },
        { u"kvClinicasRef"_s, u"ClinicaRef"_s },
        { u"kvEmpleados"_s, u"Empleado"_s },
        { u"kvInternet"_s, u"Internet"_s },
        { u"kvSms"_s, u"Sms"_s },
        { u"kvConfiguracion"_s, u"Configuracion"_s },
        { u"kvCajaDiaria"_s, u"CajaDiaria"_s },
        { u"kvProvPagos"_s, u"ProveedorPago"_s },
        { u"kvFax"_s, u"Fax"_s },
        { u"kvEstadisticas"_s, u"Estadistica"_s },
        { u"kvEmail"_s, u"CorreoE"_s },
        { u"kvAlmacen"_s, u"Almacen"_s },
    };
    return keys;
}

// One statement of the rebuild; a failure raises, and the rebuild's transaction gives back
// everything before it.
void exec(const QString &sql, const QVariantList &params = {})
{
    L_Ado::detail::run(L_Ado::SqlToMySql(sql), params);
}

void renameOldKeys()
{
    for (const auto &[oldKey, newKey] : renamedKeys())
        exec(u"UPDATE Acceso Set sAcceso='"_s + newKey + u"' WHERE sAcceso='"_s + oldKey + u"'"_s);
    exec(u"DELETE * FROM Acceso WHERE LEFT(sAcceso,2)='kv'"_s);
    // The invoice keys lost their old prefix after the rename above.
    exec(u"UPDATE acceso SET sacceso='Factura' WHERE sacceso='Facturacion'"_s);
    exec(u"UPDATE acceso SET sacceso='Factura_abonos' WHERE sacceso='Facturacion_abonos'"_s);
    exec(u"UPDATE acceso SET sacceso='Factura_importes' WHERE sacceso='Facturacion_importes'"_s);
}

// The ids of the user groups; none when the table cannot be read.
QList<qint64> userGroups()
{
    QList<qint64> groups;
    try {
        auto rs = L_Ado::detail::run(u"SELECT * FROM UsuarioGrupo"_s, {}, Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            groups.append(rs->Fields(u"nIdUsuarioGrupo"_s).Value().toLongLong());
    } catch (const OvError &) {
        groups.clear();
    }
    return groups;
}

// The id the server gave the key just inserted on this connection; 0 when none.
qint64 insertedKeyId()
{
    try {
        auto rs = L_Ado::detail::run(u"SELECT LAST_INSERT_ID()"_s, {}, Failure::Quiet);
        return rs && !rs->Eof() ? rs->Fields(0).Value().toLongLong() : 0;
    } catch (const OvError &) {
        return 0;
    }
}

void addMissingKeys()
{
    const QList<qint64> groups = userGroups();
    for (const QString &name : accessKeys()) {
        const QVariant existing
            = L_Ado::GetValue(u"Acceso"_s, u"sAcceso='"_s + name + u"'"_s, u"nIdAcceso"_s);
        if (vb::Val(existing.toString()) != 0)
            continue;
        exec(u"INSERT INTO Acceso (sAcceso) VALUES('"_s + name + u"')"_s);
        // Without the key's id its rights would land on another key.
        const qint64 keyId = insertedKeyId();
        if (keyId == 0)
            throw OvError(platform::errFileNotFound, u"no id for the access key "_s + name);
        for (const qint64 group : groups)
            exec(u"INSERT INTO AccesoGrupo(nIdUsuarioGrupo,nIdAcceso,nPermiso) VALUES (?,?,"_s
                    + QString::number(kFullRight) + u")"_s,
                { group, keyId });
    }
}

} // namespace

const QStringList &accessKeys()
{
    static const QStringList keys { u"Albaran"_s, u"Alimentacion"_s, u"Almacen"_s,
        u"AnalisisEconomico"_s, u"Archivo"_s, u"Asiento"_s, u"BusquedaRapida"_s, u"CajaDiaria"_s,
        u"ClientePaciente"_s, u"ClinicaRef"_s, u"Compra"_s, u"Configuracion"_s, u"Consejo"_s,
        u"Consulta"_s, u"CorreoE"_s, u"CorreoP"_s, u"Dieta"_s, u"Dietario"_s, u"Dosis"_s,
        u"Empleado"_s, u"Estadistica"_s, u"EvolucionSemestral"_s, u"Exportacion"_s, u"Factura"_s,
        u"Factura_abonos"_s, u"Factura_importes"_s, u"Factura_modificacion"_s,
        u"Factura_eliminacion"_s, u"Factura_pago"_s, u"GestacionParto"_s, u"ImagenVideo"_s,
        u"Internet"_s, u"Mensaje"_s, u"Peluqueria"_s, u"Presupuesto"_s, u"Presupuesto_importes"_s,
        u"ProductoServicio"_s, u"Proveedor"_s, u"ProveedorPago"_s, u"Recordatorio"_s,
        u"Remuneracion"_s, u"SalaEspera"_s, u"Sms"_s, u"Subcuenta"_s, u"Vacunacion"_s,
        u"Vademecum"_s, u"Venta"_s };
    return keys;
}

void PostConn_ReconstruirAcceso(bool bReset)
{
    // All or nothing: a rebuild that fails half-way leaves the rights as they were.
    platform::ado::Connection *cn = L_Ado::connection();
    bool open = false;
    try {
        if (!cn || !L_Ado::isConnected())
            throw OvError(3709, u"The connection is not open."_s);
        cn->BeginTrans();
        open = true;
        if (bReset) {
            exec(u"DELETE * FROM Acceso"_s);
            exec(u"DELETE * FROM AccesoGrupo"_s);
        } else {
            renameOldKeys();
        }
        addMissingKeys();
        open = false;
        cn->CommitTrans();
    } catch (const std::exception &) {
        if (open) {
            try {
                cn->RollbackTrans();
            } catch (const OvError &) { }
        }
        platform::ui::MsgBox(u"Fix::PostConn_ReconstruirAcceso"_s, platform::ui::vbOKOnly);
        L::EndProgram(L::exitFailed);
    }
}

} // namespace Admin::L_FixOps
