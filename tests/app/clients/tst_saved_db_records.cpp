// Every record window confirms its save where the user sees it: "Los datos han sido guardados."
// in its own status panel, which lies inside the window's frame at its default size, the
// frame itself inside the main window's workspace. On the run's demo database.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "CC_F_Paciente.h"
#include "CN_F.h"
#include "CN_F_Datos.h"
#include "CN_F_TCardiologia.h"
#include "CN_F_TGeneral.h"
#include "CN_M.h"
#include "DI_F.h"
#include "DI_F_Evento.h"
#include "DI_M.h"
#include "PR_F.h"
#include "PR_F_Proveedor.h"
#include "PS_F.h"
#include "PS_F_ProductoServicio.h"
#include "VC_F.h"
#include "VC_F_Detalle.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Kivora;
using AA_M::g;
using shelltest::settle;

namespace {

template <typename T> T *activated()
{
    T *w = nullptr;
    (void)QTest::qWaitFor(
        [&w] {
            settle();
            w = shelltest::activatedForm<T>();
            return w != nullptr;
        },
        10000);
    return w;
}

// Opens a record window, changes what a save needs and saves it; gives the window whose
// panel should tell the save.
using Saver = std::function<platform::Form *(shelltest::DemoDatabase &)>;

// The frame a user sees of window: its MDI frame, or the window itself.
QWidget *frameOf(platform::Form *w)
{
    if (QMdiSubWindow *sub = w->subWindow())
        return sub;
    return w;
}

QRect rectIn(const QWidget *w, const QWidget *ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

platform::Form *clientRecord(shelltest::DemoDatabase &)
{
    XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    CC_F *list = activated<CC_F>();
    if (!list || list->gd->nId() <= 0)
        return nullptr;
    list->openClientRecord();
    CC_F_Cliente *r = activated<CC_F_Cliente>();
    if (!r)
        return nullptr;
    r->ab_ToolClick(u"bnSave"_s);
    return r;
}

platform::Form *patientRecord(shelltest::DemoDatabase &demo)
{
    XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    CC_F *list = activated<CC_F>();
    if (!list)
        return nullptr;
    g().nCurrentPatient = demo.db
                              .value(u"SELECT MIN(p.nIdPaciente) FROM paciente p JOIN cliente c"
                                     u" ON c.nIdCliente = p.nIdCliente WHERE p.bActivo = 1"
                                     u" AND c.bActivo = 1"_s)
                              .toInt();
    g().nCurrentClient = demo.db
                             .value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = "_s
                                 + QString::number(g().nCurrentPatient))
                             .toInt();
    list->frm()->FormChild(new CC_F_Paciente());
    CC_F_Paciente *r = activated<CC_F_Paciente>();
    if (!r)
        return nullptr;
    r->fileSave();
    return r;
}

platform::Form *supplierRecord(shelltest::DemoDatabase &)
{
    XX_M_Module::ShellMod(u"proveedor"_s, {});
    PR_F *list = activated<PR_F>();
    if (!list || list->gd->nId() <= 0)
        return nullptr;
    list->abGrid->click(u"bnEdit"_s);
    PR_F_Proveedor *r = activated<PR_F_Proveedor>();
    if (!r)
        return nullptr;
    r->abDetail->click(u"bnSave"_s);
    return r;
}

platform::Form *productRecord(shelltest::DemoDatabase &)
{
    g().sModuleParam.clear();
    XX_M_Module::shellMod_Launch(u"productoservicio"_s, 2);
    PS_F *list = activated<PS_F>();
    if (!list || list->gd->nId() <= 0)
        return nullptr;
    list->ab->click(u"bnEdit"_s);
    PS_F_ProductoServicio *r = activated<PS_F_ProductoServicio>();
    if (!r || !r->fileSave())
        return nullptr;
    return r;
}

// A new consultation of the demo's first active patient, of the header's type.
template <typename Page> Page *newConsultation(shelltest::DemoDatabase &demo, int type)
{
    XX_M_Module::ShellMod(u"consulta"_s, {});
    CN_F *list = activated<CN_F>();
    if (!list)
        return nullptr;
    const qint32 patient = demo.db
                               .value(u"SELECT MIN(nIdPaciente) FROM paciente WHERE bActivo = 1"
                                      u" AND nIdCliente > 0"_s)
                               .toInt();
    const QString client = demo.db
                               .value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = "_s
                                   + QString::number(patient))
                               .toString();
    list->lblIdPaciente->setText(QString::number(patient));
    list->lblIdCliente->setText(client);
    list->txtNombrePaciente_XX->setText(u"Paciente"_s);
    list->reload();
    list->ab->click(u"bnNew"_s);
    CN_F_Datos *header = activated<CN_F_Datos>();
    if (!header)
        return nullptr;
    header->opEsp[type]->click();
    header->cmdOK_Click();
    return activated<Page>();
}

