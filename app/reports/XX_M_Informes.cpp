#include "XX_M_Informes.h"

#include "AA_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Informes {

namespace {

constexpr qint32 kListings = 1;
constexpr qint32 kLabels = 3;
constexpr qint32 kLabelZoom = 150;

// Label values travel joined by "|": one inside a value would shift the ones after it.
QString joinValues(QStringList values)
{
    for (QString &v : values)
        v.replace(u'|', u'/');
    return values.join(u'|');
}

void limitExport(const QString &types)
{
    XX_F_Viewer::instance().sExportTypes = types;
}

QString amount(double value)
{
    return AA_M::oUniversal().Fmt_Nu(value, 2).toString();
}

double paidFor(const QString &column, qint32 id)
{
    platform::ado::Recordset rs;
    if (!AA_M::oAdo().GetRs(
            u"SELECT SUM(nImporte) FROM cobro WHERE "_s + column + u" = ?"_s, { id }, rs)
        || rs.Eof())
        return 0;
    return rs.value(0).toDouble();
}

double valueOf(const QString &sql, qint32 id)
{
    platform::ado::Recordset rs;
    if (!AA_M::oAdo().GetRs(sql, { id }, rs) || rs.Eof())
        return 0;
    return rs.value(0).toDouble();
}

const QString kPatientSql
    = u"SELECT paciente.*, cliente.sCliente, cliente.sDomicilio, "
      u"cliente.sPoblacion, cliente.sProvincia, cliente.sCodigoPostal, "
      u"cliente.sTelefono1, cliente.sTelefono2, cliente.sDni, "
      u"cliente.sEMail, tipoespecie.sTipoEspecie, tiporaza.sTipoRaza, "
      u"tipocaracter.sTipoCaracter "
      u"FROM paciente LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente "
      u"LEFT JOIN tipoespecie ON paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie "
      u"LEFT JOIN tiporaza ON paciente.nIdTipoRaza=tiporaza.nIdTipoRaza "
      u"LEFT JOIN tipocaracter ON paciente.nIdTipoCaracter=tipocaracter.nIdTipoCaracter "
      u"WHERE paciente.nIdPaciente = ?"_s;

const QString kClientSql
    = u"SELECT cliente.*, tipocliente.sTipoCliente FROM cliente "
      u"LEFT JOIN tipocliente ON cliente.nIdTipoCliente=tipocliente.nIdTipoCliente "
      u"WHERE cliente.nIdCliente = ?"_s;

const QString kBranchSql = u"SELECT sNombreSucursal, sNombreEmpresa, sNif, sDomicilio, "
                           u"sPoblacion, sProvincia, sCodigoPostal, sTelefono1, sEMail, sWeb "
                           u"FROM sucursal WHERE nIdSucursal = ?"_s;

// A billing document: the branch's company data, the document with its client and series,
// its lines, and what was paid and what is left.
bool billingDocument(const QString &templateName, const QString &sections, const QString &table,
    qint32 id, qint32 nFormat, const QString &sCopy)
{
    const QString key = u"nId"_s + (table == u"factura"_s ? u"Factura"_s : u"Albaran"_s);
    // Delivery notes carry no series.
    const bool invoice = table == u"factura"_s;
    const QString doc = u"SELECT "_s + table + u".*, "_s
        + (invoice ? u"tiposerie.sTipoSerie"_s : u"'' AS sTipoSerie"_s) + u" FROM "_s + table
        + (invoice ? u" LEFT JOIN tiposerie ON factura.nIdTipoSerie=tiposerie.nIdTipoSerie"_s
                   : QString())
        + u" WHERE "_s + table + u'.' + key + u" = ?"_s;
    const QString lines = u"SELECT "_s + table
        + u"item.*, productoservicio.sCodigo, "
          u"productoservicio.sProductoServicio FROM "_s
        + table + u"item LEFT JOIN productoservicio ON productoservicio.nIdProductoServicio="_s
        + table + u"item.nIdProductoServicio WHERE "_s + table + u"item."_s + key
        + u" = ? ORDER BY "_s + table + u"item.nId"_s
        + (table == u"factura"_s ? u"Factura"_s : u"Albaran"_s) + u"Item"_s;
    const QString total = u"SELECT nTotal FROM "_s + table + u" WHERE "_s + key + u" = ?"_s;
    const double paid = paidFor(key, id);
    const double balance = valueOf(total, id) - paid;
    const QStringList names = sections.split(u'|');
    // The statements in the order of the sections named: lines before the document.
    QStringList sqls;
    QList<QVariantList> binds;
    for (const QString &name : names) {
        sqls << (name.endsWith(u"_sr1"_s) ? lines : doc);
        binds << QVariantList { id };
    }
    sqls << kBranchSql << lines;
    binds << QVariantList { AA_M::g().nIdSucursal } << QVariantList { id };
    limitExport({});
    return XX_F_Viewer::ShowXml(nFormat == 2 ? kListings : 2, templateName,
        sections + u"|Company|Lines"_s, sqls.join(u'|'), u"vIdDocument|vPaid|vBalance|vCopy"_s,
        joinValues({ QString::number(id), amount(paid), amount(balance), sCopy }), 0, 0, 0, binds);
}

} // namespace

