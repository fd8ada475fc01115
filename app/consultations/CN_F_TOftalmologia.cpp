#include "CN_F_TOftalmologia.h"

#include "AA_M.h"
#include "CN_F_TOdontologia_Drawing.h"
#include "CN_M.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "kit/Fields.h"

#include "controls/forms/Frm.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
using namespace CN_Drawing;

namespace {

struct Drawing
{
    const char *prefix;
    const char *name;
};

const Drawing kDrawings[] = { { "OFa", "a" }, { "OFb", "b" }, { "OFc", "c" }, { "OFd", "d" } };

// A box for a text of the sheet: one line up to 50 characters, several above.
QWidget *field(QWidget *parent, const QString &name, const QString &tag, int limit)
{
    if (limit > 100) {
        QPlainTextEdit *box = Fields::memo(parent, name, tag, limit);
        box->setFixedHeight(48);
        return box;
    }
    return Fields::box(parent, name, tag, limit);
}

QIcon clearIcon()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::darkRed, 2));
    p.drawLine(2, 2, 9, 9);
    p.drawLine(9, 2, 2, 9);
    return QIcon(pm);
}

} // namespace

CN_F_TOftalmologia::CN_F_TOftalmologia(ConsultationHost *list)
    : ConsultationPage(list, u"CN_F_TOftalmologia"_s, u"Oftalmología"_s, u"CN_F_Oftalmologia"_s,
        u"cnsoftalmologia"_s)
{
    resize(820, 600);
    picExamenInterno = hiddenPicture(
        this, u"picExamenInterno"_s, u":/consultations/ojo_interno.svg"_s, kEyeSize);
    picExamenExterno = hiddenPicture(
        this, u"picExamenExterno"_s, u":/consultations/ojo_externo.svg"_s, kEyeSize);

    QWidget *tabs[4];
    const char *captions[]
        = { "Detalles generales", "Pruebas", "Exámen Interno", "Exámen Externo" };
    for (int t = 0; t < 4; ++t)
        tabs[t] = scrolledTab(tabGral, QString::fromUtf8(captions[t]));

    // General findings: each with its check and its words.
    auto *col0 = new QVBoxLayout(tabs[0]);
    auto *fr0 = addFrame(tabs[0], 0, u"Aspecto"_s);
    auto *g0 = new QGridLayout(fr0);
    const struct
    {
        const char *name;
        const char *flag;
        const char *text;
        const char *caption;
    } looks[] = {
        { "DificultadParaVer", "bAgudezaVisualDisminuida", "sAgudezaVisualDisminuida",
            "Agudeza visual disminuida" },
        { "AntecedentesFamiliares", "bAntecedentes", "sAntecedentes", "Antecedentes familiares" },
        { "Dolor", "bDolor", "sDolor", "Dolor" },
        { "DescargaOjo", "bDescarga", "sDescarga", "Descarga ocular" },
        { "OjoMasRojo", "bOjoRojo", "sOjoRojo", "Ojo rojo" },
        { "TranstornosLocomocion", "bOtrosAspectos", "sOtrosAspectos", "Otros" },
    };
    int r = 0;
    for (const auto &l : looks) {
        const QString n = QString::fromLatin1(l.name);
        QCheckBox *ck = Fields::check(
            fr0, u"ck"_s + n + u"_TX"_s, QString::fromLatin1(l.flag), QString::fromUtf8(l.caption));
        if (r == 0)
            ckDificultadParaVer_TX = ck;
        g0->addWidget(ck, r, 0);
        g0->addWidget(
            Fields::box(fr0, u"txt"_s + n + u"_TX"_s, QString::fromLatin1(l.text), 100), r, 1);
        ++r;
    }
    col0->addWidget(fr0);
    auto *fr1 = addFrame(tabs[0], 1, u"Observaciones"_s);
    auto *v1 = new QVBoxLayout(fr1);
    v1->addWidget(Fields::memo(fr1, u"txtObservaciones_TX"_s, u"sObservaciones"_s, 0));
    col0->addWidget(fr1, 1);

    // The tests of each eye.
    auto *row1 = new QHBoxLayout(tabs[1]);
    for (int e = 0; e < 2; ++e) {
        const bool left = e == 0;
        const QString eye = left ? u"Izq"_s : u"Der"_s;
        auto *fr = addFrame(tabs[1], 2 + e, left ? u"Ojo Izquierdo"_s : u"Ojo Derecho"_s);
        auto *g = new QGridLayout(fr);
        g->addWidget(new QLabel(u" Reflejos"_s, fr), 0, 0);
        auto *reflexes = new QVBoxLayout;
        const struct
        {
            const char *name;
            const char *column;
            const char *caption;
        } kinds[] = { { "Directo", "bReflejoDirecto", "Directo" },
            { "Indirecto", "bReflejoIndirecto", "Indirecto" },
            { "Consensuado", "bReflejoConsensuado", "Consensuado" } };
        for (const auto &k : kinds) {
            QCheckBox *ck
                = Fields::check(fr, u"ckReflejos"_s + eye + QString::fromLatin1(k.name) + u"_TX"_s,
                    QString::fromLatin1(k.column) + eye, QString::fromUtf8(k.caption));
            if (left && !ckReflejosIzqDirecto_TX)
                ckReflejosIzqDirecto_TX = ck;
            reflexes->addWidget(ck);
        }
        g->addLayout(reflexes, 0, 1);
        g->addWidget(
            field(fr, u"txtOtrosReflejos"_s + eye + u"_TX"_s, u"sOtrosReflejos"_s + eye, 150), 0,
            2);
        const struct
        {
            const char *label;
            const char *name;
            const char *column;
            int limit;
        } tests[] = {
            { " Test de Schirmer", "txtMicrobiologia", "sTestShirmer", 50 },
            { " Tonometría", "txtCitologia", "sTonometria", 50 },
            { " Biomicroscopía", "txtPio", "sBiomicroscopia", 50 },
            { " Oftalmoscopía", "txtAplanacion", "sOftalmoscopia", 50 },
            { " Ecosonografía", "txtErg", "sEcosonografia", 50 },
            { " Electrorretinograma", "txtAngiografia", "sElectrorretinograma", 50 },
            { " Complementarias", "txtEcografia", "sComplementarias", 50 },
            { " Diagnóstico", "txtDiagnostico", "sDiagnostico", 150 },
            { " Tratamiento", "txtTratamiento", "sTratamiento", 150 },
        };
        int row = 1;
        for (const auto &t : tests) {
            g->addWidget(new QLabel(QString::fromUtf8(t.label), fr), row, 0);
            g->addWidget(field(fr, QString::fromLatin1(t.name) + eye + u"_TX"_s,
                             QString::fromLatin1(t.column) + eye, t.limit),
                row++, 1, 1, 2);
        }
        g->setRowStretch(row, 1);
        row1->addWidget(fr);
    }

    buildEye(tabs[2], 4, true, 0);
    buildEye(tabs[2], 5, false, 0);
    buildEye(tabs[3], 6, true, 1);
    buildEye(tabs[3], 7, false, 1);
}

