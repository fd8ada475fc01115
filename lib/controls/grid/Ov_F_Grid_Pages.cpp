#include "controls/grid/Ov_F_Grid.h"

#include "controls/IDatabase.h"
#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C_Box.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "controls/grid/GridFilters.h"
#include "controls/grid/GridIcons.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

constexpr int kMaxWidth = 7000;

template <typename W> W *placed(W *w, const QString &name, const QRect &place)
{
    w->setObjectName(name);
    Control(w).move(place.x(), place.y(), place.width(), place.height());
    return w;
}

QLabel *listTitle(QWidget *frame, int index, const QString &caption, const QRect &place)
{
    auto *label = placed(new QLabel(caption, frame), u"Label"_s, place);
    const Control c(label);
    c.setIndex(index);
    label->setAutoFillBackground(true);
    c.setBackColor(0x808080);
    c.setForeColor(0xFFFFFF);
    QFont font(u"Arial Narrow"_s);
    font.setPointSizeF(9.75);
    label->setFont(font);
    return label;
}

// The input style a column's type letter gives a text box; empty: the box keeps its own.
QString styleForLetter(QChar letter)
{
    switch (letter.unicode()) {
    case 't':
    case 'c':
    case 'k':
    case 'h':
        return u"TX"_s;
    case 's':
        return u"SN"_s;
    case 'd':
        return u"SD"_s;
    case 'l':
        return u"LD"_s;
    case 'n':
        return u"NU"_s;
    case 'm':
        return u"MN"_s;
    case 'p':
        return u"PN"_s;
    case 'q':
        return u"PT"_s;
    case 'u':
        return u"SC"_s;
    default:
        return {};
    }
}

// The column number an entry of the column lists stands for: its leading number.
qint16 entryColumn(const QString &text)
{
    return qint16(vb::Val(text));
}

int clampedWidth(double width)
{
    return int(std::clamp(width, 0.0, double(kMaxWidth)));
}

struct ExportFormat
{
    const char16_t *extension;
    const char16_t *filter;
};

// The workbook first; the old tab-separated text under .xls stays as the second choice.
constexpr std::array<ExportFormat, 4> kFormats { {
    { u"xlsx", u"Excel Files (*.xlsx)|*.xlsx|.xls (texto)|*.xls|All Files (*.*)|*.*" },
    { u"txt", u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*" },
    { u"htm", u"Html Files (*.htm)|*.htm|All Files (*.*)|*.*" },
    { u"xml", u"Xml Files (*.xml)|*.xml|All Files (*.*)|*.*" },
} };

} // namespace

void Ov_F_Grid::buildColumnsPage()
{
    QWidget *fr = Fr.at(3);
    listTitle(fr, 4, u" Columnas ausentes"_s, { 80, 360, 1790, 240 });
    LstMissing_TX = placed(new QListWidget(fr), u"LstMissing_TX"_s, { 80, 720, 1790, 1230 });
    cmdCols.at(0) = placed(new QPushButton(fr), u"cmdCols"_s, { 1925, 960, 360, 345 });
    cmdCols.at(1) = placed(new QPushButton(fr), u"cmdCols"_s, { 1925, 1320, 360, 345 });
    listTitle(fr, 7, u" Columnas presentes"_s, { 2340, 360, 1790, 240 });
    LstPresent_TX = placed(new QListWidget(fr), u"LstPresent_TX"_s, { 2340, 720, 1790, 1035 });
    HScrollColWidth = placed(
        new QScrollBar(Qt::Horizontal, fr), u"HScrollColWidth"_s, { 2340, 1815, 1790, 135 });
    txtCols_Ancho_NU = placed(new QLineEdit(fr), u"txtCols_Ancho_NU"_s, { 2340, 2040, 1790, 315 });
    cmdSelectAll = placed(
        new QPushButton(u"Seleccionar todas"_s, fr), u"cmdSelectAll"_s, { 80, 2040, 1790, 315 });
    cmdSelectAll->setToolTip(u"Seleccionar todas las columnas"_s);
    ckAjustar_TX = placed(new QCheckBox(u"Ajustar el ancho de las columnas al de la tabla"_s, fr),
        u"ckAjustar_TX"_s, { 120, 2400, 3675, 315 });

    for (QListWidget *list : { LstMissing_TX, LstPresent_TX })
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 2; ++i) {
        QPushButton *button = cmdCols.at(i);
        Control(button).setIndex(i);
        button->setIcon(gridIcon(i == 0 ? GridIcon::MoveRight : GridIcon::MoveLeft));
        button->setAutoDefault(false);
    }
    for (QPushButton *button : { cmdSelectAll })
        button->setAutoDefault(false);

    connect(cmdCols.at(0), &QPushButton::clicked, this,
        [this] { Lst_MoveSelections(LstPresent_TX, LstMissing_TX); });
    connect(cmdCols.at(1), &QPushButton::clicked, this,
        [this] { Lst_MoveSelections(LstMissing_TX, LstPresent_TX); });
    connect(cmdSelectAll, &QPushButton::clicked, this,
        [this] { Ov_M_Form::Lb_SelectAll(Control(LstMissing_TX)); });
    connect(LstPresent_TX, &QListWidget::itemClicked, this, [this] { ColsWidth(false); });
    connect(HScrollColWidth, &QScrollBar::valueChanged, this, [this] { HScrollColWidth_Change(); });
    connect(ckAjustar_TX, &QCheckBox::clicked, this, [this] { ckAjustar_TX_Click(); });
    txtCols_Ancho_NU->installEventFilter(this);
}

