#include "controls/grid/Ov_F_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/CBoxProperty.h"
#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "controls/grid/GridFilters.h"
#include "controls/grid/GridIcons.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

constexpr qint64 kDarkRed = 0x0000C0;
constexpr qint64 kGrey = 0x808080;
constexpr qint64 kWhite = 0xFFFFFF;

struct Page
{
    const char16_t *tool;
    const char16_t *toolCaption;
    const char16_t *frameCaption;
    const char16_t *okCaption; // none: the OK button hides
};

// The band's tools in order; a tool's place is the digit the grid's hidden options name.
constexpr std::array<Page, 7> kPages { {
    { u"bnBusqueda", u"Búsqueda", u"Búsqueda", u"Buscar" },
    { u"bnOrden", u"Orden", u"Orden", u"Ordenar" },
    { u"bnFiltro", u"Filtro", u"Filtros", u"Filtrar" },
    { u"bnColumnas", u"Columnas", u"Columnas", u"Desplegar" },
    { u"bnDiferenciacion", u"Diferenciación", u"Diferenciación", u"Diferenciar" },
    { u"bnExportacion", u"Exportación", u"Exportación", nullptr },
    { u"bnGrabacion", u"Grabación", u"Grabación", nullptr },
} };

constexpr std::array<GridIcon, 7> kToolIcons { GridIcon::Search, GridIcon::Order, GridIcon::Filter,
    GridIcon::Columns, GridIcon::Colour, GridIcon::Export, GridIcon::Save };

} // namespace

Ov_F_Grid::Ov_F_Grid(QWidget *parent)
    : platform::Form(parent)
{
    setObjectName(u"Ov_F_Grid"_s);
    setCaption(u"Opciones de la tabla"_s);
    setBorderStyle(3);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::Tool, true); // not in the task bar
    Control(this).move(0, 0, 12945, 11070);

    frm = new Frm(this);

    ActiveBar31 = new platform::Bar(this);
    ActiveBar31->setObjectName(u"ActiveBar31"_s);
    const platform::BarBand band
        = ActiveBar31->addBand(u"tbMiniForm"_s, platform::BandKind::Toolbar);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        const Page &page = kPages.at(i);
        const platform::BarTool tool = ActiveBar31->addTool(
            u"tbMiniForm"_s, QString::fromUtf16(page.tool), QString::fromUtf16(page.toolCaption));
        tool.action()->setIcon(gridIcon(kToolIcons.at(i)));
    }
    if (auto *toolbar = qobject_cast<QToolBar *>(band.widget()))
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(ActiveBar31, &platform::Bar::ToolClick, this,
        [this](const QString &tool) { ActiveBar31_ToolClick(tool); });

    for (std::size_t i = 0; i < Fr.size(); ++i) {
        auto *fr = new QGroupBox(QString::fromUtf16(kPages.at(i).frameCaption), this);
        fr->setObjectName(u"Fr"_s);
        const Control c(fr);
        c.setIndex(int(i));
        c.setForeColor(kDarkRed);
        QFont font(u"Arial Narrow"_s);
        font.setPointSizeF(9.75);
        fr->setFont(font);
        // Side by side as drawn; the form manager shows one at a time under the band.
        c.move(int(i % 3) * 4260, 600 + int(i / 3) * 3480, 4230, 3405);
        fr->hide();
        Fr.at(i) = fr;
    }
    buildSearchPage();
    buildOrderPage();
    buildFilterPage();
    buildColumnsPage();
    buildColourPage();
    buildExportPage();
    buildSavePage();
    // The dark red is the frames' captions only.
    for (QGroupBox *fr : Fr) {
        for (QWidget *child : fr->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QCheckBox *>(child) || qobject_cast<QRadioButton *>(child)
                || child == LblSearchResult)
                Control(child).setForeColor(0);
        }
    }

    cmdOK = new QPushButton(u"Ok"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setAutoDefault(false);
    cmdOK->setToolTip(u"Desplegar los datos en la tabla (F2)"_s);
    Control(cmdOK).move(0, 3470, 4230, 315);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto *preview = new platform::keys::KeyPreview(this);
    connect(preview, &platform::keys::KeyPreview::keyDown, this,
        [this](int &keyCode, int &shift) { Form_KeyDown(keyCode, shift); });
    // After the form manager's own set-up, which was connected first.
    connect(this, &platform::Form::Loaded, this, [this] { onLoad(); });
}

