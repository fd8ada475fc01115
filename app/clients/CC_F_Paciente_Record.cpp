// The patient record's lookup lists, display, clearing and save, its pickers and field rules.
#include "CC_F_Paciente.h"

#include "AA_M.h"
#include "BR_F.h"
#include "CC_F.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Selector.h"
#include "kit/NameBoxes.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
namespace fmt = OvObjects::Ov_M_Format;

namespace {

struct Lookup
{
    const char *list;
    const char *sql;
    const char *idField;
    const char *textField;
    const char *descriptor; // table|id column|text column|1 when stored active
};

// The lookup lists of the record, filled once at the load.
constexpr Lookup kLookups[] = {
    { "cboEmpleado_TX", "SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1", "nIdEmpleado",
        "sEmpleado", nullptr },
    { "cboCeEmpleado_TX", "SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1",
        "nIdEmpleado", "sEmpleado", nullptr },
    { "cboCaracter_SR", "SELECT nIdTipoCaracter,sTipoCaracter FROM tipocaracter", "nIdTipoCaracter",
        "sTipoCaracter", "TipoCaracter|nIdTipoCaracter|sTipoCaracter|0" },
    { "cboRaza_SR", "SELECT nIdTipoRaza,sTipoRaza FROM tiporaza ORDER BY sTipoRaza", "nIdTipoRaza",
        "sTipoRaza", "TipoRaza|nIdTipoRaza|sTipoRaza|0" },
    { "cboEspecie_SR", "SELECT nIdTipoEspecie,sTipoEspecie FROM tipoespecie ORDER BY sTipoEspecie",
        "nIdTipoEspecie", "sTipoEspecie", "TipoEspecie|nIdTipoEspecie|sTipoEspecie|0" },
    { "cboHabitat_SR", "SELECT nIdTipoHabitat,sTipoHabitat FROM tipohabitat ORDER BY sTipoHabitat",
        "nIdTipoHabitat", "sTipoHabitat", "TipoHabitat|nIdTipoHabitat|sTipoHabitat|0" },
    { "cboAlimentacion_SR",
        "SELECT nIdTipoAlimentacion,sTipoAlimentacion FROM tipoalimentacion ORDER BY "
        "sTipoAlimentacion",
        "nIdTipoAlimentacion", "sTipoAlimentacion",
        "TipoAlimentacion|nIdTipoAlimentacion|sTipoAlimentacion|0" },
    { "cboRemitido_SR",
        "SELECT nIdClinicaRef,sClinica FROM clinicaref WHERE bActivo=1 ORDER BY sClinica",
        "nIdClinicaRef", "sClinica", "ClinicaRef|nIdClinicaRef|sClinica|1" },
    { "cboMutual_TX", "SELECT nIdMutual,sMutual FROM mutual WHERE bActivo=1", "nIdMutual",
        "sMutual", nullptr },
};

const Lookup *lookupOf(const QComboBox *cb)
{
    for (const Lookup &l : kLookups) {
        if (cb->objectName() == QLatin1StringView(l.list))
            return &l;
    }
    return nullptr;
}

void fill(QComboBox *cb, const Lookup &l)
{
    AA_M::oAdo().FillControl2(cb, QString::fromUtf8(l.sql), QString::fromUtf8(l.textField),
        QString::fromUtf8(l.idField), false, false, {}, true,
        cb->objectName() == u"cboMutual_TX"_s);
    cb->setCurrentIndex(-1);
}

qint32 itemDataOf(const QComboBox *cb)
{
    const int i = cb->currentIndex();
    if (i >= 0 && cb->itemText(i) == cb->currentText())
        return cb->itemData(i).toInt();
    // A text typed as listed counts as chosen.
    const int found = cb->findText(cb->currentText(), Qt::MatchFixedString);
    return found >= 0 ? cb->itemData(found).toInt() : 0;
}

} // namespace