void Ov_F_Grid::buildExportPage()
{
    QWidget *fr = Fr.at(5);
    opExport_Excel_TX
        = placed(new QRadioButton(u"Excel"_s, fr), u"opExport_Excel_TX"_s, { 120, 360, 855, 615 });
    opExport_Text_TX
        = placed(new QRadioButton(u"Text"_s, fr), u"opExport_Text_TX"_s, { 1135, 360, 855, 615 });
    opExport_Html_TX
        = placed(new QRadioButton(u"Html"_s, fr), u"opExport_Html_TX"_s, { 2150, 360, 855, 615 });
    opExport_Xml_TX
        = placed(new QRadioButton(u"Xml"_s, fr), u"opExport_Xml_TX"_s, { 3165, 360, 855, 615 });
    QFont font(u"Arial"_s);
    font.setPointSize(9);
    for (QRadioButton *op :
        { opExport_Excel_TX, opExport_Text_TX, opExport_Html_TX, opExport_Xml_TX })
        op->setFont(font);
    opExport_Excel_TX->setChecked(true);
    cmdExportDir = placed(new QPushButton(u"Carpeta de Exportación"_s, fr), u"cmdExportDir"_s,
        { 120, 1440, 3900, 435 });
    cmdExportSee = placed(new QPushButton(u"Ver archivo exportado"_s, fr), u"cmdExportSee"_s,
        { 120, 2040, 3900, 435 });
    for (QPushButton *button : { cmdExportDir, cmdExportSee })
        button->setAutoDefault(false);
    connect(cmdExportDir, &QPushButton::clicked, this, [this] { Export_ChooseFolder(); });
    connect(cmdExportSee, &QPushButton::clicked, this, [this] { cmdExportSee_Click(); });
}

void Ov_F_Grid::buildSavePage()
{
    QWidget *fr = Fr.at(6);
    cmdGrabar = placed(new QPushButton(u"Guardar Configuración Actual"_s, fr), u"cmdGrabar"_s,
        { 120, 1080, 3885, 435 });
    cmdGrabar->setToolTip(u"Guardar la configuración actual de la tabla"_s);
    cmdVolverOriginal = placed(new QPushButton(u"Recuperar Configuración Original"_s, fr),
        u"cmdVolverOriginal"_s, { 120, 1680, 3885, 435 });
    cmdVolverOriginal->setToolTip(u"Volver a la configuración original"_s);
    for (QPushButton *button : { cmdGrabar, cmdVolverOriginal })
        button->setAutoDefault(false);
    connect(cmdGrabar, &QPushButton::clicked, this, [this] { cmdGrabar_Click(); });
    connect(cmdVolverOriginal, &QPushButton::clicked, this, [this] { cmdVolverOriginal_Click(); });
}

