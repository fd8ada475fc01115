#include "IN_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Desktop.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;

QString IN_F::sBrowserUrl;

namespace {

const QString kBlank = u"about:blank"_s;
const QString kMapSearch = u"https://maps.google.com/maps?q="_s;

} // namespace

IN_F::IN_F()
{
    setObjectName(u"IN_F"_s);
    setCaption(u"Navegador Internet"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    Control(fr).setIndex(0);
    fr->setFrameShape(QFrame::NoFrame);
    Control(fr).move(0, 0, 9600, 7500);

    ab = new platform::Bar(fr);
    ab->setObjectName(u"ab"_s);
    ab->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    ab->addTool(u"tbBasic"_s, u"bnHelp"_s, u"Ayuda"_s);
    ab->addBand(u"tbStandard"_s, platform::BandKind::Toolbar);
    for (const auto &[name, caption] :
        { std::pair { u"bnPrev"_s, u"Anterior"_s }, std::pair { u"bnNext"_s, u"Siguiente"_s } })
        ab->addTool(u"tbStandard"_s, name, caption, caption);
    auto *standard = qobject_cast<QToolBar *>(ab->bands(u"tbStandard"_s).widget());
    if (standard)
        standard->addSeparator()->setObjectName(u"sep1"_s);
    for (const auto &[name, caption] :
        { std::pair { u"bnStop"_s, u"Detener"_s }, std::pair { u"bnRefresh"_s, u"Refrescar"_s } })
        ab->addTool(u"tbStandard"_s, name, caption, caption);
    ab->addBand(u"tbAddress"_s, platform::BandKind::Toolbar);
    m_address = new QLineEdit;
    m_address->setObjectName(u"txAddress"_s);
    m_address->setMinimumWidth(320);
    if (auto *band = qobject_cast<QToolBar *>(ab->bands(u"tbAddress"_s).widget()))
        band->addWidget(m_address)->setObjectName(u"txAddress"_s);
    m_address->installEventFilter(this);
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });

    // Where the page would show: the window stays on its blank page and names the address
    // that went to the desktop's browser.
    browser = new QLabel(fr);
    browser->setObjectName(u"browser"_s);
    browser->setAlignment(Qt::AlignCenter);
    browser->setAutoFillBackground(true);
    browser->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette page = browser->palette();
    page.setColor(QPalette::Window, Qt::white);
    browser->setPalette(page);

    m_frm = new OvControls::Frm(this);
    // The page fills what the bands leave of the frame.
    m_frm->setResizeCtlsExcepted(u"ab,browser"_s);
    connect(m_frm, &OvControls::Frm::evtAfterResize, this, [this] { placeBrowser(); });
}

IN_F::~IN_F() = default;

void IN_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = AA_M::g().sModuleParam;
        sBrowserUrl = u.Str_SplitAndGet(param, u"|"_s, 0);
        if (!sBrowserUrl.isEmpty() && sBrowserUrl.startsWith(u"encode:"_s))
            sBrowserUrl = encodeSearchText(sBrowserUrl.remove(u"encode:"_s));
        if (u.Str_SplitAndGet(param, u"|"_s, 1) == u"no_url"_s) {
            ab->bands(u"tbAddress"_s).setVisible(false);
            ab->bands(u"tbStandard"_s).setVisible(false);
        }
        if (sBrowserUrl != u"0"_s) {
            m_address->setText(sBrowserUrl);
            sBrowserUrl.clear();
        } else {
            const QString home
                = u.File_IniRead(AA_M::g().sPathIni, u"Console"_s, u"WebHome"_s, QString());
            m_address->setText(home == u"0"_s ? QString() : home);
        }
        showPage(kBlank);
        browser->hide();
        placeBrowser();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"IN_F::Form_Load"_s);
    }
}

void IN_F::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        try {
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                    | Qt::WindowCloseButtonHint);
            }
            XX_M_General::setFormSize(this, 100, 100);
            AA_M::oUniversal().App_Wait(1);
            placeBrowser();
            browser->show();
            Navigate(m_address->text());
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, u"IN_F::Form_Activate"_s);
            return;
        }
    }
    AA_M::shell().loadingModule(this, false);
}

void IN_F::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(UnloadMode)
    m_closing = Cancel == 0;
}

