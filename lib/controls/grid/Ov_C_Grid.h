#pragma once

#include "controls/OvControlsExport.h"
#include "controls/grid/GridEdit.h"
#include "controls/grid/GridTypes.h"
#include "objects/ovshared/Ov_M_Array.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QScrollBar;
class QTimer;
class QWidget;

namespace platform {
class Control;
class FlexGrid;
class Form;
class ReportPrinter;
namespace ado {
class Recordset;
}
} // namespace platform

namespace OvControls {

class ChartBox;
class IDatabase;
namespace GridCells {
struct RenderContext;
}

// A paged list over a host window's flex grid: the host hands the grid control to Setup,
// answers evtBuildSQL with its query, and the object shows the query's result one page at a
// time, the whole result held in its one recordset.
//
// The events carry their answers and read-back arguments by reference: connect them directly,
// on the host's thread.
class OVCONTROLS_EXPORT Ov_C_Grid final : public QObject
{
    Q_OBJECT

public:
    explicit Ov_C_Grid(QObject *parent = nullptr);
    ~Ov_C_Grid() override;

    // Public variables.
    QStringList vColsAliases; // translated titles, element c - 1 for column c
    QString sGdWndDisabledOptions;
    qint32 nColWithItemSelected = -1;
    bool bOptionDialogActive = false;
    QString sControlName;
    qint16 nInTab = -1;
    bool bPrintGrid = false;
    platform::Form *FormCurrent() const;
    void setFormCurrent(platform::Form *form);

    // Set-up over the host's grid control; the editors and the scroll bar join its container.
    void Setup(platform::FlexGrid *cMsFlexGrid, bool bScrollbar = true);

    // Cells and columns. A column reference is a number or a title.
    QString CellText(QVariant vColTitleOrNumber = 1, qint32 nRow = -1);
    void setCellText(QVariant vColTitleOrNumber, qint32 nRow, const QString &text);
    double CellNu(QVariant vColTitleOrNumber = 1, float nDecimals = 0);
    qint16 Col() const;
    void setCol(qint16 nCol);
    qint16 Cols() const;
    qint16 Rows() const;
    qint16 Row() const;
    qint32 Width() const;
    QString ColsCtlType() const { return m_sColsCtlType; }
    void setColsCtlType(const QString &sTypes);
    QString ColsDisabled() const { return m_sColsDisabled; }
    void setColsDisabled(const QString &sCols);
    bool ColVisible(QVariant vColTitleOrNumber = 0);
    QString ColsHidden(QVariant vColTitleOrNumber = 0);
    void ColsHide(const QList<int> &cols);
    void ColsLocks(const QString &sCols, const QString &sColsExcluded = {});
    QString ColsMaxLength() const { return m_sColsMaxLength; }
    void setColsMaxLength(const QString &sLengths);
    // The longest text column nCol takes: its entry of the list, never more than its field
    // holds; -1 without a list.
    qint32 ColMaxLength(qint16 nCol);
    QString ColsRequired() const { return m_sColsRequired; }
    void setColsRequired(const QString &sCols);
    bool ColRequired(qint16 nCol) const;
    void ColsRequired_SetWhichInRowToOpenCell(
        qint16 nCol_ToOpen, const QString &sColsRequiredInRowToOpenCell);
    QString ColsWidthPercent() const { return m_sColsWidthPercent; }
    void setColsWidthPercent(const QString &sPercents);
    void ColsWidthPercent_Define(const QString &sWidthPerc);
    QString ColsWidth() const;
    qint32 ColWidth(QVariant vColTitleOrNumber);
    void setColWidth(QVariant vColTitleOrNumber, qint32 nWidth);
    void setColsNumeric(const QString &sDigits);
    void setColsHelp(const QString &sHelp) { m_sColsHelp = sHelp; }
    QString ColsHelp() const { return m_sColsHelp; }

    // The grid control's own values.
    qint64 ForeColor() const;
    void setForeColor(qint64 oleColor);
    qint16 ColsFixed() const;
    void setColsFixed(qint16 nCols);
    qint16 RowsFixed() const;
    void setRowsFixed(qint16 nRows);
    int Border() const { return m_nBorder; }
    void setBorder(int nBorder);