platform::Form *generalPage(shelltest::DemoDatabase &demo)
{
    auto *page = newConsultation<CN_F_TGeneral>(demo, 0);
    if (!page)
        return nullptr;
    page->txtDetalle_NR->setPlainText(u"Revisión"_s);
    return page->fileSave() ? page : nullptr;
}

platform::Form *cardiologyPage(shelltest::DemoDatabase &demo)
{
    auto *page = newConsultation<CN_F_TCardiologia>(demo, 3);
    return page && page->fileSave() ? page : nullptr;
}

platform::Form *eventEditor(shelltest::DemoDatabase &)
{
    XX_M_Module::ShellMod(u"dietario"_s, {});
    DI_F *w = activated<DI_F>();
    if (!w)
        return nullptr;
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(1);
    platform::CalendarSelection sel;
    sel.begin = { QDate(2011, 3, 7), QTime(10, 0) };
    sel.end = { QDate(2011, 3, 7), QTime(10, 30) };
    sel.column = 0;
    w->Calendar_NN->setSelection(sel);
    w->ab->click(u"bnNew"_s);
    DI_F_Evento *e = activated<DI_F_Evento>();
    if (!e)
        return nullptr;
    e->txtAsunto_TX->setText(u"Revisión"_s);
    return e->fileSave() ? e : nullptr;
}

// The record closes on its save; the list it returns to tells it.
platform::Form *vaccinationDetail(shelltest::DemoDatabase &demo)
{
    g().sModuleParam.clear();
    XX_M_Module::shellMod_Launch(u"vacunacion"_s, 2);
    VC_F *list = activated<VC_F>();
    if (!list)
        return nullptr;
    const qint32 patient = demo.db
                               .value(u"SELECT MIN(nIdPaciente) FROM paciente WHERE bActivo = 1"
                                      u" AND nIdCliente > 0"_s)
                               .toInt();
    list->lblIdPaciente()->setText(QString::number(patient));
    list->lblIdCliente()->setText(
        demo.db
            .value(u"SELECT nIdCliente FROM paciente WHERE nIdPaciente = "_s
                + QString::number(patient))
            .toString());
    list->txtNombreCliente_XX()->setText(u"Cliente"_s);
    list->txtNombrePaciente_XX()->setText(u"Paciente"_s);
    list->gd()->SendData_Db_To_Grid();
    list->gd()->DoAction(OvControls::ga_add);
    VC_F_Detalle *r = activated<VC_F_Detalle>();
    if (!r || r->cboProductoServicio_SN->count() == 0)
        return nullptr;
    r->cboProductoServicio_SN->setCurrentIndex(0);
    r->cmdOK_Click();
    settle();
    return shelltest::loadedForm<VC_F_Detalle>() ? nullptr : list;
}

} // namespace

class TstSavedDbRecords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void savedInOwnPanel_data();
    void savedInOwnPanel();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    bool start(const QString &language);
};

void TstSavedDbRecords::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test server");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstSavedDbRecords::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::clientRecordFactory() = {};
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstSavedDbRecords::init()
{
    shelltest::resetProgram();
    CN_M::resetCurrent();
    DI_M::resetCurrentEvent();
    XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    XX_M_Module::registerWindow(u"proveedor"_s, [] { return new PR_F(); });
    XX_M_Module::registerWindow(u"productoservicio"_s, [] { return new PS_F(); });
    XX_M_Module::registerWindow(u"consulta"_s, [] { return new CN_F(); });
    XX_M_Module::registerWindow(u"dietario"_s, [] { return new DI_F(); });
    XX_M_Module::registerWindow(u"vacunacion"_s, [] { return new VC_F(); });
    CC_F::clientRecordFactory() = [] { return new CC_F_Cliente(); };
    CC_F::patientRecordFactory() = [] { return new CC_F_Paciente(); };
    platform::ui::TestHook::clear();
}

