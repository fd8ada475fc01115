#include "PF_F.h"

#include "AA_M.h"
#include "AA_M_Internal.h"
#include "AA_Shell.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Fields.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QSignalBlocker>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
using platform::Control;

namespace {

const QString kConsole = u"Console"_s;
const QString kDevice = u"Device"_s;
const QString kPrinters = u"Printers"_s;

constexpr int kRow = 315;

// The languages in the list's order, and the value each one is stored as.
struct Language
{
    QString item;
    QString value;
};
const QList<Language> &languages()
{
    static const QList<Language> list {
        { u"Windows"_s, QString() },
        { u"English"_s, u"en"_s },
        { u"Español"_s, u"es"_s },
        { u"Português"_s, u"pt"_s },
        { u"Cat"_s, u"ca"_s },
    };
    return list;
}

const QStringList &ports()
{
    static const QStringList list { u"LPT1"_s, u"COM1"_s, u"COM2"_s, u"COM3"_s, u"USB001"_s,
        u"USB002"_s, u"USB003"_s };
    return list;
}

QString iniRead(const QString &section, const QString &key, const QString &def = {})
{
    return AA_M::oUniversal().File_IniRead(AA_M::g().sPathIni, section, key, def);
}

void iniWrite(const QString &section, const QString &key, const QString &value)
{
    AA_M::oUniversal().File_IniWrite(AA_M::g().sPathIni, section, key, value);
}

QGroupBox *addFrame(QWidget *parent, const QString &name, const QString &caption, int left, int top,
    int width, int height)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    Control(frame).move(left, top, width, height);
    return frame;
}

// The printer the program prints through, else the system's default one.
QString defaultPrinter()
{
    const QString current = platform::printing::currentPrinterName();
    return current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current;
}