    // The recordset holding the whole result; the set takes it over.
    platform::ado::Recordset *pRecordset() const { return m_rs.get(); }
    void setPRecordset(std::unique_ptr<platform::ado::Recordset> rs);
    qint32 RecordsQy() const;
    bool isMasterUser() const { return m_bIsMasterUser; }
    void setIsMasterUser(bool master) { m_bIsMasterUser = master; }
    bool Enable_Internal_FFO_Operations() const { return m_bEnableInternalFFO; }
    void setEnable_Internal_FFO_Operations(bool on) { m_bEnableInternalFFO = on; }

    // What the host sets for editing and the new-entry row.
    bool EditableCells() const { return m_nGridType == gt_Editable; }
    void setEditableCells(bool editable);
    bool DontPutLastEmptyRow() const { return m_bDontPutLastEmptyRow; }
    void setDontPutLastEmptyRow(bool dont) { m_bDontPutLastEmptyRow = dont; }
    QString DefaultDataForLastLine() const { return m_sDefaultDataForLastLine; }
    // A comma list of the new-entry row's values from column 1.
    void setDefaultDataForLastLine(const QString &items);
    bool Enabled() const { return m_bEnabled; }
    void setEnabled(bool enabled);
    bool Editing() const { return m_bEditing; }
    void ExitEditing();
    qint16 DigSubCta() const { return m_nDigSubCta; }
    void setDigSubCta(qint16 digits) { m_nDigSubCta = digits; }
    bool AutoMaxLength() const { return m_bAutoMaxLength; }
    void setAutoMaxLength(bool on) { m_bAutoMaxLength = on; }
    void setRemoveZeros(bool on) { m_bRemoveZeros = on; }
    // The editor shown over the current cell, none outside an edit.
    QWidget *ControlActive() const;
    void ControlActiveClean();
    // Takes a column out of the disabled ones, or adds it.
    void EnableCol(QVariant &vColTitleOrNumber, bool bEnable);
    // Tab stops of the host's controls while editing: off, or back on.
    void TabStops(bool bSet);

    // The combo editor, for the host's evtComboDropDown.
    bool Combo_AddItems(const QString &sTextSelected, const QStringList &vItems);
    bool Combo_FillControl(const QString &sSql, bool bKeepTextSelected = false);
    qint32 Combo_FillControl2(const QString &sSql, const QString &sShowField,
        const QString &sItemDataField, bool bAddItemDataToText = false);
    bool Combo_SetWidth(qint32 nWidth);
    void Combo_SetHeight(qint32 nHeight);
    qint16 Combo_ListIndex() const;
    void setCombo_ListIndex(qint16 nIndex);
    qint16 Combo_ListCount() const;
    QVariant RowsColorAltern() const { return QVariant(qint16(m_nRowsColorAlternCol)); }
    void setRowsColorAltern(QVariant vColTitleOrNumber);

    // Loading.
    bool SendData_Db_To_Grid();
    void SendData_Db_To_Grid_Direct();
    void RefreshData();
    // The current query; while there is none the host is asked for it.
    QString SQL();
    // PgUp (33), PgDn (34), End (35) and Home (36) move the page.
    void Page_Movement(int KeyCode);
    // The values bound to the query's "?" markers, as the host gave them.
    QVariantList SQLValues() const { return m_vSqlValues; }

    // Statement analysis.
    QVariant ColsDbFlds_Get(
        qint16 nCol = -1, bool bWithTableName = true, bool bForceAutoSet = false);
    QStringList ColsDbVals_Get();
    QString SQL_Builder(const QString &sSQL_Treated, QString sSelectTop = {}, QString sWhere = {},
        QString sOrderBy = {});
    // The current row into the window's controls tagged with fields of sMappedTable, and back
    // (the id column never); with a container name only the controls placed on it.
    bool Copy_GridRow_To_Frm(QWidget *oForm, const QString &sMappedTable,
        const QString &sContainerName = {}, const QString &sContainerIndex = {});
    bool Copy_Frm_To_GridRow(QWidget *oForm, const QString &sMappedTable,
        const QString &sContainerName = {}, const QString &sContainerIndex = {});
    // Whether the analysed field list matches the result's fields one to one.
    bool ColsDbFldsUsable() const { return m_bDbFldsUsable; }

