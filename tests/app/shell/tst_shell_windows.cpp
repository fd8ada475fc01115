// The main window's background and the arrangement of its child windows, the public and
// private address box, the work-date dialog and the window-size preference.
#include "installation.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "AA_M_Internal.h"
#include "PF_F_Ventana.h"
#include "XX_F_Date.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Host.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
using Kivora::AA_M::mainWindow;
namespace ui = platform::ui;

namespace {

const QString kAbsent = u"<absent>"_s;

// A child window of the main window, which can refuse to close. It has no form manager,
// whose resizer would keep it from getting smaller than it loaded.
class ChildWindow final : public platform::Form
{
public:
    explicit ChildWindow(const QString &name)
    {
        setObjectName(name);
        setCaption(name);
        setMDIChild(true);
    }
    bool refuse = false;

protected:
    void Form_QueryUnload(int &Cancel, int UnloadMode) override
    {
        if (refuse && UnloadMode != platform::vbFormMDIForm)
            Cancel = 1;
    }
};

// Serves one page to whoever asks, or closes the connection without an answer.
class PageServer final : public QObject
{
public:
    PageServer(const QByteArray &statusLine, const QByteArray &body)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, statusLine, body] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++requests;
                auto request = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s, request, statusLine, body] {
                    *request += s->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    if (!statusLine.isEmpty()) {
                        s->write(statusLine + "\r\nContent-Type: text/html\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                            + body);
                    }
                    s->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int requests = 0;

private:
    QTcpServer m_server;
};

QString iniValue(const QString &key)
{
    return OvObjects::Ov_M_File::File_IniRead(g().sPathIni, u"Console"_s, key, kAbsent);
}

// The picture behind the child windows; null when the workspace shows its own colour.
QImage backgroundImage()
{
    return mainWindow().area()->background().texture().toImage();
}

void savePicture(const QString &path, const QColor &color)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(color);
    QVERIFY(picture.save(path, "BMP"));
}

} // namespace

class TstShellWindows final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cascade();
    void closeAll();
    void standardSize_data();
    void standardSize();
    void background_data();
    void background();
    void backgroundFollowsTheWindow();
    void chooseBackground_data();
    void chooseBackground();
    void publicAddressOf_data();
    void publicAddressOf();
    void publicIpBox_data();
    void publicIpBox();
    void workDate_data();
    void workDate();
    void windowSize_data();
    void windowSize();
    void windowSizeArrangesChildren();

private:
    QList<ChildWindow *> openChildren(int count);
    void writeIni(const QString &console);

    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellWindows::initTestCase()
{
    for (const char *name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY" })
        qunsetenv(name);
    platform::UserLocale::setStorePath(QString());
    ui::installWidgetDialogs();
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s,
        m_inst->path(u"Lang/Lang.csv"_s)));
    QVERIFY(QDir(m_inst->root).mkpath(u"Background"_s));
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

void TstShellWindows::cleanupTestCase()
{
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellWindows::init()
{
    writeIni({});
    ui::TestHook::clear();
    platform::UserLocale::reset();
    mainWindow().setBackground(u" "_s);
}

void TstShellWindows::cleanup()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f != &mainWindow())
            f->unloadFor(platform::vbFormMDIForm);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstShellWindows::writeIni(const QString &console)
{
    m_inst->writeIni(u"[Console]\r\nLang=es\r\n"_s + console);
}

QList<ChildWindow *> TstShellWindows::openChildren(int count)
{
    QList<ChildWindow *> children;
    for (int i = 0; i < count; ++i) {
        auto *child = new ChildWindow(u"frmChild%1"_s.arg(i));
        child->Show();
        children.append(child);
    }
    return children;
}

void TstShellWindows::cascade()
{
    const QList<ChildWindow *> children = openChildren(3);
    mainWindow().arrangeWindows(0);
    const QList<QPoint> twipsAt { { 150, 100 }, { 600, 500 }, { 1050, 900 } };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(children.at(i)->subWindow()->pos(),
            QPoint(twips::px(twipsAt.at(i).x()), twips::px(twipsAt.at(i).y())));
    }
}

