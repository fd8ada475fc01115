// The main window's controls, laid out as designed (twips).
#include "window/MainForm.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "platform/widgets/ui/Twips.h"

#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/os/Host.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

namespace Admin {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTimerMs = 2000;

const char *const kFixCaptions[] = {
    "1. Reconstruct Access",
    "2. Reconstruct Counters",
    "3. Orphan Invoice/Receipts items",
    "4. Restore Movs/Sub-accounts",
    "5. Update Comissions in Invoices",
    "6. Clean .ini grids",
    "7. IVA Spain 1/7/2010",
    "8. Recalculate Client Balances",
    "9. Create items for orphan Analysis.",
    "10. IVA Spain 1/9/2012",
};

QLineEdit *labelledBox(
    QWidget *page, const QString &label, const QString &name, const QString &text, int top)
{
    auto *caption = new QLabel(label, page);
    caption->setGeometry(twips::rect(120, top + 30, 2040, 255));
    auto *box = new QLineEdit(text, page);
    box->setObjectName(name);
    box->setGeometry(twips::rect(2220, top, 1440, 315));
    return box;
}

} // namespace

MainForm::MainForm(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(u"Admin"_s);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(twips::size(6345, 4980));

    const QStyle::StandardPixmap icons[]
        = { QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxWarning,
              QStyle::SP_DialogApplyButton, QStyle::SP_ComputerIcon };
    const QString tips[]
        = { u"Exe dir"_s, u"Open Ini"_s, u"ErrorReport"_s, u"set password"_s, u"Print Screen"_s };
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(u"cmdVer"_s);
        b->setProperty("Index", i);
        b->setToolTip(tips[i]);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setGeometry(twips::rect(120 + i * 480, 60, 420, 390));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdVer_Click(i); });
        m_cmdVer.append(b);
    }

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(u"SSTab1"_s);
    m_SSTab1->setGeometry(twips::rect(120, 540, 6105, 3540));
    auto *client = new QWidget;
    auto *supportFixes = new QWidget;
    auto *supportData = new QWidget;
    m_SSTab1->addTab(client, u"Client"_s);
    m_SSTab1->addTab(supportFixes, u"Support Fixes"_s);
    m_SSTab1->addTab(supportData, u"Support Data"_s);
    buildClientTab(client);
    buildSupportFixesTab(supportFixes);
    buildSupportDataTab(supportData);

    m_lblMessage
        = new QLabel(u"CAUTION: THE IMPROPER USE OF THIS UTILITY CAN DAMAGE YOUR DATA."_s, this);
    m_lblMessage->setObjectName(u"lblMessage"_s);
    m_lblMessage->setGeometry(twips::rect(120, 4170, 6105, 690));
    m_lblMessage->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setStyleSheet(u"color: #800000;"_s);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(u"Timer1"_s);
    m_Timer1->setInterval(kTimerMs);
    connect(m_Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);
    m_Timer1->start();

    // Window load: the support tabs wait for the password, except in the development tools.
    bool inIde = false;
    try {
        inIde = OvObjects::Ov_M_System::OS_InIDE(&platform::defaultHostApp());
    } catch (const OvError &) { }
    m_SSTab1->setTabVisible(1, inIde);
    m_SSTab1->setTabVisible(2, inIde);

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QWidget::rect().center());
}

MainForm::~MainForm()
{
    if (L::mainWindow() == this)
        L::setMainWindow(nullptr);
}

QPushButton *MainForm::button(QWidget *parent, const QString &name, const QString &caption,
    const QRect &geometry, void (MainForm::*handler)())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