void CN_F_TOftalmologia::buildEye(QWidget *tab, int frame, bool left, int kind)
{
    if (!tab->layout())
        new QHBoxLayout(tab);
    const QString eye = left ? u"Izq"_s : u"Der"_s;
    auto *fr = addFrame(tab, frame, left ? u"Ojo Izquierdo"_s : u"Ojo Derecho"_s);
    auto *v = new QVBoxLayout(fr);
    const int number = 1 + (kind == 0 ? 0 : 2) + (left ? 0 : 1);
    const QString boxName = (kind == 0 ? u"picInterno"_s : u"picExterno"_s)
        + (left ? u"Izquierdo"_s : u"Derecho"_s) + u"_DW"_s;
    platform::PictureBox *box = drawingBox(fr, boxName, kEyeSize);
    (number == 1          ? picInternoIzquierdo_DW
            : number == 2 ? picInternoDerecho_DW
            : number == 3 ? picExternoIzquierdo_DW
                          : picExternoDerecho_DW)
        = box;
    auto *clear = new QToolButton(box);
    clear->setObjectName(u"ImBorrar"_s);
    platform::Control(clear).setIndex(number - 1);
    clear->setToolTip(u"Borrar"_s);
    clear->setIcon(clearIcon());
    clear->setAutoRaise(true);
    clear->setGeometry(1, 1, 16, 16);
    connect(clear, &QToolButton::clicked, this, [this, number] { ImBorrar_Click(number - 1); });
    while (ImBorrar.size() < number)
        ImBorrar.append(nullptr);
    ImBorrar[number - 1] = clear;
    v->addWidget(box, 0, Qt::AlignHCenter);

    auto *g = new QGridLayout;
    const struct
    {
        const char *label;
        const char *name;
        const char *column;
        int limit;
    } internal[] = {
        { " Cámara anterior y ángulo de drenaje", "txtExInt%1Camara_TX", "sCamara", 200 },
        { " Gonioscopia", "txtExInt%1Gonioscopia_TX", "sGonioscopia", 50 },
        { " Iris y Pupila", "txtExInt%1Iris_TX", "sIris", 120 },
        { " Cristalino", "txtExInt%1Cristalino_TX", "sCristalino", 120 },
        { " Fondo y Vítreo", "txtExInt%1Fondo_TX", "sFondo", 120 },
    },
      external[] = {
          { " Sistema Lagrimal", "txtExExt%1SistemaLagrimal_TX", "sLagrimal", 200 },
          { " Conjuntiva", "txtExExt%1Conjuntiva_TX", "sConjuntiva", 200 },
          { " Párpados", "txtExExt%1Parpados_TX", "sParpados", 150 },
          { " Córnea", "txtExExt%1Cornea_TX", "sCornea", 150 },
      };
    int row = 0;
    auto add = [&](const auto &list) {
        for (const auto &f : list) {
            QWidget *w = field(fr, QString::fromLatin1(f.name).arg(eye),
                QString::fromLatin1(f.column) + eye, f.limit);
            if (left && row == 0)
                (kind == 0 ? txtExIntIzqCamara_TX : txtExExtIzqSistemaLagrimal_TX) = w;
            g->addWidget(new QLabel(QString::fromUtf8(f.label), fr), row, 0);
            g->addWidget(w, row++, 1);
        }
    };
    if (kind == 0)
        add(internal);
    else
        add(external);
    v->addLayout(g);
    v->addStretch(1);
    tab->layout()->addWidget(fr);
}

