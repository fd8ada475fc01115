#pragma once

#include "controls/OvControlsExport.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Form.h"

#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class Bar;
}

namespace OvControls {

class Frm;
class IDatabase;
class Ov_C_Grid;

// The grid's options dialog "Opciones de la tabla": seven pages switched by the band
// "tbMiniForm" (search, order, filters, columns, row colour, export, saved layout) and one OK
// that applies every page's choices to the grid behind it. It is built afresh for each opening.
class OVCONTROLS_EXPORT Ov_F_Grid final : public platform::Form
{
    Q_OBJECT

public:
    explicit Ov_F_Grid(QWidget *parent = nullptr);
    ~Ov_F_Grid() override;

    // Takes the grid and the database object and fills the pages from the grid's state; nCol is
    // the grid column under the mouse, whose title the search page starts on.
    void Setup(Ov_C_Grid *GdInstance, IDatabase *DbInstance, qint16 nCol);
    // The apply: every page's choices into the grid's statement, which then reloads.
    void FinalProcessing();
    // The width of the selected present columns: read from the grid into the width box, or
    // written from the box to the grid.
    void ColsWidth(bool bWrite);

    // The last file exported; empty before the first and after each apply.
    QString exportFile() const { return sExportFile; }

    platform::Bar *ActiveBar31 = nullptr;
    std::array<QGroupBox *, 7> Fr {};
    QPushButton *cmdOK = nullptr;
    Frm *frm = nullptr;

    // Search.
    QComboBox *cboLoc_Col_SN = nullptr;
    QLineEdit *txtLoc_Buscar_TX = nullptr;
    std::array<QPushButton *, 2> cmdBusqueda {};
    QLabel *LblSearchResult = nullptr;
    QCheckBox *ckCompleteWord_TX = nullptr;
    QCheckBox *ckInternalWords_TX = nullptr;
    // Order.
    std::array<QComboBox *, 5> cboOrd_Col_SN {};
    std::array<QCheckBox *, 5> ckOrd_TX {};
    // Filters.
    std::array<QComboBox *, 5> cboFil_Col_SN {};
    std::array<QLineEdit *, 5> txtFil_Desde_TX {};
    std::array<QLineEdit *, 5> txtFil_Hasta_TX {};
    QLineEdit *txtFil_TopRecs_NU = nullptr;
    // Columns.
    QListWidget *LstMissing_TX = nullptr;
    QListWidget *LstPresent_TX = nullptr;
    std::array<QPushButton *, 2> cmdCols {};
    QScrollBar *HScrollColWidth = nullptr;
    QLineEdit *txtCols_Ancho_NU = nullptr;
    QPushButton *cmdSelectAll = nullptr;
    QCheckBox *ckAjustar_TX = nullptr;
    // Row colour.
    QComboBox *cboColor_Col_SN = nullptr;
    // Export.
    QRadioButton *opExport_Excel_TX = nullptr;
    QRadioButton *opExport_Text_TX = nullptr;
    QRadioButton *opExport_Html_TX = nullptr;
    QRadioButton *opExport_Xml_TX = nullptr;
    QPushButton *cmdExportDir = nullptr;
    QPushButton *cmdExportSee = nullptr;
    // Saved layout.
    QPushButton *cmdGrabar = nullptr;
    QPushButton *cmdVolverOriginal = nullptr;

protected:
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_Unload(int &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearchPage();
    void buildOrderPage();
    void buildFilterPage();
    void buildColumnsPage();
    void buildColourPage();
    void buildExportPage();
    void buildSavePage();

    // After the form manager has set the window up.
    void onLoad();
    void Tools_Prepare();
    void Choices_Reset();
    void ActiveBar31_ToolClick(const QString &tool);
    void Form_KeyDown(int &KeyCode, int &Shift);
    void cmdOK_Click();
    void ckAjustar_TX_Click();

    // Search, order and filters.
    void FillCombos(const QStringList &vColsAliases);
    void Tb_StyleFromColumn(QComboBox *cbo, QLineEdit *tb);
    void SearchInGrid();
    void EditFoundItem();
    bool SQL_SetOrder();
    bool SQL_SetWhere();
    // The position a column combo names, none when its text names no item.
    std::optional<int> comboColumn(QComboBox *cbo) const;

    // Columns, export and saved layout.
    void Lst_ItemSelection_Prepare();
    void Lst_MoveSelections(QListWidget *destination, QListWidget *source);
    void Lst_SaveSelections();
    void HScrollColWidth_Change();
    void txtCols_Ancho_NU_KeyDown(int KeyCode);
    void txtCols_Ancho_NU_KeyUp();
    bool Export_ChooseFolder();
    void cmdExportSee_Click();
    void cmdGrabar_Click();
    void cmdVolverOriginal_Click();

    // A trapped error in a box titled with the procedure's name.
    static void showError(const OvError &e, const QString &sProcedure);
    QString translate(const QString &text) const;

    QPointer<Ov_C_Grid> gd;
    IDatabase *oDb = nullptr;
    qint16 nCol = 0;
    QString sSelectTop;
    QString sWhere;
    QString sOrderBy;
    QString sExportFile;
    int nSelectedCols = 0;
};

} // namespace OvControls
