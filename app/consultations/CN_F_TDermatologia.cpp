#include "CN_F_TDermatologia.h"

#include "AA_M.h"
#include "XX_M_Informes.h"
#include "kit/Fields.h"

#include "objects/database/Ov_C_Ado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
using namespace CN_Drawing;

namespace {

struct Field
{
    const char *tag;
    const char *label;
};

// Check boxes name1_TX .. nameN_TX in a grid of the given columns.
void flags(QWidget *fr, QGridLayout *grid, const char *name, std::initializer_list<Field> fields,
    int columns, int firstRow = 0)
{
    int i = 0;
    for (const Field &f : fields) {
        grid->addWidget(Fields::check(fr, QString::fromLatin1(name).arg(i + 1),
                            QString::fromLatin1(f.tag), QString::fromUtf8(f.label)),
            firstRow + i / columns, i % columns);
        ++i;
    }
}

} // namespace

CN_F_TDermatologia::CN_F_TDermatologia(ConsultationHost *list)
    : DrawingSheetPage(list, u"CN_F_TDermatologia"_s, u"Dermatología"_s, u"CN_F_Dermatologia"_s,
        u"cnsdermatologia"_s, u"DER"_s, 2, 0)
{
    picCanino
        = hiddenPicture(this, u"picCanino"_s, u":/consultations/canino_cuerpo.svg"_s, kDrawingSize);
    picFelino
        = hiddenPicture(this, u"picFelino"_s, u":/consultations/felino_cuerpo.svg"_s, kDrawingSize);

    QWidget *tab0 = scrolledTab(tabGral, u"Exploración"_s);
    QWidget *tab1 = scrolledTab(tabGral, u"Pruebas"_s);
    QWidget *tab2 = scrolledTab(tabGral, u"Detalle Gráfico"_s);

    // Examination: the look, secondary and primary lesions, where they are, parasites.
    auto *grid0 = new QGridLayout(tab0);
    auto *fr0 = addFrame(tab0, 0, u"Aspecto"_s);
    auto *g0 = new QGridLayout(fr0);
    const Field looks[]
        = { { "sPiel", " Piel" }, { "sPelaje", " Pelaje" }, { "sAlmohadillas", " Almohadillas" },
              { "sTrufa", " Trufa" }, { "sUnias", " Uñas" }, { "sOtros", " Otros" } };
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = Fields::box(
            fr0, u"txtAspecto%1_TX"_s.arg(i + 1), QString::fromLatin1(looks[i].tag), 50);
        if (i == 0)
            txtAspecto1_TX = box;
        g0->addWidget(new QLabel(QString::fromUtf8(looks[i].label), fr0), i, 0);
        g0->addWidget(box, i, 1);
    }
    cboColor_SR = Fields::combo(fr0, u"cboColor_SR"_s, u"sColor"_s, true, 50);
    cboConsistencia_SR = Fields::combo(fr0, u"cboConsistencia_SR"_s, u"sConsistencia"_s, true, 50);
    cboProfundidad_SR = Fields::combo(fr0, u"cboProfundidad_SR"_s, u"sProfundidad"_s, true, 50);
    cboDistribucion_SR = Fields::combo(fr0, u"cboDistribucion_SR"_s, u"sDistribucion"_s, true, 50);
    cboConfiguracion_SR
        = Fields::combo(fr0, u"cboConfiguracion_SR"_s, u"sConfiguracion"_s, true, 50);
    const struct
    {
        const char *label;
        QComboBox *combo;
    } lists[] = { { " Color", cboColor_SR }, { " Consistencia", cboConsistencia_SR },
        { " Profundidad", cboProfundidad_SR }, { " Distribución", cboDistribucion_SR },
        { " Configuración", cboConfiguracion_SR } };
    for (int i = 0; i < 5; ++i) {
        g0->addWidget(new QLabel(QString::fromUtf8(lists[i].label), fr0), i, 2);
        g0->addWidget(lists[i].combo, i, 3);
    }
    g0->addWidget(new QLabel(u" Cualidad"_s, fr0), 6, 0);
    auto *qualities = new QGridLayout;
    flags(fr0, qualities, "ckCualidad%1_TX",
        { { "bSeca", "Seca" }, { "bHumeda", "Húmeda" }, { "bGrasienta", "Grasienta" },
            { "bExudativa", "Exudativa" }, { "bSangrante", "Sangrante" },
            { "bPurulenta", "Purulenta" }, { "bInfectada2", "Infectada 2º" } },
        4);
    g0->addLayout(qualities, 6, 1, 2, 3);
    grid0->addWidget(fr0, 0, 0, 1, 2);

    auto *fr1 = addFrame(tab0, 1, u"Lesiones Secundarias"_s);
    auto *g1 = new QGridLayout(fr1);
    flags(fr1, g1, "ckLesionesSecundarias%1_TX",
        { { "bEscama", "Escama" }, { "bCollarin", "Collarín Epidérm" }, { "bCicatriz", "Cicatriz" },
            { "bUlcera", "Ulcera" }, { "bErosion", "Erosión" }, { "bCostra", "Costra" },
            { "bEscoriacion", "Escoriación" }, { "bFisura", "Fisura" }, { "bComedon", "Comedón" },
            { "bQuiste", "Quiste" }, { "bAbceso", "Absceso" },
            { "bHipopigmentacion", "Hipopigmentación" },
            { "bHiperpigmentacion", "Hiperpigmentación" }, { "bEritema", "Eritema" },
            { "bHiperqueratosis", "Hiperqueratosis" }, { "bCallo", "Callo" },
            { "bAlopecia", "Alopecia" } },
        3);
    grid0->addWidget(fr1, 1, 0);

    auto *fr2 = addFrame(tab0, 2, u"Lesiones Primarias"_s);
    auto *g2 = new QGridLayout(fr2);
    flags(fr2, g2, "ckLesionesPrimarias%1_TX",
        { { "bMacula", "Mácula" }, { "bVesicula", "Vesícula" }, { "bNodulo", "Nódulo" },
            { "bParche", "Parche" }, { "bTumor", "Tumor" }, { "bPapula", "Pápula" },
            { "bPustula", "Pústula" }, { "bPlaca", "Placa" }, { "bRoncha", "Roncha" },
            { "bAmpolla", "Ampolla" } },
        2);
    grid0->addWidget(fr2, 1, 1);

    auto *fr3 = addFrame(tab0, 3, u"Localización de la lesión"_s);
    auto *g3 = new QGridLayout(fr3);
    const struct
    {
        const char *tag;
        const char *label;
        int limit;
    } places[] = { { "sInicialmente", " Inicialmente", 50 }, { "sExtendida", " Extendida a", 50 },
        { "sPrurito", " Prurito", 50 }, { "sOtrosDatos", " Otros datos", 150 } };
    for (int i = 0; i < 4; ++i) {
        g3->addWidget(new QLabel(QString::fromUtf8(places[i].label), fr3), i, 0);
        g3->addWidget(Fields::box(fr3, u"txtLoc%1_TX"_s.arg(i + 1),
                          QString::fromLatin1(places[i].tag), places[i].limit),
            i, 1);
    }
    grid0->addWidget(fr3, 2, 0);

    auto *fr4 = addFrame(tab0, 4, u"Parásitos"_s);
    auto *v4 = new QVBoxLayout(fr4);
    v4->addWidget(Fields::memo(fr4, u"txtParasitos_TX"_s, u"sParasitos"_s, 120));
    grid0->addWidget(fr4, 2, 1);

    // Tests and their observations.
    auto *col1 = new QVBoxLayout(tab1);
    auto *fr5 = addFrame(tab1, 5, QString());
    auto *g5 = new QGridLayout(fr5);
    const Field tests[] = { { "sLamparaWood", " Lámpara de Wood" }, { "sRaspado", " Raspado" },
        { "sHongos", " Cultivo de hongos" }, { "sBacterias", " Cultivo de bacterias" },
        { "sPruebasAlergicas", " Pruebas alérgicas" }, { "sEndocrinologia", " Endocrinología" },
        { "sInmunologia", " Inmunología" }, { "sBiopsia", " Biopsia" } };
    for (int i = 0; i < 8; ++i) {
        QLineEdit *box = Fields::box(
            fr5, u"txtPruebas%1_TX"_s.arg(i + 1), QString::fromLatin1(tests[i].tag), 100);
        if (i == 0)
            txtPruebas1_TX = box;
        g5->addWidget(new QLabel(QString::fromUtf8(tests[i].label), fr5), i, 0);
        g5->addWidget(box, i, 1);
    }
    col1->addWidget(fr5);
    auto *fr6 = addFrame(tab1, 6, u"Observaciones"_s);
    auto *v6 = new QVBoxLayout(fr6);
    v6->addWidget(Fields::memo(fr6, u"txtObservacionesPruebas_TX"_s, u"sObservaciones"_s, 0));
    col1->addWidget(fr6, 1);

    buildDrawingTab(tab2, 7);
}

