#include "window/Query.h"

#include "connection/L_Ado.h"
#include "platform/widgets/ui/Twips.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Twips.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace Admin {

using namespace Qt::StringLiterals;

Query::Query(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_txtQuery(new QPlainTextEdit(this))
    , m_cmdOk(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"Query"_s);
    setWindowTitle(u"Query"_s);
    setFixedSize(twips::size(6390, 4065));
    m_txtQuery->setObjectName(u"txtQuery"_s);
    m_txtQuery->setGeometry(twips::rect(120, 120, 6150, 3120));
    m_cmdOk->setObjectName(u"cmdOk"_s);
    m_cmdOk->setGeometry(twips::rect(2475, 3360, 1335, 435));
    connect(m_cmdOk, &QPushButton::clicked, this, &Query::cmdOk_Click);
}

void Query::cmdOk_Click()
{
    try {
        if (L_Ado::checkConnection() && L_Ado::Execute(m_txtQuery->toPlainText())) {
            platform::ui::MsgBox(u"Query successfull !!"_s, platform::ui::vbOKOnly);
            return;
        }
    } catch (const L_Ado::ConnectionLost &) { }
    if (L_Ado::connectionLost())
        platform::ui::MsgBox(L_Ado::connectionLostText(), platform::ui::vbCritical, u"Admin"_s);
}

} // namespace Admin
