// The workstation preferences on the restored demo database and a printing system of the
// test's own: what a fresh workstation shows, the language list, values kept byte for byte,
// printers that are gone or missing, and the save that ends the program.
#include "private_cups.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "PF_F.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

const QString kPdf = u"KivoraPdf"_s;
const QString kPdf2 = u"KivoraPdf2"_s;
const QString kAbsent = u"<absent>"_s;
const QString kSaved = u"Los datos han sido guardados."_s;
const QString kRestart = u"Deberá reiniciar la aplicación para su correcto funcionamiento."_s;
const QString kNoPrinter = u"No hay impresora instalada!"_s;

// A key's value as the file holds it, blanks and all.
QString rawValue(const QString &path, const QString &section, const QString &key)
{
    const QStringList lines = QString::fromLatin1(testsupport::readBytes(path)).split(u"\r\n"_s);
    QString current;
    for (const QString &line : lines) {
        if (line.startsWith(u'[')) {
            current = line.mid(1, line.indexOf(u']') - 1);
        } else if (current.compare(section, Qt::CaseInsensitive) == 0) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
    }
    return kAbsent;
}

QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QString chosen(const QComboBox *list)
{
    return list->currentIndex() < 0 ? u"<none>"_s : list->currentText();
}

} // namespace

class TstShellDbPrefs final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void freshWorkstation();
    void language_data();
    void language();
    void saveKeepsEveryValue();
    void valuesThatDoNotFit();
    void noPrinter();

private:
    Kivora::PF_F *open(const QString &ini);
    QString raw(const QString &section, const QString &key) const
    {
        return rawValue(m_inst->iniPath(), section, key);
    }
    QList<QComboBox *> printerLists(const Kivora::PF_F &w) const
    {
        return { w.cboImpresoraListados_TX, w.cboImpresoraRecibos_TX, w.cboImpresoraEtiquetas_TX,
            w.cboImpresoraTickets_TX };
    }

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PrivateCups> m_cups;
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellDbPrefs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Before anything asks the printing system: only the test's own server answers.
    qputenv("CUPS_SERVER", m_dir.filePath(u"cups/cups.sock"_s).toLocal8Bit());
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_cups = std::make_unique<testsupport::PrivateCups>(m_dir.filePath(u"cups"_s));
    QString why;
    if (!m_cups->start(&why))
        QSKIP(qPrintable(why));
    platform::printing::setFormStorePath(m_dir.filePath(u"PaperForms.ini"_s));
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    m_demo->db.exec(u"DELETE FROM n_cns_template"_s);
    m_demo->db.exec(u"INSERT INTO n_cns_template (inCnsTemplate, txName) VALUES "
                    u"('VAC', 'Vacunación'), ('ANA', 'Análisis'), ('7', 'Revisión')"_s);
}

void TstShellDbPrefs::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
    m_cups.reset();
}

void TstShellDbPrefs::init()
{
    shelltest::resetProgram();
    OvObjects::Ov_C_Universal &u = Kivora::AA_M::oUniversal();
    for (const QString &name : { kPdf, kPdf2 }) {
        if (!u.Prn_PrinterExist(name))
            u.Prn_AddNewPrinter(name, testsupport::PrivateCups::pdfDriver(), u"cups-pdf:/"_s);
        QVERIFY(u.Prn_PrinterExist(name));
    }
    // The printer the program prints through stands for the default one.
    QVERIFY(u.Prt_SetPrinterDefault(kPdf2));
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
}

void TstShellDbPrefs::cleanup()
{
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    shelltest::resetProgram();
    m_inst.reset();
}

// The settings file holds only ini from here on: the connection is made.
Kivora::PF_F *TstShellDbPrefs::open(const QString &ini)
{
    testsupport::writeBytes(m_inst->iniPath(), ini.toLatin1());
    auto *window = new Kivora::PF_F;
    return Kivora::AA_M::mainWindow().frm()->FormChild(window) ? window : nullptr;
}