void TstShellWindows::closeAll()
{
    const QList<ChildWindow *> children = openChildren(3);
    children.at(1)->refuse = true;
    const QPointer<ChildWindow> first = children.at(0);
    const QPointer<ChildWindow> last = children.at(2);
    mainWindow().arrangeWindows(1);
    // The one that refuses stays; the windows on both sides of it close all the same.
    QVERIFY(!first || !first->isLoaded());
    QVERIFY(!last || !last->isLoaded());
    QCOMPARE(
        platform::Form::loadedForms(), (QList<platform::Form *> { &mainWindow(), children.at(1) }));
    children.at(1)->refuse = false;
}

void TstShellWindows::standardSize_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QSize>("before"); // twips
    QTest::addColumn<QSize>("after");
    const QString big = u"FormSizeW=12000\r\nFormSizeH=9000\r\n"_s;
    QTest::newRow("the standard size") << big << QSize(9600, 7500) << QSize(12000, 9000);
    QTest::newRow("larger") << big << QSize(14000, 10500) << QSize(12000, 9000);
    QTest::newRow("a pixel narrower") << big << QSize(9585, 7500) << QSize(9585, 7500);
    QTest::newRow("a pixel lower") << big << QSize(9600, 7485) << QSize(9600, 7485);
    QTest::newRow("a dialog") << big << QSize(4500, 4500) << QSize(4500, 4500);
    QTest::newRow("no settings") << QString() << QSize(14000, 10500) << QSize(9600, 7500);
    QTest::newRow("trailing letters") << u"FormSizeW=10500px\r\nFormSizeH=8100px\r\n"_s
                                      << QSize(9600, 7500) << QSize(10500, 8100);
}

void TstShellWindows::standardSize()
{
    QFETCH(QString, settings);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    writeIni(settings);
    ChildWindow *child = openChildren(1).constFirst();
    child->Move(0, 0, before.width(), before.height());
    mainWindow().arrangeWindows(3);
    QCOMPARE(QSize(child->Width(), child->Height()), after);
}

void TstShellWindows::background_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("picture");
    QTest::newRow("a fresh workstation") << QString() << false;
    QTest::newRow("a picture of the folder") << u"Background=blue.bmp\r\n"_s << true;
    QTest::newRow("a missing file") << u"Background=gone.jpg\r\n"_s << false;
    QTest::newRow("an empty key") << u"Background=\r\n"_s << false;
}

void TstShellWindows::background()
{
    QFETCH(QString, settings);
    QFETCH(bool, picture);
    savePicture(m_inst->path(u"Background/blue.bmp"_s), Qt::blue);
    writeIni(settings);
    Kivora::AA_F &main = mainWindow();
    main.loadBackground();
    const QImage shown = backgroundImage();
    QCOMPARE(!shown.isNull(), picture);
    if (!picture)
        return;
    // The picture is stretched to the window less 100 × 1200 twips, over the workspace's
    // own colour, never repeated.
    QCOMPARE(shown.size(), main.area()->size());
    const QSize stretched(twips::px(main.Width() - 100), twips::px(main.Height() - 1200));
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(stretched.width() - 1, stretched.height() - 1), QColor(Qt::blue));
    QVERIFY(shown.pixelColor(stretched.width(), 0) != QColor(Qt::blue));
    QVERIFY(shown.pixelColor(0, stretched.height()) != QColor(Qt::blue));
}

