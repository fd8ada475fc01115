#include "XX_M_General.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/DbError.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <algorithm>

namespace Kivora::XX_M_General {

using namespace Qt::StringLiterals;
using platform::Err;

namespace {

const QString kViewer = u"XX_F_Viewer"_s;

QString iniRead(const QString &key, const QString &def = {})
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, u"Console"_s, key, def);
}

// Runs one step of a sizing; a step that fails is left out.
template <typename Step> void skipping(Step step)
{
    try {
        step();
    } catch (const OvError &) { }
}

} // namespace

platform::Bar *newStatusBar(QWidget *parent, bool withInfo)
{
    auto *bar = new platform::Bar(parent);
    bar->setObjectName(u"statusbar"_s);
    bar->addBand(u"Status"_s, platform::BandKind::Status);
    bar->addTool(u"Status"_s, u"pnMessage"_s, {});
    if (withInfo)
        bar->addTool(u"Status"_s, u"pnInfo"_s, {});
    return bar;
}

QStringList wordsInEveryLanguage(const QString &spanish, Qt::CaseSensitivity cs)
{
    QStringList words { spanish };
    QStringList lines;
    const QString table = platform::path::below(AA_M::g().sPathApp, u"Lang/Lang.csv"_s);
    if (!platform::text::readLines(table, lines))
        return words;
    for (const QString &line : std::as_const(lines)) {
        const QStringList fields = line.split(u';');
        if (fields.isEmpty() || fields.first().compare(spanish, cs) != 0)
            continue;
        for (const QString &f : fields) {
            if (!f.isEmpty() && !words.contains(f, cs))
                words << f;
        }
        break;
    }
    return words;
}

QVariant getBranchSetting(const QString &sField, bool bCentral)
{
    if (bCentral)
        return AA_M::oAdo().GetValue(u"sucursal"_s, u"bCentral=1"_s, QVariant(sField));
    return AA_M::oAdo().GetValue(u"sucursal"_s,
        u"nIdSucursal="_s + QString::number(AA_M::g().nIdSucursal), QVariant(sField));
}

void FormTitlebar(platform::Form *oForm, qint32 nIdPaciente)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QVariantList patient { nIdPaciente };
        const QString sPaciente
            = ado.GetValue(u"paciente"_s, u"nIdPaciente = ?"_s, patient, u"sPaciente"_s).toString();
        const QVariant owner
            = ado.GetValue(u"paciente"_s, u"nIdPaciente = ?"_s, patient, u"nIdCliente"_s);
        const QString sCliente
            = ado.GetValue(u"cliente"_s, u"nIdCliente = ?"_s,
                     QVariantList { qint32(vb::CLng(vb::Val(owner.toString()))) }, u"sCliente"_s)
                  .toString();
        if (sPaciente.isEmpty() || !oForm)
            return;
        const QString names = sPaciente + u" / "_s + sCliente;
        oForm->setCaption(ado.Translate(oForm->Caption()) + u" - "_s + names.left(30));
    } catch (const OvError &e) {
        errorReportAndEnd(e, u"XX_M_General::FormTitlebar"_s);
    }
}

void setFormSize(platform::Form *oForm, qint16 &nHeightPct, qint16 &nWidthPct)
{
    if (!oForm)
        return;
    // A key missing, empty or unreadable stands for the standard size of its side.
    int H = 0;
    int W = 0;
    skipping([&] {
        H = vb::CLng(vb::Val(iniRead(u"FormSizeH"_s)));
        W = vb::CLng(vb::Val(iniRead(u"FormSizeW"_s)));
    });
    if (W <= 0)
        W = 9600;
    if (H <= 0)
        H = 7200;
    QWidget *outer = oForm->outerWidget();
    skipping([&] { outer->hide(); });
    skipping([&] {
        static const QStringList wide = { u"IN_F"_s, u"DI_F"_s, u"DI_F_Evento"_s, kViewer };
        if (W < 12000 && AA_M::hasMainWindow() && AA_M::shell().mainWidget()->Width() > 13000
            && wide.contains(oForm->Name())) {
            nHeightPct = 125;
            nWidthPct = 125;
        }
    });
    skipping([&] {
        oForm->setWidth(formSizeSide(nWidthPct, W, 9600));
        oForm->setHeight(formSizeSide(nHeightPct, H, 7200));
    });
    skipping([&] {
        OvControls::Frm *frm = OvControls::Frm::of(oForm);
        if (!frm)
            return;
        platform::Form *owner = frm->FormOwner;
        if (!owner || owner->Name() == kViewer)
            frm->FormCenter(AA_M::hasMainWindow() ? AA_M::shell().mainWidget() : nullptr);
        else
            frm->FormCenter(owner);
    });
    skipping([&] {
        outer->show();
        outer->update();
    });
}

