// The main window's background picture, the arrangement of its child windows and the two
// information boxes of its status bar (the database connections, the PC's addresses).

#include "AA_F.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/files/Paths.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Twips.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QMdiArea>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

// What the window keeps for its background and its address fetch.
class AA_F::Windows final : public QObject
{
public:
    explicit Windows(QObject *parent)
        : QObject(parent)
    { }

    QImage source; // the picture as loaded, at its own size
    QBrush plain; // the workspace's own background, for no picture
    QNetworkAccessManager *net = nullptr;
    bool fetching = false;
};

namespace {

constexpr int kPublicIpTimeoutMs = 5000;

QString iniRead(const QString &key, const QString &def = {})
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, u"Console"_s, key, def);
}

QString backgroundFolder()
{
    return AA_M::g().sPathApp + u"/Background"_s;
}

// The chosen file lies in the Background folder itself, whatever way its path is written.
bool inBackgroundFolder(const QString &path)
{
    const QString folder = QDir(backgroundFolder()).canonicalPath();
    const QString parent = QDir(QFileInfo(path).absolutePath()).canonicalPath();
    return !folder.isEmpty() && parent == folder;
}

// The public-address page's address, or none for a setting that names no web page.
QUrl publicIpUrl()
{
    QString text = vb::Trim(iniRead(u"PublicIpUrl"_s));
    if (text.isEmpty() || text == u"0"_s)
        return {};
    if (!text.contains(u"://"_s))
        text.prepend(u"https://"_s);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https"_s && scheme != u"http"_s))
        return {};
    return url;
}

} // namespace

void AA_F::initWindows()
{
    m_windows = new Windows(this);
    m_windows->plain = area()->background();
    connect(m_frm, &OvControls::Frm::evtAfterChild, this,
        [this](QString &sParam, bool &bCancelled) { Frm_evtAfterChild(sParam, bCancelled); });
    // After the form manager has given the window its size at the load.
    connect(this, &platform::Form::Loaded, this, [this] { loadBackground(); });
    connect(this, &platform::Form::Resized, this, [this] { MDIForm_Resize(); });
}

void AA_F::loadBackground()
{
    setBackground(iniRead(u"Background"_s));
}

void AA_F::MDIForm_Resize()
{
    setBackground({});
}

void AA_F::setBackground(const QString &sFile)
{
    Windows &w = *m_windows;
    if (!sFile.isEmpty()) {
        const QString path = backgroundFolder() + u'/' + sFile;
        if (AA_M::oUniversal().File_Exists(path, 0, false)) {
            // A picture that does not load leaves the one before.
            QImage picture;
            if (picture.load(path))
                w.source = picture;
        } else {
            w.source = QImage();
        }
    }
    if (w.source.isNull()) {
        area()->setBackground(w.plain);
        return;
    }
    // Stretched to the window less its borders, bars and status band, over the workspace's
    // own colour, so the picture never repeats.
    const QSize stretched(twips::px(Width() - 100), twips::px(Height() - 1200));
    const QSize canvasSize = area()->size();
    if (stretched.isEmpty() || canvasSize.isEmpty())
        return;
    QPixmap canvas(canvasSize);
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), w.plain);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), stretched), w.source);
    painter.end();
    area()->setBackground(QBrush(canvas));
    area()->viewport()->update();
}

void AA_F::chooseBackground()
{
    try {
        const QString folder = backgroundFolder();
        const QString chosen = platform::path::fromWindows(
            ui::GetOpenFileName(AA_M::tr(u"Cambiar fondo"_s), folder, AA_M::tr(u"Ninguno"_s),
                AA_M::tr(u"Imágenes"_s) + u" (*.bmp;*.jpg)|*.bmp;*.jpg"_s, this));
        if (chosen.isEmpty())
            return;
        if (!inBackgroundFolder(chosen)) {
            ui::MsgBox(XX_M_Message::messageText(190) + u"\r\n"_s
                    + QDir::toNativeSeparators(folder + u'/'),
                ui::vbOKOnly | ui::vbCritical);
            return;
        }
        // The proposed name is no picture: choosing it clears the background.
        const QString name = QFileInfo(chosen).fileName();
        setBackground(name.isEmpty() ? u" "_s : name);
        AA_M::oUniversal().File_IniWrite(AA_M::g().sPathIni, u"Console"_s, u"Background"_s, name);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"AA_F::setBackground"_s);
        AA_M::endAfterError();
    }
}

