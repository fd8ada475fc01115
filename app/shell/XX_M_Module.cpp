#include "XX_M_Module.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Process.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Form.h"

#include <QFileInfo>
#include <QHash>

namespace Kivora::XX_M_Module {

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

namespace {

QHash<QString, WindowFactory> &windows()
{
    static QHash<QString, WindowFactory> table;
    return table;
}

// The two outside programs live in the installation, never in the current folder.
QString outsideProgram(const QString &name)
{
    return AA_M::g().sPathApp + u"/Utilities/"_s + name;
}

qint16 permissionOf(const QVariant &value)
{
    return qint16(vb::CInt(vb::Val(value.toString())));
}

bool refusedAsUnavailable(const QString &key)
{
    if (hasWindow(key))
        return false;
    ui::MsgBox(unavailableText(), ui::vbOKOnly | ui::vbInformation, XX_M_Message::messageText(100));
    return true;
}

} // namespace

void registerWindow(const QString &key, WindowFactory factory)
{
    if (factory)
        windows().insert(key, std::move(factory));
    else
        windows().remove(key);
}

void clearWindows()
{
    windows().clear();
}

bool hasWindow(const QString &sModuleKey)
{
    return windows().contains(sModuleKey) || sModuleKey == u"migracion"_s
        || sModuleKey == u"soporteremoto"_s;
}

QStringList registeredKeys()
{
    QStringList keys = windows().keys();
    keys.sort();
    return keys;
}

QString unavailableText()
{
    return AA_M::oAdo().Translate(unavailableKey());
}

QString unavailableKey()
{
    return u"No disponible en esta versión"_s;
}

void ShellMod(const QString &sModuleKey, const QString &sParam)
{
    try {
        const qint16 perm = shellMod_UserPermission(sModuleKey);
        if (AA_M::ending())
            return;
        if (perm == 0) {
            XX_M_Message::message(4, 110);
            return;
        }
        AA_M::g().sModuleParam = sParam;
        shellMod_Launch(sModuleKey, perm);
    } catch (const OvError &e) {
        if (e.number == platform::errFileNotFound) {
            XX_M_Message::message(4, 111);
            return;
        }
        XX_M_General::errorReportAndEnd(e, u"XX_M_Module::ShellMod"_s);
    }
}

qint16 shellMod_UserPermission(const QString &sAcceso)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        // The group is read now: a change made by the security window counts at once.
        const QVariant group = ado.GetValue(u"usuario"_s, u"nIdUsuario = ?"_s,
            QVariantList { AA_M::g().nIdUsuario }, u"nIdUsuarioGrupo"_s);
        const QVariant id
            = ado.GetValue(u"acceso"_s, u"sAcceso = ?"_s, QVariantList { sAcceso }, u"nIdAcceso"_s);
        const qint32 nIdAcceso = vb::CLng(vb::Val(id.toString()));
        if (nIdAcceso == 0)
            return 2;
        return permissionOf(
            ado.GetValue(u"accesogrupo"_s, u"nIdAcceso = ? AND nIdUsuarioGrupo = ?"_s,
                QVariantList { nIdAcceso, qint32(vb::CLng(vb::Val(group.toString()))) },
                u"nPermiso"_s));
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_M_Module::shellMod_UserPermission"_s);
        return 0;
    }
}

void shellMod_Launch(const QString &sModuleKey, qint16 nPermiso)
{
    platform::Form *target = nullptr;
    try {
        if (sModuleKey == u"migracion"_s) {
            runProgram(outsideProgram(u"Migration"_s));
            return;
        }
        if (sModuleKey == u"soporteremoto"_s) {
            runProgram(outsideProgram(u"RemoteSupport"_s));
            return;
        }
        Shell &main = AA_M::shell();
        const auto it = windows().constFind(sModuleKey);
        if (it != windows().constEnd()) {
            target = (*it)();
            // A window of that name already open: there is no target, and the new one goes.
            if (target && (target->isLoaded() || main.isOpenedChild(target->Name()))) {
                if (!target->isLoaded())
                    delete target;
                target = nullptr;
            }
        }
        if (main.isOpenedChild(u"XX_F_Viewer"_s)) {
            delete target;
            XX_M_Message::message(5, 13);
            return;
        }
        // No window at all is not a similar one open: this version has none for the key.
        if (!target && refusedAsUnavailable(sModuleKey))
            return;
        if (!target) {
            XX_M_Message::message(5, 187);
            return;
        }
        XX_M_Message::message(3, 183);
        // The window knows its right before its load runs.
        if (OvControls::Frm *child = OvControls::Frm::of(target))
            child->nUserPermission = nPermiso == 1 ? OvControls::up_readonly : OvControls::up_all;
        platform::Form *opening = target;
        target = nullptr; // the form stack owns it now
        main.frm()->FormChild(opening);
    } catch (const OvError &e) {
        if (target && !target->isLoaded())
            delete target;
        XX_M_General::errorReportAndEnd(e, u"XX_M_Module::shellMod_Launch"_s);
    }
}

bool runProgram(const QString &sExe, const QString &sPrefix)
{
    const QFileInfo info(sExe);
    // Only a program at a stated place: a bare name would be looked up in the current folder.
    const bool present = info.isAbsolute() && AA_M::oUniversal().File_Exists(sExe, 0, true)
        && info.isFile() && info.isExecutable();
    std::optional<qint64> started;
    if (present && !sExe.contains(u'"') && !sPrefix.contains(u'"')) {
        // Each part quoted: a blank in a folder name splits nothing.
        QString command = u"\""_s + sExe + u"\""_s;
        if (!sPrefix.isEmpty())
            command = u"\""_s + sPrefix + u"\" "_s + command;
        started = platform::process::startDetached(command);
    }
    if (!started) {
        XX_M_Message::message(4, 188);
        return false;
    }
    return true;
}

} // namespace Kivora::XX_M_Module