// A printer list holds names only: a stored name selects the item of that name, in any
// case; a name no longer installed leaves the list without selection.
void selectPrinter(QComboBox *list, const QString &name)
{
    const QString wanted = vb::Trim(name);
    list->setCurrentIndex(-1);
    for (int i = 0; i < list->count(); ++i) {
        if (vb::Trim(list->itemText(i)).compare(wanted, Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

QString selectedText(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->itemText(list->currentIndex());
}

} // namespace

PF_F::PF_F()
{
    setObjectName(u"PF_F"_s);
    setCaption(u"Preferencias Locales"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // The toolbar docks on a frame that fills the window and the status bar on the window
    // itself: two bars on one widget would each take its margins from the other.
    fr = new QFrame(this);
    fr->setObjectName(u"fr"_s);
    Control(fr).setIndex(0);
    fr->setFrameShape(QFrame::NoFrame);
    Control(fr).move(0, 0, 9600, 7500);

    ab = new platform::Bar(fr);
    ab->setObjectName(u"ab"_s);
    ab->addBand(u"tbBasic"_s, platform::BandKind::Toolbar);
    ab->addTool(u"tbBasic"_s, u"bnHelp"_s, u"Ayuda"_s, u"Ayuda"_s);
    ab->addTool(u"tbBasic"_s, u"bnSave"_s, u"Guardar datos"_s, u"Guardar datos"_s);
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { ab_ToolClick(tool); });

    statusbar = XX_M_General::newStatusBar(this);

    buildConsole();
    buildDevices();
    buildPrinters();

    m_frm = new OvControls::Frm(this);
}

PF_F::~PF_F() = default;

void PF_F::buildConsole()
{
    frConsola = addFrame(fr, u"frConsola"_s, u"Consola"_s, 120, 480, 4560, 2880);
    Fields::caption(frConsola, u" Web Inicio (mod Internet)"_s, { 240, 300 + 30, 4080, kRow - 30 },
        u"lblWebInicio"_s);
    txtWebInicio_HW
        = Fields::box(frConsola, u"txtWebInicio_HW"_s, QString(), { 240, 600, 4080, kRow });
    Fields::caption(
        frConsola, u" Lenguaje de Ventanas"_s, { 240, 1000 + 30, 4080, kRow - 30 }, u"lblLang"_s);
    cboLang_TX
        = Fields::combo(frConsola, u"cboLang_TX"_s, QString(), false, { 240, 1300, 2400, kRow });
    Fields::caption(frConsola, u" Plantilla inicial en consultas"_s,
        { 240, 1700 + 30, 4080, kRow - 30 }, u"lblCnsTmp"_s);
    cboCnsTmp_TX
        = Fields::combo(frConsola, u"cboCnsTmp_TX"_s, QString(), false, { 240, 2000, 4080, kRow });
    ckMultiplesInstancias_TX = new QCheckBox(u"Permitir múltiples instancias"_s, frConsola);
    ckMultiplesInstancias_TX->setObjectName(u"ckMultiplesInstancias_TX"_s);
    Control(ckMultiplesInstancias_TX).move(240, 2440, 4080, kRow);
    for (const Language &l : languages())
        cboLang_TX->addItem(l.item);
    cboLang_TX->setCurrentIndex(-1);
}

void PF_F::buildDevices()
{
    frDispositivos = addFrame(fr, u"frDispositivos"_s, u"Dispositivos"_s, 4800, 480, 4560, 2880);
    Fields::caption(frDispositivos, u" Idexx"_s, { 240, 600 + 30, 2100, kRow - 30 }, u"lblIdexx"_s);
    Fields::caption(
        frDispositivos, u" Puerto"_s, { 2400, 600 + 30, 720, kRow - 30 }, u"lblIdexxPuerto"_s);
    cboIdexxPort_TX = Fields::combo(
        frDispositivos, u"cboIdexxPort_TX"_s, QString(), true, { 3180, 600, 1140, kRow });
    Fields::caption(frDispositivos, u" Cajón Portamonedas"_s, { 240, 1080 + 30, 2100, kRow - 30 },
        u"lblCajon"_s);
    Fields::caption(
        frDispositivos, u" Puerto"_s, { 2400, 1080 + 30, 720, kRow - 30 }, u"lblCajonPuerto"_s);
    cboCajonPuerto_TX = Fields::combo(
        frDispositivos, u"cboCajonPuerto_TX"_s, QString(), true, { 3180, 1080, 1140, kRow });
}

void PF_F::buildPrinters()
{
    frImpresoras = addFrame(fr, u"frImpresoras"_s, u"Impresoras"_s, 120, 3480, 9240, 2760);
    constexpr int kLabel = 240;
    constexpr int kPrinter = 2880;
    constexpr int kHeight = 6300;
    constexpr int kWidth = 7680;
    Fields::caption(
        frImpresoras, u" Altura"_s, { kHeight, 300 + 30, 1260, kRow - 30 }, u"lblAltura"_s);
    Fields::caption(
        frImpresoras, u" Ancho"_s, { kWidth, 300 + 30, 1260, kRow - 30 }, u"lblAncho"_s);
    struct Row
    {
        QString name;
        QString caption;
        QComboBox **printer;
        QLineEdit **height;
        QLineEdit **width;
    };
    const Row rows[] = {
        { u"Listados"_s, u" Listados, Factura Detallada"_s, &cboImpresoraListados_TX,
            &txtPapelAlturaListados_DE, &txtPapelAnchoListados_DE },
        { u"Recibos"_s, u" Recibos, Factura Normal"_s, &cboImpresoraRecibos_TX,
            &txtPapelAlturaRecibos_DE, &txtPapelAnchoRecibos_DE },
        { u"Etiquetas"_s, u" Etiquetas"_s, &cboImpresoraEtiquetas_TX, &txtPapelAlturaEtiquetas_DE,
            &txtPapelAnchoEtiquetas_DE },
    };
    int top = 600;
    for (const Row &r : rows) {
        Fields::caption(frImpresoras, r.caption, { kLabel, top + 30, 2580, kRow - 30 },
            u"lblImpresora"_s + r.name);
        *r.printer = Fields::combo(frImpresoras, u"cboImpresora"_s + r.name + u"_TX"_s, QString(),
            false, { kPrinter, top, 3300, kRow });
        *r.height = Fields::box(frImpresoras, u"txtPapelAltura"_s + r.name + u"_DE"_s, QString(),
            { kHeight, top, 1260, kRow });
        *r.width = Fields::box(frImpresoras, u"txtPapelAncho"_s + r.name + u"_DE"_s, QString(),
            { kWidth, top, 1260, kRow });
        for (QLineEdit *box : { *r.height, *r.width })
            box->setAlignment(Qt::AlignRight);
        top += 420;
    }
    Fields::caption(frImpresoras, u" Tickets"_s, { kLabel, top + 30, 2580, kRow - 30 },
        u"lblImpresoraTickets"_s);
    cboImpresoraTickets_TX = Fields::combo(
        frImpresoras, u"cboImpresoraTickets_TX"_s, QString(), false, { kPrinter, top, 3300, kRow });
    Fields::caption(
        frImpresoras, u" Puerto"_s, { kHeight, top + 30, 1260, kRow - 30 }, u"lblTicketsPuerto"_s);
    cboTicketsPuerto_TX = Fields::combo(
        frImpresoras, u"cboTicketsPuerto_TX"_s, QString(), true, { kWidth, top, 1260, kRow });
    top += 420;
    Fields::caption(frImpresoras, u" Secuencia"_s, { kLabel, top + 30, 2580, kRow - 30 },
        u"lblTicketsSecuencia"_s);
    txtTicketsSecuencia_TX = Fields::box(
        frImpresoras, u"txtTicketsSecuencia_TX"_s, QString(), { kPrinter, top, 3300, kRow });
    Fields::caption(
        frImpresoras, u" Columnas"_s, { kHeight, top + 30, 1260, kRow - 30 }, u"lblColumnas"_s);
    txtColumnas_TX
        = Fields::box(frImpresoras, u"txtColumnas_TX"_s, QString(), { kWidth, top, 1260, kRow });
}

void PF_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        for (const QString &n : { u"1"_s, u"2"_s, u"3"_s })
            cboIdexxPort_TX->addItem(n);
        cboCajonPuerto_TX->addItems(ports());
        cboTicketsPuerto_TX->addItems(ports());
        for (QComboBox *combo : { cboIdexxPort_TX, cboCajonPuerto_TX, cboTicketsPuerto_TX })
            combo->setCurrentIndex(-1);
        AA_M::oAdo().FillControl2(cboCnsTmp_TX,
            u"SELECT inCnsTemplate,txName FROM n_cns_template ORDER BY txName"_s, u"txName"_s,
            u"inCnsTemplate"_s, false, false, QString(), true, true);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PF_F::Form_Load"_s);
    }
}

void PF_F::Form_Activate()
{
    if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
        try {
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            }
            XX_M_General::setFormSize(this, 100, 100);
            for (QLineEdit *box : { txtPapelAlturaListados_DE, txtPapelAnchoListados_DE,
                     txtPapelAlturaRecibos_DE, txtPapelAnchoRecibos_DE, txtPapelAlturaEtiquetas_DE,
                     txtPapelAnchoEtiquetas_DE })
                m_frm->CBoxProperty_Set(box, OvControls::nMaxLength, 15);
            consoleLoad();
            if (!AA_M::ending())
                deviceLoad();
            if (!AA_M::ending())
                printerLoad();
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, u"CF_F_Preferencias::Form_Activate"_s);
        }
    }
    if (!AA_M::ending())
        AA_M::shell().loadingModule(this, false);
}

