// The internet window: its parameter, the search-text encoding, the home page, and the
// addresses it hands to the desktop's browser, which are recorded here and never opened.
#include "installation.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"
#include "IN_F.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
using Kivora::AA_M::mainWindow;
namespace ui = platform::ui;

namespace {

const QString kMap = u"https://maps.google.com/maps?q="_s;
const QString kInvalid = u"El valor ingresado no es válido."_s;

} // namespace

class TstShellBrowser final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void encodeSearchText_data();
    void encodeSearchText();
    void webAddress_data();
    void webAddress();
    void opening_data();
    void opening();
    void typedAddresses();
    void backAndForward();

private:
    Kivora::IN_F *open(const QString &param, const QString &console = {});
    QStringList shownPrompts() const;

    std::unique_ptr<testsupport::Installation> m_inst;
    QStringList m_opened;
};

void TstShellBrowser::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    ui::installWidgetDialogs();
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    Kivora::AA_M::setFolders(m_inst->root);
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &mainWindow());
    Kivora::AA_M::setEndHandler([](int) {});
    ui::TestHook::enable();
    platform::desktop::setOpenUrlHandler([this](const QUrl &url) {
        m_opened << QString::fromUtf8(url.toEncoded());
        return true;
    });

    Kivora::AA_F &main = mainWindow();
    main.Show();
    main.Move(0, 0, 12000, 9000);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

void TstShellBrowser::cleanupTestCase()
{
    platform::desktop::setOpenUrlHandler({});
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellBrowser::init()
{
    m_inst->writeIni(u"[Console]\r\nLang=es\r\n"_s);
    ui::TestHook::clear();
    m_opened.clear();
}

void TstShellBrowser::cleanup()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f != &mainWindow())
            f->unloadFor(platform::vbFormMDIForm);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
}

// Opens the window as the launcher does, with the parameter in sModuleParam. The second
// its first activation waits passes on the program's clock while the test waits.
Kivora::IN_F *TstShellBrowser::open(const QString &param, const QString &console)
{
    m_inst->writeIni(u"[Console]\r\nLang=es\r\n"_s + console);
    g().sModuleParam = param;
    auto *window = new Kivora::IN_F;
    QTimer clock;
    connect(&clock, &QTimer::timeout, &clock, [] { platform::Clock::advanceMonotonicMs(250); });
    clock.start(5);
    const bool opened = mainWindow().frm()->FormChild(window);
    clock.stop();
    return opened ? window : nullptr;
}

QStringList TstShellBrowser::shownPrompts() const
{
    QStringList prompts;
    for (const ui::Shown &s : ui::TestHook::shown())
        prompts << s.prompt;
    return prompts;
}

void TstShellBrowser::encodeSearchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("an address for the map")
        << u"googlemapsCalle Mayor Nº 5, 2"_s << kMap + u"Calle%20Mayor%20%205%2C%202"_s;
    QTest::newRow("an encoded blank is encoded again") << u"a%20b"_s << u"a%2520b"_s;
    QTest::newRow("every reserved sign")
        << u";?/:#&=+$,<>~ "_s << u"%3B%3F%2F%3A%23%26%3D%2B%24%2C%3C%3E%7E%20"_s;
    QTest::newRow("the abbreviations of number") << u"Nro.1 No.2 Nº3 º4"_s << u"1%202%203%204"_s;
    QTest::newRow("letter case counts") << u"GoogleMaps nº"_s << u"GoogleMaps%20n"_s;
    QTest::newRow("accents stay") << u"Peñíscola"_s << u"Peñíscola"_s;
}

void TstShellBrowser::encodeSearchText()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(Kivora::IN_F::encodeSearchText(text), encoded);
}