int formSizeSide(int pct, int stored, int standard)
{
    double side = double(qint64(pct) * stored) / 100.0;
    if (pct > 100)
        side = std::min(side, double(qint64(pct) * standard) / 100.0);
    return vb::CLng(side);
}

void setFormSize(platform::Form *oForm, int nHeightPct, int nWidthPct)
{
    qint16 h = qint16(nHeightPct);
    qint16 w = qint16(nWidthPct);
    setFormSize(oForm, h, w);
}

bool isOpenedForm(const QString &sFormName)
{
    const QList<platform::Form *> forms = platform::Form::loadedForms();
    return std::any_of(forms.cbegin(), forms.cend(),
        [&](const platform::Form *f) { return f->Name() == sFormName; });
}

quint8 errorReport(const QString &sProcedure, const QString &sExtra)
{
    return AA_M::oUniversal().App_ErrorReport(sProcedure, sExtra, AA_M::g().sNombreEmpresa);
}

bool reloadList(OvControls::Ov_C_Grid *gd, const QString &sProcedure, bool bSamePage)
{
    if (!gd)
        return false;
    try {
        const platform::ui::WaitPointer wait;
        if (bSamePage)
            gd->RefreshData();
        else
            gd->SendData_Db_To_Grid();
        return true;
    } catch (const OvError &e) {
        Err::set(OvObjects::dbError(e));
        errorReport(sProcedure);
        return false;
    }
}

void tellFailure(const OvError &e, const QString &sProcedure, const QString &sExtra)
{
    const OvError told = OvObjects::dbError(e);
    Err::set(told);
    errorReport(sProcedure, sExtra);
    QString text = OvObjects::serverText(told);
    if (text.isEmpty())
        text = told.description.trimmed();
    platform::ui::MsgBox(
        text, platform::ui::vbOKOnly | platform::ui::vbCritical, XX_M_Message::messageText(99));
}

void errorReportAndEnd(const OvError &e, const QString &sProcedure, const QString &sExtra)
{
    // A driver's error caught straight from a connection is told as the database object
    // tells it.
    Err::set(OvObjects::dbError(e));
    errorReport(sProcedure, sExtra);
    AA_M::endAfterError();
}

bool isMasterUser(bool bShowMessage)
{
    try {
        const QString group
            = AA_M::oAdo()
                  .GetValue(u"usuariogrupo"_s, u"nIdUsuarioGrupo = ?"_s,
                      QVariantList { AA_M::g().nIdUsuarioGrupo }, u"sUsuarioGrupo"_s)
                  .toString();
        const bool master = group == u"Master"_s;
        if (!master && bShowMessage)
            XX_M_Message::message(4, 108);
        return master;
    } catch (const OvError &e) {
        errorReportAndEnd(e, u"XX_M_General::isMasterUser"_s);
        return false;
    }
}

qint32 increaseCounter(const QString &sId)
{
    try {
        return stepCounter(sId);
    } catch (const OvError &e) {
        errorReportAndEnd(e, u"XX_M_General::increaseCounter"_s, u"sId="_s + sId);
        return 0;
    }
}