void PF_F::consoleLoad()
{
    try {
        const QString web = iniRead(kConsole, u"WebHome"_s);
        txtWebInicio_HW->setText(web == u"0"_s ? QString() : web);

        const QString lang = iniRead(kConsole, u"Lang"_s, u" "_s);
        QString item = languages().constFirst().item;
        for (const Language &l : languages()) {
            if (!l.value.isEmpty() && l.value == lang)
                item = l.item;
        }
        m_frm->CBoxProperty_Set(cboLang_TX, OvControls::sCboItemToSelect, item);

        m_frm->CBoxProperty_Set(
            cboCnsTmp_TX, OvControls::sCboItemToSelect, iniRead(kConsole, u"CnsTmp"_s));

        // The box takes 0 or 1; anything else is not a setting it can show: unticked, and the
        // log says which key it was.
        const QString multiple = iniRead(kConsole, u"MultipleInstances"_s, u"0"_s);
        const QString trimmed = vb::Trim(multiple);
        if (trimmed != u"0"_s && trimmed != u"1"_s)
            AA_M::logSettingLine(kConsole, u"MultipleInstances"_s, multiple, u"0"_s);
        ckMultiplesInstancias_TX->setChecked(trimmed == u"1"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PF_F::consoleLoad"_s);
    }
}

void PF_F::consoleSave()
{
    try {
        iniWrite(kConsole, u"WebHome"_s, txtWebInicio_HW->text());
        const int lang = cboLang_TX->currentIndex();
        iniWrite(kConsole, u"Lang"_s, lang < 0 ? QString() : languages().at(lang).value);
        iniWrite(kConsole, u"CnsTmp"_s, selectedText(cboCnsTmp_TX));
        iniWrite(kConsole, u"MultipleInstances"_s,
            ckMultiplesInstancias_TX->isChecked() ? u"1"_s : u"0"_s);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PF_F::consoleSave"_s);
    }
}

void PF_F::deviceLoad()
{
    try {
        Control(cboIdexxPort_TX).setText(iniRead(kDevice, u"IdexxPort"_s, u" "_s));
        Control(cboCajonPuerto_TX).setText(iniRead(kDevice, u"CashDrawerPort"_s, u" "_s));
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PF_F::deviceLoad"_s);
    }
}

void PF_F::deviceSave()
{
    try {
        iniWrite(kDevice, u"IdexxPort"_s, cboIdexxPort_TX->currentText());
        iniWrite(kDevice, u"CashDrawerPort"_s, cboCajonPuerto_TX->currentText());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"PF_F::deviceSave"_s);
    }
}