    // Record position.
    qint32 nId(eRecPos pos = rp_Current);
    void setNId(qint32 nId_New, eRecPos pos = rp_Current);
    void nId_Go(eGoTo nPos, qint32 nId_Selected = 0);

    // Keys, mouse and the host's toolbar.
    void DoAction(eGridAction Action);
    void Focus(bool bRefresh = false);
    qint16 MouseRow() const;
    qint16 MouseCol() const;
    bool PrioritizeEdition() const { return m_bPrioritizeEdition; }
    void setPrioritizeEdition(bool prioritize) { m_bPrioritizeEdition = prioritize; }

    // Record operations and write-back.
    eRecOperation RecOperation() const { return m_nRecOperation; }
    void CleanAll();
    bool EmptyGrid() const;
    bool RowRemove(qint32 &nIndex);
    qint32 SendData_GridRow_To_Db(const QString &sTable, const QString &sWhere = {},
        const QString &sOtherFlds = {}, const QString &sOtherVals = {},
        const QString &sExcludedFlds = {});

    // Find and sort.
    qint32 FFO_Find(QVariant &vColTitleOrNumber, const QString &sText, bool bCompleteWord = false,
        bool bInternalWords = false);
    bool Col_FFO_Allowed(QVariant vColTitleOrNumber);
    void FFO_OrderBy(qint16 nCol);

    // Printing: the whole result of the statement as a list in Vp, written at its end to a
    // fresh PDF in the temporary folder. Failures are shown to the user, never raised.
    QVariant SendData_Grid_To_VsPrinter(platform::ReportPrinter &Vp, const QString &sPrinter,
        QString &sReportTitle, const QString &sHdrLeftPart = {}, const QString &sPreviComments = {},
        const QString &sFinalComments = {}, bool bInTable = false, bool bAlternColors = false,
        bool bForceLandscape = false, const QString &sFontName = QStringLiteral("Arial"),
        qint16 nFontSize = 8, const QString &sColsExcepted = {}, qint32 nPageWidth = 10000,
        int eExportFormat = 4);
    // A year-by-month statement over a table of one column per month, the grid set to show
    // it; the figures of every column over the whole result; the current row as a chart.
    QString SQL_Stats(const QString &sTable, const QString &sFieldYear, const QString &sFieldMonths,
        const QString &sWhere, const QString &sOrderBy, const QString &sColsCtlType = {},
        qint16 nColsWidthPercent = 10);
    QVariant ColStats_SetAll();
    double ColStats(QVariant vColTitleOrNumber, eColStats DataToGet);
    QVariant SendData_GridRow_To_Chart(float nFrom = 2, float nTo = 0, const QString &sTitle = {},
        int nType = 4, ChartBox *oChart = nullptr);

    // Kept for the options dialog.
    void ColsToFullSize();
    void Settings_Save(bool bReset);
    // Shows the host's statement again with the dialog's filters AND-ed to its own condition
    // and, when one is given, another order.
    void SQL_Apply(const QString &sSelectTop, const QString &sWhere, const QString &sOrderBy);
    // The options dialog's tools to hide, a comma list of their numbers; a blank list changes
    // nothing.
    void setGridWindowHiddenOptions(const QString &sOptions)
    {
        if (!sOptions.trimmed().isEmpty())
            sGdWndDisabledOptions = sOptions;
    }
    QString Directory_For_Export() const { return m_sDirectoryForExport; }
    void setDirectory_For_Export(const QString &sFolder) { m_sDirectoryForExport = sFolder; }
    bool ColsToGdSize() const { return m_bColsToGdSize; }
    void setColsToGdSize(bool fit);

signals:
    void evtRecOperation(
        OvControls::eRecOperation &op, qint32 &nRow, qint32 &nCol, bool &RV_bSuccess);
    void evtRecInfo();
    // RV_vValues: values for the "?" markers of RV_sSQL, bound on every statement made of it.
    void evtBuildSQL(QString &RV_sSQL, QString &RV_sReplacingFlds, QVariantList &RV_vValues);
    void evtComboDropDown(qint32 &nCol);
    void evtComboClickMouse(qint32 &nCol);
    void evtClick(bool &bWasOverColumnTitles);
    void evtDblClick(bool &bWasOverColumnTitles, bool &RV_bSuccess);
    void evtLeaveColumn(qint32 &nCol);
    void evtLeaveCell(qint32 &nRow, qint32 &nCol);
    void evtEnterCell(qint32 &nRow, qint32 &nCol, QWidget *&Ctl);
    void evtCkClick(qint32 &nRow, qint32 &nCol, bool &bChecked);
    void evtProgressPercent(QVariant &nPercentDone);
    void evtRsProgress(qint32 &nRecsDone);
    void evtMessageToParent(QString &sMsg);
    void evtKeyDown(int &KeyCode, int &Shift, qint32 &nRow);
    void evtKeyUp(int &KeyCode, int &Shift, qint32 &nRow);
    void evtEditing(bool &bEditing);
    void evtAfterDisplay();
    void evtKeyF12(qint32 &nCol, bool &RV_bSuccess);
    void evtAllowFFO(qint32 &nCol, bool &RV_bSuccess);
    void evtChangeSql(QString &sSql);
    void evtColsHelp(qint32 &nCol, QString &sHelp, bool &RV_bSuccess);
    void evtCancelDisplay(bool &RV_bCancel);
    void evtAfterOptions();

private:
    struct QueryState;
    // Where a page display was when it failed.
    struct PageTrace
    {
        QString field;
        QString value;
        int row = 0;
        int col = 0;
    };

