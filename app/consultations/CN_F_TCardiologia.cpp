#include "CN_F_TCardiologia.h"

#include "AA_M.h"
#include "XX_M_Informes.h"
#include "kit/Fields.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;

namespace {

// A labelled field in a two-column grid: label and box at (row, 2 * col).
void put(QGridLayout *grid, int row, int col, const QString &caption, QWidget *field)
{
    if (!caption.isEmpty())
        grid->addWidget(new QLabel(caption), row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}

} // namespace

CN_F_TCardiologia::CN_F_TCardiologia(ConsultationHost *list)
    : ConsultationPage(
        list, u"CN_F_TCardiologia"_s, u"Cardiología"_s, u"CN_F_Cardiologia"_s, u"cnscardiologia"_s)
{
    auto *tab0 = new QWidget;
    auto *tab1 = new QWidget;
    tabGral->addTab(tab0, u"Exploración"_s);
    tabGral->addTab(tab1, u"Pruebas"_s);

    // Examination: the unnamed frame, auscultation, sounds, arterial pulse, observations.
    auto *col0 = new QVBoxLayout(tab0);
    auto *fr0 = addFrame(tab0, 0, QString());
    auto *g0 = new QGridLayout(fr0);
    cboPostura_TX = Fields::combo(fr0, u"cboPostura_TX"_s, u"sPostura"_s, true);
    cboRespiracion_TX = Fields::combo(fr0, u"cboRespiracion_TX"_s, u"sRespiracion"_s, true);
    cboTos_TX = Fields::combo(fr0, u"cboTos_TX"_s, u"sTos"_s, true);
    ckTosDiurna_TX = Fields::check(fr0, u"ckTosDiurna_TX"_s, u"bTosDiurna"_s, u"Diurna"_s);
    ckTosNocturna_TX = Fields::check(fr0, u"ckTosNocturna_TX"_s, u"bTosNocturna"_s, u"Nocturna"_s);
    txtEdemas_TX = Fields::box(fr0, u"txtEdemas_TX"_s, u"sEdemas"_s, 50);
    ckHepatomegalia_TX
        = Fields::check(fr0, u"ckHepatomegalia_TX"_s, u"bHepatomegalia"_s, u"Hepatomegalia"_s);
    ckEsplenomegalia_TX
        = Fields::check(fr0, u"ckEsplenomegalia_TX"_s, u"bEsplenomegalia"_s, u"Esplenomegalia"_s);
    cboMucosas_TX = Fields::combo(fr0, u"cboMucosas_TX"_s, u"sMucosas"_s, true);
    txtMucosas_TX = Fields::box(fr0, u"txtMucosas_TX"_s, u"sTPerfusion"_s, 50);
    put(g0, 0, 0, u" Postura"_s, cboPostura_TX);
    put(g0, 0, 1, u" Respiración"_s, cboRespiracion_TX);
    put(g0, 1, 0, u" Tos"_s, cboTos_TX);
    {
        auto *coughs = new QHBoxLayout;
        coughs->addWidget(ckTosDiurna_TX);
        coughs->addWidget(ckTosNocturna_TX);
        coughs->addStretch(1);
        g0->addLayout(coughs, 1, 3);
    }
    put(g0, 2, 0, u" Edemas"_s, txtEdemas_TX);
    {
        auto *organs = new QHBoxLayout;
        organs->addWidget(ckHepatomegalia_TX);
        organs->addWidget(ckEsplenomegalia_TX);
        organs->addStretch(1);
        g0->addLayout(organs, 2, 3);
    }
    put(g0, 3, 0, u" Mucosas"_s, cboMucosas_TX);
    put(g0, 3, 1, u" T Perfusión"_s, txtMucosas_TX);
    col0->addWidget(fr0);

    auto *row = new QHBoxLayout;
    auto *fr1 = addFrame(tab0, 1, u"Auscultación"_s);
    auto *fr2 = addFrame(tab0, 2, u"Sonidos"_s);
    auto *v1 = new QVBoxLayout(fr1);
    auto *v2 = new QVBoxLayout(fr2);
    for (int i = 1; i <= 4; ++i) {
        v1->addWidget(
            Fields::box(fr1, u"txtAuscultacion%1_TX"_s.arg(i), u"sAuscultacion%1"_s.arg(i), 50));
        v2->addWidget(Fields::box(fr2, u"txtSonidos%1_TX"_s.arg(i), u"sSonidos%1"_s.arg(i), 50));
    }
    auto *fr3 = addFrame(tab0, 3, u"Pulso Arterial"_s);
    auto *g3 = new QGridLayout(fr3);
    const char *pulse[] = { " Frecuencia", " Ritmo", " Intensidad", " Ausencia", " P Yugular" };
    for (int i = 1; i <= 5; ++i)
        put(g3, i - 1, 0, QString::fromUtf8(pulse[i - 1]),
            Fields::box(fr3, u"txtPulso%1_TX"_s.arg(i), u"sPulsoArterial%1"_s.arg(i), 50));
    row->addWidget(fr1);
    row->addWidget(fr2);
    row->addWidget(fr3);
    col0->addLayout(row);
    auto *fr4 = addFrame(tab0, 4, u"Observaciones"_s);
    auto *v4 = new QVBoxLayout(fr4);
    v4->addWidget(Fields::memo(fr4, u"txtExploracionObservaciones_TX"_s, u"mObservaciones"_s, 0));
    col0->addWidget(fr4, 1);

    // Tests: the electrocardiogram, radiography, echography and analyses.
    auto *col1 = new QVBoxLayout(tab1);
    auto *fr5 = addFrame(tab1, 5, u"Electrocardiograma"_s);
    auto *g5 = new QGridLayout(fr5);
    const struct
    {
        const char *tag;
        const char *caption;
    } ecg[] = {
        { "sRitmo", " Ritmo" },
        { "sFrecuencia", " Frecuencia" },
        { "sEje", " Eje Eléctrico" },
        { "sOndaP", " Onda P" },
        { "sIntervaloPR", " Intervalo P-R" },
        { "sPR", " PR" },
        { "sQrs", " QRS" },
        { "sIntervaloQT", " Intervalo Q-T" },
        { "sSegSTD", " Seg. S-T(Depr)" },
        { "sSegSTE", " Seg. S-T(Elev)" },
        { "sOndaT", " Onda T" },
        { "sR", " R" },
    };
    for (int i = 0; i < 12; ++i) {
        QLineEdit *box
            = Fields::box(fr5, u"txtEcg%1_TX"_s.arg(i + 1), QString::fromUtf8(ecg[i].tag), 50);
        if (i == 0)
            txtEcg1_TX = box;
        put(g5, i % 6, i / 6, QString::fromUtf8(ecg[i].caption), box);
    }
    put(g5, 6, 0, u" Observaciones"_s,
        Fields::box(fr5, u"txtObservacionesECG_TX"_s, u"sObservacionesPruebas"_s, 150));
    g5->addWidget(new QLabel(u" Diagnóstico ECG"_s), 7, 0);
    auto *diagnosis = Fields::memo(fr5, u"txtDiagnosticoECG_TX"_s, u"sDiagnosticoEcg"_s, 200);
    diagnosis->setMinimumHeight(40);
    diagnosis->setMaximumHeight(60);
    g5->addWidget(diagnosis, 7, 1, 1, 3);
    col1->addWidget(fr5);
    const struct
    {
        int index;
        const char *caption;
        const char *name;
        const char *tag;
    } tests[] = {
        { 6, "Radiografía", "txtRadiografia_TX", "sRadiografia" },
        { 7, "Ecografía", "txtEcografia_TX", "sEcografia" },
        { 8, "Analítica", "txtAnalitica_TX", "sAnalitica" },
    };
    auto *row1 = new QHBoxLayout;
    for (const auto &t : tests) {
        auto *fr = addFrame(tab1, t.index, QString::fromUtf8(t.caption));
        auto *v = new QVBoxLayout(fr);
        v->addWidget(Fields::memo(fr, QString::fromUtf8(t.name), QString::fromUtf8(t.tag), 255));
        row1->addWidget(fr);
    }
    col1->addLayout(row1, 1);
}

void CN_F_TCardiologia::fillValueLists()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ado.FillControl(cboTos_TX, u"SELECT DISTINCT sTos FROM cnscardiologia"_s);
    ado.FillControl(cboMucosas_TX, u"SELECT DISTINCT sMucosas FROM cnscardiologia"_s);
    ado.FillControl(cboRespiracion_TX, u"SELECT DISTINCT sRespiracion FROM cnscardiologia"_s);
    ado.FillControl(cboPostura_TX, u"SELECT DISTINCT sPostura FROM cnscardiologia"_s);
    for (QComboBox *cb : { cboTos_TX, cboMucosas_TX, cboRespiracion_TX, cboPostura_TX }) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

QList<QWidget *> CN_F_TCardiologia::valueListCombos() const
{
    return { cboPostura_TX, cboRespiracion_TX, cboTos_TX, cboMucosas_TX };
}

QList<int> CN_F_TCardiologia::framesOfTab(int tab) const
{
    if (tab == 0)
        return { 0, 1, 2, 3, 4 };
    if (tab == 1)
        return { 5, 6, 7, 8 };
    return {};
}

QWidget *CN_F_TCardiologia::firstFieldOfTab(int tab) const
{
    return tab == 1 ? static_cast<QWidget *>(txtEcg1_TX) : static_cast<QWidget *>(cboPostura_TX);
}

void CN_F_TCardiologia::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsCardiologia(nIdConsulta);
}

} // namespace Kivora
