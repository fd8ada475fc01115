#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The field builders of the windows: a caption, a text box, a multi-line box, a combo, a
// check and a hidden id label. Each names its widget and tags it with the column it is bound
// to (empty: none). Given a place it is placed there in twips; without one the window's own
// layout places it (the windows kit/README.md lists).
namespace Kivora::kit::Fields {

// A place in twips inside the parent.
struct At
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

QLabel *caption(QWidget *parent, const QString &text, At at, const QString &name = {});

// maxLength 0 keeps the box's own limit, until limitToColumns gives it its column's.
QLineEdit *box(
    QWidget *parent, const QString &name, const QString &column, At at, int maxLength = 0);
QLineEdit *box(QWidget *parent, const QString &name, const QString &column, int maxLength = 0);

QPlainTextEdit *memo(
    QWidget *parent, const QString &name, const QString &column, At at, int maxLength = 0);
QPlainTextEdit *memo(
    QWidget *parent, const QString &name, const QString &column, int maxLength = 0);

// An editable combo adds nothing to its list on Enter.
QComboBox *combo(QWidget *parent, const QString &name, const QString &column, bool editable, At at,
    int maxLength = 0);
QComboBox *combo(
    QWidget *parent, const QString &name, const QString &column, bool editable, int maxLength = 0);

QCheckBox *check(
    QWidget *parent, const QString &name, const QString &column, const QString &text, At at);
QCheckBox *check(
    QWidget *parent, const QString &name, const QString &column, const QString &text = {});

QLabel *hidden(QWidget *parent, const QString &name, const QString &column = {});

// Every box of form bound to a character column of table takes at most that column's
// length, as the server has it (a shorter limit of its own stays).
void limitToColumns(QWidget *form, const QString &table);

} // namespace Kivora::kit::Fields