void TstShellDbPrefs::freshWorkstation()
{
    QPointer<Kivora::PF_F> w = open(QString());
    QVERIFY(w);
    QCOMPARE(w->Caption(), u"Preferencias Locales"_s);
    QCOMPARE(w->txtWebInicio_HW->text(), QString());
    QCOMPARE(chosen(w->cboLang_TX), u"Windows"_s);
    QCOMPARE(items(w->cboCnsTmp_TX),
        (QStringList { QString(), u"Análisis"_s, u"Revisión"_s, u"Vacunación"_s }));
    QCOMPARE(chosen(w->cboCnsTmp_TX), QString());
    QVERIFY(!w->ckMultiplesInstancias_TX->isChecked());
    QCOMPARE(w->cboIdexxPort_TX->currentText(), u" "_s);
    QCOMPARE(w->cboCajonPuerto_TX->currentText(), u" "_s);
    for (QComboBox *list : printerLists(*w)) {
        QCOMPARE(items(list), platform::printing::printerNames());
        QCOMPARE(chosen(list), kPdf2);
    }
    QCOMPARE(w->txtPapelAlturaListados_DE->text(), u"297"_s);
    QCOMPARE(w->txtPapelAnchoListados_DE->text(), u"210"_s);
    QCOMPARE(w->txtPapelAlturaRecibos_DE->text(), u"101,6"_s);
    QCOMPARE(w->txtPapelAnchoRecibos_DE->text(), u"210"_s);
    QCOMPARE(w->txtPapelAlturaEtiquetas_DE->text(), u"30"_s);
    QCOMPARE(w->txtPapelAnchoEtiquetas_DE->text(), u"70"_s);
    QCOMPARE(w->cboTicketsPuerto_TX->currentText(), u" "_s);
    QCOMPARE(w->txtTicketsSecuencia_TX->text(), u" "_s);
    QCOMPARE(w->txtColumnas_TX->text(), u"0"_s);
    QVERIFY(ui::TestHook::shown().isEmpty());

    // Saved as shown, into the three sections the file did not have.
    w->ab->click(u"bnSave"_s);
    const QList<std::tuple<QString, QString, QString>> written {
        { u"Console"_s, u"WebHome"_s, QString() },
        { u"Console"_s, u"Lang"_s, QString() },
        { u"Console"_s, u"CnsTmp"_s, QString() },
        { u"Console"_s, u"MultipleInstances"_s, u"0"_s },
        { u"Device"_s, u"IdexxPort"_s, u" "_s },
        { u"Device"_s, u"CashDrawerPort"_s, u" "_s },
        { u"Printers"_s, u"Listings"_s, kPdf2 },
        { u"Printers"_s, u"ListingsPaperHeight"_s, u"297"_s },
        { u"Printers"_s, u"ListingsPaperWidth"_s, u"210"_s },
        { u"Printers"_s, u"Receipts"_s, kPdf2 },
        { u"Printers"_s, u"ReceiptsPaperHeight"_s, u"101,6"_s },
        { u"Printers"_s, u"ReceiptsPaperWidth"_s, u"210"_s },
        { u"Printers"_s, u"Labels"_s, kPdf2 },
        { u"Printers"_s, u"LabelsPaperHeight"_s, u"30"_s },
        { u"Printers"_s, u"LabelsPaperWidth"_s, u"70"_s },
        { u"Printers"_s, u"Bills"_s, kPdf2 },
        { u"Printers"_s, u"BillsPort"_s, u" "_s },
        { u"Printers"_s, u"BillsSequence"_s, u" "_s },
        { u"Printers"_s, u"BillsColumns"_s, u"0"_s },
    };
    for (const auto &[section, key, value] : written)
        QCOMPARE(raw(section, key), value);
    QCOMPARE(raw(u"Printers"_s, u"BillsPaperWidth"_s), kAbsent);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
}

void TstShellDbPrefs::language_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    QTest::newRow("es") << u"[Console]\r\nLang=es\r\n"_s << u"Español"_s << u"es"_s;
    QTest::newRow("en") << u"[Console]\r\nLang=en\r\n"_s << u"English"_s << u"en"_s;
    QTest::newRow("pt") << u"[Console]\r\nLang=pt\r\n"_s << u"Português"_s << u"pt"_s;
    QTest::newRow("ca") << u"[Console]\r\nLang=ca\r\n"_s << u"Cat"_s << u"ca"_s;
    QTest::newRow("fr") << u"[Console]\r\nLang=fr\r\n"_s << u"Windows"_s << QString();
    QTest::newRow("empty") << u"[Console]\r\nLang=\r\n"_s << u"Windows"_s << QString();
    QTest::newRow("in capitals") << u"[Console]\r\nLang=ES\r\n"_s << u"Windows"_s << QString();
}

void TstShellDbPrefs::language()
{
    QFETCH(QString, ini);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QPointer<Kivora::PF_F> w = open(ini);
    QVERIFY(w);
    QCOMPARE(chosen(w->cboLang_TX), shown);
    w->ab->click(u"bnSave"_s);
    QCOMPARE(raw(u"Console"_s, u"Lang"_s), written);
}

