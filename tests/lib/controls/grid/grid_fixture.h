#pragma once

// A host window of the data grid as the program's list windows are: a window with its form
// manager, a flex grid "grdList" and a status bar, and a grid object whose events are recorded
// and answered from a script. With a database, a real database object on a scratch database
// holding weights of patients and a numbered table.

#include "installation.h"
#include "test_server.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QStringList>
#include <QTest>
#include <QVariantList>

#include <memory>

namespace gridtest {

using namespace Qt::StringLiterals;

// Spanish;English;Portuguese;Catalan
inline const QString kLang = u"Fecha;Date;Data;Data\r\n"
                             u"Peso;Weight;Peso;Pes\r\n"
                             u"Nota;Note;Nota;Nota\r\n"
                             u"Paciente;Patient;Paciente;Pacient\r\n"
                             u"Texto;Text;Texto;Text\r\n"
                             u"Sí;Yes;Sim;Sí\r\n"_s;

// Once per test program: no desktop locale (a decimal comma), no boxes on screen.
inline void prepare()
{
    platform::UserLocale::setStorePath(QString());
    platform::UserLocale::reset();
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
}

// The window: the grid 9180 twips wide (9000 once the scroll bar has its room) and eleven
// rows high, so a page holds ten records; a taller grid holds gridHeight / 270 - 1.
class Host final : public platform::Form
{
public:
    explicit Host(const QString &name = u"frmList"_s, int gridHeight = 3000)
    {
        setObjectName(name);
        setCaption(u"Listado"_s);
        setMDIChild(false);
        frm = new OvControls::Frm(this);
        resize(platform::twips::px(9600), platform::twips::px(4200));
        grid = new platform::FlexGrid(this);
        grid->setObjectName(u"grdList"_s);
        platform::Control(grid).move(120, 120, 9180, gridHeight);
        bar = new platform::Bar(this);
        bar->setObjectName(u"statusbar"_s);
        bar->addBand(u"Status"_s, platform::BandKind::Status);
        bar->addTool(u"Status"_s, u"p0"_s, {});
        bar->addTool(u"Status"_s, u"p1"_s, {});
    }
    OvControls::Frm *frm = nullptr;
    platform::FlexGrid *grid = nullptr;
    platform::Bar *bar = nullptr;
};

// The host's side of the events: what was raised, in order, and the answers it gives.
class Script final : public QObject
{
public:
    explicit Script(OvControls::Ov_C_Grid &g)
    {
        connect(&g, &OvControls::Ov_C_Grid::evtBuildSQL, this,
            [this](QString &rvSql, QString &rvReplacing, QVariantList &rvValues) {
                events << u"evtBuildSQL"_s;
                rvSql = sql;
                rvReplacing = replacing;
                rvValues = values;
            });
        connect(&g, &OvControls::Ov_C_Grid::evtCancelDisplay, this, [this](bool &rvCancel) {
            events << u"evtCancelDisplay"_s;
            rvCancel = cancel;
        });
        connect(&g, &OvControls::Ov_C_Grid::evtChangeSql, this,
            [this](QString &) { events << u"evtChangeSql"_s; });
        connect(&g, &OvControls::Ov_C_Grid::evtMessageToParent, this,
            [this](QString &msg) { events << msg; });
        connect(&g, &OvControls::Ov_C_Grid::evtAfterDisplay, this,
            [this] { events << u"evtAfterDisplay"_s; });
    }
    QString sql;
    QString replacing;
    QVariantList values;
    bool cancel = false;
    QStringList events;
};

// The control library over an installation, with a database object (connected when a
// database is named) and a host window with its grid set up.
class Library final
{
public:
    explicit Library(const QString &database = {}, const QString &lang = u"es"_s)
        : inst(database.isEmpty()
                ? u"[Console]\r\nLang="_s + lang + u"\r\n"_s
                : testsupport::testIni(database, u"[Console]\r\nLang="_s + lang + u"\r\n"_s))
    {
        inst.writeLang(kLang);
        OvObjects::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath());
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        ado->Translate_Setup();
        if (!database.isEmpty())
            opened = ado->Setup();
        OvControls::Ov_M::state() = {};
        OvControls::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath(), ado.get(), nullptr);
    }
    ~Library()
    {
        OvControls::Ov_M::state() = {};
        ado.reset();
    }

    testsupport::Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    bool opened = false;
};

