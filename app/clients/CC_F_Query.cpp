// The clients and patients list's statement: its fields, the filters' conditions and the
// recipients of a mailing to the listed clients.
#include "CC_F.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/Ov_M.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

struct Column
{
    const char *expression;
    const char *alias;
};

// The list's fields; the first is the row id.
constexpr Column kColumns[] = {
    { "cliente.nIdCliente", "Idc" },
    { "cliente.sCliente", "Cliente" },
    { "cliente.sDni", "Dni" },
    { "cliente.bActivo", "C/A" },
    { "cliente.bGenerico", "Genérico" },
    { "cliente.sDomicilio", "Domicilio" },
    { "cliente.sPoblacion", "Población" },
    { "cliente.sProvincia", "Provincia" },
    { "cliente.sCodigoPostal", "CP" },
    { "cliente.sTelefono1", "Teléfono" },
    { "cliente.sTelefono2", "Móvil" },
    { "cliente.sEmail", "Correo-E" },
    { "cliente.sFax", "Fax" },
    { "cliente.nImporteEmitido", "Emitido" },
    { "cliente.nImporteCobrado", "Cobrado" },
    { "cliente.nImporteSaldo", "Saldo" },
    { "cliente.dUltimaCarta", "Ultima Carta" },
    { "cliente.nCartasEnviadas", "Enviadas" },
    { "cliente.sLenguajeCartas", "Lenguaje" },
    { "tipocliente.sTipoCliente", "C Tipo" },
    { "paciente.nIdPaciente", "Idp" },
    { "paciente.sPaciente", "Paciente" },
    { "paciente.bActivo", "P/A" },
    { "paciente.sReferencia", "Ref1" },
    { "paciente.sReferencia2", "Ref2" },
    { "paciente.sReferencia3", "Ref3" },
    { "paciente.sReferencia4", "Ref4" },
    { "paciente.sChip", "Chip" },
    { "paciente.sPasaporte", "Pasaporte" },
    { "tipoespecie.sTipoEspecie", "Especie" },
    { "tiporaza.sTipoRaza", "Raza" },
    { "paciente.sColor", "Color" },
    { "paciente.sSexo", "Sexo" },
    { "paciente.bEsterilizado", "Esterilizado" },
    { "paciente.bPedigree", "Pedigree" },
    { "paciente.dNacimiento", "Fecha Nac" },
    { "paciente.dAlta", "Fecha Alta" },
    { "paciente.dBaja", "Fecha Baja" },
    { "paciente.sCausaBaja", "Causa Baja" },
    { "paciente.bRecibeCorreo", "Correo" },
    { "paciente.dUltimaVisita", "Ultima Visita" },
    { "paciente.bReproduccion", "Reproducción" },
    { "mutual.sAbreviatura", "Mutual" },
    { "tipohabitat.sTipoHabitat", "Hábitat" },
    { "tipoalimentacion.sTipoAlimentacion", "Alimentación" },
    { "clinicaref.sClinica", "Clínica de Referencia" },
};

const QString kFrom
    = u" FROM ((((((((cliente "_s
      u" LEFT JOIN paciente          ON cliente.nIdCliente=paciente.nIdCliente)"
      u" LEFT JOIN tipocliente       ON cliente.nIdTipoCliente=tipocliente.nIdTipoCliente)"
      u" LEFT JOIN tipoespecie       ON tipoespecie.nIdTipoEspecie=paciente.nIdTipoEspecie)"
      u" LEFT JOIN tiporaza          ON tiporaza.nIdTipoRaza=paciente.nIdTipoRaza)"
      u" LEFT JOIN tipohabitat       ON tipohabitat.nIdTipoHabitat=paciente.nIdTipoHabitat)"
      u" LEFT JOIN tipoalimentacion  ON "
      u"tipoalimentacion.nIdTipoAlimentacion=paciente.nIdTipoAlimentacion)"
      u" LEFT JOIN clinicaref        ON clinicaref.nIdClinicaRef=paciente.nIdClinicaRef)"
      u" LEFT JOIN mutual            ON mutual.nIdMutual=paciente.nIdMutual) "_s;

constexpr qint64 kMaxId = std::numeric_limits<qint32>::max();
constexpr int kResultLimit = 1000;

bool onlyWildcards(const QString &pattern)
{
    return !pattern.isEmpty()
        && std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) { return c == u'%'; });
}