bool CC_F_Paciente::sameWordInAnyLanguage(const QString &stored, const QString &spanish)
{
    if (stored.isEmpty())
        return false;
    const QStringList words = XX_M_General::wordsInEveryLanguage(spanish);
    return words.contains(stored, Qt::CaseInsensitive);
}

void CC_F_Paciente::fillLookups()
{
    for (const Lookup &l : kLookups) {
        if (auto *cb = findChild<QComboBox *>(QString::fromUtf8(l.list)))
            fill(cb, l);
    }
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    cboBillTo_TX->clear();
    cboBillTo_TX->addItem(ado.Translate(u"Dueño"_s));
    cboBillTo_TX->addItem(ado.Translate(u"Centro"_s));
    cboBillTo_TX->setCurrentIndex(-1);
}

QList<QComboBox *> CC_F_Paciente::typedLists() const
{
    // The species before the breed, so a new breed can follow a new species.
    return { cboAlimentacion_SR, cboHabitat_SR, cboCaracter_SR, cboRemitido_SR, cboEspecie_SR,
        cboRaza_SR };
}

QString CC_F_Paciente::descriptorOf(const QComboBox *list) const
{
    const Lookup *l = lookupOf(list);
    return l && l->descriptor ? QString::fromUtf8(l->descriptor) : QString();
}

qint32 CC_F_Paciente::selectedEmployeeId() const
{
    const int i = cboEmpleado_TX->currentIndex();
    return i < 0 ? 0 : cboEmpleado_TX->itemData(i).toInt();
}

bool CC_F_Paciente::fileDisplay()
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const bool shown = showStoredRow();
        const qint32 centre = qint32(vb::Val(lblIdReferente->text()));
        txtCentro_XX->setText(
            ado.GetValue(u"cliente"_s, u"nIdCliente = ?"_s, QVariantList { centre }, u"sCliente"_s)
                .toString());
        txtNombreCliente_XX->setText(ownerText());
        showSex();
        showBillTo();
        showAge();
        showEquinePage();
        if (gdPeso) {
            if (nPatientId != 0)
                gdPeso->SendData_Db_To_Grid();
            else
                gdPeso->CleanAll();
        }
        if (!loadDrawing())
            resetDrawing();
        imageOperations(1);
        return shown;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::fileDisplay"_s);
        return false;
    }
}

void CC_F_Paciente::showSex()
{
    // Stored in the saving user's language: a female patient is female in every language.
    if (sameWordInAnyLanguage(lblSexo->text(), XX_M_Message::messageSource(95))) {
        opSexo2_TX->setChecked(true);
        opSexo2_TX_Click();
    } else {
        opSexo1_TX->setChecked(true);
        opSexo1_TX_Click();
    }
}

void CC_F_Paciente::showBillTo()
{
    const QString stored = AA_M::oAdo()
                               .GetValue(u"paciente"_s, u"nIdPaciente = ?"_s,
                                   QVariantList { nPatientId }, u"sCeFacturarAl"_s)
                               .toString();
    int index = -1;
    if (sameWordInAnyLanguage(stored, u"Dueño"_s))
        index = 0;
    else if (sameWordInAnyLanguage(stored, u"Centro"_s))
        index = 1;
    cboBillTo_TX->setCurrentIndex(index);
}

void CC_F_Paciente::showAge()
{
    const QString birth = txtNacimiento_LD->text().trimmed();
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    QString age;
    if (!birth.isEmpty() && vb::Val(u.Fmt_DateTime(fmt::efd_Date_StrToNum, birth).toString()) > 0)
        age = u.Time_Elapsed(birth, u"Today"_s, OvObjects::Ov_M_Time::ete_all);
    lblEdad->setText(u" "_s + age);
}

void CC_F_Paciente::showEquinePage()
{
    tabGral->setTabVisible(
        3, sameWordInAnyLanguage(cboEspecie_SR->currentText(), XX_M_Message::messageSource(299)));
}