Ov_F_Grid::~Ov_F_Grid() = default;

namespace {

QLabel *pageLabel(QWidget *frame, const QString &name, int index, const QString &caption,
    const QRect &place, bool greyTitle = true)
{
    auto *label = new QLabel(caption, frame);
    label->setObjectName(name);
    const Control c(label);
    if (index >= 0)
        c.setIndex(index);
    c.move(place.x(), place.y(), place.width(), place.height());
    if (greyTitle) {
        label->setAutoFillBackground(true);
        c.setBackColor(kGrey);
        c.setForeColor(kWhite);
        QFont font(u"Arial Narrow"_s);
        font.setPointSizeF(9.75);
        label->setFont(font);
    }
    return label;
}

template <typename W> W *placed(W *w, const QString &name, const QRect &place)
{
    w->setObjectName(name);
    Control(w).move(place.x(), place.y(), place.width(), place.height());
    return w;
}

QComboBox *columnCombo(QWidget *frame, const QString &name, const QRect &place)
{
    auto *cbo = placed(new QComboBox(frame), name, place);
    cbo->setEditable(true);
    return cbo;
}

QPushButton *pictureButton(
    QWidget *frame, const QString &name, int index, GridIcon icon, const QRect &place)
{
    auto *button = placed(new QPushButton(frame), name, place);
    Control(button).setIndex(index);
    button->setIcon(gridIcon(icon));
    button->setAutoDefault(false);
    return button;
}

} // namespace

void Ov_F_Grid::buildSearchPage()
{
    QWidget *fr = Fr.at(0);
    pageLabel(fr, u"Label"_s, 1, u" Columna"_s, { 165, 360, 880, 240 });
    cboLoc_Col_SN = columnCombo(fr, u"cboLoc_Col_SN"_s, { 1080, 360, 3030, 315 });
    pageLabel(fr, u"Label"_s, 0, u" Texto"_s, { 165, 840, 880, 240 });
    txtLoc_Buscar_TX = placed(new QLineEdit(fr), u"txtLoc_Buscar_TX"_s, { 1080, 860, 2295, 315 });
    cmdBusqueda.at(0)
        = pictureButton(fr, u"cmdBusqueda"_s, 0, GridIcon::Search, { 3420, 840, 330, 330 });
    cmdBusqueda.at(1)
        = pictureButton(fr, u"cmdBusqueda"_s, 1, GridIcon::Edit, { 3780, 840, 330, 330 });
    LblSearchResult = pageLabel(fr, u"LblSearchResult"_s, -1, {}, { 165, 1365, 3950, 315 }, false);
    LblSearchResult->setAlignment(Qt::AlignCenter);
    LblSearchResult->setFrameShape(QFrame::Box);
    LblSearchResult->setAutoFillBackground(true);
    Control(LblSearchResult).setBackColor(kWhite);
    QFont bold(u"Arial"_s);
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    LblSearchResult->setFont(bold);
    ckCompleteWord_TX = placed(new QCheckBox(u"Palabras completas"_s, fr), u"ckCompleteWord_TX"_s,
        { 165, 1815, 1770, 315 });
    ckInternalWords_TX = placed(new QCheckBox(u"Palabras internas"_s, fr), u"ckInternalWords_TX"_s,
        { 2160, 1815, 1530, 315 });

    connect(cboLoc_Col_SN, &QComboBox::currentIndexChanged, this,
        [this] { Tb_StyleFromColumn(cboLoc_Col_SN, txtLoc_Buscar_TX); });
    connect(cmdBusqueda.at(0), &QPushButton::clicked, this, [this] { SearchInGrid(); });
    connect(cmdBusqueda.at(1), &QPushButton::clicked, this, [this] { EditFoundItem(); });
    for (QCheckBox *ck : { ckCompleteWord_TX, ckInternalWords_TX })
        connect(ck, &QCheckBox::clicked, this, [this] { frm->Focus(txtLoc_Buscar_TX, true); });
}