void TstShellWindows::backgroundFollowsTheWindow()
{
    const QString file = m_inst->path(u"Background/green.bmp"_s);
    savePicture(file, Qt::green);
    Kivora::AA_F &main = mainWindow();
    main.setBackground(u"green.bmp"_s);
    QVERIFY(!backgroundImage().isNull());

    // Resizing stretches the picture again without reading the file.
    QVERIFY(QFile::remove(file));
    main.Move(0, 0, 13500, 10500);
    const QImage shown = backgroundImage();
    QCOMPARE(shown.size(), main.area()->size());
    QCOMPARE(shown.pixelColor(twips::px(13500 - 100) - 1, 0), QColor(Qt::green));

    // A file that holds no picture leaves the one before.
    testsupport::writeBytes(m_inst->path(u"Background/broken.jpg"_s), "no picture");
    main.setBackground(u"broken.jpg"_s);
    QCOMPARE(backgroundImage().pixelColor(0, 0), QColor(Qt::green));
    main.Move(0, 0, 12000, 9000);
}

void TstShellWindows::chooseBackground_data()
{
    QTest::addColumn<QString>("chosen"); // below the installation; empty for a cancel
    QTest::addColumn<QString>("stored"); // [Console] Background afterwards
    QTest::addColumn<bool>("refused"); // message 190
    QTest::addColumn<bool>("picture");
    QTest::newRow("a picture of the folder")
        << u"Background/blue.bmp"_s << u"blue.bmp"_s << false << true;
    QTest::newRow("written with backslashes")
        << u"Background\\blue.bmp"_s << u"blue.bmp"_s << false << true;
    QTest::newRow("the proposed name") << u"Background/Ninguno"_s << u"Ninguno"_s << false << false;
    QTest::newRow("out of the folder through ..")
        << u"Background/../blue.bmp"_s << kAbsent << true << false;
    QTest::newRow("a subfolder") << u"Background/sub/blue.bmp"_s << kAbsent << true << false;
    QTest::newRow("a folder whose name begins alike")
        << u"Background2/blue.bmp"_s << kAbsent << true << false;
    QTest::newRow("another folder") << u"Data/blue.bmp"_s << kAbsent << true << false;
    QTest::newRow("cancelled") << QString() << kAbsent << false << false;
}

void TstShellWindows::chooseBackground()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QFETCH(bool, picture);
    for (const QString &folder : { u"Background/sub"_s, u"Background2"_s })
        QVERIFY(QDir(m_inst->root).mkpath(folder));
    for (const QString &file : { u"Background/blue.bmp"_s, u"Background/sub/blue.bmp"_s,
             u"Background2/blue.bmp"_s, u"Data/blue.bmp"_s, u"blue.bmp"_s })
        savePicture(m_inst->path(file), Qt::blue);
    if (chosen.isEmpty())
        ui::TestHook::pushCancel();
    else
        ui::TestHook::pushText(m_inst->root + u'/' + chosen);

    mainWindow().chooseBackground();

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.at(0).kind, u"OpenFile"_s);
    QCOMPARE(shown.at(0).title, u"Cambiar fondo"_s);
    QCOMPARE(shown.at(0).defaultText, g().sPathApp + u"/Background/Ninguno"_s);
    QCOMPARE(shown.at(0).prompt, u"Imágenes (*.bmp;*.jpg)|*.bmp;*.jpg"_s);
    QCOMPARE(shown.size(), refused ? 2 : 1);
    if (refused) {
        QCOMPARE(shown.at(1).prompt,
            u"La carpeta donde debe guardar las imágenes es:\r\n"_s + g().sPathApp
                + u"/Background/"_s);
        QCOMPARE(shown.at(1).style & 0x70, int(ui::vbCritical));
    }
    QCOMPARE(iniValue(u"Background"_s), stored);
    QCOMPARE(!backgroundImage().isNull(), picture);
}