void MainForm::buildClientTab(QWidget *page)
{
    auto *update = new QGroupBox(u"Update"_s, page);
    update->setObjectName(u"fraUpdate"_s);
    update->setGeometry(twips::rect(60, 60, 2400, 1740));
    button(update, u"cmdCleanUpdates"_s, u"Clean table for Updates"_s,
        twips::rect(90, 300, 2220, 375), &MainForm::cmdCleanUpdates_Click);
    button(update, u"cmdUpdate"_s, u"&Update Database"_s, twips::rect(90, 780, 2220, 375),
        &MainForm::cmdUpdate_Click);
    button(update, u"cmdUpdateFromFile"_s, u"Update from File"_s, twips::rect(90, 1260, 2220, 375),
        &MainForm::cmdUpdateFromFile_Click);
    button(page, u"cmdIndex"_s, u"Performance (Index)"_s, twips::rect(60, 1980, 2400, 375),
        &MainForm::cmdIndex_Click);
    button(page, u"cmdShutdown"_s, u"Shutdown My-Sql"_s, twips::rect(60, 2460, 2400, 375),
        &MainForm::cmdShutdown_Click);

    auto *fixes = new QGroupBox(u"Fixes"_s, page);
    fixes->setObjectName(u"fraFixes"_s);
    fixes->setGeometry(twips::rect(2520, 60, 3450, 3060));
    for (int i = 0; i < 10; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(kFixCaptions[i]), fixes);
        box->setObjectName(u"chkFix"_s);
        box->setProperty("Index", i);
        box->setGeometry(twips::rect(120, 240 + i * 240, 3270, 240));
        m_chkFix.append(box);
    }
    button(fixes, u"cmdFix"_s, u"Ok"_s, twips::rect(2400, 2670, 900, 330), &MainForm::cmdFix_Click);
}

void MainForm::buildSupportFixesTab(QWidget *page)
{
    button(page, u"cmdQuery"_s, u"&Query Database"_s, twips::rect(60, 60, 2400, 375),
        &MainForm::cmdQuery_Click);
    m_SSTab2 = new QTabWidget(page);
    m_SSTab2->setObjectName(u"SSTab2"_s);
    m_SSTab2->setGeometry(twips::rect(60, 540, 5880, 2220));
    auto *stock = new QWidget;
    m_SSTab2->addTab(stock, u"Stock"_s);
    m_chkRebuildStock = new QCheckBox(u"Rebuild stock from date"_s, stock);
    m_chkRebuildStock->setObjectName(u"chkRebuildStock"_s);
    m_chkRebuildStock->setGeometry(twips::rect(120, 120, 3000, 255));
    m_txtDateRebuildStock
        = labelledBox(stock, u"YYYYMMDD >="_s, u"txtDateRebuildStock"_s, u"20101122"_s, 480);
    m_txtnIdAlbaran = labelledBox(stock, u"nIdAlbaran >="_s, u"txtnIdAlbaran"_s, u"123189"_s, 810);
    m_txtnIdFactura = labelledBox(stock, u"nIdFactura >="_s, u"txtnIdFactura"_s, u"1"_s, 1140);
    m_txtnIdProveedorAlbaranItem = labelledBox(
        stock, u"nIdProveedorAlbaran >="_s, u"txtnIdProveedorAlbaranItem"_s, u"1"_s, 1470);
    m_chkCleanStock = new QCheckBox(u"Clean previous stock"_s, stock);
    m_chkCleanStock->setObjectName(u"chkCleanStock"_s);
    m_chkCleanStock->setLayoutDirection(Qt::RightToLeft); // its box on the right
    m_chkCleanStock->setGeometry(twips::rect(3720, 480, 2100, 255));
    button(page, u"cmdSupportFix"_s, u"Ok"_s, twips::rect(4920, 2820, 1020, 375),
        &MainForm::cmdSupportFix_Click);
}

void MainForm::buildSupportDataTab(QWidget *page)
{
    const QString langs[] = { u"ES"_s, u"EN"_s, u"PT"_s };
    for (int i = 0; i < 3; ++i) {
        auto *create = new QPushButton(u"Create Data"_s + langs[i], page);
        create->setObjectName(u"cmdCreateData"_s + langs[i]);
        create->setGeometry(twips::rect(240, 240 + i * 480, 2400, 375));
        connect(create, &QPushButton::clicked, this, [this, l = langs[i]] { createData(l); });
        auto *use = new QPushButton(u"Use Data"_s + langs[i], page);
        use->setObjectName(u"cmdUseData"_s + langs[i]);
        use->setGeometry(twips::rect(3240, 240 + i * 480, 2400, 375));
        connect(use, &QPushButton::clicked, this, [this, l = langs[i].toLower()] { useData(l); });
    }
    button(page, u"cmdClean"_s, u"Clean"_s, twips::rect(240, 1800, 2400, 375),
        &MainForm::cmdClean_Click);
}

void MainForm::setMessage(const QString &text)
{
    m_lblMessage->setText(text);
    m_lblMessage->repaint();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The end after a shutdown skips this: the server is gone already.
    if (!L::ending())
        L_Ado::Disconnect();
    event->accept();
}

} // namespace Admin