// A host and its grid object, set up as a list window sets them up at load.
struct Window
{
    explicit Window(
        const QString &name = u"frmList"_s, bool scrollbar = true, int gridHeight = 3000)
        : host(std::make_unique<Host>(name, gridHeight))
        , grid(std::make_unique<OvControls::Ov_C_Grid>())
        , script(*grid)
    {
        grid->Setup(host->grid, scrollbar);
    }
    ~Window()
    {
        grid.reset();
        host.reset();
    }
    platform::FlexGrid &fg() const { return *host->grid; }
    // The texts of a row, columns 1 on.
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 1; c < fg().cols(); ++c)
            texts << fg().textMatrix(r, c);
        return texts;
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<OvControls::Ov_C_Grid> grid;
    Script script;
};

// The scratch database of the grid tests: weights of two patients (with an amount of four
// decimals and a time), 100 numbered rows and a list of 20 rows in groups whose first and last
// rows share a group.
inline void createTables(testsupport::ScratchDatabase &db)
{
    db.exec(u"CREATE TABLE paciente (nIdPaciente INT AUTO_INCREMENT PRIMARY KEY,"
            u" sPaciente VARCHAR(40) NULL)"_s);
    db.exec(u"INSERT INTO paciente (sPaciente) VALUES ('Toby'),('Luna')"_s);
    db.exec(u"CREATE TABLE peso (nIdPeso INT AUTO_INCREMENT PRIMARY KEY, nIdPaciente INT NULL,"
            u" dFecha INT NULL, nPeso DECIMAL(10,3) NULL, sNota VARCHAR(120) NULL,"
            u" mImporte DECIMAL(12,4) NULL, hHora INT NULL)"_s);
    db.exec(u"INSERT INTO peso (nIdPaciente, dFecha, nPeso, sNota, mImporte, hHora) VALUES"
            u" (1, 20240131, 12.5, 'Tras la vacuna\\r\\nCome bien, d''acuerdo', 10.1234, 930),"
            u" (1, 20240229, 12.75, NULL, NULL, NULL), (2, 20231105, 4.125, '', 0.5, 1415)"_s);
    db.exec(u"CREATE TABLE lista (nIdLista INT AUTO_INCREMENT PRIMARY KEY,"
            u" sNombre VARCHAR(20) NULL, nGrupo INT NULL)"_s);
    QStringList list;
    for (int i = 1; i <= 20; ++i)
        list << u"('Nombre %1',%2)"_s.arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i == 1 || i == 20 ? 5 : i % 4);
    db.exec(u"INSERT INTO lista (sNombre, nGrupo) VALUES "_s + list.join(u','));
    db.exec(u"CREATE TABLE seq (nIdSeq INT PRIMARY KEY, sTexto VARCHAR(20) NULL)"_s);
    QStringList rows;
    for (int i = 1; i <= 100; ++i)
        rows << u"(%1,'Fila %1')"_s.arg(i);
    db.exec(u"INSERT INTO seq VALUES "_s + rows.join(u','));
}

// The numbered table's first rows, ten records a page.
inline const QString kSeqSql = u"SELECT nIdSeq AS [Id], sTexto AS [Texto] FROM seq"
                               u" WHERE nIdSeq <= ? ORDER BY nIdSeq"_s;

inline void loadSeq(Window &w, int records)
{
    w.grid->setColsCtlType(u"nt"_s);
    w.grid->setColsWidthPercent(u"0,100"_s);
    w.script.sql = kSeqSql;
    w.script.values = { records };
    w.grid->SendData_Db_To_Grid_Direct();
}

// On screen and active, for what the focus, the keys and the mouse do.
inline bool showActive(Window &w)
{
    w.host->show();
    w.host->activateWindow();
    return QTest::qWaitForWindowActive(w.host.get());
}

} // namespace gridtest
