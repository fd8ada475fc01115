#include "CN_F_TOdontologia_Drawing.h"

#include "AA_M.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "kit/Fields.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/Paths.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;

namespace CN_Drawing {

namespace {

// The words of a message in every language column of the translation table; the species
// names compare with their letter case.
QStringList wordsOf(qint32 nMessage)
{
    return XX_M_General::wordsInEveryLanguage(
        XX_M_Message::messageSource(nMessage), Qt::CaseSensitive);
}

} // namespace

Species speciesOf(const QString &sTipoEspecie)
{
    if (sTipoEspecie.isEmpty())
        return Species::Other;
    if (wordsOf(298).contains(sTipoEspecie))
        return Species::Canine;
    if (wordsOf(297).contains(sTipoEspecie))
        return Species::Feline;
    if (wordsOf(299).contains(sTipoEspecie))
        return Species::Equine;
    return Species::Other;
}

QString patientSpecies(qint32 nIdPaciente)
{
    return AA_M::oAdo()
        .GetValue(u"paciente LEFT JOIN tipoespecie ON "
                  u"paciente.nIdTipoEspecie=tipoespecie.nIdTipoEspecie"_s,
            u"nIdPaciente=?"_s, QVariantList { nIdPaciente }, u"sTipoEspecie"_s)
        .toString();
}

QImage templatePicture(const QString &resource, QSize size)
{
    // Drawn once per program: every page of a kind shows the same templates.
    static QHash<QString, QImage> drawn;
    const QString key
        = resource + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
    if (const auto it = drawn.constFind(key); it != drawn.cend())
        return *it;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer svg(resource);
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    if (svg.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    drawn.insert(key, image);
    return image;
}

QLabel *hiddenPicture(QWidget *parent, const QString &name, const QString &resource, QSize size)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(QPixmap::fromImage(templatePicture(resource, size)));
    picture->setVisible(false);
    return picture;
}

QImage pictureOf(const QLabel *picture)
{
    return picture ? picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QWidget *scrolledTab(QTabWidget *tabs, const QString &caption)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    area->setWidget(inner);
    tabs->addTab(area, caption);
    return inner;
}

platform::PictureBox *drawingBox(QWidget *parent, const QString &name, QSize size)
{
    auto *box = new platform::PictureBox(parent);
    box->setObjectName(name);
    box->setFixedSize(size);
    box->setCursor(Qt::CrossCursor);
    return box;
}

} // namespace CN_Drawing

namespace {

struct Pen
{
    qint64 color;
    const char *tooltip;
    const char *column;
};

// By the index of imColor; colours are OLE values (red in the lowest byte).
const Pen kPens[] = {
    { 255, "Seleccionar lápiz rojo", "sCroquisRojo" },
    { 16711680, "Seleccionar lápiz azul", "sCroquisAzul" },
    { 65280, "Seleccionar lápiz verde", "sCroquisVerde" },
    { 65535, "Seleccionar lápiz amarillo", "sCroquisAmarillo" },
    { 16711935, "Seleccionar lápiz violeta", "sCroquisVioleta" },
};

QColor qColor(qint64 ole)
{
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

} // namespace

DrawingSheetPage::DrawingSheetPage(ConsultationHost *list, const QString &sName,
    const QString &sCaption, const QString &sObject, const QString &sDetailTable,
    const QString &sPrefix, int drawingTab, int openingTab)
    : ConsultationPage(list, sName, sCaption, sObject, sDetailTable)
    , m_prefix(sPrefix)
    , m_drawingTab(drawingTab)
    , m_openingTab(openingTab)
{
    resize(820, 600);
}

void DrawingSheetPage::buildDrawingTab(QWidget *tabPage, int frameIndex)
{
    using namespace CN_Drawing;
    auto *row = new QHBoxLayout(tabPage);
    auto *fr = addFrame(tabPage, frameIndex, QString());
    auto *notes = new QGridLayout(fr);
    for (int i = 0; i < 5; ++i) {
        auto *swatch = new QFrame(fr);
        swatch->setFixedSize(14, 14);
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, qColor(kPens[i].color));
        swatch->setPalette(pal);
        swatch->setFrameShape(QFrame::Box);
        QPlainTextEdit *note = Fields::memo(
            fr, u"txtCroquis%1_TX"_s.arg(i), QString::fromLatin1(kPens[i].column), 200);
        note->setFixedHeight(62);
        txtCroquis << note;
        notes->addWidget(swatch, i, 0, Qt::AlignTop);
        notes->addWidget(note, i, 1);
    }
    notes->setRowStretch(5, 1);
    row->addWidget(fr, 1);