void TstShellWindows::publicAddressOf_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("address");
    QTest::newRow("the maker's page")
        << u"<html><body><font size=2>Su IP: 81.32.4.17</font></body></html>"_s << u"81.32.4.17"_s;
    QTest::newRow("the end in capitals") << u"IP: 81.32.4.17</FONT>"_s << u"81.32.4.17"_s;
    QTest::newRow("an end before the address")
        << u"</font>IP: 81.32.4.17</font>"_s << u"81.32.4.17"_s;
    QTest::newRow("one character after IP: is skipped")
        << u"IP:81.32.4.17</font>"_s << u"1.32.4.17"_s;
    QTest::newRow("ip: in small letters") << u"ip: 81.32.4.17</font>"_s << QString();
    QTest::newRow("no IP:") << u"<font>81.32.4.17</font>"_s << QString();
    QTest::newRow("no end") << u"IP: 81.32.4.17"_s << QString();
    QTest::newRow("nothing between") << u"IP: </font>"_s << QString();
    QTest::newRow("a bare address") << u"81.32.4.17\r\n"_s << u"81.32.4.17"_s;
    QTest::newRow("a bare IPv6 address") << u" 2001:db8::17\n"_s << u"2001:db8::17"_s;
    QTest::newRow("an empty page") << QString() << QString();
}

void TstShellWindows::publicAddressOf()
{
    QFETCH(QString, page);
    QFETCH(QString, address);
    QCOMPARE(Kivora::AA_F::publicAddressOf(page), address);
}

void TstShellWindows::publicIpBox_data()
{
    QTest::addColumn<QString>("setting"); // %1 the page server's port
    QTest::addColumn<QByteArray>("statusLine"); // empty: no answer
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("asked"); // the page was asked for
    const QByteArray ok = "HTTP/1.0 200 OK";
    const QByteArray page = "<html><body><font size=2>IP: 81.32.4.17</font></body></html>";
    const QString url = u"http://127.0.0.1:%1/ip"_s;
    QTest::newRow("the maker's page") << url << ok << page << u"81.32.4.17"_s << true;
    QTest::newRow("a bare address")
        << url << ok << QByteArray("81.32.4.17\n") << u"81.32.4.17"_s << true;
    QTest::newRow("no answer") << url << QByteArray() << QByteArray() << QString() << true;
    QTest::newRow("an error page")
        << url << QByteArray("HTTP/1.0 404 Not Found") << page << QString() << true;
    QTest::newRow("no setting") << QString() << ok << page << QString() << false;
    QTest::newRow("not a web address")
        << u"ftp://127.0.0.1:%1/ip"_s << ok << page << QString() << false;
}

void TstShellWindows::publicIpBox()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, body);
    QFETCH(QString, address);
    QFETCH(bool, asked);
    PageServer server(statusLine, body);
    QVERIFY(server.port() != 0);
    if (!setting.isEmpty())
        writeIni(u"PublicIpUrl="_s + setting.arg(server.port()) + u"\r\n"_s);

    mainWindow().showPublicIp();

    QCOMPARE(server.requests > 0, asked);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, u"IP"_s);
    QCOMPARE(shown.at(0).style & 0x70, int(ui::vbInformation));
    QCOMPARE(shown.at(0).prompt,
        u"Pública: \t"_s + address + u"\r\nPrivada: \t"_s + Kivora::AA_F::localAddress());
}

void TstShellWindows::workDate_data()
{
    QTest::addColumn<bool>("serverPc");
    QTest::addColumn<QString>("typed"); // digits typed, "<clear>" or "<esc>"
    QTest::addColumn<int>("workDate");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("panel");
    QTest::newRow("server PC, a new date")
        << true << u"15032024"_s << 20240315 << true << u"Manual: 15/03/2024"_s;
    QTest::newRow("client PC, a new date")
        << false << u"15032024"_s << 20240315 << true << u"15/03/2024"_s;
    QTest::newRow("server PC, the date shown")
        << true << QString() << 20240310 << true << u"Manual: 10/03/2024"_s;
    QTest::newRow("a day that does not exist")
        << true << u"31022024"_s << 20240310 << false << u"Auto: 10/03/2024"_s;
    QTest::newRow("an empty box") << true << u"<clear>"_s << 20240310 << false
                                  << u"Auto: 10/03/2024"_s;
    QTest::newRow("Escape") << false << u"<esc>"_s << 20240310 << false << u"10/03/2024"_s;
}

