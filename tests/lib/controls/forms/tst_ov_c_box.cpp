// The typed fields on real controls: styles by suffix, what typing and code writing leave in
// a field, the events relayed by the form manager, re-styling, the addresses opened, and the
// properties set through the form manager.
#include "frm_fixture.h"

#include "controls/forms/Ov_C_Box.h"
#include "platform/core/os/Desktop.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Keys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using frmtest::Window;
using OvControls::Frm;
using OvControls::Ov_C_Box;

namespace {

template <typename W> W *add(QWidget *parent, const QString &name, int top)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(twips::rect(1500, top, 2400, 300));
    return w;
}

// A window with one field of each kind the tests need, shown and activated.
class FieldsWindow final : public Window
{
public:
    FieldsWindow()
        : Window(u"frmFields"_s)
    {
        date = add<QLineEdit>(this, u"txtFecha_ld"_s, 100);
        number = add<QLineEdit>(this, u"txtCantidad_NU"_s, 500);
        text = add<QLineEdit>(this, u"txtNombre_TX"_s, 900);
        mail = add<QLineEdit>(this, u"txtMail_HM"_s, 1300);
        web = add<QLineEdit>(this, u"txtWeb_HW"_s, 1700);
        other = add<QLineEdit>(this, u"txtOtro_ZZ"_s, 2100);
        button = add<QPushButton>(this, u"cmdOk_TX"_s, 2500);
        plain = add<QLineEdit>(this, u"txtPlain"_s, 2900);
    }
    QLineEdit *date, *number, *text, *mail, *web, *other, *plain;
    QPushButton *button;
};

Ov_C_Box *boxOf(Frm *frm, QWidget *w)
{
    return frm->Ov_C_Box_Get(w);
}

struct Relayed
{
    QStringList events;
};

void listen(Frm *frm, Relayed *seen)
{
    QObject::connect(frm, &Frm::evtLostFocus, frm,
        [seen](QString &name) { seen->events << u"LostFocus "_s + name; });
    QObject::connect(
        frm, &Frm::evtClick, frm, [seen](QString &name) { seen->events << u"Click "_s + name; });
}

} // namespace

class TstOvCBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stylesBySuffix();
    void apostropheBecomesGrave();
    void codeWritingADateCompletesIt();
    void notADateGivesBackTheFocusText();
    void numberLimits();
    void restyling();
    void f12OpensThePopUpOfTheStyle();
    void f12InALockedTextBox();
    void addresses_data();
    void addresses();
    void propertiesThroughTheFormManager();

private:
    std::unique_ptr<frmtest::Library> m_lib;
    QPointer<FieldsWindow> m_w;
    QList<QUrl> m_opened;
};