bool IN_F::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_address) {
        if (event->type() == QEvent::FocusIn) {
            ab_ToolGotFocus(u"txAddress"_s);
        } else if (event->type() == QEvent::FocusOut) {
            // Another program or a menu taking the focus is no leaving of the box.
            // A window that closes goes nowhere either.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && !m_closing && isVisible())
                ab_ToolLostFocus(u"txAddress"_s);
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void IN_F::ab_ToolGotFocus(const QString &tool)
{
    if (tool != u"txAddress"_s)
        return;
    // After the click that gave the focus, which would place the cursor.
    QMetaObject::invokeMethod(
        m_address, [box = m_address] { box->selectAll(); }, Qt::QueuedConnection);
}

void IN_F::ab_ToolLostFocus(const QString &tool)
{
    if (tool != u"txAddress"_s)
        return;
    const QString typed = m_address->text();
    // Leaving the box on the page it shows opens nothing again.
    if (m_current >= 0 && webAddress(typed) == m_history.at(m_current))
        return;
    Navigate(typed);
}

void IN_F::ab_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Internet.htm"_s);
        } else if (tool == u"bnPrev"_s || tool == u"bnNext"_s) {
            const int to = m_current + (tool == u"bnPrev"_s ? -1 : 1);
            if (to < 0 || to >= m_history.size())
                return;
            if (hand(m_history.at(to))) {
                m_current = to;
                m_address->setText(m_history.at(to));
                showPage(m_history.at(to));
            }
        } else if (tool == u"bnRefresh"_s) {
            if (m_current >= 0)
                hand(m_history.at(m_current));
        }
        // bnStop: the page loads in the desktop's browser, which has its own.
    } catch (const OvError &) {
        // a command that cannot run does nothing
    }
}

bool IN_F::Navigate(const QString &address)
{
    const QString typed = address.trimmed();
    if (typed.isEmpty() || typed.compare(kBlank, Qt::CaseInsensitive) == 0) {
        showPage(kBlank);
        return false;
    }
    const QString url = webAddress(typed);
    if (url.isEmpty()) {
        XX_M_Message::message(4, 191);
        return false;
    }
    if (!hand(url))
        return false;
    // A new address drops the ones ahead of the current one, as browsers do.
    m_history = m_history.mid(0, m_current + 1);
    m_history.append(url);
    m_current = int(m_history.size()) - 1;
    m_address->setText(url);
    showPage(url);
    return true;
}

bool IN_F::hand(const QString &address)
{
    return platform::desktop::openUrl(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
}

void IN_F::placeBrowser()
{
    fr->setGeometry(rect());
    browser->setGeometry(fr->contentsRect());
}

void IN_F::showPage(const QString &address)
{
    browser->setText(address == kBlank ? QString() : address);
}

QString IN_F::webAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression schemeRx(
        u"^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression portRx(
        u"^[0-9]+([/?#].*)?$"_s, QRegularExpression::DotMatchesEverythingOption);
    QString candidate;
    const QRegularExpressionMatch m = schemeRx.match(text);
    if (!m.hasMatch() || portRx.match(m.captured(2)).hasMatch()) {
        // A bare host, perhaps with a port: the secure web.
        candidate = u"https://"_s + text;
    } else {
        const QString scheme = m.captured(1).toLower();
        if (scheme != u"http"_s && scheme != u"https"_s)
            return {};
        candidate = text;
    }
    const QUrl url(candidate, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QString IN_F::encodeSearchText(const QString &text)
{
    QString s = text;
    for (const QString &abbreviation : { u"Nº"_s, u"Nro."_s, u"No."_s, u"º"_s })
        s.remove(abbreviation, Qt::CaseSensitive);
    // "%" first, so that the codes that follow are not encoded again.
    s.replace(u"%"_s, u"%25"_s);
    static const std::pair<QString, QString> codes[] = {
        { u";"_s, u"%3B"_s },
        { u"?"_s, u"%3F"_s },
        { u"/"_s, u"%2F"_s },
        { u":"_s, u"%3A"_s },
        { u"#"_s, u"%23"_s },
        { u"&"_s, u"%26"_s },
        { u"="_s, u"%3D"_s },
        { u"+"_s, u"%2B"_s },
        { u"$"_s, u"%24"_s },
        { u","_s, u"%2C"_s },
        { u"<"_s, u"%3C"_s },
        { u">"_s, u"%3E"_s },
        { u"~"_s, u"%7E"_s },
        { u" "_s, u"%20"_s },
    };
    for (const auto &[from, to] : codes)
        s.replace(from, to, Qt::CaseSensitive);
    s.replace(u"googlemaps"_s, kMapSearch, Qt::CaseSensitive);
    return s;
}

} // namespace Kivora