// Search, order and filters.

void Ov_F_Grid::FillCombos(const QStringList &vColsAliases)
{
    try {
        QList<QComboBox *> combos { cboLoc_Col_SN };
        combos += QList<QComboBox *>(cboOrd_Col_SN.begin(), cboOrd_Col_SN.end());
        combos += QList<QComboBox *>(cboFil_Col_SN.begin(), cboFil_Col_SN.end());
        combos += cboColor_Col_SN;
        for (QComboBox *cbo : combos) {
            const QSignalBlocker quiet(cbo);
            for (int i = 0; i < vColsAliases.size(); ++i) {
                if (!gd->Col_FFO_Allowed(vColsAliases.at(i)))
                    continue;
                const Control c(cbo);
                c.addItem(vColsAliases.at(i));
                c.setItemData(c.newIndex(), i);
            }
            cbo->setCurrentIndex(-1);
            cbo->setEditText({});
        }
        Ov_M_Form::Cb_SelectItem(Control(cboLoc_Col_SN), gd->CellText(nCol, 0));
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::FillCombos"_s);
    }
}

void Ov_F_Grid::Tb_StyleFromColumn(QComboBox *cbo, QLineEdit *tb)
{
    const qint32 p = frm->CBoxProperty_Get(cbo, nCboGetItemData).toInt();
    const QString types = gd->ColsCtlType();
    QChar letter;
    if (p >= 0 && p <= gd->Cols() - 1 && p < types.size())
        letter = types.at(p);
    const QString style = styleForLetter(letter);
    if (style.isEmpty())
        return;
    if (Ov_C_Box *box = frm->Ov_C_Box_Get(tb))
        box->Style(style);
}

void Ov_F_Grid::SearchInGrid()
{
    try {
        if (txtLoc_Buscar_TX->text().isEmpty() || cboLoc_Col_SN->currentText().isEmpty())
            return;
        QVariant column = cboLoc_Col_SN->currentText();
        const qint32 found = gd->FFO_Find(column, txtLoc_Buscar_TX->text(),
            ckCompleteWord_TX->checkState() != Qt::Unchecked,
            ckInternalWords_TX->checkState() != Qt::Unchecked);
        LblSearchResult->setText(found > 0
                ? translate(u"Item encontrado en la fila"_s) + u' ' + QString::number(found)
                : translate(u"Item no encontrado"_s));
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::SearchInGrid"_s);
    }
}

void Ov_F_Grid::EditFoundItem()
{
    if (cboLoc_Col_SN->currentIndex() < 0)
        return;
    gd->nColWithItemSelected = cboLoc_Col_SN->currentData().toInt();
    frm->FormUnload(true);
}

std::optional<int> Ov_F_Grid::comboColumn(QComboBox *cbo) const
{
    if (cbo->currentText().isEmpty())
        return std::nullopt;
    const Control c(cbo);
    if (cbo->currentIndex() >= 0 && cbo->itemText(cbo->currentIndex()) == cbo->currentText())
        return c.itemData(cbo->currentIndex());
    for (int i = cbo->count() - 1; i >= 0; --i) {
        if (cbo->itemText(i) == cbo->currentText())
            return c.itemData(i);
    }
    return std::nullopt;
}

bool Ov_F_Grid::SQL_SetOrder()
{
    try {
        QList<GridFilters::OrderRow> rows;
        for (int row = 0; row < 5; ++row) {
            const std::optional<int> p = comboColumn(cboOrd_Col_SN.at(row));
            if (!p)
                continue;
            rows.append({ gd->ColsDbFlds_Get(qint16(*p), true, false).toString(),
                ckOrd_TX.at(row)->checkState() != Qt::Unchecked });
        }
        sOrderBy = GridFilters::orderBy(rows);
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::SQL_SetOrder"_s);
    }
    return !sOrderBy.isEmpty();
}

