#include "controls/grid/Ov_C_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QThread>

using namespace Qt::StringLiterals;

namespace OvControls {

namespace {

constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kGrey = 0x808080;
constexpr qint64 kVb3DLight = 0x80000016;
constexpr int kRowHeight = 270;

} // namespace

Ov_C_Grid::Ov_C_Grid(QObject *parent)
    : QObject(parent)
{ }

// The controls Setup added go with the object; a host already gone took them with it.
Ov_C_Grid::~Ov_C_Grid()
{
    m_bTearingDown = true;
    try {
        delete m_sb.data();
        delete m_tb.data();
        delete m_cb.data();
        delete m_ck.data();
        delete m_frameCk.data();
        m_rs.reset();
    } catch (...) { }
}

platform::Form *Ov_C_Grid::FormCurrent() const
{
    return m_form;
}

void Ov_C_Grid::setFormCurrent(platform::Form *form)
{
    m_form = form;
}

IDatabase *Ov_C_Grid::db() const
{
    IDatabase *oDb = Ov_M::state().oDb;
    if (!oDb)
        platform::Err::raise(91, u"Object variable or With block variable not set"_s);
    return oDb;
}

platform::FlexGrid &Ov_C_Grid::fg() const
{
    if (m_fg.isNull())
        platform::Err::raise(91, u"Object variable or With block variable not set"_s);
    return *m_fg;
}

void Ov_C_Grid::trace(const QString &proc, const QString &step) const
{
    if (Ov_M::state().nDebug == 2)
        Ov_M::App_Trace(u"Ov_C_Grid"_s, proc, step);
}

void Ov_C_Grid::Setup(platform::FlexGrid *cMsFlexGrid, bool bScrollbar)
{
    Q_ASSERT(QThread::currentThread() == thread());
    Ov_M::CallScope scope;
    try {
        if (!cMsFlexGrid)
            platform::Err::raise(91, u"Object variable or With block variable not set"_s);
        m_fg = cMsFlexGrid;
        m_nGridType = gt_Simple;
        sControlName = cMsFlexGrid->objectName();
        nInTab = -1;
        platform::FlexGrid &g = *cMsFlexGrid;
        const platform::Control gc(cMsFlexGrid);

        g.setMousePointer(99);
        g.setRowHeightMin(kRowHeight);
        g.setHighLight(0);
        g.setFocusRect(0);
        g.setTextStyleFixed(3);
        g.setForeColorFixed(0);
        g.setGridLinesFixed(1);
        g.setGridLines(1);
        gc.setBackColor(kVb3DLight);
        g.setScrollBars(0);
        g.setBackColorBkg(kGrey);
        g.setGridColor(kGrey);
        g.setGridColorFixed(kGrey);
        g.setSelectionMode(1);

        if (bScrollbar)
            gc.move(gc.left(), gc.top(), gc.width() - 180);
        g.setRows(0);
        g.setCols(3);
        m_sYes = Ov_M::Translate(u"Sí"_s);
        m_sNo = Ov_M::Translate(u"No"_s);
        m_form = platform::Form::of(cMsFlexGrid);
        if (m_form) {
            connect(m_form, &platform::Form::Loaded, this, [this] { FormCurrent_Load(); });
            connect(m_form, &platform::Form::Activated, this, [this] { FormCurrent_Activate(); });
            connect(m_form, &platform::Form::Resized, this, [this] { FormCurrent_Resize(); });
        }
        setPRecordset(std::make_unique<platform::ado::Recordset>());
        setBorder(bs_3d);
        m_bEnabled = true;
        setColsFixed(2);

        const QString prefix = sControlName + u'_';
        m_sTextboxName = prefix + u"textbox"_s;
        m_sComboName = prefix + u"combo"_s;
        m_sCheckboxName = prefix + u"checkbox"_s;
        m_sFrameCkName = prefix + u"frameCk"_s;
        m_sScrollName = prefix + u"scroll"_s;
        m_nColsCtlType = { 0 };
        m_vColsRequired = m_vColsNumeric = m_vColsLocks = m_vColsDisabled = { QString() };

        QWidget *container = cMsFlexGrid->parentWidget();
        m_tb = new QLineEdit(container);
        m_tb->setObjectName(m_sTextboxName);
        m_cb = new QComboBox(container);
        m_cb->setObjectName(m_sComboName);
        m_cb->setEditable(true);
        m_frameCk = new QFrame(container);
        m_frameCk->setObjectName(m_sFrameCkName);
        m_ck = new QCheckBox(container);
        m_ck->setObjectName(m_sCheckboxName);
        m_sb = new QScrollBar(Qt::Vertical, container);
        m_sb->setObjectName(m_sScrollName);
        // The values the page display writes come blocked: only the user's moves land here.
        // A drag of the bar shows each page it passes; what the display raised was reported.
        m_sb->setTracking(true);
        connect(m_sb.data(), &QScrollBar::valueChanged, this, [this] {
            try {
                sb_Change();
            } catch (const OvError &) { }
        });

        m_frameCk->hide();
        m_frameCk->setFrameShape(QFrame::NoFrame);
        m_frameCk->raise();
        platform::Control(m_frameCk.data()).setBackColor(kWhite);
        m_frameCk->setAutoFillBackground(true);

        m_tb->setParent(m_frameCk);
        m_tb->setFrame(false);
        m_tb->setFocusPolicy(Qt::ClickFocus);
        m_tb->show();
        m_cb->setParent(m_frameCk);
        m_cb->hide();
        m_cb->setFocusPolicy(Qt::ClickFocus);
        m_ck->setParent(m_frameCk);
        platform::Control(m_ck.data()).setBackColor(kWhite);
        m_ck->setAutoFillBackground(true);
        m_ck->setFocusPolicy(Qt::ClickFocus);
        m_ck->show();

        if (bScrollbar) {
            const platform::Control sc(m_sb.data());
            sc.move(gc.left() + gc.width() - 100, gc.top(), 185, gc.height());
            m_sb->setFocusPolicy(Qt::NoFocus);
            m_sb->setRange(0, 0);
            m_sb->show();
            m_sb->raise();
        } else {
            m_sb->hide();
        }
        cMsFlexGrid->setOverlay(m_sb.data());

        connectEditors();
        Settings_Load();
        FgHeightAdjust(gc.height());
        connectGridEvents();
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Grid::Setup"_s, {});
    }
}

qint16 Ov_C_Grid::Cols() const
{
    return qint16(fg().cols());
}

qint16 Ov_C_Grid::Rows() const
{
    return qint16(fg().rows());
}

qint16 Ov_C_Grid::Row() const
{
    return qint16(fg().row());
}

qint32 Ov_C_Grid::Width() const
{
    return platform::Control(&fg()).width();
}

qint64 Ov_C_Grid::ForeColor() const
{
    return platform::Control(&fg()).foreColor();
}

void Ov_C_Grid::setForeColor(qint64 oleColor)
{
    platform::Control(&fg()).setForeColor(oleColor);
}

qint16 Ov_C_Grid::ColsFixed() const
{
    return qint16(fg().fixedCols());
}

void Ov_C_Grid::setColsFixed(qint16 nCols)
{
    m_nColsFixed = nCols;
    if (nCols < fg().cols())
        fg().setFixedCols(nCols);
}

qint16 Ov_C_Grid::RowsFixed() const
{
    return qint16(fg().fixedRows());
}

void Ov_C_Grid::setRowsFixed(qint16 nRows)
{
    m_nRowsFixed = nRows;
    if (nRows < fg().rows())
        fg().setFixedRows(nRows);
}

// The flex grid draws one plain border whatever the style; the value is kept for the code
// that reads it back.
void Ov_C_Grid::setBorder(int nBorder)
{
    m_nBorder = nBorder;
}

void Ov_C_Grid::setPRecordset(std::unique_ptr<platform::ado::Recordset> rs)
{
    m_rs = std::move(rs);
    if (m_rs) {
        connect(m_rs.get(), &platform::ado::Recordset::FetchProgress, this,
            [this](long progress, long, int) { RsFg_FetchProgress(progress); });
    }
}

qint32 Ov_C_Grid::RecordsQy() const
{
    if (!m_rs || m_rs->State() == platform::ado::adStateClosed)
        return 0;
    return qint32(m_rs->RecordCount());
}

void Ov_C_Grid::RsFg_FetchProgress(long progress)
{
    qint32 done = qint32(progress);
    emit evtRsProgress(done);
}

void Ov_C_Grid::setDefaultDataForLastLine(const QString &items)
{
    m_sDefaultDataForLastLine = QString(u',' + items).replace(u',', u'\t');
}

QString Ov_C_Grid::Show_DevWarning(qint32 nCode, qint32 nUnused)
{
    Q_UNUSED(nCode)
    Q_UNUSED(nUnused)
    return {};
}

} // namespace OvControls