    // Loading and the page.
    QueryState queryState() const;
    void restore(const QueryState &state);
    bool Page_Display(qint32 &nFirstRecord, qint32 &nRowToSelect, QString &sNewSQL);
    bool pageDisplay(qint32 nFirstRecord, qint32 nRowToSelect, const QString &sNewSQL = {});
    void layoutPage(
        int &step, PageTrace &where, qint32 &nRowToSelect, bool crosstab, bool &complete);
    void applyColumnWidth(int col, bool crosstab, bool noRecords);
    void setSQL(const QString &sNewSQL);
    void askHost(QString &sql, QString &replacing, QVariantList &values);
    void runQuery();
    void RsFg_FetchProgress(long progress);
    void Page_RowSelect(qint32 &nRow);
    void sb_Change();
    void FgHeightAdjust(double nHeight);
    void ScrollData(qint32 nDirection);
    void Page_ReloadPending();
    void FormCurrent_Load();
    void FormCurrent_Activate();
    void FormCurrent_Resize();
    void FormCurrent_Paint();
    void Throw_RecOperation(eRecOperation op);
    void Throw_RecInfo();
    void RowsColorAltern_Draw();
    void CellsBackColor_Draw();
    void Selector_Draw(bool bFocused);

    // Editing.
    void Fusion();
    void Editing(bool bEditing);
    void setHostKeyPreview(bool on);
    void Edition_InitEdit();
    bool editorShown(const QWidget *editor) const;
    bool ControlActiveEmpty() const;
    void ControlActiveSelect();
    bool FocusInAnyGridCtl() const;
    void KeyAscii_Filter(int &KeyAscii);
    GridEdit::RowText rowText(qint32 nRow) const;
    bool Edition_CellEditable(qint32 nRow, qint32 nCol);
    bool ColsDisabled_Check(qint32 nCol);
    bool EmptyColLocks_InRow(qint32 nRow, qint32 nCol);
    bool EmptyColsRequiredToOpenCell_InRow(qint32 nRow, qint32 nCol);
    int ColsVisible_FirstLast(int &nFirst, int &nLast);
    bool Edition_PasteMoveEdit(qint32 nDirection = 0, bool bInitEdit = true);
    int chooseMove(qint32 nDirection, int first) const;
    bool applyMove(int move, int first);
    void AllControls_KeyDown(QWidget *Ctl, int &KeyCode, int &Shift);
    void AllControls_KeyPress(QWidget *Ctl, int &KeyAscii);
    void waitWithoutInput(int ms);
    void swallowEscUntilReleased();
    void Show_F12Windows();
    void FocusRecapture(bool bRecapture);
    void Show_Options(qint16 nCol);
    void openOptionsDialog(qint16 nCol);
    // The SSTab page on view when the grid's container is an SSTab; none otherwise.
    std::optional<int> containerTab() const;

