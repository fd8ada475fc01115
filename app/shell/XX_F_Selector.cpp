#include "XX_F_Selector.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/sql/SqlLexer.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include <algorithm>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;
namespace vb = platform::vb;
namespace keys = platform::keys;

namespace {

const QString kHint = u"doble-click para seleccionar ítem"_s;

// Puts the caret after the text, nothing selected, once the box's next focus has been handled
// (the typed field selects its whole text on the focus), and then goes.
class CaretToEndAfterFocus final : public QObject
{
public:
    explicit CaretToEndAfterFocus(QLineEdit *box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            m_box->removeEventFilter(this);
            // Queued: the field's own focus handling runs after this filter.
            QMetaObject::invokeMethod(
                m_box, [box = m_box] { box->end(false); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QLineEdit *m_box;
};

// The character typed into the opener's name box stays as typed: the caret after it and
// nothing selected, so the next key adds to it, as the End key sent after it did.
void caretAfterTyped(QLineEdit *box)
{
    if (box->hasFocus())
        box->end(false);
    else
        new CaretToEndAfterFocus(box);
}

// The fields of a select list: cut at the commas outside parentheses, quoted values, quoted
// names and comments, so a function call or a literal stays one field.
QStringList selectFields(const QString &selectList)
{
    QStringList fields;
    QString current;
    int depth = 0;
    for (const platform::sql::Segment &s : platform::sql::segments(selectList)) {
        const QString part = s.text(selectList);
        if (s.kind != platform::sql::Kind::Code) {
            current += part;
            continue;
        }
        for (const QChar c : part) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            if (c == u',' && depth <= 0) {
                fields << current;
                current.clear();
            } else {
                current += c;
            }
        }
    }
    fields << current;
    return fields;
}

// A pattern that is only wildcards selects every row, a NULL name too.
bool matchesEverything(const QString &pattern)
{
    return !pattern.isEmpty()
        && std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) { return c == u'%'; });
}

} // namespace

