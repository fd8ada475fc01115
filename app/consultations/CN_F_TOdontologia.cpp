#include "CN_F_TOdontologia.h"

#include "AA_M.h"
#include "XX_M_Informes.h"
#include "kit/Fields.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/PictureBox.h"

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

// Numbered boxes name1_TX .. nameN_TX, paired in order with their columns and labels.
void numbered(QWidget *fr, QGridLayout *grid, const char *name, std::initializer_list<Field> fields,
    int columns = 1)
{
    int i = 0;
    for (const Field &f : fields) {
        QLineEdit *box
            = Fields::box(fr, QString::fromLatin1(name).arg(i + 1), QString::fromLatin1(f.tag), 50);
        const int row = i / columns;
        const int col = (i % columns) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(f.label), fr), row, col);
        grid->addWidget(box, row, col + 1);
        ++i;
    }
}

} // namespace

CN_F_TOdontologia::CN_F_TOdontologia(ConsultationHost *list)
    : DrawingSheetPage(list, u"CN_F_TOdontologia"_s, u"Odontología"_s, u"CN_F_Odontologia"_s,
        u"cnsodontologia"_s, u"ODO"_s, 1, 1)
{
    picCanino
        = hiddenPicture(this, u"picCanino"_s, u":/consultations/canino_dental.svg"_s, kDrawingSize);
    picFelino
        = hiddenPicture(this, u"picFelino"_s, u":/consultations/felino_dental.svg"_s, kDrawingSize);
    picEquino
        = hiddenPicture(this, u"picEquino"_s, u":/consultations/equino_dental.svg"_s, kDrawingSize);

    QWidget *tab0 = scrolledTab(tabGral, u"Exploración"_s);
    QWidget *tab1 = scrolledTab(tabGral, u"Detalle Gráfico"_s);

    auto *grid0 = new QGridLayout(tab0);
    auto *fr0 = addFrame(tab0, 0, QString());
    auto *g0 = new QGridLayout(fr0);
    ckDientesPersistentes_TX = Fields::check(
        fr0, u"ckDientesPersistentes_TX"_s, u"bDientesPersistentes"_s, u"Dientes Persistentes"_s);
    cboMordida_TX = Fields::combo(fr0, u"cboMordida_TX"_s, u"sMordida"_s, true, 50);
    cboHabitualmMuerde_TX
        = Fields::combo(fr0, u"cboHabitualmMuerde_TX"_s, u"sHabitualmMuerde"_s, true, 50);
    cboDesgaste_TX = Fields::combo(fr0, u"cboDesgaste_TX"_s, u"sDesgaste"_s, true, 50);
    cboSarro_TX = Fields::combo(fr0, u"cboSarro_TX"_s, u"sSarro"_s, true, 50);
    g0->addWidget(ckDientesPersistentes_TX, 0, 1);
    const struct
    {
        const char *label;
        QWidget *field;
    } first[] = {
        { " Mordida", cboMordida_TX },
        { " Habitualm muerde", cboHabitualmMuerde_TX },
        { " Desgaste", cboDesgaste_TX },
        { " Nivel Sarro", cboSarro_TX },
        { " Probl al masticar",
            Fields::box(fr0, u"txtProblemasAlMasticar_TX"_s, u"sProblAlMasticar"_s, 50) },
    };
    int r = 1;
    for (const auto &f : first) {
        g0->addWidget(new QLabel(QString::fromUtf8(f.label), fr0), r, 0);
        g0->addWidget(f.field, r++, 1);
    }
    grid0->addWidget(fr0, 0, 0, 2, 1);

    auto *fr1 = addFrame(tab0, 1, u"Placa Bacteriana"_s);
    auto *g1 = new QGridLayout(fr1);
    numbered(fr1, g1, "txtPlacaBacteriana%1_TX",
        { { "sPBSupragingival", " Supragingival" }, { "sPBSubGingival", " Subgingival" } });
    grid0->addWidget(fr1, 0, 1);

    auto *fr2 = addFrame(tab0, 2, u"Limpieza de boca"_s);
    auto *g2 = new QGridLayout(fr2);
    numbered(fr2, g2, "txtLimpiezaBoca%1_TX",
        { { "sTecnica", " Técnica" }, { "sTecnicaFrecuencia", " Frecuencia" },
            { "sCepillado", " Cepillado" }, { "sCepilladoFrecuencia", " Frecuencia" } },
        2);
    grid0->addWidget(fr2, 1, 1);

    auto *fr4 = addFrame(tab0, 4, u"Piezas dentales"_s);
    auto *g4 = new QGridLayout(fr4);
    numbered(fr4, g4, "txtPiezasDentales%1_TX",
        { { "sPdIncisivos", " Incisivos" }, { "sPdCaninos", " Caninos" },
            { "sPdMolares", " Molares" }, { "sPdPremolares", " Premolares" } },
        2);
    grid0->addWidget(fr4, 2, 0);

    auto *fr5 = addFrame(tab0, 5, QString());
    auto *g5 = new QGridLayout(fr5);
    numbered(fr5, g5, "txtExploracion%1_TX",
        { { "sEncias", " Encías" }, { "sBolsas", " Bolsas" }, { "sHipertrofias", " Hipertrofias" },
            { "sGingivitis", " Gingivitis" }, { "sPeriodontitis", " Periodontitis" },
            { "sParodontosis", " Parodontosis" }, { "sHalitosis", " Halitosis" } },
        2);
    grid0->addWidget(fr5, 2, 1);

    auto *fr3 = addFrame(tab0, 3, u"Observaciones"_s);
    auto *v3 = new QVBoxLayout(fr3);
    v3->addWidget(Fields::memo(fr3, u"txtExploracionObservaciones_TX"_s, u"sObservaciones"_s, 255));
    grid0->addWidget(fr3, 3, 0, 1, 2);
    grid0->setRowStretch(3, 1);

    buildDrawingTab(tab1, 6);
}

QLabel *CN_F_TOdontologia::templateOf(Species species) const
{
    switch (species) {
    case Species::Feline:
        return picFelino;
    case Species::Equine:
        return picEquino;
    default:
        return picCanino;
    }
}

void CN_F_TOdontologia::fillValueLists()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ado.FillControl(cboDesgaste_TX, u"SELECT DISTINCT sDesgaste FROM cnsodontologia"_s);
    ado.FillControl(cboSarro_TX, u"SELECT DISTINCT sSarro FROM cnsodontologia"_s);
    ado.FillControl(cboMordida_TX, u"SELECT DISTINCT sMordida FROM cnsodontologia"_s);
    ado.FillControl(
        cboHabitualmMuerde_TX, u"SELECT DISTINCT sHabitualmMuerde FROM cnsodontologia"_s);
    for (QComboBox *cb : { cboDesgaste_TX, cboSarro_TX, cboMordida_TX, cboHabitualmMuerde_TX }) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

QList<QWidget *> CN_F_TOdontologia::valueListCombos() const
{
    return { cboMordida_TX, cboHabitualmMuerde_TX, cboDesgaste_TX, cboSarro_TX };
}

QList<int> CN_F_TOdontologia::framesOfTab(int tab) const
{
    if (tab == 0)
        return { 0, 1, 2, 3, 4, 5 };
    if (tab == 1)
        return { 6 };
    return {};
}

QWidget *CN_F_TOdontologia::firstFieldOfTab(int tab) const
{
    if (tab == 1)
        return txtCroquis.value(0);
    return ckDientesPersistentes_TX;
}

void CN_F_TOdontologia::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsOdontologia(nIdConsulta);
}

} // namespace Kivora
