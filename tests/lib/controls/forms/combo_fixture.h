#pragma once

// A combo on a window over a scratch database: a real database object connected to it, handed
// to the control library as the program hands it, and the lookup tables a combo is filled from.

#include "installation.h"
#include "test_server.h"

#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace combotest {

using namespace Qt::StringLiterals;

// Once per test program: no desktop locale, no boxes on screen, the server's root account.
inline bool prepare()
{
    if (testsupport::testPort().isEmpty())
        return false;
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return true;
}

class ComboOnScratch final
{
public:
    ComboOnScratch()
        : inst(testsupport::testIni(db.name, u"[Console]\r\nLang=es\r\n"_s))
        , window(std::make_unique<QWidget>())
        , combo(new QComboBox(window.get()))
    {
        db.exec(u"CREATE TABLE TipoProducto (nIdTipoProducto INT AUTO_INCREMENT PRIMARY KEY,"
                u" sTipoProducto VARCHAR(60) NULL)"_s);
        db.exec(u"INSERT INTO TipoProducto (sTipoProducto) VALUES ('Perro'),('Gato')"_s);
        db.exec(u"CREATE TABLE Remitido (nIdRemitido INT AUTO_INCREMENT PRIMARY KEY,"
                u" sRemitido VARCHAR(60) NULL, bActivo TINYINT(1) NOT NULL DEFAULT 0)"_s);
        db.exec(u"INSERT INTO Remitido (sRemitido) VALUES ('Clinica Sur')"_s);

        OvObjects::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath());
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        opened = ado->Setup();
        OvControls::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath(), ado.get(), nullptr);
        combo->setObjectName(u"cboTipo_SR"_s);
        combo->setEditable(true);
        combo->setCompleter(nullptr);
    }
    ~ComboOnScratch()
    {
        OvControls::Ov_M::state().oDb = nullptr;
        window.reset();
        ado.reset();
    }

    // The combo filled from the table, as the window fills it at load.
    void fill(const QString &table)
    {
        ado->FillControl2(combo,
            u"SELECT nId"_s + table + u",s"_s + table + u" FROM "_s + table + u" ORDER BY s"_s
                + table,
            u"s"_s + table, u"nId"_s + table, false, false, {}, true, false);
    }

    // The items as "text=ItemData", in order.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < ctl.listCount(); ++i)
            out << ctl.list(i) + QLatin1Char('=') + QString::number(ctl.itemData(i));
        return out;
    }

    testsupport::ScratchDatabase db;
    testsupport::Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    std::unique_ptr<QWidget> window;
    QComboBox *combo;
    platform::Control ctl { combo };
    bool opened = false;
};

} // namespace combotest