void TstShellWindows::workDate()
{
    QFETCH(bool, serverPc);
    QFETCH(QString, typed);
    QFETCH(int, workDate);
    QFETCH(bool, manual);
    QFETCH(QString, panel);
    g().bServerPc = serverPc;
    g().dWorkDate = 20240310;
    g().bManualDate = false;
    const platform::BarTool pnFecha = mainWindow().ab()->tools(u"pnFecha"_s);
    pnFecha.setCaption(serverPc ? u"Auto: 10/03/2024"_s : u"10/03/2024"_s);

    QPointer<Kivora::XX_F_Date> dialog = new Kivora::XX_F_Date;
    QVERIFY(mainWindow().frm()->FormChild(dialog));
    QCOMPARE(dialog->Caption(), u"Fecha"_s);
    QCOMPARE(dialog->txtDate_LD->text(), u"10/03/2024"_s);
    QCOMPARE(QApplication::focusWidget(), dialog->txtDate_LD);

    if (typed == u"<esc>"_s) {
        QTest::keyClick(dialog->txtDate_LD, Qt::Key_Escape);
    } else {
        if (typed == u"<clear>"_s) {
            dialog->txtDate_LD->selectAll();
            QTest::keyClick(dialog->txtDate_LD, Qt::Key_Backspace);
        } else if (!typed.isEmpty()) {
            QTest::keyClicks(dialog->txtDate_LD, typed);
        }
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    }
    QTRY_VERIFY(!dialog || !dialog->isLoaded());

    QCOMPARE(g().dWorkDate, workDate);
    QCOMPARE(g().bManualDate, manual);
    QCOMPARE(pnFecha.caption(), panel);
}

void TstShellWindows::windowSize_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("height"); // the boxes afterwards
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("storedHeight");
    QTest::addColumn<QString>("storedWidth");
    QTest::addColumn<bool>("open");
    const QString small = u"FormSizeH=5000\r\nFormSizeW=5000\r\n"_s;
    const QString some = u"FormSizeH=9000\r\nFormSizeW=12000\r\n"_s;
    QTest::newRow("empty settings")
        << QString() << QStringList() << u"7500"_s << u"9600"_s << kAbsent << kAbsent << true;
    QTest::newRow("trailing letters")
        << u"FormSizeH=9000abc\r\nFormSizeW=12000 px\r\n"_s << QStringList() << u"9000"_s
        << u"12000"_s << u"9000abc"_s << u"12000 px"_s << true;
    QTest::newRow("Normal") << some << QStringList { u"Normal"_s, u"Aceptar"_s } << u"7500"_s
                            << u"9600"_s << u"7500"_s << u"9600"_s << false;
    QTest::newRow("Grande") << some << QStringList { u"Grande"_s, u"Aceptar"_s } << u"9400"_s
                            << u"18700"_s << u"9400"_s << u"18700"_s << false;
    QTest::newRow("+10%") << QString() << QStringList { u"+10%"_s } << u"8250"_s << u"10560"_s
                          << kAbsent << kAbsent << true;
    QTest::newRow("+20% once, accepted")
        << QString() << QStringList { u"+20%"_s, u"Aceptar"_s } << u"9000"_s << u"11520"_s
        << u"9000"_s << u"11520"_s << false;
    QTest::newRow("+20% three times")
        << QString() << QStringList { u"+20%"_s, u"+20%"_s, u"+20%"_s } << u"12960"_s
        << u"16588,8"_s << kAbsent << kAbsent << true;
    QTest::newRow("+20% three times, then Aceptar")
        << QString() << QStringList { u"+20%"_s, u"+20%"_s, u"+20%"_s, u"Aceptar"_s } << u"12000"_s
        << u"16588,8"_s << kAbsent << kAbsent << true;
    QTest::newRow("5000 × 5000, the first Aceptar")
        << small << QStringList { u"Aceptar"_s } << u"7500"_s << u"5000"_s << u"5000"_s << u"5000"_s
        << true;
    QTest::newRow("5000 × 5000, the second Aceptar")
        << small << QStringList { u"Aceptar"_s, u"Aceptar"_s } << u"7500"_s << u"9600"_s
        << u"5000"_s << u"5000"_s << true;
    QTest::newRow("5000 × 5000, the third Aceptar")
        << small << QStringList { u"Aceptar"_s, u"Aceptar"_s, u"Aceptar"_s } << u"7500"_s
        << u"9600"_s << u"7500"_s << u"9600"_s << false;
    QTest::newRow("too wide") << u"FormSizeH=9000\r\nFormSizeW=25000\r\n"_s
                              << QStringList { u"Aceptar"_s } << u"9000"_s << u"20000"_s
                              << u"9000"_s << u"25000"_s << true;
    QTest::newRow("the limits themselves")
        << u"FormSizeH=12000\r\nFormSizeW=20000\r\n"_s << QStringList { u"Aceptar"_s } << u"12000"_s
        << u"20000"_s << u"12000"_s << u"20000"_s << false;
    QTest::newRow("Escape") << some << QStringList { u"Normal"_s, u"<esc>"_s } << u"7500"_s
                            << u"9600"_s << u"9000"_s << u"12000"_s << false;
}