void CC_F_Paciente::fileClean()
{
    try {
        for (QCheckBox *ck : { ckEsterilizado_TX, ckPedigree_TX, ckReproduccion_TX })
            ck->setChecked(false);
        ckRecibeCorreo_TX->setChecked(true);
        for (QComboBox *cb : { cboCaracter_SR, cboRaza_SR, cboEspecie_SR, cboHabitat_SR,
                 cboAlimentacion_SR, cboRemitido_SR }) {
            cb->setCurrentIndex(-1);
            cb->setEditText({});
        }
        for (QLabel *lbl : { lblIdCliente, lblIdPaciente, lblIdReferente })
            lbl->clear();
        for (QLineEdit *tx : { txtNombreCliente_XX, txtPaciente_TX, txtChip_TX, txtColor_TX,
                 txtNacimiento_LD, txtFechaBaja_LD, txtCausaBaja_TX, txtCentro_XX, txtCremado_LD,
                 txtEnvuelto_LD, txtEnvioEntrega_LD })
            tx->clear();
        txtFechaAlta_LD->setText(AA_M::oUniversal().Time_Today(false));
        txtNotas_TX->clear();
        txtAlerta_TX->clear();
        opSexo1_TX->setChecked(true);
        opSexo1_TX_Click();
        if (gdPeso) {
            gdPeso->CleanAll();
            gdPeso->setEnabled(false);
        }
        ckActivo_TX->setChecked(true);
        imgFoto->clear();
        nPatientId = 0;
        m_leavingDate = 0;
        resetDrawing();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::fileClean"_s);
    }
}

void CC_F_Paciente::updateLastVisit()
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const qint32 last = ado.GetMax(
            u"consulta"_s, u"dConsulta"_s, u"nIdPaciente="_s + QString::number(nPatientId));
        // Only a user who may change the record stamps it.
        if (fullRights())
            ado.RecUpdate(u"paciente"_s, u"dUltimaVisita"_s, QVariantList { last },
                u"nIdPaciente = ?"_s, QVariantList { nPatientId });
        lblUltimaVisita_LD->setText(
            AA_M::oUniversal().Fmt_DateTime(fmt::efd_Date_NumToStr, last).toString());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::updateLastVisit"_s);
    }
}

void CC_F_Paciente::fileSave()
{
    if (refuseReadOnly())
        return;
    if (!m_frm->DataRequired(true, u"fr"_s, u"1"_s))
        return;
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        {
            const platform::ui::WaitPointer wait;
            const qint32 owner = qint32(vb::Val(lblIdCliente->text()));
            if (owner == 0) {
                cmdClientePaciente_Click(0);
                return;
            }
            // An owner without a row counts as inactive.
            const QVariant active = ado.GetValue(
                u"cliente"_s, u"nIdCliente = ?"_s, QVariantList { owner }, u"bActivo"_s);
            if (!vb::BooleanOf(active).value_or(false) && ckActivo_TX->isChecked()) {
                XX_M_Message::message(4, 154);
                m_frm->Focus(ckActivo_TX, true);
                return;
            }
        }
        const bool isNew = nPatientId == 0;
        QStringList typed;
        for (QComboBox *cb : typedLists())
            typed << cb->currentText();
        const bool saved = SaveUnit::save(
            u"CC_F_Paciente::fileSave"_s,
            [&] {
                const platform::ui::WaitPointer wait;
                saveUnit(isNew);
            },
            [&] {
                // Nothing of the save is stored: the window goes back to what the user had.
                if (isNew)
                    nPatientId = 0;
                const QList<QComboBox *> lists = typedLists();
                for (int i = 0; i < lists.size(); ++i) {
                    if (const Lookup *l = lookupOf(lists.at(i)))
                        fill(lists.at(i), *l);
                    const int found = lists.at(i)->findText(typed.at(i), Qt::MatchFixedString);
                    if (found >= 0)
                        lists.at(i)->setCurrentIndex(found);
                    else
                        lists.at(i)->setEditText(typed.at(i));
                }
            });
        if (!saved)
            return;
        afterCommit(isNew);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::fileSave"_s);
    }
}