XX_F_Selector::XX_F_Selector()
{
    setObjectName(u"XX_F_Selector"_s);
    setCaption(u"Seleccionar"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    resize(platform::twips::px(4215), platform::twips::px(3825));

    lbl = new QLabel(u" Buscar"_s, this);
    lbl->setObjectName(u"lbl"_s);
    lbl->setAutoFillBackground(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Control(lbl).setBackColor(0x808080);
    Control(lbl).setForeColor(0xFFFFFF);
    Control(lbl).move(60, 60, 1200, 315);

    txtBusqueda_TX = new QLineEdit(this);
    txtBusqueda_TX->setObjectName(u"txtBusqueda_TX"_s);
    Control(txtBusqueda_TX).move(1260, 60, 2820, 315);

    grid = new platform::FlexGrid(this);
    grid->setObjectName(u"grid"_s);
    Control(grid).move(60, 435, 4020, 2640);

    lblMessage = new QLabel(kHint, this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setAlignment(Qt::AlignCenter);
    Control(lblMessage).setForeColor(0x000080);
    Control(lblMessage).move(60, 3120, 4020, 255);

    auto *boxKeys = new keys::KeyPreview(txtBusqueda_TX);
    connect(boxKeys, &keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { txtBusqueda_KeyPress(keyAscii); });
    connect(boxKeys, &keys::KeyPreview::keyUp, this,
        [this](int &keyCode, int &shift) { txtBusqueda_KeyUp(keyCode, shift); });
    connect(txtBusqueda_TX, &QLineEdit::textChanged, this, [this] { txtBusqueda_Change(); });

    m_frm = new OvControls::Frm(this);
    m_frm->setF12Windows(false);
    m_frm->setShowAfterOpener(true);
}

XX_F_Selector::~XX_F_Selector() = default;

void XX_F_Selector::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        kit::ListGridEvents events;
        events.buildSql = std::bind_front(&XX_F_Selector::gd_evtBuildSQL, this);
        events.dblClick = [this](bool &bWasOverColumnTitles, bool &RV_bSuccess) {
            // The title row has no record to pick.
            if (bWasOverColumnTitles)
                return;
            RV_bSuccess = true;
            itemChoose();
        };
        events.keyUp = [this](int &KeyCode, int &, qint32 &) {
            // Enter in the grid arrives as key code 0, once the grid has had it.
            if (KeyCode == 0)
                itemChoose();
        };
        m_gd.setup(grid, this, std::move(events),
            { .internalFfo = false, .prioritizeEdition = false, .exportFolder = false });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::Form_Load"_s);
    }
}

void XX_F_Selector::setup(const QString &sSqlForList, const QString &sLabel, const QString &sTitle,
    const QString &sColsCtlType, const QString &sColsWidthPercent,
    const QList<platform::Control> &formControls)
{
    try {
        Load();
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        m_sLabel = sLabel;
        if (!sLabel.isEmpty())
            lbl->setText(u" "_s + ado.Translate(sLabel));
        if (!sTitle.isEmpty())
            setCaption(ado.Translate(sTitle));
        m_sSqlForList = sSqlForList;
        m_targets = formControls;
        if (!m_gd) {
            m_frm->FormUnload(false);
            return;
        }
        m_gd->setColsCtlType(sColsCtlType);
        m_gd->setColsWidthPercent(sColsWidthPercent);
    } catch (const OvError &e) {
        if (e.number == 91)
            return;
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::Setup"_s);
        return;
    }
    // A list that cannot be searched is refused before it is shown: nothing is written.
    try {
        listQuery(AA_M::oAdo(), m_sSqlForList, QString());
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_F_Selector::gd_evtBuildSQL"_s, m_sSqlForList);
        dropGrid();
        m_targets.clear();
        AA_M::shell().loadingModule(this, false);
        // Never shown, so never activated: released, not unloaded.
        deleteLater();
    }
}

QString XX_F_Selector::searchExpression(const QString &selectList)
{
    const QStringList fields = selectFields(selectList);
    if (fields.size() < 2)
        return {};
    const QString &field = fields.at(1);
    static const QRegularExpression as(u"\\bAS\\b"_s);
    for (const platform::sql::Segment &s : platform::sql::segments(field)) {
        if (s.kind != platform::sql::Kind::Code)
            continue;
        const QRegularExpressionMatch m = as.match(s.text(field));
        if (m.hasMatch())
            return field.left(s.start + m.capturedStart()).trimmed();
    }
    return {};
}

XX_F_Selector::ListQuery XX_F_Selector::listQuery(
    OvObjects::Ov_C_Ado &ado, const QString &sSqlForList, const QString &searchText)
{
    const QString select = ado.SQL_GetPart(sSqlForList, OvObjects::sp_Select).trimmed();
    const QString from = ado.SQL_GetPart(sSqlForList, OvObjects::sp_From).trimmed();
    const QString order = ado.SQL_GetPart(sSqlForList, OvObjects::sp_Order).trimmed();
    OvObjects::SqlWhere where(ado.SQL_GetPart(sSqlForList, OvObjects::sp_Where));
    const QString expression = searchExpression(select);
    if (expression.isEmpty())
        platform::Err::raise(5, u"The second field of the list has no \" AS \": "_s + select);
    if (!searchText.isEmpty()) {
        QString pattern = searchText;
        XX_M_General::likePattern(pattern);
        if (!matchesEverything(pattern))
            where.add(expression + u" LIKE ?"_s, { pattern });
    }
    ListQuery q;
    q.sql = u"SELECT "_s + select + u" FROM "_s + from + where.clause();
    if (!order.isEmpty())
        q.sql += u" ORDER BY "_s + order;
    q.sql += u" LIMIT "_s + QString::number(kMaxRows);
    q.values = where.values();
    return q;
}

void XX_F_Selector::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        const ListQuery q = listQuery(AA_M::oAdo(), m_sSqlForList, txtBusqueda_TX->text());
        RV_sSQL = q.sql;
        RV_vValues = q.values;
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::gd_evtBuildSQL"_s);
    }
}

bool XX_F_Selector::isPersonPicker() const
{
    return m_sLabel.compare(u"Cliente"_s, Qt::CaseInsensitive) == 0
        || m_sLabel.compare(u"Paciente"_s, Qt::CaseInsensitive) == 0;
}

