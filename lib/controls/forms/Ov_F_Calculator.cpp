#include "controls/forms/Ov_F_Calculator.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/PopupSupport.h"
#include "objects/ovshared/Ov_M_File.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

// The key grid in twips: six columns, a display row and six rows of keys.
constexpr int kLeft = 90;
constexpr int kColumn = 670;
constexpr int kKeyWidth = 610;
constexpr int kRow = 430;
constexpr int kKeyHeight = 380;

const QString kSection = u"CALC"_s;
const QString kVatKey = u"Vat"_s;

// The rate of the ini file as a number: what cannot be read, or 0, is 16.
double rateFromIni()
{
    const double rate = CalculatorEngine::number(
        OvObjects::Ov_M_File::File_IniRead(popups::iniPath(), kSection, kVatKey));
    return rate == 0 ? 16 : rate;
}

// A typed rate by the workstation's reading, or with "." for its decimal comma.
bool readRate(const QString &text, double *rate)
{
    if (vb::ParseNumber(text, rate))
        return true;
    return platform::UserLocale::decimalSeparator() == u','
        && vb::ParseNumber(QString(text).replace(u'.', u','), rate);
}

} // namespace

Ov_F_Calculator::Ov_F_Calculator()
{
    setObjectName(u"Ov_F_Calculator"_s);
    setCaption(u"Calculadora"_s);
    popups::makeDialog(this);
    m_frm = new Frm(this);
    m_frm->setF12Windows(false);
    auto *preview = new platform::keys::KeyPreview(this);
    connect(preview, &platform::keys::KeyPreview::keyDown, this,
        [this](int &keyCode, int &shift) { onKeyDown(keyCode, shift); });
    connect(preview, &platform::keys::KeyPreview::keyPress, this,
        [this](int &keyAscii) { onKeyPress(keyAscii); });
    m_engine.setBeep([] { QApplication::beep(); });
    build();
}

Ov_F_Calculator::~Ov_F_Calculator() = default;

QPushButton *Ov_F_Calculator::addButton(
    const QString &name, const QString &caption, int column, int row, int columns, int index)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (index >= 0)
        platform::Control(b).setIndex(index);
    b->setGeometry(twips::rect(kLeft + column * kColumn, m_top + row * kRow,
        columns * kColumn - (kColumn - kKeyWidth), kKeyHeight));
    return b;
}

void Ov_F_Calculator::build()
{
    auto *bar = new platform::Bar(this);
    bar->setObjectName(u"tbCalc"_s);
    bar->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    bar->addTool(u"tbBasic"_s, u"bnPortapapeles"_s, u"Copiar"_s);
    bar->addTool(u"tbBasic"_s, u"bnInsertar"_s, u"Insertar"_s);
    connect(bar, &platform::Bar::ToolClick, this, [this](const QString &t) { onTool(t); });
    m_top = twips::toTwips(contentsMargins().top()) + 90;

    m_screen = new QLabel(u"0"_s, this);
    m_screen->setObjectName(u"lblScreen"_s);
    m_screen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_screen->setFrameShape(QFrame::Panel);
    m_screen->setFrameShadow(QFrame::Sunken);
    m_screen->setAutoFillBackground(true);
    QPalette white = m_screen->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_screen->setPalette(white);
    m_screen->setGeometry(twips::rect(kLeft, m_top, 6 * kColumn - (kColumn - kKeyWidth), 400));
    m_mem = new QLabel(this);
    m_mem->setObjectName(u"lblMem"_s);
    m_mem->setAlignment(Qt::AlignCenter);
    m_mem->setGeometry(twips::rect(kLeft, m_top + kRow, kKeyWidth, kKeyHeight));

    connect(addButton(u"cmdBackSpace"_s, u"Retroceso"_s, 1, 1, 3), &QPushButton::clicked, this,
        [this] { BackSpace(); });
    connect(addButton(u"cmdC"_s, u"Limpiar"_s, 4, 1, 2), &QPushButton::clicked, this,
        [this] { Clear(); });

    // Digits 7 8 9 / 4 5 6 / 1 2 3 from the top, 0 at the bottom.
    for (int d = 0; d <= 9; ++d) {
        const int column = d == 0 ? 1 : (d - 1) % 3 + 1;
        const int row = d == 0 ? 5 : 4 - (d - 1) / 3;
        connect(addButton(u"cmdNum"_s, QString::number(d), column, row, 1, d),
            &QPushButton::clicked, this, [this, d] { press([d](auto &e) { e.digit(d); }); });
    }
    const QString operations[] = { u"+"_s, u"-"_s, u"*"_s, u"/"_s };
    for (int k = 1; k <= 4; ++k) {
        connect(addButton(u"cmdOption"_s, operations[k - 1], 4, 6 - k, 1, k), &QPushButton::clicked,
            this, [this, k] { press([k](auto &e) { e.operation(k); }); });
    }
    const QString memories[] = { u"MC"_s, u"MR"_s, u"MS"_s, u"M+"_s };
    for (int m = 0; m <= 3; ++m) {
        connect(addButton(u"cmdMemory"_s, memories[m], 0, 2 + m, 1, m), &QPushButton::clicked, this,
            [this, m] {
                if (m_engine.memory(m))
                    refocus();
                refresh();
            });
    }
    connect(addButton(u"cmdPlusMinus"_s, u"+/-"_s, 2, 5), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.plusMinus(); }, false); });
    connect(addButton(u"cmdPoint"_s, u","_s, 3, 5), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.decimalPoint(); }, false); });
    connect(
        addButton(u"cmdEqual"_s, u"="_s, 5, 5), &QPushButton::clicked, this, [this] { Equals(); });
    connect(addButton(u"cmdSQRT"_s, u"sqrt"_s, 5, 2), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.squareRoot(); }, false); });
    connect(addButton(u"cmdPercent"_s, u"%"_s, 5, 3), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.percent(); }, false); });
    connect(addButton(u"cmdOneDivideX"_s, u"1/x"_s, 5, 4), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.reciprocal(); }, false); });
    connect(addButton(u"cmdSetVAT"_s, u"IVA ?"_s, 0, 6, 2), &QPushButton::clicked, this,
        [this] { askVatRate(); });
    connect(addButton(u"cmdPlusVat"_s, u"+ IVA"_s, 2, 6, 2), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.plusVat(); }); });
    connect(addButton(u"cmdMinusVat"_s, u"- IVA"_s, 4, 6, 2), &QPushButton::clicked, this,
        [this] { press([](auto &e) { e.minusVat(); }); });

    // Keeps the focus without being seen, so that no key lands on a visible button.
    m_focusEqual = new QPushButton(this);
    m_focusEqual->setObjectName(u"cmdFocusEqual"_s);
    m_focusEqual->setGeometry(0, 0, 0, 0);
    m_focusEqual->setFocusPolicy(Qt::StrongFocus);
    connect(m_focusEqual, &QPushButton::clicked, this, [this] { Equals(); });
}