void CC_F_Paciente::saveUnit(bool isNew)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (isNew) {
        nPatientId = ado.RecInsert(u"paciente"_s, u"bActivo"_s, QVariantList { 1 });
        if (nPatientId == 0)
            platform::Err::raise(5, u"No row was inserted into paciente"_s);
    }
    // New lookup values: a typed text that matches no item becomes a row of its table, bound.
    for (QComboBox *cb : typedLists()) {
        const QString text = vb::Trim(cb->currentText());
        if (text.isEmpty() || itemDataOf(cb) != 0)
            continue;
        const QStringList parts = descriptorOf(cb).split(u'|');
        const QString table = parts.at(0).toLower();
        const qint32 id = parts.at(3) == u"1"_s
            ? ado.RecInsert(table, u"bActivo,"_s + parts.at(2), QVariantList { 1, text })
            : ado.RecInsert(table, parts.at(2), QVariantList { text });
        if (id == 0)
            platform::Err::raise(5, u"No row was inserted into "_s + table);
        fill(cb, *lookupOf(cb));
        for (int i = 0; i < cb->count(); ++i) {
            if (cb->itemData(i).toInt() == id)
                cb->setCurrentIndex(i);
        }
    }
    // The breed follows the patient's species. A breed or species not chosen moves nothing.
    const qint32 breed = itemDataOf(cboRaza_SR);
    const qint32 species = itemDataOf(cboEspecie_SR);
    if (breed > 0 && species > 0
        && ado.GetCount(u"tiporaza"_s, u"nIdTipoRaza = ? AND nIdTipoEspecie = ?"_s,
               QVariantList { breed, species })
            == 0)
        ado.RecUpdate(u"tiporaza"_s, u"nIdTipoEspecie"_s, QVariantList { species },
            u"nIdTipoRaza = ?"_s, QVariantList { breed });
    ado.SendData1_Frm_To_Db(
        this, u"paciente"_s, u"nIdPaciente = "_s + QString::number(nPatientId), {}, {});
    storeDrawing();
}

void CC_F_Paciente::afterCommit(bool isNew)
{
    picDetail_DW->resetDrawn();
    showEquinePage();
    if (gdPeso) {
        gdPeso->setEnabled(true);
        gdPeso->SendData_Db_To_Grid();
    }
    if (CC_F *l = list())
        l->showPatient(nPatientId, qint32(vb::Val(lblIdCliente->text())), isNew);
    m_frm->DataAltered(true);
    SaveUnit::confirm(this);
}

bool CC_F_Paciente::openPicker(const QString &mode)
{
    if (refuseReadOnly())
        return false;
    sSelectorMode = mode;
    const CC_F *l = list();
    const bool onlyActive = !l || l->activeOnly();
    const bool owner = mode == u"cli"_s;
    m_pickerStart = (owner ? lblIdCliente : lblIdReferente)->text();
    const bool opened = kit::openClientPicker(*m_frm, owner ? lblIdCliente : lblIdReferente,
        owner ? txtNombreCliente_XX : txtCentro_XX, onlyActive);
    if (opened)
        m_pickerOpen = true;
    return opened;
}

void CC_F_Paciente::cmdClientePaciente_Click(int)
{
    openPicker(u"cli"_s);
}

void CC_F_Paciente::cmdCentro_Click(int)
{
    openPicker(u"cen"_s);
}

void CC_F_Paciente::pickerKey(
    QLabel *id, QLineEdit *name, const QString &mode, int &KeyCode, int &Shift)
{
    kit::NameBoxes::keyDown(
        KeyCode, Shift,
        [this, id, name] {
            if (refuseReadOnly())
                return;
            id->clear();
            name->clear();
        },
        [this, &mode] { return openPicker(mode); });
}

void CC_F_Paciente::txtNombreCliente_XX_KeyDown(int &KeyCode, int &Shift)
{
    pickerKey(lblIdCliente, txtNombreCliente_XX, u"cli"_s, KeyCode, Shift);
}

void CC_F_Paciente::txtCentro_XX_KeyDown(int &KeyCode, int &Shift)
{
    pickerKey(lblIdReferente, txtCentro_XX, u"cen"_s, KeyCode, Shift);
}