void CN_F_TDermatologia::fillValueLists()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ado.FillControl(cboColor_SR, u"SELECT DISTINCT sColor FROM cnsdermatologia"_s);
    ado.FillControl(cboConsistencia_SR, u"SELECT DISTINCT sConsistencia FROM cnsdermatologia"_s);
    ado.FillControl(cboProfundidad_SR, u"SELECT DISTINCT sProfundidad FROM cnsdermatologia"_s);
    ado.FillControl(cboDistribucion_SR, u"SELECT DISTINCT sDistribucion FROM cnsdermatologia"_s);
    ado.FillControl(cboConfiguracion_SR, u"SELECT DISTINCT sConfiguracion FROM cnsdermatologia"_s);
    for (QComboBox *cb : { cboColor_SR, cboConsistencia_SR, cboProfundidad_SR, cboDistribucion_SR,
             cboConfiguracion_SR }) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

QList<QWidget *> CN_F_TDermatologia::valueListCombos() const
{
    return { cboColor_SR, cboConsistencia_SR, cboProfundidad_SR, cboDistribucion_SR,
        cboConfiguracion_SR };
}

QList<int> CN_F_TDermatologia::framesOfTab(int tab) const
{
    switch (tab) {
    case 0:
        return { 0, 1, 2, 3, 4 };
    case 1:
        return { 5, 6 };
    case 2:
        return { 7 };
    default:
        return {};
    }
}

QWidget *CN_F_TDermatologia::firstFieldOfTab(int tab) const
{
    if (tab == 1)
        return txtPruebas1_TX;
    if (tab == 2)
        return txtCroquis.value(0);
    return txtAspecto1_TX;
}

void CN_F_TDermatologia::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsDermatologia(nIdConsulta);
}

} // namespace Kivora