template <typename Key> void Ov_F_Calculator::press(Key key, bool giveFocusBack)
{
    key(m_engine);
    refresh();
    if (giveFocusBack)
        refocus();
}

void Ov_F_Calculator::refresh()
{
    m_screen->setText(m_engine.display());
    m_mem->setText(m_engine.memoryIndicator());
}

void Ov_F_Calculator::refocus()
{
    m_focusEqual->setFocus(Qt::OtherFocusReason);
}

void Ov_F_Calculator::Form_Load()
{
    m_engine.setVatRate(rateFromIni());
}

void Ov_F_Calculator::Form_Activate()
{
    refocus();
}

void Ov_F_Calculator::Setup(QWidget *tbx)
{
    m_target = tbx;
    if (tbx)
        m_engine.setDisplay(platform::Control(tbx).text());
    refresh();
}

void Ov_F_Calculator::Clear()
{
    press([](auto &e) { e.clear(); });
}

void Ov_F_Calculator::Equals()
{
    press([](auto &e) { e.equals(); });
}

void Ov_F_Calculator::BackSpace()
{
    press([](auto &e) { e.backSpace(); });
}

void Ov_F_Calculator::onKeyDown(int &keyCode, int &shift)
{
    Q_UNUSED(shift)
    switch (keyCode) {
    case platform::keys::vbKeyBack:
        keyCode = 0;
        BackSpace();
        break;
    case platform::keys::vbKeyEscape:
        // The form manager closes the window on the same key.
        Clear();
        break;
    case platform::keys::vbKeySpace:
        keyCode = 0;
        insertResult();
        break;
    case platform::keys::vbKeyDelete:
        keyCode = 0;
        break;
    default:
        break;
    }
}

void Ov_F_Calculator::onKeyPress(int &keyAscii)
{
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed >= '0' && typed <= '9') {
        const int d = typed - '0';
        press([d](auto &e) { e.digit(d); });
        return;
    }
    switch (typed) {
    case '%':
        press([](auto &e) { e.percent(); }, false);
        break;
    case '+':
    case '-':
    case '*':
    case '/': {
        const int k = QStringView(u"+-*/").indexOf(QChar(typed)) + 1;
        press([k](auto &e) { e.operation(k); });
        break;
    }
    case ',':
    case '.':
        press([](auto &e) { e.decimalPoint(); }, false);
        break;
    case platform::keys::vbKeyReturn:
        Equals();
        break;
    default:
        keyAscii = typed;
        break;
    }
}

void Ov_F_Calculator::onTool(const QString &tool)
{
    if (tool.compare(u"bnPortapapeles"_s, Qt::CaseInsensitive) == 0) {
        QApplication::clipboard()->setText(m_engine.display());
        refocus();
    } else if (tool.compare(u"bnInsertar"_s, Qt::CaseInsensitive) == 0) {
        insertResult();
    }
}

void Ov_F_Calculator::askVatRate()
{
    bool cancelled = false;
    const QString answer
        = platform::ui::InputBox(Ov_M::Translate(u"Por favor, ingrese el nuevo valor."_s),
            Ov_M::Translate(u"IVA"_s), CalculatorEngine::shown(m_engine.vatRate()), &cancelled);
    refocus();
    double rate = 0;
    // A cancel or a text that is no number keeps the rate; an empty answer is 0, so 16.
    if (cancelled || (!vb::Trim(answer).isEmpty() && !readRate(answer, &rate)))
        return;
    OvObjects::Ov_M_File::File_IniWrite(
        popups::iniPath(), kSection, kVatKey, CalculatorEngine::shown(rate));
}

void Ov_F_Calculator::insertResult()
{
    if (m_target) {
        const platform::Control box(m_target);
        const QString text = OvObjects::Ov_M_Format::Fmt_Nu(m_engine.display(), 2).toString();
        box.setText(text);
        box.setSelStart(0);
        box.setSelLength(int(text.size()));
    }
    m_frm->FormUnload();
}

} // namespace OvControls