    // The editors' own events.
    void connectEditors();
    int editorCode() const;
    qint32 editorLimit();
    bool currentCellEditable();
    void editorChange(QWidget *editor);
    void editorLostFocus();
    bool commonKeyDown(int &KeyCode);
    bool lengthRefuses(const QString &text, int KeyAscii);
    void tb_GotFocus();
    void tb_DblClick();
    void tb_MouseDown();
    void tb_KeyPress(int &KeyAscii);
    void tb_KeyDown(int &KeyCode, int &Shift);
    void tb_KeyUp(int &KeyCode, int &Shift);
    void cb_GotFocus();
    void cb_DropDown();
    void cb_KeyDown(int &KeyCode, int &Shift);
    void cb_KeyPress(int &KeyAscii);
    void cb_Click();
    void ck_GotFocus();
    void ck_MouseDown();
    void ck_KeyDown(int &KeyCode, int &Shift);
    void ck_Click();
    void trace(const QString &proc, const QString &step) const;

    // Columns.
    bool ColNumber_Transform(QVariant &vColTitleOrNumber);
    bool ColRequired_EmptyExists();
    QString ColsWidthPercent_AutoSet(const QString &vWidths, bool bOfOwnSum);
    void ColsMaxLength_AutoSet();
    // The defined sizes of the FROM table's fields by upper-case name; empty when the FROM
    // part is not one table.
    QHash<QString, qint32> fieldSizes();
    void storePercentList(const QString &semicolonList);
    int typeCodeOf(int col) const;

    // Statement analysis.
    bool ColsDbFlds_AutoSet();
    void setColsDbFlds_Replace(const QString &sList) { m_sColsDbFldsReplace = sList.toUpper(); }
    void ColsAliases_Load(const QString &sSql);
    QString SQL_Lang(const QString &sSql);
    void ColsNumbersAsMonths();
    QString Show_DevWarning(qint32 nCode, qint32 nUnused = 0);

    void fillCombo(const platform::Control &ctl, const QString &tag, const QString &value);

    // Saved layout.
    bool Settings_Load();
    QString settingsSection() const;
    void restoreHostWidths();

    IDatabase *db() const;
    platform::FlexGrid &fg() const;

    QPointer<platform::FlexGrid> m_fg;
    QPointer<platform::Form> m_form;
    QPointer<QLineEdit> m_tb;
    QPointer<QComboBox> m_cb;
    QPointer<QCheckBox> m_ck;
    QPointer<QScrollBar> m_sb;
    QPointer<QFrame> m_frameCk;
    std::unique_ptr<platform::ado::Recordset> m_rs;

    eGridType m_nGridType = gt_Simple;
    QString m_sTextboxName, m_sComboName, m_sCheckboxName, m_sFrameCkName, m_sScrollName;
    QString m_sYes, m_sNo;
    QString m_sSQL;
    QVariantList m_vSqlValues;
    // The statement and values the host last handed over, which the dialog's filters narrow.
    QString m_sHostSql;
    QVariantList m_vHostValues;
    QString m_sDirectoryForExport;
    QList<qint32> m_nColsCtlType { 0 };
    QString m_sColsCtlType, m_sColsDisabled, m_sColsRequired, m_sColsMaxLength, m_sColsHelp;
    QStringList m_vColsRequired { QString() };
    QStringList m_vColsDisabled { QString() };
    QStringList m_vColsLocks { QString() };
    QStringList m_vColsLocksExcluded;
    QString m_sColsLocks;
    QStringList m_vColsNumeric { QString() };
    QString m_sColsNumeric;
    QStringList m_vColsMaxLength;
    bool m_bHasMaxLength = false;
    QString m_sColsWidthPercent;
    QStringList m_vColsWidthPercent;
    bool m_bHasWidthPercent = false;
    bool m_bWidthsDefined = false; // ColsWidthPercent_Define has run once
    int m_nSavedWidths = 0; // entries of the saved width list in use, 0: the host's list
    QList<qint32> m_vColsWidthApplied { 0 };
    QString m_sColsWidthPercentDefault;
    std::array<std::array<QString, 6>, 21> m_vColsReqToOpen {};
    std::array<qint16, 21> m_vColToOpen {};
    int m_nRuleNext = 0;
    QStringList m_vColsDbFlds;
    QString m_fieldSizesOf; // the statement m_fieldSizes was read for
    QHash<QString, qint32> m_fieldSizes;
    bool m_bDbFldsUsable = false;
    QString m_sColsDbFldsReplace;
    bool m_bStatsSql = false;
    OvObjects::Ov_M_Array::Array2D m_vColStats; // max, min, sum and count per data column
    bool m_bQueryRefused = false; // the server refused the statement of the running load
    qint16 m_nColsFixed = 2;
    qint16 m_nRowsFixed = 0;
    int m_nBorder = bs_3d;
    bool m_bIsMasterUser = false;
    bool m_bEnableInternalFFO = false;
    qint32 m_nPageSpan = 0;
    qint32 m_nPageFirstRecord = 0;
    qint32 m_nSelectedRecord = 0;
    qint32 m_nPendingReload = 0;
    bool m_bRowSelecting = false;
    bool m_bEditing = false;
    bool m_bEnabled = true;
    bool m_bDontPutLastEmptyRow = false;
    QString m_sDefaultDataForLastLine;
    bool m_bColsToGdSize = false;
    int m_nRowsColorAlternCol = 0;
    bool m_bPrioritizeEdition = false;