QString photoPath(qint32 nIdPaciente)
{
    return AA_M::g().sPathTemp + u"/MAS"_s + u"%1"_s.arg(nIdPaciente, 6, 10, QLatin1Char('0'));
}

bool Pacientes(qint32 nIdPaciente)
{
    if (nIdPaciente == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    const QString photo = photoPath(nIdPaciente);
    const bool hasPhoto = AA_M::oAdo().Blob(
        OvObjects::blb_Load, u"pacienteblob"_s, QString::number(nIdPaciente), QString(), photo);
    const QString vaccinations
        = u"SELECT vacunacion.*, productoservicio.sProductoServicio, productoservicio.sCodigo "
          u"FROM vacunacion LEFT JOIN productoservicio ON "
          u"productoservicio.nIdProductoServicio=vacunacion.nIdProductoServicio "
          u"WHERE vacunacion.nIdPaciente = ? ORDER BY vacunacion.dVacunado, vacunacion.nIdVacunacion"_s;
    limitExport(u"P"_s);
    const bool shown = XX_F_Viewer::ShowXml(kListings, u"Patients.xml"_s, u"Vaccination|Main"_s,
        vaccinations + u'|' + kPatientSql, u"FotoPaciente"_s, hasPhoto ? photo : QString(), 0, 0, 0,
        { { nIdPaciente }, { nIdPaciente } });
    QFile::remove(photo);
    return shown;
}

bool Clientes(qint32 nIdCliente)
{
    if (nIdCliente == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    const QString patients
        = u"SELECT paciente.*, tipoespecie.sTipoEspecie, tiporaza.sTipoRaza, "
          u"tipocaracter.sTipoCaracter FROM paciente "
          u"LEFT JOIN tipoespecie ON paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie "
          u"LEFT JOIN tiporaza ON paciente.nIdTipoRaza=tiporaza.nIdTipoRaza "
          u"LEFT JOIN tipocaracter ON paciente.nIdTipoCaracter=tipocaracter.nIdTipoCaracter "
          u"WHERE paciente.nIdCliente = ? ORDER BY paciente.sPaciente, paciente.nIdPaciente"_s;
    limitExport({});
    return XX_F_Viewer::ShowXml(kListings, u"Clients.xml"_s, u"Page1|Page2|Clients"_s,
        kClientSql + u'|' + kClientSql + u'|' + patients, {}, {}, 0, 0, 0,
        { { nIdCliente }, { nIdCliente }, { nIdCliente } });
}

bool ClientCard(qint32 nIdCliente, const QString &sCode)
{
    limitExport(u"P"_s);
    return XX_F_Viewer::ShowXml(kLabels, u"ClientCard.xml"_s, u"Main"_s, kClientSql,
        u"picBarcode"_s, joinValues({ sCode }), kLabelZoom, 0, 0, { { nIdCliente } });
}

bool Prescripcion(qint32 nIdPaciente, const QString &sProduct, const QString &sQuantity,
    const QString &sDate, const QString &sDetail)
{
    limitExport(u"P"_s);
    return XX_F_Viewer::ShowXml(kLabels, u"Prescription.xml"_s, u"Main"_s, kPatientSql,
        u"vClinic|vDay|vPS|vQy|vDetail"_s,
        joinValues({ AA_M::g().sNombreSucursal, sDate, sProduct, sQuantity, sDetail }), kLabelZoom,
        0, 0, { { nIdPaciente } });
}

bool CrematoryLabel(qint32 nIdPaciente, const QString &sPatientName, const QString &sEmployeeName,
    const QString &sEmployeePhone, const QString &sUrn, const QString &sClientName,
    const QString &sClientAddress, const QString &sClientZip, const QString &sClientCity,
    const QString &sClientState)
{
    Q_UNUSED(nIdPaciente)
    limitExport(u"P"_s);
    return XX_F_Viewer::ShowXml(kLabels, u"CrematoryLabel.xml"_s, u"Main"_s, {},
        u"vPatientName|vEmployeeName|vEmployeePhone|vUrn|vClientName|vClientAddress|"
        u"vClientZip|vClientCity|vClientState"_s,
        joinValues({ sPatientName, sEmployeeName, sEmployeePhone, sUrn, sClientName, sClientAddress,
            sClientZip, sClientCity, sClientState }),
        kLabelZoom);
}

bool ClientesCrematorio(qint32 nIdCliente)
{
    if (nIdCliente == 0) {
        XX_M_Message::message(1, 98);
        return false;
    }
    const QString patients
        = u"SELECT paciente.nIdPaciente, paciente.sPaciente, paciente.sCeUrna, "
          u"paciente.dCeLlegada, paciente.dCeCremado, paciente.dCeEnvioEntrega, "
          u"tipoespecie.sTipoEspecie, cliente.sCliente, empleado.sEmpleado, "
          u"empleado.sTelefono1 AS sEmpleadoTelefono FROM paciente "
          u"LEFT JOIN cliente ON paciente.nIdCliente=cliente.nIdCliente "
          u"LEFT JOIN tipoespecie ON paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie "
          u"LEFT JOIN empleado ON paciente.nIdCeEmpleado=empleado.nIdEmpleado "
          u"WHERE paciente.nIdCeCliente = ? ORDER BY paciente.dCeLlegada, paciente.nIdPaciente"_s;
    limitExport({});
    return XX_F_Viewer::ShowXml(kListings, u"CrematoryClient.xml"_s, u"Patients|Main"_s,
        patients + u'|' + kClientSql, {}, {}, 0, 0, 0, { { nIdCliente }, { nIdCliente } });
}

bool Factura(qint32 nIdFactura, qint32 nFormat, const QString &sCopy)
{
    // Lines with remarks need the layout that has room for them.
    const bool remarks = valueOf(u"SELECT COUNT(*) FROM facturaitem WHERE nIdFactura = ? "
                                 u"AND sObservaciones IS NOT NULL AND sObservaciones <> ''"_s,
                             nIdFactura)
        > 0;
    if (remarks)
        return billingDocument(u"Receipt81.xml"_s, u"Detailed_sr1|Detailed"_s, u"factura"_s,
            nIdFactura, nFormat, sCopy);
    return billingDocument(
        u"Receipt.xml"_s, u"Detailed"_s, u"factura"_s, nIdFactura, nFormat, sCopy);
}

bool Albaran(qint32 nIdAlbaran, qint32 nFormat, const QString &sCopy)
{
    return billingDocument(
        u"Invoice.xml"_s, u"Detailed"_s, u"albaran"_s, nIdAlbaran, nFormat, sCopy);
}

} // namespace Kivora::XX_M_Informes
