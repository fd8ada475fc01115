// What the main window's buttons and timer do.
#include "window/MainForm.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/SqlFile.h"
#include "demo/L_Demo.h"
#include "platform/widgets/ui/Twips.h"
#include "repairs/AccessRights.h"
#include "repairs/L_FixOps.h"
#include "repairs/L_Index.h"
#include "schema/SchemaUpdate.h"
#include "window/AdminDialogs.h"
#include "window/Query.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_System.h"
#include "objects/server/MariaDbServer.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <array>
#include <exception>

namespace Admin {

using namespace Qt::StringLiterals;
namespace ui = platform::ui;

namespace {

MainForm::OpenHandler &openHandler()
{
    static MainForm::OpenHandler h;
    return h;
}

MainForm::PasswordWait &passwordWait()
{
    static MainForm::PasswordWait w;
    return w;
}

// Waits ms with the window painting and its clicks answered (the prompt refuses them).
void waitPainting(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(
            QEventLoop::AllEvents, int(qMax<qint64>(1, ms - t.elapsed())));
}

// The hourglass for the length of one operation.
class Hourglass final
{
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

QString errorText(const std::exception &e)
{
    if (const auto *ov = dynamic_cast<const OvError *>(&e))
        return ov->description;
    return QString::fromLocal8Bit(e.what());
}

// A box's leading number as a whole number; a figure beyond the range gives none.
long leadingLong(const QLineEdit *box)
{
    const double v = vb::Val(box->text());
    if (v > 2147483647.0 || v < -2147483648.0)
        throw OvError(platform::errOverflow, u"Overflow"_s);
    return vb::CLng(v);
}

// Box 1 of "Fixes": every key again, with full rights for every group.
void reconstructAccess()
{
    L_FixOps::PostConn_ReconstruirAcceso(true);
}

bool inIde()
{
    try {
        return OvObjects::Ov_M_System::OS_InIDE(&platform::defaultHostApp());
    } catch (const OvError &) {
        return false;
    }
}

} // namespace

void MainForm::setOpenHandler(OpenHandler handler)
{
    openHandler() = std::move(handler);
}

QString MainForm::supportPassword()
{
    const QString env = qEnvironmentVariable("KIVORA_SUPPORT_PASSWORD");
    if (!env.isEmpty())
        return env;
    return OvObjects::Ov_M_File::File_IniRead(
        L::paths().settings, u"Console"_s, u"SupportPassword"_s, u"tolvanek"_s);
}

void MainForm::cmdVer_Click(int index)
{
    switch (index) {
    case 0:
        openPath(L::paths().program);
        break;
    case 1:
        openPath(L::paths().settings);
        break;
    case 2:
        openPath(L::paths().data + u"/ErrorReport.log"_s);
        break;
    case 3:
        askSupportPassword();
        break;
    case 4:
        printScreen();
        break;
    default:
        break;
    }
}

void MainForm::cmdVerError()
{
    ui::MsgBox(u"No se ha encontrado la ruta del archivo.\r\n"
               u"Por favor, revise el archivo de configuración Kivora.ini."_s,
        ui::vbExclamation, u"cmdVer"_s);
}

void MainForm::openPath(const QString &path)
{
    bool opened = false;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        opened = openHandler() ? openHandler()(path)
                               : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    if (!opened)
        cmdVerError();
}

void MainForm::setPasswordWait(PasswordWait wait)
{
    passwordWait() = std::move(wait);
}

bool MainForm::samePassword(const QString &typed, const QString &password)
{
    const QByteArray a = typed.toCaseFolded().toUtf8();
    const QByteArray b = password.toCaseFolded().toUtf8();
    // Every byte of the longer one is looked at, whatever the others hold.
    unsigned diff = unsigned(a.size() ^ b.size());
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = uchar(i < a.size() ? a.at(i) : 0);
        const auto y = uchar(i < b.size() ? b.at(i) : 0);
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

void MainForm::askSupportPassword()
{
    // A click while the prompt waits after a wrong password asks nothing.
    if (m_passwordWaiting)
        return;
    const QPoint at = mapToGlobal(QPoint(0, 0)) + QPoint(twips::px(550), twips::px(1300));
    const QString answer = Dialogs::askPassword(this, u"Please type password"_s, u"Admin"_s, at);
    if (answer.isEmpty())
        return setMessage(u" Incorrect password"_s);
    if (samePassword(answer, supportPassword())) {
        m_wrongPasswords = 0;
        setMessage(u" Support features enabled. BE CAREFULL !!!"_s);
        m_SSTab1->setTabVisible(1, true);
        m_SSTab1->setTabVisible(2, true);
        m_supportUnlocked = true;
        return;
    }
    setMessage(u" Incorrect password"_s);
    ++m_wrongPasswords;
    const int ms = m_wrongPasswords >= kWrongPasswordsInARow ? kManyWrongPasswordsWaitMs
                                                             : kWrongPasswordWaitMs;
    m_passwordWaiting = true;
    if (passwordWait())
        passwordWait()(ms);
    else
        waitPainting(ms);
    m_passwordWaiting = false;
}

void MainForm::printScreen()
{
    const QString file = Dialogs::getSaveFileName(
        this, u"Guardar impresión pantalla"_s, u"Imagen (*.bmp)|*.bmp"_s, L::paths().program);
    if (file.isEmpty())
        return; // cancelled: nothing to save
    try {
        OvObjects::Ov_M_System::OS_SaveScreen(file);
    } catch (const OvError &) {
        cmdVerError();
    }
}

bool MainForm::withDatabase(const std::function<void()> &operation)
{
    if (!L_Ado::checkConnection()) {
        connectionLostNotice();
        return false;
    }
    try {
        operation();
        return true;
    } catch (const L_Ado::ConnectionLost &) {
        connectionLostNotice();
        return false;
    }
}

void MainForm::connectionLostNotice()
{
    setMessage(u" "_s + L_Ado::connectionLostText());
    ui::MsgBox(L_Ado::connectionLostText(), ui::vbCritical, u"Admin"_s);
}

void MainForm::cmdCleanUpdates_Click()
{
    // Without the step table the next update runs every step again: asked first, No unless
    // the user says otherwise.
    if (ui::MsgBox(u"The table of updates will be emptied and the next \"Update Database\" will "
                   u"run every step again.\r\nDo you want to continue?"_s,
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, u"Clean table for Updates"_s)
        != ui::vbYes) {
        setMessage(u" Nothing was cleaned."_s);
        return;
    }
    withDatabase([this] {
        L_Ado::Execute(u"DELETE FROM _actualizacion;"_s);
        setMessage(u" table cleaned!"_s);
    });
}

void MainForm::cmdUpdate_Click()
{
    withDatabase([this] {
        try {
            Hourglass wait;
            const int failures = SchemaUpdate::run();
            setMessage(u" UPDATE FINISHED !! Failed statements: "_s + QString::number(failures)
                + (failures ? u" (Data/AdminUpdate.log)"_s : QString()));
        } catch (const std::exception &e) {
            ui::MsgBox(errorText(e), ui::vbCritical, u"MainForm::cmdUpdate_Click"_s);
        }
    });
}

void MainForm::cmdUpdateFromFile_Click()
{
    const QString file = Dialogs::getOpenFileName(
        this, u"Please, select update file"_s, u"Query files (*.sql)|*.sql"_s, L::paths().data);
    if (file.isEmpty())
        return;
    withDatabase([this, &file] {
        Hourglass wait;
        SqlFile::Run(file, [this](const QString &text) { setMessage(text); });
    });
}

void MainForm::cmdFix_Click()
{
    // The boxes of "Fixes" in their order; the first starts the access rights afresh.
    using Repair = void (*)();
    static constexpr std::array<Repair, 10> repairs { &reconstructAccess,
        &L_FixOps::Fix_ReconstruirContadores, &L_FixOps::Fix_ItemsHuerfanos,
        &L_FixOps::Fix_TipoMovimientosYSubcuentas, &L_FixOps::Fix_Commissions,
        &L_FixOps::Fix_CleanIniGrids, &L_FixOps::Fix_IvaSpain2010, &L_FixOps::Fix_ClientBalances,
        &L_FixOps::Fix_ItemsForOrphanAnalysis, &L_FixOps::Fix_IvaSpain2012 };
    // With no box ticked nothing reaches the database.
    const bool any = std::any_of(
        m_chkFix.cbegin(), m_chkFix.cend(), [](const QCheckBox *c) { return c->isChecked(); });
    const auto fixes = [this] {
        try {
            Hourglass wait;
            for (int i = 0; i < m_chkFix.size(); ++i) {
                if (m_chkFix.at(i)->isChecked())
                    repairs.at(std::size_t(i))();
            }
            setMessage(u" Operation successful"_s);
        } catch (const std::exception &) {
            ui::MsgBox(u"Fix::cmdFix_Click"_s, ui::vbOKOnly);
            L::EndProgram(L::exitFailed);
        }
    };
    if (any)
        withDatabase(fixes);
    else
        fixes();
}

void MainForm::cmdIndex_Click()
{
    withDatabase([] {
        Hourglass wait;
        L::ShowStatus(u" UPDATING INDEXES..."_s);
        L_Index::RebuildIndexes();
        L::ShowStatus(u" ALL INDEX CREATED !!"_s);
    });
}

void MainForm::cmdShutdown_Click()
{
    m_bShuttingDown = true;
    m_SSTab1->setEnabled(false);
}

void MainForm::cmdQuery_Click()
{
    Query query(this);
    query.exec();
}

void MainForm::cmdSupportFix_Click()
{
    try {
        Hourglass wait;
        if (!m_chkRebuildStock->isChecked())
            return;
        // A date is eight digits, after the first stock of the system.
        const double date = vb::Val(m_txtDateRebuildStock->text());
        if (date > 20100100 && date < 100000000) {
            const long albaran = leadingLong(m_txtnIdAlbaran);
            const long factura = leadingLong(m_txtnIdFactura);
            const long proveedor = leadingLong(m_txtnIdProveedorAlbaranItem);
            withDatabase([&] {
                L_FixOps::Fix_RebuildStock(
                    vb::CLng(date), albaran, factura, proveedor, m_chkCleanStock->isChecked());
            });
        } else {
            ui::MsgBox(
                u"you should enter a valid date!"_s, ui::vbCritical, u"Rebuild Stock from date"_s);
        }
    } catch (const std::exception &) {
        ui::MsgBox(u"Fix::cmdFix_Click"_s, ui::vbOKOnly);
        L::EndProgram(L::exitFailed);
    }
}

void MainForm::createData(const QString &lang)
{
    Hourglass wait;
    if (inIde()) {
        ui::MsgBox(u"Esta función debe ejecutarse desde el exe"_s, ui::vbExclamation,
            u"Operación cancelada"_s);
        return;
    }
    withDatabase([&lang] { L_Demo::Create_DataXX(lang); });
}

void MainForm::cmdClean_Click()
{
    withDatabase([] { L_Demo::CleanTables(); });
}

void MainForm::useData(const QString &lang)
{
    withDatabase([&lang] { L_Demo::UseData(lang); });
}

void MainForm::Timer1_Timer()
{
    // The shutdown waits on the server with the event loop running: one tick at a time.
    if (!m_bShuttingDown || m_inTick)
        return;
    m_inTick = true;
    const OvObjects::MariaDbServer server = L_Ado::localServer();
    const QList<OvObjects::MariaDbAccount> accounts = L_Ado::stopAccounts();
    const L_Ado::ServerOnPort onPort = L_Ado::serverOnPort();
    if (onPort == L_Ado::ServerOnPort::Foreign) {
        // Only the installation's own server is stopped, never another one on the port.
        m_bShuttingDown = false;
        m_attempts = 0;
        m_SSTab1->setEnabled(true);
        setMessage(u" The server on port "_s + QString::number(server.options().port)
            + u" is not this installation's: it was left running."_s);
        m_inTick = false;
        return;
    }
    if (onPort == L_Ado::ServerOnPort::Ours) {
        if (++m_attempts > kMaxShutdownAttempts) {
            m_bShuttingDown = false;
            m_attempts = 0;
            m_SSTab1->setEnabled(true);
            setMessage(u" Mysql did not shut down."_s);
        } else {
            for (const OvObjects::MariaDbAccount &a : accounts) {
                if (server.runClient(u"mariadb-admin"_s, a, { u"shutdown"_s }, 10000) == 0)
                    break;
            }
            setMessage(u" Trying to shutdown mysql: "_s + QString::number(m_attempts));
        }
        m_inTick = false;
        return;
    }
    m_bShuttingDown = false;
    m_attempts = 0;
    m_inTick = false;
    L_Ado::forgetStartedServer();
    ui::MsgBox(
        u" All instances of Mysql were shut down."_s, ui::vbInformation, u"Operation successful"_s);
    L::EndProgram(L::exitOk);
}

} // namespace Admin