platform::PictureBox *CN_F_TOftalmologia::drawing(int number) const
{
    switch (number) {
    case 1:
        return picInternoIzquierdo_DW;
    case 2:
        return picInternoDerecho_DW;
    case 3:
        return picExternoIzquierdo_DW;
    case 4:
        return picExternoDerecho_DW;
    default:
        return nullptr;
    }
}

QString CN_F_TOftalmologia::picturePath(int number) const
{
    if (number < 1 || number > 4)
        return {};
    return CN_M::imagePath(
        QString::fromLatin1(kDrawings[number - 1].prefix), CN_M::current().nCurrentConsultation);
}

void CN_F_TOftalmologia::pictureNew(int number)
{
    try {
        platform::PictureBox *box = drawing(number);
        if (!box)
            return;
        box->setImage(pictureOf(number <= 2 ? picExamenInterno : picExamenExterno));
        box->resetDrawn();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_Oftalmologia::pictureNew"_s);
    }
}

void CN_F_TOftalmologia::ImBorrar_Click(int Index)
{
    // On screen only: the stored drawing changes at the next save.
    pictureNew(Index + 1);
}

void CN_F_TOftalmologia::Form_Load()
{
    ConsultationPage::Form_Load();
    try {
        for (int n = 1; n <= 4; ++n) {
            if (!CN_M::loadImageCN(
                    drawing(n), picturePath(n), QString::fromLatin1(kDrawings[n - 1].name)))
                pictureNew(n);
            // A page that writes nothing takes no strokes either.
            drawing(n)->setEnabled(editable());
            ImBorrar.at(n - 1)->setEnabled(editable());
        }
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, m_object + u"::Form_Load"_s);
    }
}

void CN_F_TOftalmologia::Form_Activate()
{
    if (frm()->FormCurrentState() != OvControls::fcs_Activated) {
        try {
            // Red, 3 pixels, on every eye: the page offers no other pen.
            for (int n = 1; n <= 4; ++n)
                frm()->CBoxProperty_Set(drawing(n), OvControls::nPbDrawColor, 255);
            for (int n = 1; n <= 4; ++n)
                frm()->CBoxProperty_Set(drawing(n), OvControls::nPbDrawWidth, 3);
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, activationErrorName());
        }
    }
    ConsultationPage::Form_Activate();
}

QList<int> CN_F_TOftalmologia::framesOfTab(int tab) const
{
    if (tab < 0 || tab > 3)
        return {};
    return { tab * 2, tab * 2 + 1 };
}

QWidget *CN_F_TOftalmologia::firstFieldOfTab(int tab) const
{
    switch (tab) {
    case 1:
        return ckReflejosIzqDirecto_TX;
    case 2:
        return txtExIntIzqCamara_TX;
    case 3:
        return txtExExtIzqSistemaLagrimal_TX;
    default:
        return ckDificultadParaVer_TX;
    }
}

void CN_F_TOftalmologia::storeDrawings()
{
    for (int n = 1; n <= 4; ++n)
        CN_M::saveImageCN(drawing(n), picturePath(n), QString::fromLatin1(kDrawings[n - 1].name));
}

void CN_F_TOftalmologia::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsOftalmologia(nIdConsulta);
}

} // namespace Kivora