    // Editing.
    qint16 m_nDigSubCta = 0;
    bool m_bAutoMaxLength = false;
    bool m_bRemoveZeros = false;
    qint16 m_nSavedTabIndex = 0;
    QList<QPointer<QWidget>> m_vTabStopOffCtls;
    bool m_bTabStopOffSaved = false;
    QPointer<QObject> m_escSwallow; // the Esc that left edit mode, until its release
    bool m_bLoadingEditor = false; // the grid is putting a cell's text into an editor
    bool m_bTearingDown = false;

    // Paging, the host's state, keys and mouse.
    void connectGridEvents();
    void scrollStep();
    void scrollTick();
    void stopScrolling();
    void Fg_GotFocus();
    void Fg_LostFocus();
    void Fg_Click();
    void Fg_KeyDown(int &KeyCode, int &Shift);
    void Fg_DblClick();
    void Fg_KeyPress(int &KeyAscii);
    void Fg_KeyUp(int &KeyCode, int &Shift);
    void Fg_MouseDown(int Button, int Shift, double x, double y);
    void Fg_MouseMove(int Button, int Shift, double x, double y);
    void Fg_MouseUp(int Button, int Shift, double x, double y);
    void Fg_RowColChange();
    void Fg_LeaveCell();
    void Fg_Scroll();
    void Fg_MouseWheel(int delta, int Shift);
    bool Page_RowRestore();
    void KeysHelp_Show();
    void ColsHelp_Show(QWidget *Ctl, qint32 nCol);
    // Held-button scrolling moves a record a tick; a resize burst is painted once.
    QTimer *m_scrollTimer = nullptr;
    QTimer *m_paintTimer = nullptr;
    qint32 m_nScrollDirection = 0;
    int m_nWheelRest = 0; // eighths of a degree not yet a whole notch
    QString m_vAlternLastValue, m_vAlternFirstValue;
    qint64 m_vAlternLastColor = 0, m_vAlternFirstColor = 0, m_vAlternSecondColor = 0;
    qint32 m_vAlternFirstRecord = 0;
    qint32 m_nPageCount = 0;
    qint32 m_nPageCurrent = 0;
    bool m_bResized = false;
    quint8 m_nHostState = 0;
    bool m_bScrolling = false;
    bool m_bInDoAction = false;
    bool m_bFocusRecapture = false;
    bool m_bSkipGotFocus = false;
    bool m_bCkUserAction = false;
    double m_nMouseXLast = 0;
    double m_nMouseYLast = 0;
    qint16 m_nMouseRowLast = 0;

    // Record operations.
    eRecOperation m_nRecOperation = rop_Insert;
    bool m_bInRecOperation = false;

    // What the page display renders a cell of column col with.
    GridCells::RenderContext renderContext(int col, bool monthFirst) const;
    // The greatest or least id under the query's FROM and WHERE, the host's values bound.
    qint32 idExtreme(bool max);
    // The tests throw record operations and read the record information as the keys, the
    // toolbar and the focus will.
    friend class GridProbe;
};

} // namespace OvControls