namespace {

// One [Printers] key and its control.
struct PrinterKey
{
    QString key;
    QWidget *control;
    QString def;
    bool printer = false;
};

// The keys in the order they are read and written, with their read defaults.
QList<PrinterKey> printerKeys(const PF_F &w, const QString &printer)
{
    return {
        { u"Listings"_s, w.cboImpresoraListados_TX, printer, true },
        { u"ListingsPaperHeight"_s, w.txtPapelAlturaListados_DE, u"297"_s },
        { u"ListingsPaperWidth"_s, w.txtPapelAnchoListados_DE, u"210"_s },
        { u"Receipts"_s, w.cboImpresoraRecibos_TX, printer, true },
        { u"ReceiptsPaperHeight"_s, w.txtPapelAlturaRecibos_DE, u"101,6"_s },
        { u"ReceiptsPaperWidth"_s, w.txtPapelAnchoRecibos_DE, u"210"_s },
        { u"Labels"_s, w.cboImpresoraEtiquetas_TX, printer, true },
        { u"LabelsPaperHeight"_s, w.txtPapelAlturaEtiquetas_DE, u"30"_s },
        { u"LabelsPaperWidth"_s, w.txtPapelAnchoEtiquetas_DE, u"70"_s },
        { u"Bills"_s, w.cboImpresoraTickets_TX, printer, true },
        { u"BillsPort"_s, w.cboTicketsPuerto_TX, u" "_s },
        { u"BillsSequence"_s, w.txtTicketsSecuencia_TX, u" "_s },
        { u"BillsColumns"_s, w.txtColumnas_TX, QString() },
    };
}

// Shown as given: the paper boxes would write a text set by code back in their own number
// format, and a save would then change every size.
void showQuietly(QWidget *control, const QString &text)
{
    const QSignalBlocker quiet(control);
    Control(control).setText(text);
}

} // namespace

// A failing key is reported and the next one goes on.
void PF_F::printerLoad()
{
    QStringList printers;
    try {
        printers = platform::printing::printerNames();
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CF_F_Preferencias::printerLoad"_s);
        return;
    }
    if (printers.isEmpty()) {
        // The frame stays empty, and a save writes empty values.
        for (const PrinterKey &k : printerKeys(*this, {})) {
            if (!k.printer)
                showQuietly(k.control, QString());
        }
        AA_M::oUniversal().App_Wait(1);
        XX_M_Message::message(4, 209);
        return;
    }
    const QList<QComboBox *> lists { cboImpresoraListados_TX, cboImpresoraRecibos_TX,
        cboImpresoraEtiquetas_TX, cboImpresoraTickets_TX };
    for (const QString &name : std::as_const(printers)) {
        for (QComboBox *list : lists)
            list->addItem(name);
    }
    for (const PrinterKey &k : printerKeys(*this, defaultPrinter())) {
        try {
            const QString value = iniRead(kPrinters, k.key, k.def);
            if (k.printer)
                selectPrinter(static_cast<QComboBox *>(k.control), value);
            else
                showQuietly(k.control, value);
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"CF_F_Preferencias::printerLoad"_s, k.key);
        }
    }
}

void PF_F::printerSave()
{
    for (const PrinterKey &k : printerKeys(*this, {})) {
        try {
            iniWrite(kPrinters, k.key,
                k.printer ? selectedText(static_cast<QComboBox *>(k.control))
                          : Control(k.control).text());
        } catch (const OvError &e) {
            platform::Err::set(e);
            XX_M_General::errorReport(u"CF_F_Preferencias::printerSave"_s, k.key);
        }
    }
}

void PF_F::ab_ToolClick(const QString &tool)
{
    if (tool == u"bnHelp"_s) {
        AA_M::oUniversal().App_HtmlHelp(u"PreferenciaLocal.htm"_s);
    } else if (tool == u"bnSave"_s) {
        consoleSave();
        if (!AA_M::ending())
            deviceSave();
        if (AA_M::ending())
            return;
        printerSave();
        XX_M_Message::message(0, 97);
        AA_M::Finish(true);
    }
}

} // namespace Kivora