void CC_F_Paciente::Frm_evtAfterChild(const QString &sParam, bool)
{
    // The pick-list closes the same way after a pick and after an escape: its targets tell
    // which happened.
    if (sParam != u"XX_F_Selector"_s)
        return;
    m_pickerOpen = false;
    if (sSelectorMode == u"cen"_s) {
        // Stored by the next save: until then the record counts as changed.
        if (lblIdReferente->text() != m_pickerStart)
            platform::Control(txtCentro_XX).setDataChanged(true);
        return;
    }
    const qint32 owner = qint32(vb::Val(lblIdCliente->text()));
    if (sSelectorMode != u"cli"_s || owner <= 0 || lblIdCliente->text() == m_pickerStart)
        return;
    try {
        // The owner is stored at once; a patient not stored yet keeps it for its first save.
        if (nPatientId > 0) {
            AA_M::oAdo().RecUpdate(u"paciente"_s, u"nIdCliente"_s, QVariantList { owner },
                u"nIdPaciente = ?"_s, QVariantList { nPatientId });
            if (CC_F *l = list())
                l->showPatient(nPatientId, owner, false);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CC_F_Paciente::Frm_evtAfterChild"_s);
    }
}

void CC_F_Paciente::opSexo1_TX_Click()
{
    lblSexo->setText(XX_M_Message::messageText(96));
}

void CC_F_Paciente::opSexo2_TX_Click()
{
    lblSexo->setText(XX_M_Message::messageText(95));
}

void CC_F_Paciente::cboRaza_SR_LostFocus()
{
    const qint32 breed = itemDataOf(cboRaza_SR);
    if (breed == 0)
        return;
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 species = qint32(vb::Val(ado.GetValue(u"tiporaza"_s, u"nIdTipoRaza = ?"_s,
                                                 QVariantList { breed }, u"nIdTipoEspecie"_s)
                                              .toString()));
    const QString name = ado.GetValue(u"tipoespecie"_s, u"nIdTipoEspecie = ?"_s,
                                QVariantList { species }, u"sTipoEspecie"_s)
                             .toString();
    if (!name.isEmpty())
        m_frm->CBoxProperty_Set(cboEspecie_SR, OvControls::sCboItemToSelect, name);
}

void CC_F_Paciente::txtNacimiento_LD_LostFocus()
{
    showAge();
}

bool CC_F_Paciente::showStoredRow()
{
    // The boxes written here are no leaving of the user's: the stored reason stays.
    m_loadingRow = true;
    const struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done { m_loadingRow };
    const bool shown = AA_M::oAdo().SendData1_Db_To_Frm(
        this, u"paciente"_s, u"nIdPaciente = "_s + QString::number(nPatientId), {}, {});
    m_leavingDate = leavingDate();
    return shown;
}

qint64 CC_F_Paciente::leavingDate() const
{
    return qint64(vb::Val(AA_M::oUniversal()
                              .Fmt_DateTime(fmt::efd_Date_StrToNum, txtFechaBaja_LD->text())
                              .toString()));
}

void CC_F_Paciente::txtFechaBaja_LD_LostFocus()
{
    // The box also reports a leaving when code writes it: the rule is for a date that changed
    // since the record showed it, so a stored reason is never replaced unseen.
    if (m_loadingRow)
        return;
    const qint64 day = leavingDate();
    if (day == m_leavingDate)
        return;
    m_leavingDate = day;
    if (day != 0)
        txtCausaBaja_TX->setText(XX_M_Message::messageText(520));
}

void CC_F_Paciente::blankUnmatchedComboText(QComboBox *list)
{
    if (m_blanking || AA_M::g().bCreacionTiposDesdeFichas || list->count() == 0)
        return;
    const QString text = list->currentText().toLower();
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).toLower() == text)
            return;
    }
    m_blanking = true;
    list->setEditText({});
    m_blanking = false;
}

} // namespace Kivora