qint32 stepCounter(const QString &sId)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    platform::ado::Recordset rs;
    qint32 id = 0;
    if (ado.GetRs(u"SELECT nIdContador FROM contador WHERE sId = ? "
                  u"ORDER BY nIdContador LIMIT 1"_s,
            QVariantList { sId }, rs))
        id = vb::CLng(vb::Val(rs.Fields(0).Value().toString()));
    rs.Close();
    if (id == 0)
        return 0;
    // Read and step in one statement: the server hands the value to this session alone.
    ado.Execute(u"UPDATE contador SET nContador = LAST_INSERT_ID(IFNULL(nContador, 0) + 1) "
                u"WHERE nIdContador = ? AND IFNULL(nContador, 0) < 2147483647"_s,
        QVariantList { id });
    if (ado.recordsAffected() < 1)
        Err::raise(platform::errOverflow, u"Overflow"_s);
    platform::ado::Connection *cn = ado.GetConnection();
    if (!cn)
        Err::raise(91, u"Object variable or With block variable not set"_s);
    return qint32(cn->lastInsertId() - 1);
}

QString videoTutorialAddress(const QString &sTopic)
{
    const bool spanish = AA_M::oAdo().Lang() == u"es"_s;
    const QString base = spanish ? iniRead(u"VideoUrlEs"_s, u"https://videos.kivora.example/es/"_s)
                                 : iniRead(u"VideoUrlEn"_s, u"https://videos.kivora.example/en/"_s);
    return base + sTopic + u"/"_s + sTopic + u".htm"_s;
}

void showVideoTutorial(const QString &sTopic)
{
    if (AA_M::oUniversal().Inet_IsWebConnected())
        XX_M_Module::ShellMod(u"internet"_s, videoTutorialAddress(sTopic) + u"|no_url"_s);
    else
        XX_M_Message::message(5, 22);
}

QString likePattern(QString &sText)
{
    sText = platform::sql::likePattern(sText, platform::sql::LikeMode::ListFilter);
    return sText;
}

void toggleDateRange(QWidget *txtFrom, QWidget *txtTo)
{
    const platform::Control from(txtFrom);
    const platform::Control to(txtTo);
    if (!from.text().isEmpty() || !to.text().isEmpty()) {
        from.setText(QString());
        to.setText(QString());
        return;
    }
    OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
    const QString today = u.Time_Today(false);
    from.setText(u.Time_DateAdd(u"m"_s, -1, today));
    to.setText(today);
}

void userAction(const QString &sText)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QString when = platform::Clock::now().toString(u"yyyyMMddHHmm"_s) + u"00"_s;
        // Another workstation may take the same id between the two statements: the key
        // refuses the second, which then tries the next id.
        for (int attempt = 1;; ++attempt) {
            platform::ado::Recordset rs;
            qint64 last = 0;
            if (ado.GetRs(u"SELECT MAX(CAST(iiUserAction AS UNSIGNED)) FROM i_user_action"_s,
                    QVariantList {}, rs))
                last = rs.Fields(0).Value().toLongLong();
            rs.Close();
            const QString next = u"%1"_s.arg(last + 1, 6, 10, QChar(u'0'));
            try {
                ado.RecInsert(u"i_user_action"_s, u"iiUserAction,inUser,dtAction,txAction"_s,
                    QVariantList { next, QString::number(AA_M::g().nIdUsuario), when, sText });
                return;
            } catch (const OvError &e) {
                if (e.number != platform::ado::err::DB_E_INTEGRITYVIOLATION || attempt >= 5)
                    throw;
            }
        }
    } catch (const OvError &e) {
        errorReportAndEnd(e, u"XX_M_General::userAction"_s);
    }
}

void setUsaSystem(platform::Bar *ab, const QString &sBand)
{
    try {
        if (!AA_M::g().bSistemaUsa)
            return;
        if (!ab)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        ab->bands(sBand).tools(u"bnReceipt"_s).setVisible(false);
        ab->Refresh();
    } catch (const OvError &e) {
        errorReportAndEnd(e, u"XX_M_General::setUsaSystem"_s);
    }
}

} // namespace Kivora::XX_M_General
