#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace Kivora {

// Turns two list boxes of a host window into a chooser of message recipients: the origin
// list is filled from the clients, suppliers, employees or products, the user moves items to
// the destination list and back, selects all of either list with a check box, and adds
// entries by hand; the host reads the destination items back as name and value.
//
// An item shows "name -> value"; its name and value are kept in item data roles of their
// own, so a name holding "->" reads back as it is. Its ItemData (Qt::UserRole) is left to
// the host, and moves with the item.
class XX_C_Selector final : public QObject
{
    Q_OBJECT

public:
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int ValueRole = Qt::UserRole + 2;

    explicit XX_C_Selector(QObject *parent = nullptr);
    ~XX_C_Selector() override;

    void setup(QWidget *oForm, QListWidget *lst_Origen, QListWidget *lst_Destino,
        QPushButton *cmdDerecha, QPushButton *cmdIzquierda, QCheckBox *ckSelecTodosOrigen,
        QCheckBox *ckSelecTodosDestino);
    // A hand-typed entry into the destination list; with either box empty, message 272.
    void add(QLineEdit *txtNombre, QLineEdit *txtValor);
    // Refills the origin list: Datos 0 clients, 1 suppliers, 2 employees, 3 products;
    // Valor 0 e-mail, 1 mobile, 2 product name. sWhere is a condition of the program's own
    // over the query's tables, AND-ed to the fixed ones.
    void fill(int Datos, int Valor, const QString &sWhere);
    // The name and the value of item Index of the destination list (or of the origin list).
    QString data1(int Index, bool bListaDestino);
    QString data2(int Index, bool bListaDestino);
    // Moves to the destination the origin items named in a stored selection.
    void dataRestore(const QString &sTabla, const QString &sCampo, const QString &sWhere);

    // An item as fill and add make it.
    static QListWidgetItem *makeItem(const QString &name, const QString &value);

private:
    void move(int direction);
    void selectAll(QListWidget *list, bool bSelect);
    QListWidget *listOf(bool bListaDestino) const;

    QPointer<QWidget> m_form;
    QPointer<QListWidget> m_origin;
    QPointer<QListWidget> m_destination;
    QPointer<QPushButton> cmdDer;
    QPointer<QPushButton> cmdIzq;
    QPointer<QCheckBox> ckSelecTodosOrig;
    QPointer<QCheckBox> ckSelecTodosDest;
};

} // namespace Kivora
