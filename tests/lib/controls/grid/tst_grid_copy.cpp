// The current grid row into a window's tagged controls and back.
#include "grid_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using gridtest::Library;
using gridtest::Window;

namespace {

template <typename W> W *tagged(QWidget *parent, const QString &name, const QString &tag)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setProperty(platform::kTagProperty, tag);
    return w;
}

// A page of one weight, as the list shows it.
void layPage(Window &w)
{
    w.script.sql = u"SELECT peso.nIdPeso AS [Id], peso.sNota AS [Nota], peso.bActivo AS [Activo],"
                   u" peso.nIdPaciente AS [Paciente], peso.sTipo AS [Tipo], nPeso AS [Peso]"
                   u" FROM peso"_s;
    QVERIFY(!w.grid->SQL().isEmpty());
    platform::FlexGrid &g = w.fg();
    g.setCols(7);
    g.setRows(2);
    const QStringList cells { u"7"_s, u" vacunado "_s, u"No"_s, u"1"_s, u"Gato"_s, u"12,5"_s };
    for (int c = 1; c <= 6; ++c)
        g.setTextMatrix(1, c, cells.at(c - 1));
    g.setRow(1);
}

} // namespace

class TstGridCopy final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gridtest::prepare(); }
    void roundTrip();
    void unqualifiedFieldsCopyNothing();
    void onlyTheControlsOfTheNamedContainer();
};

void TstGridCopy::roundTrip()
{
    Library lib;
    Window w;
    layPage(w);
    QWidget *form = w.host.get();
    auto *id = tagged<QLineEdit>(form, u"txtId"_s, u"nIdPeso"_s);
    auto *nota = tagged<QLineEdit>(form, u"txtNota"_s, u"sNota"_s);
    auto *activo = tagged<QCheckBox>(form, u"chkActivo"_s, u"bActivo"_s);
    auto *paciente = tagged<QComboBox>(form, u"cboPaciente"_s, u"nIdPaciente"_s);
    paciente->setEditable(true);
    paciente->addItem(u"Toby"_s, 1);
    paciente->addItem(u"Luna"_s, 2);
    paciente->addItem(u"Toby (otra ficha)"_s, 1);
    auto *tipo = tagged<QComboBox>(form, u"cboTipo"_s, u"sTipo"_s);
    tipo->addItems({ u"Perro"_s, u"Gato"_s });
    auto *untagged = tagged<QLineEdit>(form, u"txtOtro"_s, u"xNota"_s);
    untagged->setText(u"sin tocar"_s);

    QVERIFY(w.grid->Copy_GridRow_To_Frm(form, u"peso"_s));
    QCOMPARE(id->text(), u"7"_s);
    QCOMPARE(nota->text(), u"vacunado"_s);
    QCOMPARE(activo->checkState(), Qt::Unchecked);
    // The id twice in the list: the later item stays chosen.
    QCOMPARE(paciente->currentIndex(), 2);
    QCOMPARE(tipo->currentText(), u"Gato"_s);
    QCOMPARE(untagged->text(), u"sin tocar"_s);

    id->setText(u"99"_s);
    nota->setText(u"  revisado  "_s);
    activo->setChecked(true);
    tipo->setCurrentIndex(0);
    QVERIFY(w.grid->Copy_Frm_To_GridRow(form, u"peso"_s));
    QCOMPARE(w.row(1),
        (QStringList {
            u"7"_s, u"revisado"_s, u"Sí"_s, u"Toby (otra ficha)"_s, u"Perro"_s, u"12,5"_s }));
}

void TstGridCopy::unqualifiedFieldsCopyNothing()
{
    Library lib;
    Window w;
    layPage(w);
    auto *peso = tagged<QLineEdit>(w.host.get(), u"txtPeso"_s, u"nPeso"_s);
    QVERIFY(w.grid->Copy_GridRow_To_Frm(w.host.get(), u"peso"_s));
    QCOMPARE(peso->text(), QString());
    peso->setText(u"3"_s);
    QVERIFY(w.grid->Copy_Frm_To_GridRow(w.host.get(), u"peso"_s));
    QCOMPARE(w.fg().textMatrix(1, 6), u"12,5"_s);
}

void TstGridCopy::onlyTheControlsOfTheNamedContainer()
{
    Library lib;
    Window w;
    layPage(w);
    QLineEdit *notes[2] {};
    for (int i = 0; i < 2; ++i) {
        auto *frame = new QGroupBox(w.host.get());
        frame->setObjectName(u"fr"_s);
        frame->setProperty(platform::kIndexProperty, i);
        notes[i] = tagged<QLineEdit>(frame, u"txtNota%1"_s.arg(i), u"sNota"_s);
    }
    auto *outside = tagged<QLineEdit>(w.host.get(), u"txtNota"_s, u"sNota"_s);
    QVERIFY(w.grid->Copy_GridRow_To_Frm(w.host.get(), u"peso"_s, u"FR"_s, u"1"_s));
    QCOMPARE(notes[0]->text(), QString());
    QCOMPARE(notes[1]->text(), u"vacunado"_s);
    QCOMPARE(outside->text(), QString());
}

QTEST_MAIN(TstGridCopy)
#include "tst_grid_copy.moc"
