// Tab and Shift+Tab out of every typed kind and every combo kind: the field's leave processing
// formats what was typed, the focus goes to the next (previous) control, and the next key goes
// there, not into the field just filled.
#include "frm_fixture.h"

#include "platform/core/os/Locale.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A plain text box, the field, another plain text box: the tab order of their creation.
class TabWindow final : public frmtest::Window
{
public:
    explicit TabWindow(const QString &fieldName)
        : Window(u"frmTab"_s)
    {
        before = add<QLineEdit>(u"txtAntes_TX"_s, 100);
        if (fieldName.startsWith(u"cbo"_s)) {
            auto *combo = add<QComboBox>(fieldName, 500);
            combo->setEditable(true);
            combo->setCompleter(nullptr);
            combo->addItems({ u"Gato"_s, u"Perro"_s, u"Pez"_s });
            combo->setCurrentIndex(-1);
            field = combo;
        } else {
            field = add<QLineEdit>(fieldName, 500);
        }
        after = add<QLineEdit>(u"txtDespues_TX"_s, 900);
    }
    QLineEdit *before = nullptr;
    QLineEdit *after = nullptr;
    QWidget *field = nullptr;

private:
    template <typename W> W *add(const QString &name, int top)
    {
        auto *w = new W(this);
        w->setObjectName(name);
        w->setGeometry(twips::rect(1500, top, 2400, 300));
        return w;
    }
};

QString textOf(QWidget *w)
{
    return platform::Control(w).text();
}

} // namespace

class TstOvCBoxTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabLeavesTheField_data();
    void tabLeavesTheField();

private:
    std::unique_ptr<frmtest::Library> m_lib;
};

void TstOvCBoxTab::init()
{
    m_lib = std::make_unique<frmtest::Library>(u"[Console]\r\nLang=es\r\n"_s);
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
}

void TstOvCBoxTab::cleanup()
{
    platform::keys::reset();
    m_lib.reset();
}

void TstOvCBoxTab::tabLeavesTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // name, keys typed, the text once left
    const QList<std::array<QString, 3>> kinds {
        { u"txtFecha_LD"_s, u"120512"_s, u"12/05/2012"_s },
        { u"txtMes_SD"_s, u"0513"_s, u"05/2013"_s },
        { u"txtCantidad_NU"_s, u"42"_s, u"42"_s },
        { u"txtDescuento_PN"_s, u"12"_s, u"12,00"_s },
        { u"txtRecargo_PT"_s, u"12"_s, u"12,000"_s },
        { u"txtImporte_MN"_s, u"12,5"_s, u"12,50"_s },
        { u"txtPrecio_DE"_s, u"7"_s, u"7,00"_s },
        { u"txtPeso_TD"_s, u"1,5"_s, u"1,500"_s },
        { u"txtHora_HR"_s, u"12"_s, u"12:00"_s },
        { u"cboRaza_SR"_s, u"pe"_s, u"Perro"_s },
        { u"cboEspecie_SN"_s, u"g"_s, u"Gato"_s },
        { u"cboUnidades_NU"_s, u"42"_s, u"42"_s },
    };
    for (const auto &[field, typed, left] : kinds) {
        QTest::addRow("Tab out of %s", qPrintable(field)) << field << typed << left;
        QTest::addRow("Shift+Tab out of %s", qPrintable(field)) << field << typed << left;
    }
}

void TstOvCBoxTab::tabLeavesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    const bool back = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"Shift"_s);
    QPointer<TabWindow> w = new TabWindow(field);
    frmtest::stopTicks(w->frm);
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(m_lib->main.get()));
    QVERIFY(w->frm->Ov_C_Box_Get(w->field));

    w->field->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->field);
    QTest::keyClicks(w->field, typed);
    if (back)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QLineEdit *next = back ? w->before : w->after;
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(textOf(w->field), left);
    // The next key goes to the control the focus went to.
    QTest::keyClicks(QApplication::focusWidget(), u"9"_s);
    QCOMPARE(next->text().right(1), u"9"_s);
    QCOMPARE(textOf(w->field), left);
    delete w;
}

QTEST_MAIN(TstOvCBoxTab)
#include "tst_ov_c_box_tab.moc"