    auto *drawing = new QVBoxLayout;
    picDetail_DW = drawingBox(tabPage, u"picDetail_DW"_s, kDrawingSize);
    drawing->addWidget(picDetail_DW, 0, Qt::AlignTop | Qt::AlignLeft);
    auto *pens = new QHBoxLayout;
    shColor = new QFrame(tabPage);
    shColor->setObjectName(u"shColor"_s);
    shColor->setFixedSize(28, 22);
    shColor->setFrameShape(QFrame::Box);
    shColor->setAutoFillBackground(true);
    pens->addWidget(shColor);
    for (int i = 0; i < 5; ++i) {
        auto *im = new QToolButton(tabPage);
        im->setObjectName(u"imColor"_s);
        platform::Control(im).setIndex(i);
        im->setToolTip(QString::fromUtf8(kPens[i].tooltip));
        im->setAutoRaise(true);
        QPixmap swatch(16, 16);
        swatch.fill(qColor(kPens[i].color));
        im->setIcon(QIcon(swatch));
        connect(im, &QToolButton::clicked, this, [this, i] { imColor_Click(i); });
        imColor << im;
        pens->addWidget(im);
    }
    pens->addStretch(1);
    drawing->addLayout(pens);
    auto *widths = new QHBoxLayout;
    OpLapizGrueso_TX = new QRadioButton(u"Lápiz Grueso"_s, tabPage);
    OpLapizGrueso_TX->setObjectName(u"OpLapizGrueso_TX"_s);
    OpLapizNormal_TX = new QRadioButton(u"Lápiz Normal"_s, tabPage);
    OpLapizNormal_TX->setObjectName(u"OpLapizNormal_TX"_s);
    OpLapizFino_TX = new QRadioButton(u"Lápiz Fino"_s, tabPage);
    OpLapizFino_TX->setObjectName(u"OpLapizFino_TX"_s);
    OpLapizNormal_TX->setChecked(true);
    connect(OpLapizGrueso_TX, &QRadioButton::clicked, this, [this] { opLapizGrueso_TX_Click(); });
    connect(OpLapizNormal_TX, &QRadioButton::clicked, this, [this] { opLapizNormal_TX_Click(); });
    connect(OpLapizFino_TX, &QRadioButton::clicked, this, [this] { opLapizFino_TX_Click(); });
    widths->addWidget(OpLapizGrueso_TX);
    widths->addWidget(OpLapizNormal_TX);
    widths->addWidget(OpLapizFino_TX);
    widths->addStretch(1);
    cmdPictureClean = new QPushButton(u"Borrar"_s, tabPage);
    cmdPictureClean->setObjectName(u"cmdPictureClean"_s);
    connect(cmdPictureClean, &QPushButton::clicked, this, [this] { cmdPictureClean_Click(); });
    widths->addWidget(cmdPictureClean);
    drawing->addLayout(widths);
    drawing->addStretch(1);
    row->addLayout(drawing);
}

QLabel *DrawingSheetPage::templateOf(CN_Drawing::Species species) const
{
    return species == CN_Drawing::Species::Feline ? picFelino : picCanino;
}

QString DrawingSheetPage::picturePath() const
{
    return CN_M::imagePath(m_prefix, CN_M::current().nCurrentConsultation);
}

void DrawingSheetPage::pictureBySpecies()
{
    picDetail_DW->setImage(CN_Drawing::pictureOf(templateOf(CN_Drawing::speciesOf(m_species))));
    picDetail_DW->resetDrawn();
}

void DrawingSheetPage::imColor_Click(int Index)
{
    try {
        if (Index < 0 || Index >= int(std::size(kPens)))
            return;
        const qint64 color = kPens[Index].color;
        QPalette pal = shColor->palette();
        pal.setColor(QPalette::Window, qColor(color));
        shColor->setPalette(pal);
        frm()->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawColor, color);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, m_object + u"::imColor_Click"_s);
    }
}

void DrawingSheetPage::setPenWidth(int width)
{
    frm()->CBoxProperty_Set(picDetail_DW, OvControls::nPbDrawWidth, width);
}

void DrawingSheetPage::opLapizGrueso_TX_Click()
{
    setPenWidth(10);
}

void DrawingSheetPage::opLapizNormal_TX_Click()
{
    setPenWidth(5);
}

void DrawingSheetPage::opLapizFino_TX_Click()
{
    setPenWidth(1);
}

void DrawingSheetPage::cmdPictureClean_Click()
{
    // On screen only: the stored drawing changes at the next save.
    pictureBySpecies();
}

void DrawingSheetPage::Form_Load()
{
    m_loading = true;
    ConsultationPage::Form_Load();
    try {
        m_species = CN_Drawing::patientSpecies(AA_M::g().nCurrentPatient);
        if (!CN_M::loadImageCN(picDetail_DW, picturePath(), QString()))
            pictureBySpecies();
        // A page that writes nothing takes no strokes either.
        const bool editable = this->editable();
        picDetail_DW->setEnabled(editable);
        cmdPictureClean->setEnabled(editable);
        for (QWidget *w :
            std::initializer_list<QWidget *> { OpLapizGrueso_TX, OpLapizNormal_TX, OpLapizFino_TX })
            w->setEnabled(editable);
        for (QToolButton *im : std::as_const(imColor))
            im->setEnabled(editable);
    } catch (const OvError &e) {
        m_loading = false;
        XX_M_General::errorReportAndEnd(e, m_object + u"::Form_Load"_s);
    }
    m_loading = false;
}

void DrawingSheetPage::Form_Activate()
{
    const bool first = frm()->FormCurrentState() != OvControls::fcs_Activated;
    if (first) {
        try {
            // The form manager shows the first tab once the load is done; the page opens on
            // its own.
            if (m_openingTab != 0) {
                m_loading = true;
                tabGral->setCurrentIndex(m_openingTab);
                tabGral_Click(m_openingTab);
                m_loading = false;
            }
            imColor_Click(0);
            opLapizNormal_TX_Click();
        } catch (const OvError &e) {
            m_loading = false;
            XX_M_General::errorReportAndEnd(e, activationErrorName());
        }
    }
    ConsultationPage::Form_Activate();
}

void DrawingSheetPage::tabGral_Click(int tab)
{
    ConsultationPage::tabGral_Click(tab);
    if (tab != m_drawingTab || m_loading)
        return;
    try {
        // Strokes not yet saved stay; otherwise what is stored now shows, even from another
        // workstation.
        if (!picDetail_DW->linesDrawn())
            CN_M::loadImageCN(picDetail_DW, picturePath(), QString());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, m_object + u"::tabGral_Click"_s);
    }
}

void DrawingSheetPage::storeDrawings()
{
    CN_M::saveImageCN(picDetail_DW, picturePath(), QString());
}

} // namespace Kivora