QString patternOf(const QString &text)
{
    QString t = text;
    return XX_M_General::likePattern(t);
}

// The year of a "Desde" box: its number when above 1950, else 0.
int yearOf(const QLineEdit *box)
{
    const double v = vb::Val(box->text().trimmed());
    return v > 1950 ? int(v) : 0;
}

bool holdsNumber(const QLineEdit *box)
{
    const QString t = box->text().trimmed();
    return !t.isEmpty() && vb::IsNumeric(t);
}

} // namespace

OvObjects::SqlWhere CC_F::nameCondition(const QString &nameExpr, const QString &idExpr,
    const QString &otherExpr, const QString &pattern)
{
    OvObjects::SqlWhere none;
    if (pattern.isEmpty() || onlyWildcards(pattern))
        return none;
    QStringList parts { nameExpr + u" LIKE ?"_s };
    QVariantList values { pattern };
    // An id is digits only: a literal of any other kind rules it out.
    const bool idPossible = std::all_of(pattern.cbegin(), pattern.cend(),
        [](QChar c) { return c.isDigit() || c == u'%' || c == u'_'; });
    if (idPossible) {
        const QString prefix = pattern.endsWith(u'%') ? pattern.chopped(1) : QString();
        const bool plainPrefix = !prefix.isEmpty() && !prefix.startsWith(u'0')
            && std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) { return c.isDigit(); });
        if (plainPrefix && prefix.size() <= 10) {
            QStringList ranges;
            qint64 low = prefix.toLongLong();
            qint64 span = 1;
            while (low <= kMaxId) {
                if (span == 1) {
                    ranges << idExpr + u" = ?"_s;
                    values << low;
                } else {
                    ranges << u"("_s + idExpr + u" BETWEEN ? AND ?)"_s;
                    values << low << std::min(kMaxId, low + span - 1);
                }
                low *= 10;
                span *= 10;
            }
            parts << ranges;
        } else {
            parts << idExpr + u" LIKE ?"_s;
            values << pattern;
        }
    }
    parts << otherExpr + u" LIKE ?"_s;
    values << pattern;
    return OvObjects::SqlWhere(u"("_s + parts.join(u" OR "_s) + u")"_s, values);
}

OvObjects::SqlWhere CC_F::filterConditions() const
{
    OvObjects::SqlWhere w;
    auto filled = [](const QString &t) { return !t.isEmpty(); };
    if (filled(txtCliente_TX->text()))
        w.add(nameCondition(u"cliente.sCliente"_s, u"cliente.nIdCliente"_s, u"cliente.sDni"_s,
            patternOf(txtCliente_TX->text())));
    if (filled(txtCodigo_TX->text()))
        w.add(u"cliente.sCodigo = ?"_s, QVariantList { txtCodigo_TX->text() });
    if (filled(txtPoblacion_TX->text()))
        w.add(u"cliente.sPoblacion LIKE ?"_s, QVariantList { patternOf(txtPoblacion_TX->text()) });
    if (ckActivos_TX->isChecked())
        w.add(u"cliente.bActivo=1"_s);
    if (ckGenericos_TX->isChecked())
        w.add(u"cliente.bGenerico=1"_s);
    if (ckDeudores_TX->isChecked())
        w.add(u"cliente.nImporteSaldo<0"_s);
    if (filled(cboTipo_SN->currentText()))
        w.add(u"tipocliente.sTipoCliente LIKE ?"_s,
            QVariantList { patternOf(cboTipo_SN->currentText()) });
    if (filled(txtPaciente_TX->text()))
        w.add(nameCondition(u"paciente.sPaciente"_s, u"paciente.nIdPaciente"_s,
            u"paciente.sPasaporte"_s, patternOf(txtPaciente_TX->text())));
    if (filled(txtChip_TX->text()))
        w.add(u"paciente.sChip = ?"_s, QVariantList { txtChip_TX->text() });
    if (filled(cboEspecie_SN->currentText()))
        w.add(u"tipoespecie.sTipoEspecie LIKE ?"_s,
            QVariantList { patternOf(cboEspecie_SN->currentText()) });
    if (filled(cboRaza_SN->currentText()))
        w.add(
            u"tiporaza.sTipoRaza LIKE ?"_s, QVariantList { patternOf(cboRaza_SN->currentText()) });
    if (ckReproduccion_TX->isChecked())
        w.add(u"paciente.bReproduccion=1"_s);
    if (ckEsterilizado_TX->isChecked())
        w.add(u"paciente.bEsterilizado=1"_s);
    if (ckPedigree_TX->isChecked())
        w.add(u"paciente.bPedigree=1"_s);
    if (const int year = yearOf(txtAltaC_TX))
        w.add(u"cliente.dAlta > ?"_s, QVariantList { qint64(year) * 10000 + 101 });
    if (const int year = yearOf(txtAltaP_TX))
        w.add(u"paciente.dAlta > ?"_s, QVariantList { qint64(year) * 10000 + 101 });
    return w;
}

