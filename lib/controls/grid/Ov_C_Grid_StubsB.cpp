#include "controls/grid/Ov_C_Grid.h"

// Writing a row back, find and sort: to come.
namespace OvControls {

qint32 Ov_C_Grid::SendData_GridRow_To_Db(const QString &sTable, const QString &sWhere,
    const QString &sOtherFlds, const QString &sOtherVals, const QString &sExcludedFlds)
{
    Q_UNUSED(sTable)
    Q_UNUSED(sWhere)
    Q_UNUSED(sOtherFlds)
    Q_UNUSED(sOtherVals)
    Q_UNUSED(sExcludedFlds)
    return 0;
}

qint32 Ov_C_Grid::FFO_Find(
    QVariant &vColTitleOrNumber, const QString &sText, bool bCompleteWord, bool bInternalWords)
{
    Q_UNUSED(vColTitleOrNumber)
    Q_UNUSED(sText)
    Q_UNUSED(bCompleteWord)
    Q_UNUSED(bInternalWords)
    return 0;
}

bool Ov_C_Grid::Col_FFO_Allowed(QVariant vColTitleOrNumber)
{
    Q_UNUSED(vColTitleOrNumber)
    return false;
}

void Ov_C_Grid::FFO_OrderBy(qint16 nCol)
{
    Q_UNUSED(nCol)
}

} // namespace OvControls
