// The report preview: one window for the program, loaded by asking for its printer, showing
// what was printed there, exporting it as a PDF, forgetting its export formats when closed.
#include "installation.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_F_Viewer.h"

#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "pdf_words.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::XX_F_Viewer;
using Kivora::AA_M::mainWindow;
namespace ui = platform::ui;

class TstShellViewer final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { ui::TestHook::clear(); }
    void theProgramsOnePreview();
    void exportFollowsTheDocument_data();
    void exportFollowsTheDocument();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellViewer::initTestCase()
{
    ui::installWidgetDialogs();
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    Kivora::AA_M::setFolders(m_inst->root);
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &mainWindow());
    Kivora::AA_M::setEndHandler([](int) {});
    ui::TestHook::enable();
    Kivora::AA_F &main = mainWindow();
    main.Show();
    main.Move(0, 0, 12000, 9000);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

void TstShellViewer::cleanupTestCase()
{
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellViewer::theProgramsOnePreview()
{
    QVERIFY(!XX_F_Viewer::isLoadedNow());
    platform::ReportPrinter &vp = XX_F_Viewer::vp();
    QVERIFY(XX_F_Viewer::isLoadedNow());
    QCOMPARE(&XX_F_Viewer::vp(), &vp);
    XX_F_Viewer &viewer = XX_F_Viewer::instance();
    QCOMPARE(viewer.Caption(), u"Presentación Preliminar"_s);
    QVERIFY(mainWindow().isOpenedChild(u"XX_F_Viewer"_s));
    viewer.sExportTypes = u"P"_s;
    QPointer<XX_F_Viewer> first(&viewer);
    viewer.Show();
    mainWindow().area()->setActiveSubWindow(viewer.subWindow());
    QVERIFY(viewer.Unload());
    QVERIFY(!XX_F_Viewer::isLoadedNow());
    QTRY_VERIFY(first.isNull());
    // A new one, with all formats again.
    QCOMPARE(XX_F_Viewer::instance().sExportTypes, QString());
}

void TstShellViewer::exportFollowsTheDocument_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("types");
    QTest::addColumn<bool>("exportShown");
    QTest::newRow("a report, every format") << QString() << QString() << true;
    QTest::newRow("a report, PDF only") << QString() << u"P"_s << true;
    QTest::newRow("a report without PDF") << QString() << u"T"_s << false;
    QTest::newRow("a list of a grid") << u"List"_s << QString() << false;
}

void TstShellViewer::exportFollowsTheDocument()
{
    QFETCH(QString, tag);
    QFETCH(QString, types);
    QFETCH(bool, exportShown);
    platform::ReportPrinter &vp = XX_F_Viewer::vp();
    XX_F_Viewer &viewer = XX_F_Viewer::instance();
    viewer.sExportTypes = types;
    vp.setTag(tag);
    vp.StartDoc();
    vp.setParagraph(u"Listado de pacientes vacunados"_s);
    vp.EndDoc();
    viewer.Show();
    QTRY_VERIFY(viewer.subWindow() && viewer.subWindow()->isVisible());
    mainWindow().area()->setActiveSubWindow(viewer.subWindow());
    QTRY_COMPARE(viewer.ab()->tools(u"bnExport"_s).visible(), exportShown);
    if (exportShown) {
        const QString file = m_inst->path(u"informe.pdf"_s);
        ui::TestHook::pushText(file);
        viewer.ab()->click(u"bnExport"_s);
        const QList<testsupport::PdfPage> pages = testsupport::readPdf(file);
        QCOMPARE(pages.size(), 1);
        QVERIFY(!pages.first().find(u"vacunados"_s).text.isEmpty());
        QCOMPARE(ui::TestHook::shown().first().kind, u"SaveFile"_s);
    }
    QVERIFY(viewer.Unload());
}

QTEST_MAIN(TstShellViewer)
#include "tst_shell_viewer.moc"