void TstShellWindows::windowSize()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, clicks);
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, storedHeight);
    QFETCH(QString, storedWidth);
    QFETCH(bool, open);
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    writeIni(settings);
    QPointer<Kivora::PF_F_Ventana> dialog = new Kivora::PF_F_Ventana;
    QVERIFY(mainWindow().frm()->FormChild(dialog));
    QCOMPARE(dialog->Caption(), u"Tamaño de Ventanas"_s);
    QCOMPARE(QApplication::focusWidget(), dialog->txtVentanaAncho_NU);

    for (const QString &click : clicks) {
        QVERIFY(dialog && dialog->isLoaded());
        if (click == u"<esc>"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            continue;
        }
        QPushButton *button = nullptr;
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == click)
                button = b;
        }
        QVERIFY2(button, qPrintable(click));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_COMPARE(dialog && dialog->isLoaded(), open);
    if (open) {
        QCOMPARE(dialog->txtVentanaAlto_NU->text(), height);
        QCOMPARE(dialog->txtVentanaAncho_NU->text(), width);
    }
    QCOMPARE(iniValue(u"FormSizeH"_s), storedHeight);
    QCOMPARE(iniValue(u"FormSizeW"_s), storedWidth);
}

void TstShellWindows::windowSizeArrangesChildren()
{
    const QList<ChildWindow *> children = openChildren(2);
    children.at(0)->Move(0, 0, 9600, 7500);
    children.at(1)->Move(0, 0, 4500, 4500);

    QPointer<Kivora::PF_F_Ventana> dialog = new Kivora::PF_F_Ventana;
    QVERIFY(mainWindow().frm()->FormChild(dialog));
    dialog->txtVentanaAlto_NU->setText(u"9000"_s);
    dialog->txtVentanaAncho_NU->setText(u"12000"_s);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!dialog || !dialog->isLoaded());
    QCOMPARE(QSize(children.at(0)->Width(), children.at(0)->Height()), QSize(12000, 9000));
    QCOMPARE(QSize(children.at(1)->Width(), children.at(1)->Height()), QSize(4500, 4500));

    // Closed without Aceptar, it still applies the sizes the settings hold.
    writeIni(u"FormSizeH=8100\r\nFormSizeW=10500\r\n"_s);
    dialog = new Kivora::PF_F_Ventana;
    QVERIFY(mainWindow().frm()->FormChild(dialog));
    dialog->txtVentanaAncho_NU->setText(u"19000"_s);
    QTest::keyClick(dialog->txtVentanaAncho_NU, Qt::Key_Escape);
    QTRY_VERIFY(!dialog || !dialog->isLoaded());
    QCOMPARE(QSize(children.at(0)->Width(), children.at(0)->Height()), QSize(10500, 8100));
    QCOMPARE(iniValue(u"FormSizeW"_s), u"10500"_s);
}

QTEST_MAIN(TstShellWindows)
#include "tst_shell_windows.moc"