// Every key set: the save writes each value back as it was read, so the file stays the same
// byte for byte, the comma of 101,6 included. Then messages 97 and 105, and the end.
void TstShellDbPrefs::saveKeepsEveryValue()
{
    const QString ini = u"[Console]\r\nWebHome=www.kivora.example\r\nLang=ca\r\n"
                        u"CnsTmp=Revisión\r\nMultipleInstances=1\r\n"
                        u"[Device]\r\nIdexxPort=2\r\nCashDrawerPort=COM7\r\n"
                        u"[Printers]\r\nListings=KivoraPdf\r\nListingsPaperHeight=280\r\n"
                        u"ListingsPaperWidth=200\r\nReceipts=KivoraPdf2\r\n"
                        u"ReceiptsPaperHeight=101,6\r\nReceiptsPaperWidth=80,5\r\n"
                        u"Labels=KivoraPdf\r\nLabelsPaperHeight=25\r\nLabelsPaperWidth=62\r\n"
                        u"Bills=KivoraPdf\r\nBillsPort=USB001\r\nBillsSequence=27,112,0,25,250\r\n"
                        u"BillsColumns=0,5,30\r\nBillsPaperWidth=80\r\n"_s;
    QPointer<Kivora::PF_F> w = open(ini);
    QVERIFY(w);
    QCOMPARE(chosen(w->cboLang_TX), u"Cat"_s);
    QCOMPARE(chosen(w->cboCnsTmp_TX), u"Revisión"_s);
    QVERIFY(w->ckMultiplesInstancias_TX->isChecked());
    QCOMPARE(w->cboCajonPuerto_TX->currentText(), u"COM7"_s);
    QCOMPARE(chosen(w->cboImpresoraListados_TX), kPdf);
    QCOMPARE(chosen(w->cboImpresoraRecibos_TX), kPdf2);
    const QByteArray before = testsupport::readBytes(m_inst->iniPath());

    w->ab->click(u"bnSave"_s);
    QCOMPARE(testsupport::readBytes(m_inst->iniPath()), before);
    QCOMPARE(w->frm()->Status_Panel_Get(0), kSaved);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | "_s + kRestart);
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
}

// A printer gone, a box value it cannot show, a template no longer there: nothing chosen, and
// the save writes what is shown. The odd MultipleInstances is logged, not the end.
void TstShellDbPrefs::valuesThatDoNotFit()
{
    QPointer<Kivora::PF_F> w
        = open(u"[Console]\r\nWebHome=0\r\nCnsTmp=Nada\r\nMultipleInstances=2\r\n"
               u"[Printers]\r\nListings=Gone\r\nReceipts= kivorapdf \r\nLabels=0\r\n"_s);
    QVERIFY(w);
    QVERIFY(shelltest::ends().isEmpty());
    QCOMPARE(w->txtWebInicio_HW->text(), QString());
    QCOMPARE(chosen(w->cboCnsTmp_TX), u"<none>"_s);
    QVERIFY(!w->ckMultiplesInstancias_TX->isChecked());
    QCOMPARE(chosen(w->cboImpresoraListados_TX), u"<none>"_s);
    QCOMPARE(chosen(w->cboImpresoraRecibos_TX), kPdf);
    QCOMPARE(chosen(w->cboImpresoraEtiquetas_TX), u"<none>"_s);
    QCOMPARE(chosen(w->cboImpresoraTickets_TX), kPdf2);
    const QString log
        = QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)));
    QVERIFY2(log.contains(u"[Console] MultipleInstances=\"2\""_s), qPrintable(log));

    w->ab->click(u"bnSave"_s);
    QCOMPARE(raw(u"Console"_s, u"WebHome"_s), QString());
    QCOMPARE(raw(u"Console"_s, u"CnsTmp"_s), QString());
    QCOMPARE(raw(u"Console"_s, u"MultipleInstances"_s), u"0"_s);
    QCOMPARE(raw(u"Printers"_s, u"Listings"_s), QString());
    QCOMPARE(raw(u"Printers"_s, u"Receipts"_s), kPdf);
    QCOMPARE(raw(u"Printers"_s, u"Labels"_s), QString());
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
}

// No printer at all: message 209 once a second has passed on the program's clock, and the
// printer frame stays empty.
void TstShellDbPrefs::noPrinter()
{
    for (const QString &name : platform::printing::printerNames())
        QVERIFY(m_cups->removePrinter(name));
    QVERIFY(platform::printing::printerNames().isEmpty());

    testsupport::writeBytes(m_inst->iniPath(), "[Printers]\r\nListings=KivoraPdf\r\n");
    QPointer<Kivora::PF_F> w = new Kivora::PF_F;
    // Once the devices are shown the window waits for the printers: no box yet, then the
    // second passes at once.
    bool boxBeforeTheSecond = true;
    QTimer clock;
    connect(&clock, &QTimer::timeout, &clock, [&] {
        if (!w || w->cboIdexxPort_TX->currentText() != u" "_s)
            return;
        boxBeforeTheSecond = !ui::TestHook::shown().isEmpty();
        platform::Clock::advanceMonotonicMs(1000);
        clock.stop();
    });
    clock.start(5);
    QVERIFY(Kivora::AA_M::mainWindow().frm()->FormChild(w));
    clock.stop();
    QVERIFY(w);
    QVERIFY(!boxBeforeTheSecond);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | "_s + kNoPrinter);
    for (QComboBox *list : printerLists(*w))
        QCOMPARE(list->count(), 0);
    QCOMPARE(w->txtPapelAlturaRecibos_DE->text(), QString());

    w->ab->click(u"bnSave"_s);
    for (const QString &key : { u"Listings"_s, u"ListingsPaperHeight"_s, u"Receipts"_s,
             u"ReceiptsPaperHeight"_s, u"Labels"_s, u"Bills"_s, u"BillsPort"_s, u"BillsColumns"_s })
        QCOMPARE(raw(u"Printers"_s, key), QString());
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitOk });
}

QTEST_MAIN(TstShellDbPrefs)
#include "tst_shell_db_prefs.moc"
