#include "controls/forms/Ov_F_Macro.h"

#include "controls/forms/Frm.h"
#include "controls/forms/PopupSupport.h"
#include "objects/ovshared/Ov_M_File.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

// One row per macro, in twips.
constexpr int kRow = 540;
constexpr int kBoxLeft = 480;
constexpr int kBoxWidth = 3120;
constexpr int kBoxHeight = 480;
constexpr int kChoiceLeft = 3660;
constexpr int kChoiceSize = 420;

const QString kSection = u"MACROS"_s;

QString twoDigits(int n)
{
    return u"%1"_s.arg(n, 2, 10, QChar(u'0'));
}

} // namespace

Ov_F_Macro::Ov_F_Macro()
{
    setObjectName(u"Ov_F_Macro"_s);
    setCaption(u"Macros"_s);
    popups::makeDialog(this);
    m_frm = new Frm(this);
    m_frm->setF12Windows(false);
    auto *preview = new platform::keys::KeyPreview(this);
    connect(preview, &platform::keys::KeyPreview::keyUp, this,
        [this](int &keyCode, int &shift) { onKeyUp(keyCode, shift); });
    build();
}

Ov_F_Macro::~Ov_F_Macro() = default;

void Ov_F_Macro::build()
{
    auto *bar = new platform::Bar(this);
    bar->setObjectName(u"tbMacros"_s);
    bar->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    bar->addTool(u"tbBasic"_s, u"bnPageUp"_s, u"Anterior"_s);
    bar->addTool(u"tbBasic"_s, u"bnPageDown"_s, u"Siguiente"_s);
    connect(bar, &platform::Bar::ToolClick, this, [this](const QString &tool) {
        PageMove(tool.compare(u"bnPageUp"_s, Qt::CaseInsensitive) == 0);
    });
    const int top = twips::toTwips(contentsMargins().top()) + 60;

    const QIcon paste = style()->standardIcon(QStyle::SP_ArrowLeft);
    for (int i = 0; i < kPerPage; ++i) {
        const int y = top + i * kRow;
        auto *number = new QLabel(twoDigits(i), this);
        number->setObjectName(u"MacroNumero"_s);
        platform::Control(number).setIndex(i);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setGeometry(twips::rect(60, y, kBoxLeft - 120, kBoxHeight));
        m_numbers[size_t(i)] = number;

        auto *box = new QPlainTextEdit(this);
        box->setObjectName(u"Macro"_s);
        platform::Control(box).setIndex(i);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setTabChangesFocus(true);
        box->setGeometry(twips::rect(kBoxLeft, y, kBoxWidth, kBoxHeight));
        box->installEventFilter(this);
        m_macros[size_t(i)] = box;

        auto *choice = new QPushButton(this);
        choice->setObjectName(u"imChoice"_s);
        platform::Control(choice).setIndex(i);
        choice->setIcon(paste);
        choice->setToolTip(u"Pegar esta macro"_s);
        choice->setFocusPolicy(Qt::NoFocus);
        choice->setGeometry(
            twips::rect(kChoiceLeft, y + (kBoxHeight - kChoiceSize) / 2, kChoiceSize, kChoiceSize));
        connect(choice, &QPushButton::clicked, this, [this, i] { InsertMacro(i); });
    }
}

void Ov_F_Macro::Setup(QWidget *Ctl)
{
    if (!Ctl)
        return;
    if (platform::Control(Ctl).kind() == platform::ControlKind::TextBox)
        m_tb = Ctl;
    else
        m_cb = Ctl;
}

void Ov_F_Macro::Form_Load()
{
    m_ini = popups::iniPath();
    LoadMacros();
}

void Ov_F_Macro::Form_Activate()
{
    m_macros[0]->setFocus(Qt::OtherFocusReason);
}

void Ov_F_Macro::Form_Unload(int &Cancel)
{
    Q_UNUSED(Cancel)
    SaveMacros();
}

QString Ov_F_Macro::keyOf(int i) const
{
    return u"Macro"_s + m_numbers[size_t(i)]->text();
}

void Ov_F_Macro::LoadMacros()
{
    for (int i = 0; i < kPerPage; ++i) {
        const QString value = OvObjects::Ov_M_File::File_IniRead(m_ini, kSection, keyOf(i));
        m_macros[size_t(i)]->setPlainText(value == u"0"_s ? QString() : value);
    }
}

void Ov_F_Macro::SaveMacros()
{
    for (int i = 0; i < kPerPage; ++i) {
        OvObjects::Ov_M_File::File_IniWrite(
            m_ini, kSection, keyOf(i), m_macros[size_t(i)]->toPlainText());
    }
}

void Ov_F_Macro::PageMove(bool back)
{
    SaveMacros();
    const qint16 before = m_first;
    if (back && m_first >= kPerPage)
        m_first = qint16(m_first - kPerPage);
    else if (!back && m_first + kPerPage <= kLastFirst)
        m_first = qint16(m_first + kPerPage);
    if (m_first != before) {
        for (int i = 0; i < kPerPage; ++i)
            m_numbers[size_t(i)]->setText(twoDigits(m_first + i));
        LoadMacros();
    }
    focusFirst();
}

void Ov_F_Macro::focusFirst()
{
    m_macros[0]->setFocus(Qt::OtherFocusReason);
    m_macros[0]->selectAll();
}

void Ov_F_Macro::InsertMacro(int n)
{
    if (n < 0 || n >= kPerPage)
        return;
    QWidget *target = m_tb ? m_tb.data() : m_cb.data();
    if (target) {
        const platform::Control c(target);
        const QString text = vb::Trim(c.text() + u' ' + m_macros[size_t(n)]->toPlainText());
        c.setText(text);
        c.setSelStart(0);
        c.setSelLength(int(text.size()));
    }
    m_frm->FormUnload();
}

void Ov_F_Macro::onKeyUp(int &keyCode, int &shift)
{
    Q_UNUSED(shift)
    switch (keyCode) {
    case platform::keys::vbKeyPageUp:
        PageMove(true);
        break;
    case platform::keys::vbKeyPageDown:
        PageMove(false);
        break;
    case platform::keys::vbKeyInsert:
        for (int i = 0; i < kPerPage; ++i) {
            if (m_macros[size_t(i)]->hasFocus()) {
                InsertMacro(i);
                break;
            }
        }
        break;
    default:
        break;
    }
}

bool Ov_F_Macro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QPlainTextEdit *>(watched))
            box->selectAll();
    }
    return platform::Form::eventFilter(watched, event);
}

} // namespace OvControls