void Ov_F_Grid::buildOrderPage()
{
    QWidget *fr = Fr.at(1);
    pageLabel(fr, u"Label"_s, 2, u" Columna"_s, { 120, 360, 3135, 240 });
    pageLabel(fr, u"Label"_s, 3, u" Orden"_s, { 3315, 360, 735, 240 });
    for (int row = 0; row < 5; ++row) {
        const int top = 720 + row * 390;
        cboOrd_Col_SN.at(row)
            = columnCombo(fr, u"cboOrd%1_Col_SN"_s.arg(row), { 120, top, 3135, 315 });
        auto *ck = placed(
            new QCheckBox(u"Desc"_s, fr), u"ckOrd%1_TX"_s.arg(row), { 3315, top, 735, 315 });
        QFont font(u"Arial Narrow"_s);
        font.setPointSize(9);
        ck->setFont(font);
        ckOrd_TX.at(row) = ck;
    }
}

void Ov_F_Grid::buildFilterPage()
{
    QWidget *fr = Fr.at(2);
    pageLabel(fr, u"Label"_s, 10, u" Columna"_s, { 120, 360, 1650, 240 });
    pageLabel(fr, u"Label"_s, 14, u" Desde"_s, { 1820, 360, 1140, 240 });
    pageLabel(fr, u"Label"_s, 5, u" Hasta"_s, { 3000, 360, 1140, 240 });
    for (int row = 0; row < 5; ++row) {
        const int top = 720 + row * 330;
        QComboBox *cbo = columnCombo(fr, u"cboFil%1_Col_SN"_s.arg(row), { 120, top, 1650, 315 });
        QLineEdit *from
            = placed(new QLineEdit(fr), u"txtFil%1_Desde_TX"_s.arg(row), { 1820, top, 1140, 315 });
        QLineEdit *to
            = placed(new QLineEdit(fr), u"txtFil%1_Hasta_TX"_s.arg(row), { 3000, top, 1140, 315 });
        cboFil_Col_SN.at(row) = cbo;
        txtFil_Desde_TX.at(row) = from;
        txtFil_Hasta_TX.at(row) = to;
        connect(cbo, &QComboBox::currentIndexChanged, this, [this, cbo, from, to] {
            Tb_StyleFromColumn(cbo, from);
            Tb_StyleFromColumn(cbo, to);
        });
    }
    pageLabel(fr, u"Label"_s, 6, u" Registros a desplegar"_s, { 120, 2400, 2830, 240 });
    txtFil_TopRecs_NU
        = placed(new QLineEdit(fr), u"txtFil_TopRecs_NU"_s, { 3000, 2400, 1140, 315 });
    // The grid writes no record count into a statement: the box stays disabled.
    txtFil_TopRecs_NU->setEnabled(false);
}

void Ov_F_Grid::buildColourPage()
{
    QWidget *fr = Fr.at(4);
    auto *warning = pageLabel(fr, u"Label"_s, 8,
        u"Advertencia: la diferenciación de columnas con colores ralentiza las operaciones y "
        u"movimientos sobre la tabla."_s,
        { 120, 600, 3990, 960 }, false);
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    Control(warning).setForeColor(kDarkRed);
    pageLabel(fr, u"Label"_s, 9, u" Columna"_s, { 120, 1800, 880, 240 });
    cboColor_Col_SN = columnCombo(fr, u"cboColor_Col_SN"_s, { 1080, 1800, 3030, 315 });
}

void Ov_F_Grid::onLoad()
{
    HScrollColWidth->setRange(0, 7000);
    HScrollColWidth->setSingleStep(10);
    HScrollColWidth->setFocusPolicy(Qt::NoFocus);
    Tools_Prepare();
    frm->SetFrame(0);
    frm->Focus(cboLoc_Col_SN, true);
    Control(cmdOK).setVisible(true);
    cmdOK->setText(translate(u"Buscar"_s));
    cmdOK->raise();
}

void Ov_F_Grid::Setup(Ov_C_Grid *GdInstance, IDatabase *DbInstance, qint16 nColumn)
{
    try {
        gd = GdInstance;
        oDb = DbInstance;
        nCol = nColumn;
        sOrderBy.clear();
        sWhere.clear();
        Load();
        Lst_ItemSelection_Prepare();
        FillCombos(gd->vColsAliases);
        frm->CBoxProperty_Set(this, bUCase, true);
        if (gd->Directory_For_Export().isEmpty())
            gd->setDirectory_For_Export(Ov_M::state().sPathApp);
        ckAjustar_TX->setChecked(gd->ColsToGdSize());
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::Setup"_s);
    }
}