bool Ov_F_Grid::SQL_SetWhere()
{
    try {
        QList<GridFilters::FilterRow> rows;
        for (int row = 0; row < 5; ++row) {
            const std::optional<int> p = comboColumn(cboFil_Col_SN.at(row));
            if (!p)
                continue;
            rows.append({ gd->ColsDbFlds_Get(qint16(*p), true, false).toString(),
                txtFil_Desde_TX.at(row)->text(), txtFil_Hasta_TX.at(row)->text() });
        }
        sWhere = GridFilters::where(rows);
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::SQL_SetWhere"_s);
    }
    return !sWhere.isEmpty();
}

// Columns.

void Ov_F_Grid::Lst_ItemSelection_Prepare()
{
    try {
        LstMissing_TX->clear();
        LstPresent_TX->clear();
        const Control missing(LstMissing_TX);
        for (qint16 c = 1; c < gd->Cols(); ++c) {
            missing.addItem(
                QString::number(c).rightJustified(2, u'0') + u" - "_s + gd->CellText(c, 0));
            const qint32 width = gd->ColWidth(c);
            missing.setItemData(missing.newIndex(), width);
            if (width != 0) {
                missing.setSelected(missing.newIndex(), true);
                Lst_MoveSelections(LstPresent_TX, LstMissing_TX);
            }
        }
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::Lst_ItemSelection_Prepare"_s);
    }
}

void Ov_F_Grid::Lst_MoveSelections(QListWidget *destination, QListWidget *source)
{
    try {
        const Control from(source);
        const Control to(destination);
        int i = 0;
        while (i < from.listCount()) {
            if (!from.selected(i)) {
                ++i;
                continue;
            }
            to.addItem(from.list(i));
            to.setItemData(to.newIndex(), from.itemData(i));
            from.removeItem(i);
        }
        source->update();
        destination->update();
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::Lst_MoveSelections"_s);
    }
}

void Ov_F_Grid::Lst_SaveSelections()
{
    try {
        const Control missing(LstMissing_TX);
        for (int i = 0; i < missing.listCount(); ++i)
            gd->setColWidth(qint16(vb::Val(missing.list(i).left(2))), 0);
        const Control present(LstPresent_TX);
        for (int i = 0; i < present.listCount(); ++i) {
            const qint32 width = present.itemData(i);
            gd->setColWidth(qint16(vb::Val(present.list(i).left(2))), width == 0 ? -1 : width);
        }
    } catch (const OvError &e) {
        showError(e, u"Ov_F_Grid::Lst_SaveSelections"_s);
    }
}

void Ov_F_Grid::ColsWidth(bool bWrite)
{
    nSelectedCols = 0;
    const Control present(LstPresent_TX);
    for (int i = 0; i < present.listCount(); ++i) {
        if (!present.selected(i))
            continue;
        ++nSelectedCols;
        const qint16 c = entryColumn(present.list(i));
        if (bWrite) {
            gd->setColWidth(c, qint32(vb::Val(txtCols_Ancho_NU->text())));
            present.setItemData(i, gd->ColWidth(c));
        } else {
            const qint32 width = gd->ColWidth(c);
            txtCols_Ancho_NU->setText(QString::number(width));
            HScrollColWidth->setValue(clampedWidth(width));
        }
    }
    if (bWrite)
        gd->setColsToGdSize(false);
    const bool any = nSelectedCols > 0;
    txtCols_Ancho_NU->setEnabled(any);
    HScrollColWidth->setEnabled(any);
    if (!any)
        txtCols_Ancho_NU->clear();
}

void Ov_F_Grid::HScrollColWidth_Change()
{
    txtCols_Ancho_NU->setText(QString::number(HScrollColWidth->value()));
    txtCols_Ancho_NU->selectAll();
    ColsWidth(true);
}

void Ov_F_Grid::txtCols_Ancho_NU_KeyDown(int KeyCode)
{
    // An empty box counts as 0.
    const double width = vb::Val(txtCols_Ancho_NU->text());
    if (KeyCode == Qt::Key_PageDown)
        txtCols_Ancho_NU->setText(QString::number(qint64(width) + 50));
    else if (KeyCode == Qt::Key_PageUp)
        txtCols_Ancho_NU->setText(QString::number(qint64(width) - 50));
}