void TstShellBrowser::webAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handed"); // empty: not a web address
    QTest::newRow("https") << u"https://example.com/a"_s << u"https://example.com/a"_s;
    QTest::newRow("http") << u"http://example.com"_s << u"http://example.com"_s;
    QTest::newRow("scheme in capitals") << u"HTTPS://Example.com"_s << u"https://example.com"_s;
    QTest::newRow("a bare host") << u"www.example.com"_s << u"https://www.example.com"_s;
    QTest::newRow("a bare host with a port")
        << u"localhost:8080/x"_s << u"https://localhost:8080/x"_s;
    QTest::newRow("blanks around") << u"  example.com  "_s << u"https://example.com"_s;
    QTest::newRow("a blank in the path") << u"example.com/a b"_s << u"https://example.com/a%20b"_s;
    QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
    QTest::newRow("JavaScript in capitals") << u"JavaScript:alert(1)"_s << QString();
    QTest::newRow("mailto") << u"mailto:a@example.com"_s << QString();
    QTest::newRow("ftp") << u"ftp://example.com"_s << QString();
    QTest::newRow("no host") << u"http:///x"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TstShellBrowser::webAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, handed);
    QCOMPARE(Kivora::IN_F::webAddress(typed), handed);
}

void TstShellBrowser::opening_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("console"); // more [Console] lines
    QTest::addColumn<QString>("box"); // the address box afterwards
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("bars"); // the address and navigation bands show
    QTest::addColumn<QStringList>("boxes");
    const QString home = u"WebHome=www.kivora.example\r\n"_s;
    const QString homeUrl = u"https://www.kivora.example"_s;
    QTest::newRow("no parameter, no home page")
        << QString() << QString() << QString() << QStringList() << true << QStringList();
    QTest::newRow("no parameter, WebHome 0")
        << QString() << u"WebHome=0\r\n"_s << QString() << QStringList() << true << QStringList();
    QTest::newRow("no parameter: the home page")
        << QString() << home << homeUrl << QStringList { homeUrl } << true << QStringList();
    QTest::newRow("an address: no home page")
        << u"http://help.example/p.htm"_s << home << u"http://help.example/p.htm"_s
        << QStringList { u"http://help.example/p.htm"_s } << true << QStringList();
    QTest::newRow("address|no_url hides two bands")
        << u"https://help.example/v|no_url"_s << QString() << u"https://help.example/v"_s
        << QStringList { u"https://help.example/v"_s } << false << QStringList();
    QTest::newRow("another second part shows them")
        << u"https://help.example/v|url"_s << QString() << u"https://help.example/v"_s
        << QStringList { u"https://help.example/v"_s } << true << QStringList();
    QTest::newRow("encode: the map of an address")
        << u"encode:googlemapsCalle Mayor Nº 5, 2"_s << QString()
        << kMap + u"Calle%20Mayor%20%205%2C%202"_s
        << QStringList { kMap + u"Calle%20Mayor%20%205%2C%202"_s } << true << QStringList();
    QTest::newRow("encode: with no_url")
        << u"encode:googlemaps100%|no_url"_s << QString() << kMap + u"100%25"_s
        << QStringList { kMap + u"100%25"_s } << false << QStringList();
    QTest::newRow("an empty first part: the blank page")
        << u"|no_url"_s << home << QString() << QStringList() << false << QStringList();
    QTest::newRow("a file address is not opened")
        << u"file:///etc/passwd"_s << QString() << u"file:///etc/passwd"_s << QStringList() << true
        << QStringList { kInvalid };
    QTest::newRow("a javascript home page is not opened")
        << QString() << u"WebHome=javascript:alert(1)\r\n"_s << u"javascript:alert(1)"_s
        << QStringList() << true << QStringList { kInvalid };
}

void TstShellBrowser::opening()
{
    QFETCH(QString, param);
    QFETCH(QString, console);
    QFETCH(QString, box);
    QFETCH(QStringList, opened);
    QFETCH(bool, bars);
    QFETCH(QStringList, boxes);
    QPointer<Kivora::IN_F> w = open(param, console);
    QVERIFY(w);
    QCOMPARE(w->Caption(), u"Navegador Internet"_s);
    QCOMPARE(w->txAddress()->text(), box);
    QCOMPARE(m_opened, opened);
    QCOMPARE(shownPrompts(), boxes);
    QCOMPARE(w->ab->bands(u"tbAddress"_s).visible(), bars);
    QCOMPARE(w->ab->bands(u"tbStandard"_s).visible(), bars);
    QVERIFY(w->ab->bands(u"tbBasic"_s).visible());
    QVERIFY(w->browser->isVisible());
    QCOMPARE(w->browser->text(), opened.isEmpty() ? QString() : opened.constLast());
    QVERIFY(Kivora::IN_F::sBrowserUrl.isEmpty() || Kivora::IN_F::sBrowserUrl == u"0"_s);
}