// The program started in language, logged in as cnavarro.
bool TstSavedDbRecords::start(const QString &language)
{
    m_inst = std::make_unique<testsupport::Installation>(
        testsupport::testIni(m_demo->db.name, u"[Console]\r\nLang="_s + language + u"\r\n"_s));
    const QString table = m_inst->path(u"Lang/Lang.csv"_s);
    QFile::remove(table);
    if (!QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s, table))
        return false;
    AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    if (!AA_M::Init())
        return false;
    g().nIdUsuario = 3;
    AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdUsuario = 3;
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    g().dWorkDate = 20240301;
    g().bListarAlInicio = true;
    g().bFiltroFechas = false;
    g().bFiltroAnyos = false;
    g().bBusquedaDinamica = false;
    g().bResultadosLimitados = false;
    g().bConsultasInalterables = false;
    g().bSistemaUsa = false;
    g().bUnDietarioPorSuc = false;
    AA_M::mainWindow().showMain();
    return true;
}

void TstSavedDbRecords::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    if (m_inst) {
        QVERIFY2(shelltest::ends().isEmpty(),
            testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    }
    XX_M_Module::clearWindows();
    shelltest::resetProgram();
    CN_M::resetCurrent();
    m_inst.reset();
}

void TstSavedDbRecords::savedInOwnPanel_data()
{
    QTest::addColumn<Saver>("save");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    const std::pair<const char *, Saver> windows[] = {
        { "client record", clientRecord },
        { "patient record", patientRecord },
        { "supplier record", supplierRecord },
        { "product record", productRecord },
        { "general page", generalPage },
        { "cardiology page", cardiologyPage },
        { "event editor", eventEditor },
        { "vaccination detail", vaccinationDetail },
    };
    const std::pair<QString, QString> languages[] = {
        { u"es"_s, u"Los datos han sido guardados."_s },
        { u"en"_s, u"The data have been saved."_s },
        { u"pt"_s, u"Os dados foram guardados."_s },
    };
    for (const auto &[name, save] : windows) {
        for (const auto &[language, text] : languages)
            QTest::addRow("%s, %s", name, qPrintable(language)) << save << language << text;
    }
}

void TstSavedDbRecords::savedInOwnPanel()
{
    QFETCH(Saver, save);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QVERIFY(start(language));
    platform::Form *w = save(*m_demo);
    QVERIFY2(w, qPrintable(shelltest::shownBoxes()));
    QCOMPARE(shelltest::shownBoxes(), QString());
    settle();
    QCOMPARE(OvControls::Frm::of(w)->Status_Panel_Get(0), text);

    auto *bar = w->findChild<platform::Bar *>(u"statusbar"_s);
    QVERIFY(bar);
    QWidget *panel = bar->bands(u"Status"_s).widget();
    QVERIFY(panel && panel->isVisible());
    QVERIFY(!panel->size().isEmpty());
    QWidget *frame = frameOf(w);
    const QRect inFrame = rectIn(panel, frame);
    QVERIFY2(frame->rect().contains(inFrame),
        qPrintable(u"panel %1,%2 %3x%4 outside %5x%6"_s.arg(inFrame.x())
                       .arg(inFrame.y())
                       .arg(inFrame.width())
                       .arg(inFrame.height())
                       .arg(frame->width())
                       .arg(frame->height())));
    // The frame's panel is in sight in the main window's workspace.
    if (QMdiSubWindow *sub = w->subWindow()) {
        QWidget *viewport = sub->mdiArea()->viewport();
        const QRect inArea = rectIn(panel, viewport);
        QVERIFY2(viewport->rect().contains(inArea),
            qPrintable(u"panel %1,%2 %3x%4 outside the workspace %5x%6"_s.arg(inArea.x())
                           .arg(inArea.y())
                           .arg(inArea.width())
                           .arg(inArea.height())
                           .arg(viewport->width())
                           .arg(viewport->height())));
    }
    // For a look by eye: KIVORA_TEST_SHOTS names a folder for the screen after each save.
    const QString shots = qEnvironmentVariable("KIVORA_TEST_SHOTS");
    if (!shots.isEmpty()) {
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.replace(u", "_s, u"-"_s).replace(u' ', u'_');
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + u'/' + name + u".png"_s);
    }
}

QTEST_MAIN(TstSavedDbRecords)
#include "tst_saved_db_records.moc"
