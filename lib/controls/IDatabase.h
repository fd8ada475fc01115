#pragma once

#include <QString>

class QWidget;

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
    // INSERT INTO the table; the new row's id, 0 when the statement failed.
    virtual qint32 RecInsert(const QString &sTable, const QString &sFlds, const QString &sVals) = 0;
    // Fills a list or combo box from a statement; the record count.
    virtual qint32 FillControl2(QWidget *Ctl, const QString &sSql, const QString &sShowField,
        const QString &sItemDataField, bool bAddItemDataToText, bool bChooseFirstItem,
        const QString &sChooseItemdataOrText, bool bClearFirst, bool bFirstItemEmpty)
        = 0;
};

} // namespace OvControls