// Leaving the address box goes to what it holds; leaving it unchanged, or for another
// program, opens nothing again.
void TstShellBrowser::typedAddresses()
{
    QPointer<Kivora::IN_F> w = open(u"https://one.example"_s);
    QVERIFY(w);
    QLineEdit *box = w->txAddress();
    const auto focus = [box](QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(box, &e);
    };
    box->deselect();
    focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QTRY_COMPARE(box->selectedText(), u"https://one.example"_s);
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    QCOMPARE(m_opened, QStringList { u"https://one.example"_s });

    box->setText(u"two.example"_s);
    focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCOMPARE(m_opened.size(), 1);
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    box->setText(u"javascript:alert(document.cookie)"_s);
    focus(QEvent::FocusOut, Qt::MouseFocusReason);
    QCOMPARE(shownPrompts(), QStringList { kInvalid });
    box->setText(QString());
    focus(QEvent::FocusOut, Qt::TabFocusReason);
    QCOMPARE(m_opened, (QStringList { u"https://one.example"_s, u"https://two.example"_s }));
    QCOMPARE(w->history(), m_opened);
    QCOMPARE(w->browser->text(), QString());

    // Stop opens nothing; Refresh hands the current address again.
    w->ab->click(u"bnStop"_s);
    w->ab->click(u"bnRefresh"_s);
    QCOMPARE(m_opened.size(), 3);
    QCOMPARE(m_opened.constLast(), u"https://two.example"_s);
}

void TstShellBrowser::backAndForward()
{
    QPointer<Kivora::IN_F> w = open(QString());
    QVERIFY(w);
    // Nothing handed over yet: back, forward and refresh do nothing and show nothing.
    for (const QString &tool : { u"bnPrev"_s, u"bnNext"_s, u"bnRefresh"_s })
        w->ab->click(tool);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(ui::TestHook::shown().isEmpty());

    for (const QString &a : { u"a.example"_s, u"b.example"_s, u"c.example"_s })
        QVERIFY(w->Navigate(a));
    const QStringList three { u"https://a.example"_s, u"https://b.example"_s,
        u"https://c.example"_s };
    QCOMPARE(w->history(), three);
    m_opened.clear();

    w->ab->click(u"bnPrev"_s);
    w->ab->click(u"bnPrev"_s);
    w->ab->click(u"bnPrev"_s); // at the first: nothing
    QCOMPARE(m_opened, (QStringList { three.at(1), three.at(0) }));
    QCOMPARE(w->txAddress()->text(), three.at(0));
    w->ab->click(u"bnNext"_s);
    QCOMPARE(w->historyIndex(), 1);
    QCOMPARE(w->txAddress()->text(), three.at(1));

    // A new address from the middle drops the ones ahead.
    QVERIFY(w->Navigate(u"https://d.example"_s));
    QCOMPARE(w->history(), (QStringList { three.at(0), three.at(1), u"https://d.example"_s }));
    m_opened.clear();
    w->ab->click(u"bnNext"_s);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(w->historyIndex(), 2);

    // A desktop that refuses the address: the window stays where it was.
    platform::desktop::setOpenUrlHandler([](const QUrl &) { return false; });
    w->ab->click(u"bnPrev"_s);
    QVERIFY(!w->Navigate(u"https://e.example"_s));
    platform::desktop::setOpenUrlHandler([this](const QUrl &url) {
        m_opened << QString::fromUtf8(url.toEncoded());
        return true;
    });
    QCOMPARE(w->historyIndex(), 2);
    QCOMPARE(w->history().size(), 3);
    QCOMPARE(w->txAddress()->text(), u"https://d.example"_s);
}

QTEST_MAIN(TstShellBrowser)
#include "tst_shell_browser.moc"