void Ov_F_Grid::Tools_Prepare()
{
    const platform::BarBand band = ActiveBar31->bands(u"tbMiniForm"_s);
    for (int i = 0; i < band.count(); ++i) {
        if (GridFilters::toolHidden(i, gd->sGdWndDisabledOptions, gd->SQL()))
            band.tools(i).setVisible(false);
    }
}

void Ov_F_Grid::Choices_Reset()
{
    nCol = 0;
    sSelectTop.clear();
    sOrderBy.clear();
    sWhere.clear();
    sExportFile.clear();
}

void Ov_F_Grid::Form_Activate()
{
    frm->Focus(txtLoc_Buscar_TX);
    if (gd)
        gd->bOptionDialogActive = true;
}

void Ov_F_Grid::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel)
    Q_UNUSED(UnloadMode)
    if (gd)
        gd->bOptionDialogActive = false;
}

void Ov_F_Grid::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    oDb = nullptr;
}

void Ov_F_Grid::ActiveBar31_ToolClick(const QString &tool)
{
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        const Page &page = kPages.at(i);
        if (tool != QString::fromUtf16(page.tool))
            continue;
        frm->SetFrame(quint8(i));
        if (page.okCaption) {
            QWidget *focus = nullptr;
            switch (i) {
            case 0:
                focus = cboLoc_Col_SN;
                break;
            case 1:
                focus = cboOrd_Col_SN.at(0);
                break;
            case 2:
                focus = cboFil_Col_SN.at(0);
                break;
            case 3:
                focus = LstMissing_TX;
                break;
            default:
                focus = cboColor_Col_SN;
                break;
            }
            frm->Focus(focus, true);
            Control(cmdOK).setVisible(true);
            cmdOK->setText(translate(QString::fromUtf16(page.okCaption)));
            cmdOK->raise();
        } else {
            frm->Focus(i == 5 ? cmdExportDir : cmdGrabar, true);
            Control(cmdOK).setVisible(false);
        }
        return;
    }
}

void Ov_F_Grid::Form_KeyDown(int &KeyCode, int &Shift)
{
    Q_UNUSED(Shift)
    switch (KeyCode) {
    case 113:
        FinalProcessing();
        break;
    case 114:
        if (Fr.at(0)->isVisible())
            SearchInGrid();
        break;
    case 115:
        if (Fr.at(0)->isVisible())
            EditFoundItem();
        break;
    default:
        break;
    }
}

void Ov_F_Grid::cmdOK_Click()
{
    FinalProcessing();
}

void Ov_F_Grid::ckAjustar_TX_Click()
{
    gd->setColsToGdSize(ckAjustar_TX->checkState() != Qt::Unchecked);
}

void Ov_F_Grid::FinalProcessing()
{
    // A failed apply leaves nothing to be appended to by the next one.
    Choices_Reset();
    try {
        Lst_SaveSelections();
        const qint32 top = txtFil_TopRecs_NU->isEnabled()
            ? qint32(txtFil_TopRecs_NU->text().trimmed().toLong())
            : 0;
        sSelectTop = top == 0 ? QString() : u" TOP "_s + QString::number(top);
        SQL_SetWhere();
        SQL_SetOrder();
        gd->setRowsColorAltern(cboColor_Col_SN->currentText().isEmpty()
                ? 0
                : Ov_M_Form::Cb_GetItemData(Control(cboColor_Col_SN)) + 1);
        gd->SQL_Apply(sSelectTop, sWhere, sOrderBy);
        if (ckAjustar_TX->checkState() != Qt::Unchecked)
            gd->ColsToFullSize();
        Choices_Reset();
    } catch (const OvError &e) {
        sSelectTop.clear();
        sWhere.clear();
        sOrderBy.clear();
        showError(e, u"Ov_F_Grid::FinalProcessing"_s);
    }
}

void Ov_F_Grid::showError(const OvError &e, const QString &sProcedure)
{
    platform::ui::MsgBox(QString::number(e.number) + u" - "_s + e.description,
        platform::ui::vbExclamation, sProcedure);
}

QString Ov_F_Grid::translate(const QString &text) const
{
    return oDb ? oDb->Translate(text) : Ov_M::Translate(text);
}

} // namespace OvControls