void XX_F_Selector::listLoad()
{
    if (!m_gd)
        return;
    try {
        const platform::ui::WaitPointer wait;
        const AA_M::State &s = AA_M::g();
        if (!s.bListarAlInicio && txtBusqueda_TX->text().trimmed().isEmpty()) {
            XX_M_Message::message(4, 38);
            return;
        }
        m_gd->SendData_Db_To_Grid();
        if (m_gd && isPersonPicker() && !s.bBusquedaDinamica && s.bResultadosLimitados
            && m_gd->RecordsQy() == kMaxRows) {
            m_gd->CleanAll();
            XX_M_Message::message(4, 39);
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::listLoad"_s);
    }
}

void XX_F_Selector::itemChoose()
{
    if (!m_gd)
        return;
    try {
        OvControls::Ov_C_Grid &g = *m_gd;
        const qint32 id = qint32(vb::Val(g.CellText(1)));
        if (id == 0)
            return;
        AA_M::State &s = AA_M::g();
        const bool threeFields = g.Cols() >= 4;
        const qint32 third = threeFields ? qint32(vb::Val(g.CellText(3))) : 0;
        if (m_sLabel.compare(u"Cliente"_s, Qt::CaseInsensitive) == 0) {
            s.nCurrentClient = id;
            s.nCurrentPatient = third;
        } else if (m_sLabel.compare(u"Paciente"_s, Qt::CaseInsensitive) == 0) {
            s.nCurrentPatient = id;
            s.nCurrentClient = third;
        }
        // The grid shows a number that is Null as 0: a client without patients has no
        // patient id, and its target stays empty.
        platform::ado::Recordset *rs = g.pRecordset();
        const qint32 record = grid->rowData(grid->row());
        const bool onRecord = rs && rs->State() != 0 && record >= 1 && record <= rs->RecordCount();
        if (onRecord)
            rs->setAbsolutePosition(record);
        for (int i = 0; i < m_targets.size(); ++i) {
            QString text = g.CellText(i + 1);
            if (onRecord && i < rs->FieldCount() && rs->Fields(i).Value().isNull())
                text.clear();
            if (text.contains(u"/i"_s))
                XX_M_Message::message(4, 19);
            text.remove(u"/i"_s);
            const Control target = m_targets.at(i);
            if (!target.isNull())
                target.setValue(text.trimmed());
        }
        m_targets.clear();
        dropGrid();
        m_frm->FormUnload(true);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::itemChoose"_s);
    }
}

void XX_F_Selector::txtBusqueda_KeyPress(int &KeyAscii)
{
    if (KeyAscii != keys::vbKeyReturn || !m_gd)
        return;
    KeyAscii = 0;
    if (m_gd->RecordsQy() == 1) {
        itemChoose();
        return;
    }
    listLoad();
    lblMessage->setText(AA_M::oAdo().Translate(kHint));
}

void XX_F_Selector::txtBusqueda_KeyUp(int &KeyCode, int &)
{
    if (KeyCode == keys::vbKeyDown && m_gd)
        m_gd->Focus(true);
}

void XX_F_Selector::txtBusqueda_Change()
{
    if (AA_M::g().bBusquedaDinamica && m_gd && isLoaded())
        listLoad();
}

void XX_F_Selector::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            // Loaded by setup, before the opener put it on the stack: centred over the opener
            // now that it is shown.
            if (m_frm->FormOwner)
                m_frm->FormCenter(m_frm->FormOwner);
            // A fixed dialog: no minimise, maximise or sizing grip on its frame.
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
                sub->setFixedSize(sub->size());
            }
            const AA_M::State &s = AA_M::g();
            const QString message = s.sFormMessage;
            const bool typed = message.contains(u"selector:"_s);
            if (typed) {
                txtBusqueda_TX->setText(QString(message).remove(u"selector:"_s).trimmed());
                txtBusqueda_TX->end(false);
            }
            if (s.bBusquedaDinamica) {
                repaint();
                lblMessage->setText(AA_M::oAdo().Translate(kHint));
                if (m_gd)
                    m_gd->SendData_Db_To_Grid();
            } else {
                lblMessage->setText(XX_M_Message::messageText(222).toLower());
            }
            if (!s.bListarAlInicio && txtBusqueda_TX->text().isEmpty())
                txtBusqueda_TX->setText(u"*"_s);
            m_frm->Focus(txtBusqueda_TX);
            if (typed)
                caretAfterTyped(txtBusqueda_TX);
        }
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"XX_F_Selector::Form_Activate"_s);
    }
}

void XX_F_Selector::Form_Unload(int &)
{
    dropGrid();
    AA_M::g().sFormMessage.clear();
}

void XX_F_Selector::dropGrid()
{
    m_gd.resetLater();
}

} // namespace Kivora
