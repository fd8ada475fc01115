#include "XX_M_Message.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QFile>

#include <array>

namespace Kivora::XX_M_Message {

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

namespace {

// The catalogue, compiled in from messages.tsv: "id<TAB>text" per line, UTF-8.
const std::array<QString, kLastId + 1> &catalogue()
{
    static const std::array<QString, kLastId + 1> rows = [] {
        std::array<QString, kLastId + 1> r;
        QFile f(u":/shell/messages.tsv"_s);
        if (!f.open(QIODevice::ReadOnly))
            return r;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QString &line : text.split(u'\n')) {
            const qsizetype tab = line.indexOf(u'\t');
            if (tab <= 0)
                continue;
            bool ok = false;
            const int id = line.left(tab).toInt(&ok);
            if (ok && id > 0 && id <= kLastId)
                r[std::size_t(id)] = line.mid(tab + 1);
        }
        return r;
    }();
    return rows;
}

// The form manager of the active window: the window the screen calls active, else the
// top of the window stack (a program in the background has no active window on screen).
OvControls::Frm *activeFrm()
{
    if (OvControls::Frm *frm = OvControls::Frm::of(platform::defaultHostScreen().activeForm()))
        return frm;
    const OvControls::Ov_M::State &s = OvControls::Ov_M::state();
    for (int i = s.nForms; i >= 0; --i) {
        if (OvControls::Frm *frm = OvControls::Frm::of(s.aForms.at(std::size_t(i))))
            return frm;
    }
    return nullptr;
}

void toPanel(OvControls::Frm *frm, const QString &text, qint32 ticks)
{
    if (!frm)
        platform::Err::raise(91, u"Object variable or With block variable not set"_s);
    frm->Status_Panel(0, text, ticks);
}

} // namespace

QString messageSource(qint32 nId)
{
    if (nId < 1 || nId > kLastId)
        return {};
    return catalogue().at(std::size_t(nId));
}

QString messageText(qint32 nId)
{
    return AA_M::oAdo().Translate(messageSource(nId));
}

namespace {

// Kinds 0 to 2 in frm's panel; any other kind does nothing.
void panelKind(OvControls::Frm *frm, qint32 nKind, qint32 nId)
{
    if (nKind == 0)
        toPanel(frm, messageText(97), 200);
    else if (nKind == 1)
        toPanel(frm, messageText(98), 200);
    else if (nKind == 2)
        toPanel(frm, messageText(nId), 400);
}

} // namespace

void messageIn(const QObject *window, qint32 nKind, qint32 nId)
{
    OvControls::Frm *frm = window ? OvControls::Frm::of(window) : nullptr;
    try {
        panelKind(frm ? frm : activeFrm(), nKind, nId);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_M_Message::message"_s);
        AA_M::endAfterError();
    }
}

QVariant message(qint32 nKind, qint32 nId, qint32 nTitleId)
{
    try {
        switch (nKind) {
        case 0:
        case 1:
        case 2:
            panelKind(activeFrm(), nKind, nId);
            return {};
        case 3:
            toPanel(OvControls::Frm::of(AA_M::shell().mainWidget()), messageText(183), 300);
            return {};
        case 4:
            ui::MsgBox(messageText(nId), ui::vbOKOnly | ui::vbInformation,
                messageText(nTitleId == 0 ? 100 : nTitleId));
            return {};
        case 5:
            ui::MsgBox(messageText(nId), ui::vbOKOnly | ui::vbCritical, messageText(99));
            return {};
        case 6:
            return ui::MsgBox(messageText(nId == 0 ? 102 : nId), ui::vbYesNo | ui::vbQuestion,
                       messageText(103))
                == ui::vbYes;
        default:
            return {};
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_M_Message::message"_s);
        AA_M::endAfterError();
        return {};
    }
}

} // namespace Kivora::XX_M_Message