void AA_F::arrangeWindows(int nMode)
{
    QList<QPointer<platform::Form>> children;
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (f != this)
            children.append(f);
    }
    // A window that refuses is left where it is, and the next one is arranged.
    const auto tolerant = [](auto &&step) {
        try {
            step();
        } catch (const OvError &) { }
    };
    switch (nMode) {
    case 0: {
        int left = -300;
        int top = -300;
        for (const QPointer<platform::Form> &f : children) {
            left += 450;
            top += 400;
            if (f && f->formState() == platform::FormState::Normal)
                tolerant([&] { f->Move(left, top); });
        }
        break;
    }
    case 1:
        // From the last loaded down; closing one may close others with it.
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            if (const QPointer<platform::Form> f = children.at(i))
                tolerant([&] { f->Unload(); });
        }
        break;
    case 2:
        for (const QPointer<platform::Form> &f : children) {
            if (OvControls::Frm *frm = f ? OvControls::Frm::of(f) : nullptr)
                tolerant([&] { frm->FormCenter(this); });
        }
        break;
    case 3: {
        const int width = int(vb::Val(iniRead(u"FormSizeW"_s, u"9600"_s)));
        const int height = int(vb::Val(iniRead(u"FormSizeH"_s, u"7500"_s)));
        if (width <= 0 || height <= 0)
            break;
        for (const QPointer<platform::Form> &f : children) {
            // The dialogs, smaller than the standard size, keep theirs.
            if (!f || f->formState() != platform::FormState::Normal || f->Width() < 9600
                || f->Height() < 7500)
                continue;
            tolerant([&] { f->Move(f->Left(), f->Top(), width, height); });
        }
        break;
    }
    default:
        break;
    }
}

void AA_F::Frm_evtAfterChild(QString &sParam, bool &bCancelled)
{
    Q_UNUSED(bCancelled)
    // Confirmed or not, the sizes in the settings are applied.
    if (sParam == u"PF_F_Ventana"_s)
        arrangeWindows(3);
}

void AA_F::showConnections()
{
    try {
        QString text;
        platform::ado::Recordset rs;
        if (AA_M::oAdo().GetRs(u"SHOW PROCESSLIST"_s, rs)) {
            for (; !rs.Eof(); rs.MoveNext())
                text += rs.Fields(2).Value().toString() + u"\r\n"_s;
        }
        rs.Close();
        ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, AA_M::tr(u"Conexiones"_s));
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"AA_F::showConnections"_s);
        AA_M::endAfterError();
    }
}

QString AA_F::publicAddressOf(const QString &page)
{
    // A page that is the address alone.
    const QString whole = page.trimmed();
    if (!QHostAddress(whole).isNull())
        return whole;
    // The maker's page: the address one character after "IP:", up to "</font>".
    const qsizetype p = page.indexOf(u"IP:"_s);
    if (p < 0)
        return {};
    const qsizetype end = page.indexOf(u"</font>"_s, p + 5, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    return page.mid(p + 4, end - (p + 4));
}

QString AA_F::localAddress()
{
    QString loopback;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning))
            continue;
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (ip.isLoopback()) {
                loopback = ip.toString();
                continue;
            }
            return ip.toString();
        }
    }
    return loopback.isEmpty() ? u"127.0.0.1"_s : loopback;
}

void AA_F::showPublicIp()
{
    Windows &w = *m_windows;
    // A second click while the page is on its way adds nothing.
    if (w.fetching)
        return;
    QString address;
    const QUrl url = publicIpUrl();
    if (url.isValid()) {
        w.fetching = true;
        if (!w.net)
            w.net = new QNetworkAccessManager(&w);
        QNetworkRequest request(url);
        request.setTransferTimeout(kPublicIpTimeoutMs);
        QPointer<QNetworkReply> reply = w.net->get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kPublicIpTimeoutMs, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (reply) {
            if (!reply->isFinished())
                reply->abort();
            else if (reply->error() == QNetworkReply::NoError)
                address = publicAddressOf(QString::fromUtf8(reply->readAll()));
            reply->deleteLater();
        }
        w.fetching = false;
    }
    const QString text = AA_M::tr(u"Pública"_s) + u": \t"_s + address + u"\r\n"_s
        + AA_M::tr(u"Privada"_s) + u": \t"_s + localAddress();
    ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, u"IP"_s);
}

} // namespace Kivora