void TstOvCBox::init()
{
    m_lib = std::make_unique<frmtest::Library>(u"[Console]\r\nLang=es\r\n"_s);
    m_opened.clear();
    platform::desktop::setOpenUrlHandler([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
    m_w = new FieldsWindow;
    frmtest::stopTicks(m_w->frm);
    m_w->Show();
    QVERIFY(QTest::qWaitForWindowActive(m_lib->main.get()));
}

void TstOvCBox::cleanup()
{
    platform::desktop::setOpenUrlHandler({});
    platform::keys::reset();
    delete m_w;
    m_lib.reset();
}

void TstOvCBox::stylesBySuffix()
{
    Frm *frm = m_w->frm;
    QCOMPARE(boxOf(frm, m_w->date)->style(), OvControls::S_LD);
    QCOMPARE(boxOf(frm, m_w->date)->sControlHelp, u"F12: Calendario"_s);
    QCOMPARE(boxOf(frm, m_w->other)->style(), OvControls::S_XX);
    QCOMPARE(boxOf(frm, m_w->number)->style(), OvControls::S_NU);
    QCOMPARE(platform::Control(m_w->number).alignment(), platform::TextAlignment::Right);
    QCOMPARE(m_w->mail->palette().color(QPalette::Text), QColor(0, 0, 255));
    QVERIFY(m_w->mail->font().underline());
    // A button gets a box, but no events and no help.
    QVERIFY(boxOf(frm, m_w->button));
    QCOMPARE(boxOf(frm, m_w->button)->sControlHelp, QString());
    QVERIFY(!frm->Ov_C_Box_Get(m_w->plain));
}

void TstOvCBox::apostropheBecomesGrave()
{
    m_w->text->setFocus();
    QTest::keyClicks(m_w->text, u"O'Brien"_s);
    QCOMPARE(m_w->text->text(), u"O`Brien"_s);
    QVERIFY(platform::Control(m_w->text).dataChanged());
}

void TstOvCBox::codeWritingADateCompletesIt()
{
    Relayed seen;
    listen(m_w->frm, &seen);
    platform::Control(m_w->date).setText(u"12/05/12"_s);
    QCOMPARE(m_w->date->text(), u"12/05/2012"_s);
    QVERIFY(!platform::Control(m_w->date).dataChanged()); // code, not the user
    QVERIFY(seen.events.isEmpty());
    m_w->frm->tick();
    QCOMPARE(seen.events, QStringList(u"LostFocus txtFecha_ld"_s));
}

void TstOvCBox::notADateGivesBackTheFocusText()
{
    m_w->text->setFocus();
    platform::Control(m_w->date).setText(u"01/02/2013"_s);
    m_w->date->setFocus(); // it gets the focus holding the date
    m_w->date->selectAll();
    QTest::keyClicks(m_w->date, u"9999"_s);
    m_w->text->setFocus();
    QCOMPARE(m_w->date->text(), u"01/02/2013"_s);
}

void TstOvCBox::numberLimits()
{
    Frm *frm = m_w->frm;
    frm->CBoxProperty_Set(m_w->number, OvControls::nTbMinNumber, 10);
    m_w->number->setFocus();
    m_w->number->selectAll();
    QTest::keyClicks(m_w->number, u"5"_s);
    QCOMPARE(m_w->number->text(), u"10"_s);
    frm->CBoxProperty_Set(m_w->number, OvControls::nTbMaxNumber, 50);
    platform::Control(m_w->number).setText(u"75"_s);
    QCOMPARE(m_w->number->text(), u"50"_s);
}

void TstOvCBox::restyling()
{
    Ov_C_Box *box = boxOf(m_w->frm, m_w->date);
    platform::Control(m_w->date).setText(u"01/02/2013"_s);
    box->Style(u"NU"_s);
    QCOMPARE(m_w->date->text(), QString());
    QCOMPARE(platform::Control(m_w->date).alignment(), platform::TextAlignment::Right);
    QCOMPARE(box->sControlHelp, QString());
    box->Style(u"LD"_s);
    QCOMPARE(platform::Control(m_w->date).alignment(), platform::TextAlignment::Left);
    QCOMPARE(box->sControlHelp, u"F12: Calendario"_s);
}

void TstOvCBox::f12OpensThePopUpOfTheStyle()
{
    // The pop-up is modal: look at it from inside its loop, then close it with Esc.
    QString opened;
    QTimer::singleShot(0, this, [&opened] {
        QWidget *popup = nullptr;
        if (!QTest::qWaitFor([&popup] { return (popup = QApplication::activeModalWidget()); }))
            return;
        opened = popup->objectName();
        const bool activated = QTest::qWaitFor([popup] {
            const Frm *frm = Frm::of(popup);
            return frm && frm->FormCurrentState() == OvControls::fcs_Activated;
        });
        if (activated)
            popup->close();
        if (popup->isVisible()) // never hang the test: hiding ends the modal loop
            popup->hide();
    });
    m_w->text->setFocus();
    QTest::keyClick(m_w->text, Qt::Key_F12);
    QCOMPARE(opened, u"Ov_F_Macro"_s);
}

void TstOvCBox::f12InALockedTextBox()
{
    platform::Control(m_w->text).setLocked(true);
    m_w->text->setFocus();
    platform::ui::TestHook::clear();
    QTest::keyClick(m_w->text, Qt::Key_F12);
    // The macros would show as a modal window; none is there.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstOvCBox::addresses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("mail") << u"mail"_s << u"a@b.es"_s << u"mailto:a@b.es"_s;
    QTest::newRow("mail with a field") << u"mail"_s << u"a@b.es?bcc=c@d.es"_s << QString();
    QTest::newRow("empty mail") << u"mail"_s << QString() << QString();
    QTest::newRow("web") << u"web"_s << u"www.kivora.es"_s << u"http://www.kivora.es"_s;
    QTest::newRow("web with its scheme")
        << u"web"_s << u"https://kivora.es/a"_s << u"https://kivora.es/a"_s;
    QTest::newRow("script") << u"web"_s << u"javascript:alert(1)"_s << QString();
}

void TstOvCBox::addresses()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, opened);
    QLineEdit *edit = field == u"mail"_s ? m_w->mail : m_w->web;
    edit->setText(text);
    QTest::mouseDClick(edit, Qt::LeftButton);
    if (opened.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
    } else {
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.at(0).toString(), opened);
    }
}

void TstOvCBox::propertiesThroughTheFormManager()
{
    Frm *frm = m_w->frm;
    // The host window means every field of it.
    frm->CBoxProperty_Set(m_w, OvControls::bUCase, true);
    QCOMPARE(frm->CBoxProperty_Get(m_w->text, OvControls::bUCase), QVariant(true));
    QCOMPARE(frm->CBoxProperty_Get(m_w->other, OvControls::bUCase), QVariant(true));
    m_w->text->setFocus();
    m_w->text->clear();
    QTest::keyClicks(m_w->text, u"gato "_s);
    QTest::sendKeyEvent(QTest::Click, m_w->text, Qt::Key_unknown, u"ñ"_s, Qt::NoModifier);
    QCOMPARE(m_w->text->text(), u"GATO Ñ"_s);
    frm->CBoxProperty_Set(m_w->text, OvControls::nPbDrawWidth, u"abc"_s);
    QCOMPARE(frm->CBoxProperty_Get(m_w->text, OvControls::nPbDrawWidth), QVariant(qint16(0)));
    QCOMPARE(frm->CBoxProperty_Get(m_w->text, OvControls::nCboSetWidth), QVariant());
    // A control without a field: nothing set, nothing read.
    frm->CBoxProperty_Set(m_w->plain, OvControls::bUCase, true);
    QCOMPARE(frm->CBoxProperty_Get(m_w->plain, OvControls::bUCase), QVariant());
}

QTEST_MAIN(TstOvCBox)
#include "tst_ov_c_box.moc"