void Ov_F_Grid::txtCols_Ancho_NU_KeyUp()
{
    const int width = clampedWidth(vb::Val(txtCols_Ancho_NU->text()));
    if (width != HScrollColWidth->value())
        HScrollColWidth->setValue(width);
}

bool Ov_F_Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCols_Ancho_NU) {
        if (event->type() == QEvent::KeyPress)
            txtCols_Ancho_NU_KeyDown(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::KeyRelease
            && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            txtCols_Ancho_NU_KeyUp();
    }
    return platform::Form::eventFilter(watched, event);
}

// Export and saved layout.

bool Ov_F_Grid::Export_ChooseFolder()
{
    try {
        platform::ado::Recordset *rs = gd->pRecordset();
        if (!rs || !oDb)
            return false;
        if (rs->RecordCount() > 5000) {
            const int answer = platform::ui::MsgBox(
                translate(u"El volumen de datos es grande y ralentizará la operación. ¿Está "
                          u"seguro de realizarla?"_s),
                platform::ui::vbInformation | platform::ui::vbOKCancel,
                translate(u"Confirmación"_s));
            if (answer == platform::ui::vbCancel)
                return false;
        }
        int format = 0;
        if (opExport_Text_TX->isChecked())
            format = 1;
        else if (opExport_Html_TX->isChecked())
            format = 2;
        else if (opExport_Xml_TX->isChecked())
            format = 3;
        const ExportFormat &chosen = kFormats.at(std::size_t(format));
        const QString file = platform::ui::SaveFileName(
            translate(u"Seleccione la carpeta y archivo de exportación"_s),
            gd->Directory_For_Export(), QString::fromUtf16(chosen.filter),
            QString::fromUtf16(chosen.extension), this);
        if (file.isEmpty())
            return false;
        // The export walks the recordset the grid pages through: put it back where it was.
        const qint32 position = rs->AbsolutePosition();
        // Field i shows in grid column i + 1, under the title the grid shows.
        QStringList titles;
        for (int c = 1; c < gd->Cols(); ++c)
            titles << gd->CellText(c, 0);
        bool written = false;
        switch (format) {
        case 0:
            written
                = oDb->SendData_Rs_To_Xls(*rs, file, gd->ColsHidden(0), titles, gd->ColsCtlType());
            break;
        case 1:
            written = oDb->SendData_Rs_To_Txt(*rs, file);
            break;
        case 2:
            written = oDb->SendData_Rs_To_Html(
                *rs, file, u"border='1' width='100%'"_s, QString(), true, titles);
            break;
        default:
            written = oDb->SendData_Rs_To_Xml(*rs, file);
            break;
        }
        if (position > 0 && position <= rs->RecordCount())
            rs->setAbsolutePosition(position);
        if (!written)
            return false;
        sExportFile = file;
        return true;
    } catch (const OvError &e) {
        if (e.number == 70)
            platform::ui::MsgBox(translate(u"El archivo está abierto por otro usuario."_s),
                platform::ui::vbExclamation, translate(u"Error"_s));
        else
            showError(e, u"Ov_F_Grid::Export_ChooseFolder"_s);
        return false;
    }
}

void Ov_F_Grid::cmdExportSee_Click()
{
    if (!sExportFile.isEmpty())
        Ov_M::App_OpenFile(sExportFile);
}

void Ov_F_Grid::cmdGrabar_Click()
{
    gd->Settings_Save(false);
    platform::ui::MsgBox(translate(u"Por favor, reinicie este módulo para ver los cambios"_s),
        platform::ui::vbInformation, translate(u"Aviso"_s));
    frm->FormUnload();
}

void Ov_F_Grid::cmdVolverOriginal_Click()
{
    gd->Settings_Save(true);
    Lst_ItemSelection_Prepare();
    platform::ui::MsgBox(translate(u"Por favor, reinicie este módulo para ver los cambios"_s),
        platform::ui::vbInformation, translate(u"Aviso"_s));
    frm->FormUnload();
}

} // namespace OvControls
