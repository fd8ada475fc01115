// The control library's set-up and its error reporter.
#include "frm_fixture.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/vb/OvError.h"
#include "test_helpers.h"

#include <QFile>

using namespace Qt::StringLiterals;
using OvControls::Ov_M::state;

namespace {

QString logOf(const testsupport::Installation &inst)
{
    QFile f(inst.path(u"Data/ErrorReport.log"_s));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

// A public member whose inner work fails and whose handler reports it, as the library's are.
void inner()
{
    OvControls::Ov_M::CallScope scope;
    try {
        platform::Err::raise(13, u"Type mismatch"_s);
    } catch (const OvError &e) {
        OvControls::Ov_M::Err_Raise(e, u"Frm::Inner"_s, u"detail"_s);
    }
}

void outer()
{
    OvControls::Ov_M::CallScope scope;
    try {
        inner();
    } catch (const OvError &e) {
        OvControls::Ov_M::Err_Raise(e, u"Frm::Outer"_s, {});
    }
}

OvError errorOfCall(void (*call)())
{
    try {
        call();
    } catch (const OvError &e) {
        return e;
    }
    return {};
}

} // namespace

class TstOvCSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportBeforeSetup();
    void setup_data();
    void setup();
    void debugOutOfRange();
    void trailOfOnePropagation();
    void traceAtDebugTwo();
};

void TstOvCSetup::initTestCase()
{
    platform::ui::TestHook::enable();
    // The user locale's language is Portuguese.
    qputenv("LANG", "pt_PT.UTF-8");
}

void TstOvCSetup::reportBeforeSetup()
{
    // Nothing set up: nothing written or shown, and still raised with its trail.
    const OvError e = errorOfCall(outer);
    QCOMPARE(e.number, 13L);
    QCOMPARE(e.source, u"Ov_Controls"_s);
    QCOMPARE(e.description, u"Type mismatch\r\n\r\nFrm::Inner detail\r\nFrm::Outer "_s);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstOvCSetup::setup_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("debug");
    QTest::addColumn<QString>("lang");
    QTest::newRow("no Console section") << u"[Other]\r\nX=1\r\n"_s << 0 << u"pt"_s;
    QTest::newRow("debug 1, language of the ini")
        << u"[Console]\r\nDebug=1\r\nLang=EN\r\n"_s << 1 << u"en"_s;
    QTest::newRow("debug 2") << u"[Console]\r\nDebug=2\r\n"_s << 2 << u"pt"_s;
    QTest::newRow("debug 0") << u"[Console]\r\nDebug=0\r\nLang=es\r\n"_s << 0 << u"es"_s;
}

void TstOvCSetup::setup()
{
    QFETCH(QString, ini);
    QFETCH(int, debug);
    QFETCH(QString, lang);
    testsupport::Installation inst(ini);
    QWidget main;
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(), inst.root,
        inst.iniPath(), nullptr, &main);
    QCOMPARE(int(state().nDebug), debug);
    QCOMPARE(state().sLang, lang);
    QCOMPARE(state().sPathApp, inst.root);
    QCOMPARE(state().aForms[0].data(), &main);
    QCOMPARE(state().nForms, 0);
}

void TstOvCSetup::debugOutOfRange()
{
    testsupport::Installation before(u"[Console]\r\nDebug=1\r\nLang=es\r\n"_s);
    OvControls::Ov_C::Setup(nullptr, nullptr, before.root, before.iniPath(), nullptr, nullptr);
    testsupport::Installation inst(u"[Console]\r\nDebug=300\r\nLang=en\r\n"_s);
    QCOMPARE(testsupport::errorOf([&] {
        OvControls::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath(), nullptr, nullptr);
    }),
        6L);
    // What came before the debug level is the new installation's; the rest stays.
    QCOMPARE(state().sPathApp, inst.root);
    QCOMPARE(int(state().nDebug), 1);
    QCOMPARE(state().sLang, u"es"_s);
}

void TstOvCSetup::trailOfOnePropagation()
{
    frmtest::Library lib(u"[Console]\r\nLang=en\r\nDebug=0\r\n"_s);
    const OvError first = errorOfCall(outer);
    QCOMPARE(first.description, u"Type mismatch\r\n\r\nFrm::Inner detail\r\nFrm::Outer "_s);
    // Two blocks: the inner report and the outer one, each with its own failure's lines.
    const QString log = logOf(lib.inst);
    QCOMPARE(log.count(u"Proced: Ov_Controls"_s), 2);
    QVERIFY(log.contains(u"Error: 13 Type mismatch\r\n\r\nFrm::Inner detail\r\n"_s));
    QVERIFY(log.contains(u"Frm::Inner detail\r\nFrm::Outer \r\n"_s));
    // A new outermost call starts afresh.
    const OvError second = errorOfCall(outer);
    QCOMPARE(second.description, first.description);
    QVERIFY(platform::ui::TestHook::shown().isEmpty()); // debug 0: no box
}

void TstOvCSetup::traceAtDebugTwo()
{
    frmtest::Library lib(u"[Console]\r\nLang=en\r\nDebug=2\r\n"_s);
    OvControls::Ov_M::App_Trace(u"Ov_C_Grid"_s, u"Load"_s, u"step 1"_s);
    QVERIFY(logOf(lib.inst).contains(u"Trace: Ov_C_Grid|Load|step 1\r\n"_s));
    platform::ui::TestHook::clear();
    errorOfCall(inner);
    // Above 0 the failure is announced, in the library's language.
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.at(0).title.startsWith(u"Informe de Errores ("_s));
}

QTEST_MAIN(TstOvCSetup)
#include "tst_ov_c_setup.moc"