QString CC_F::statement(const OvObjects::SqlWhere &where)
{
    QStringList fields;
    for (const Column &c : kColumns)
        fields << QString::fromUtf8(c.expression) + u" AS ["_s + QString::fromUtf8(c.alias)
                + u"]"_s;
    return u"SELECT "_s + fields.join(u","_s) + kFrom + where.clause().trimmed().prepend(u' ')
        + u" ORDER BY cliente.nIdCliente DESC, paciente.nIdPaciente DESC"_s;
}

bool CC_F::tooManyResults()
{
    const AA_M::State &s = AA_M::g();
    if (!s.bResultadosLimitados)
        return false;
    if (!txtAltaC_TX->text().isEmpty() || !txtAltaP_TX->text().isEmpty())
        return false;
    if (holdsNumber(txtPaciente_TX) || holdsNumber(txtCliente_TX))
        return false;
    const QString pattern = patternOf(txtCliente_TX->text());
    qint32 count = 0;
    if (onlyWildcards(pattern))
        count = AA_M::oAdo().GetCount(u"cliente"_s, u"1=1"_s, QVariantList {});
    else
        count = AA_M::oAdo().GetCount(u"cliente"_s, u"sCliente LIKE ?"_s, QVariantList { pattern });
    if (count <= kResultLimit)
        return false;
    XX_M_Message::message(4, 39);
    return true;
}

void CC_F::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        OvObjects::SqlWhere where = filterConditions();
        bool empty = m_forceEmpty;
        if (!empty && tooManyResults()) {
            empty = true;
            m_frm->Focus(txtCliente_TX, true);
        }
        if (empty)
            where = OvObjects::SqlWhere(u"false"_s);
        m_lastForcedEmpty = empty;
        RV_sSQL = statement(where);
        RV_vValues = where.values();
        sSQL_Last = RV_sSQL;
        vSQL_LastValues = RV_vValues;
    } catch (const OvError &e) {
        // The load that asked reports it and keeps the window.
        OvObjects::Ov_M::Err_Raise(e, u"CC_F::gd_evtBuildSQL"_s, {});
    }
}

void CC_F::gd_evtCancelDisplay(bool &RV_bCancel)
{
    if (AA_M::g().bListarAlInicio || m_frm->FormCurrentState() != OvControls::fcs_Activated)
        return;
    for (const QString &t : { txtCliente_TX->text(), txtPaciente_TX->text(), txtCodigo_TX->text(),
             cboTipo_SN->currentText(), txtPoblacion_TX->text(), txtChip_TX->text(),
             cboEspecie_SN->currentText(), cboRaza_SN->currentText() }) {
        if (!t.trimmed().isEmpty())
            return;
    }
    XX_M_Message::message(4, 38);
    RV_bCancel = true;
}

QString CC_F::recipientsCondition()
{
    if (m_lastForcedEmpty)
        return u"false"_s;
    if (sSQL_Last.isEmpty())
        return {};
    const QString where = AA_M::oAdo().SQL_GetPart(sSQL_Last, OvObjects::sp_Where).trimmed();
    if (where.isEmpty())
        return {};
    // The ids the list's own bound statement finds; no typed text leaves the window.
    platform::ado::Recordset rs;
    QStringList ids;
    if (AA_M::oAdo().GetRs(u"SELECT DISTINCT cliente.nIdCliente"_s + kFrom + u" WHERE "_s + where
                + u" ORDER BY cliente.nIdCliente"_s,
            vSQL_LastValues, rs)) {
        while (!rs.Eof()) {
            ids << QString::number(qint64(vb::Val(rs.Fields(0).Value().toString())));
            rs.MoveNext();
        }
        rs.Close();
    }
    if (ids.isEmpty())
        return u"false"_s;
    return u"cliente.nIdCliente IN ("_s + ids.join(u","_s) + u")"_s;
}

} // namespace Kivora
