#pragma once

#include "objects/ovshared/Ov_M_Array.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace platform::ado {
class Recordset;
}

// What the control library calls on the program's database object. The program hands one to
// OvControls::Ov_C::Setup; the library never links the database layer itself.
namespace OvControls {

class IDatabase
{
public:
    virtual ~IDatabase() = default;

    // The text in the library language; "//" becomes a line break.
    virtual QString Translate(const QString &sSpanishText) = 0;
    // The language code ("es", "en", ...).
    virtual QString Lang() const = 0;

    // The caller's recordset opened on the statement, every row fetched; true when it has a
    // row. The bound form binds values to the statement's "?" markers in order.
    virtual bool GetRs(const QString &sSql, platform::ado::Recordset &RsTemp) = 0;
    virtual bool GetRs(
        const QString &sSql, const QVariantList &vValues, platform::ado::Recordset &RsTemp)
        = 0;
    virtual bool Execute(const QString &sSql, const QVariantList &vValues, bool bAsync = false) = 0;
    // A part of a statement: 0 the SELECT list, 1 FROM, 2 WHERE, 3 ORDER BY, 4 GROUP BY.
    virtual QString SQL_GetPart(const QString &sSQL_Treated, int PartToGet) = 0;
    // One row per column of the table: name, ADO type and defined size.
    virtual QVariant GetColumnProperties(const QString &sTable) = 0;
    virtual qint32 GetMax(
        const QString &sTable, const QVariant &vField = QString(), const QString &sWhere = {})
        = 0;
    virtual qint32 GetMin(
        const QString &sTable, const QVariant &vGetField = QString(), const QString &sWhere = {})
        = 0;
    virtual qint32 GetCount(
        const QString &sTable, const QString &sWhere, const QVariantList &vValues)
        = 0;
    virtual QVariant GetValue(const QString &sTable, const QString &sWhere = {},
        const QVariant &vFldToGet = {}, const QString &sSumFld = {})
        = 0;
    virtual QVariant GetValue(const QString &sTable, const QString &sWhere,
        const QVariantList &vValues, const QString &sFldToGet = {}, const QString &sSumFld = {})
        = 0;

    // INSERT INTO the table; the new row's id, 0 when the statement failed.
    virtual qint32 RecInsert(const QString &sTable, const QString &sFlds, const QString &sVals) = 0;
    virtual qint32 RecInsert(
        const QString &sTable, const QString &sFlds, const QVariantList &vValues)
        = 0;
    // The rows updated (matched).
    virtual qint32 RecUpdate(const QString &sTable, const QString &sFlds, const QString &sVals,
        const QString &sWhere = {})
        = 0;
    virtual qint32 RecUpdate(const QString &sTable, const QString &sFlds,
        const QVariantList &vValues, const QString &sWhere, const QVariantList &vWhereValues)
        = 0;

    // Fills a list or combo box from a statement; the record count.
    virtual qint32 FillControl(QWidget *Ctl, const QString &sSql, bool bChooseFirstItem = false,
        bool bClearFirst = false, bool bFirstItemEmpty = false)
        = 0;
    virtual qint32 FillControl2(QWidget *Ctl, const QString &sSql, const QString &sShowField,
        const QString &sItemDataField, bool bAddItemDataToText = false,
        bool bChooseFirstItem = false, const QString &sChooseItemdataOrText = {},
        bool bClearFirst = false, bool bFirstItemEmpty = false)
        = 0;

    // MAX, MIN, SUM and count (second index 0 to 3) of each field of vColsDbFlds.
    virtual QVariant GetStats(const QString &sTable, const QString &sWhere,
        const QVariant &vColsDbFlds, OvObjects::Ov_M_Array::Array2D &vColStats)
        = 0;
    // The same over a condition whose "?" markers take vValues, in order.
    virtual QVariant GetStats(const QString &sTable, const QString &sWhere,
        const QVariantList &vValues, const QVariant &vColsDbFlds,
        OvObjects::Ov_M_Array::Array2D &vColStats)
        = 0;

    // Exports of a whole recordset. titles, where given, stand for the field names (by field
    // position); types gives the grid's type letter of each field, so that a workbook writes
    // its dates and numbers typed.
    virtual bool SendData_Rs_To_Xls(platform::ado::Recordset &pRecordset,
        const QString &sPathXls = {}, const QString &strHiddenCols = {},
        const QStringList &titles = {}, const QString &types = {})
        = 0;
    virtual bool SendData_Rs_To_Txt(platform::ado::Recordset &pRecordset, const QString &sPathTxt,
        const QString &sSeparador = QStringLiteral(";"))
        = 0;
    virtual bool SendData_Rs_To_Html(platform::ado::Recordset &pRecordset,
        const QString &sPathHtml = {},
        const QString &vableAttribs = QStringLiteral("border='1' width='100%'"),
        const QString &vNullValues = {}, bool bShowFieldNames = true,
        const QStringList &titles = {})
        = 0;
    virtual bool SendData_Rs_To_Xml(platform::ado::Recordset &pRecordset, const QString &sPathXml)
        = 0;

    // The SQL dialect of the server: 0, MariaDB's.
    virtual int Engine() const { return 0; }
};

} // namespace OvControls
