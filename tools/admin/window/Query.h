#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace Admin {

// The SQL console: statements typed by support staff, run through the statement runner.
class Query final : public QDialog
{
    Q_OBJECT

public:
    explicit Query(QWidget *parent = nullptr);

    QPlainTextEdit *queryText() const { return m_txtQuery; }

private:
    void cmdOk_Click();

    QPlainTextEdit *m_txtQuery;
    QPushButton *m_cmdOk;
};

} // namespace Admin
