// The report preview: one window for the program, loaded by asking for its printer, showing
// what was printed there, exporting it in the formats allowed, forgetting them when closed.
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
    void aRefusedReportLeavesNoLimit();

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

// The export tool offers the formats sExportTypes lets through (the workbook only for a
// report with rows) and writes the one of the name's extension; a list of a grid has no
// export tool and no limit left from a report before it.
void TstShellViewer::exportFollowsTheDocument_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("types");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("prompt"); // the save dialog's kinds; empty: no export tool
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("written");
    const QString all = u"PDF (*.pdf)|*.pdf|Texto (*.txt)|*.txt|HTML (*.htm)|*.htm|"
                        u"Word (*.docx)|*.docx"_s;
    QTest::newRow("a report, every format")
        << QString() << QString() << false << all << u"informe.pdf"_s << true;
    QTest::newRow("a report, Word")
        << QString() << QString() << false << all << u"informe.docx"_s << true;
    QTest::newRow("a report with rows, Excel")
        << QString() << QString() << true << all + u"|Excel (*.xlsx)|*.xlsx"_s << u"informe.xlsx"_s
        << true;
    QTest::newRow("a report without rows, no Excel")
        << QString() << QString() << false << all << u"informe.xlsx"_s << false;
    QTest::newRow("a report, PDF only")
        << QString() << u"P"_s << true << u"PDF (*.pdf)|*.pdf"_s << u"informe.pdf"_s << true;
    QTest::newRow("a report, PDF only, no text")
        << QString() << u"P"_s << false << u"PDF (*.pdf)|*.pdf"_s << u"informe.txt"_s << false;
    QTest::newRow("a report, text and HTML")
        << QString() << u"th"_s << false << u"Texto (*.txt)|*.txt|HTML (*.htm)|*.htm"_s
        << u"informe.html"_s << true;
    QTest::newRow("a report, Excel only, without rows")
        << QString() << u"E"_s << false << QString() << QString() << false;
    QTest::newRow("a list of a grid after a report")
        << u"List"_s << u"P"_s << true << QString() << QString() << false;
}

void TstShellViewer::exportFollowsTheDocument()
{
    QFETCH(QString, tag);
    QFETCH(QString, types);
    QFETCH(bool, rows);
    QFETCH(QString, prompt);
    QFETCH(QString, file);
    QFETCH(bool, written);
    platform::ReportPrinter &vp = XX_F_Viewer::vp();
    XX_F_Viewer &viewer = XX_F_Viewer::instance();
    viewer.sExportTypes = types;
    if (rows)
        viewer.reportShown({ { u"Main"_s, { u"sPaciente"_s }, { { u"Toby vacunados"_s } } } });
    vp.setTag(tag);
    vp.StartDoc();
    vp.setParagraph(u"Listado de pacientes vacunados"_s);
    vp.EndDoc();
    viewer.Show();
    QTRY_VERIFY(viewer.subWindow() && viewer.subWindow()->isVisible());
    mainWindow().area()->setActiveSubWindow(viewer.subWindow());
    QTRY_COMPARE(viewer.ab()->tools(u"bnExport"_s).visible(), !prompt.isEmpty());
    if (tag == u"List"_s)
        QCOMPARE(viewer.sExportTypes, QString());
    if (!prompt.isEmpty()) {
        const QString path = m_inst->path(file);
        ui::TestHook::pushText(path);
        viewer.ab()->click(u"bnExport"_s);
        const auto shown = ui::TestHook::shown();
        QCOMPARE(shown.first().kind, u"SaveFile"_s);
        QCOMPARE(shown.first().prompt, prompt);
        QCOMPARE(QFile::exists(path), written);
        // A refused or failed export says so.
        QCOMPARE(shown.size(), written ? 1 : 2);
        QString words;
        if (file.endsWith(u".pdf"_s)) {
            for (const testsupport::PdfPage &page : testsupport::readPdf(path))
                words += page.lines().join(u' ');
        } else if (written) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            words = QString::fromLatin1(f.readAll());
        }
        // The zip formats are checked on their own; here they are archives.
        if (written && (file.endsWith(u"x"_s)))
            QVERIFY(words.startsWith(u"PK"_s));
        else if (written)
            QVERIFY2(words.contains(u"vacunados"_s), qPrintable(words));
        QFile::remove(path);
    }
    QVERIFY(viewer.Unload());
}

// A report that cannot be shown leaves the limit of the one shown, and none once closed.
void TstShellViewer::aRefusedReportLeavesNoLimit()
{
    XX_F_Viewer::vp();
    XX_F_Viewer &viewer = XX_F_Viewer::instance();
    viewer.sExportTypes = QString();
    viewer.reportShown({});
    viewer.Show();
    QTRY_VERIFY(viewer.subWindow() && viewer.subWindow()->isVisible());
    mainWindow().area()->setActiveSubWindow(viewer.subWindow());
    viewer.sExportTypes = u"P"_s; // set for a report that then fails
    viewer.reportRefused();
    QCOMPARE(viewer.sExportTypes, QString());
    QPointer<XX_F_Viewer> gone(&viewer);
    QVERIFY(viewer.Unload());
    QTRY_VERIFY(gone.isNull());
    XX_F_Viewer::instance().sExportTypes = u"P"_s;
    XX_F_Viewer::instance().reportRefused();
    QCOMPARE(XX_F_Viewer::instance().sExportTypes, QString());
}

QTEST_MAIN(TstShellViewer)
#include "tst_shell_viewer.moc"
