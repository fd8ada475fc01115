// The cardiology page and what every page shares: when it may write, its value lists, its
// tabs, printing, the billing keys; the drawings between their boxes and the database; the
// cardiology report in Spanish and English.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_TCardiologia.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "pdf_words.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using cnstest::settle;
using Kivora::CN_F;
using Kivora::CN_F_TCardiologia;
using Kivora::AA_M::g;
namespace ui = platform::ui;
namespace CN_M = Kivora::CN_M;

namespace {

bool selectRow(CN_F *w, qint64 id)
{
    QVariant col = u"Id"_s;
    return w->gd->FFO_Find(col, QString::number(id), true, false) > 0 && w->gd->nId() == id;
}

QImage drawing()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(5, 5, 110, 70);
    p.fillRect(QRect(60, 10, 20, 20), QColor(0, 128, 255));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF.
QByteArray gif()
{
    return QByteArray::fromHex(
        "47494638396101000100800000ffffff00000021f90401000000002c000000000100"
        "01000002024401003b");
}

} // namespace

class TstConsultationsDbPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m.start(), "no test server or no demo database"); }
    void init() { m.init(); }
    void cleanup() { m.cleanup(); }
    void whenThePageWrites_data();
    void whenThePageWrites();
    void unsavedNewPageClose_data();
    void unsavedNewPageClose();
    void valueListsTabsAndKeys();
    void drawingsRoundTrip();
    void storedPicturesOfOtherFormats_data();
    void storedPicturesOfOtherFormats();
    void cardiologyReport_data();
    void cardiologyReport();

private:
    CN_F_TCardiologia *openPage(CN_F *w, int op);
    cnstest::Program m;
};

CN_F_TCardiologia *TstConsultationsDbPage::openPage(CN_F *w, int op)
{
    if (op == OvControls::rop_Insert) {
        w->lblIdPaciente->setText(u"911"_s);
        w->lblIdCliente->setText(u"901"_s);
        w->txtNombrePaciente_XX->setText(u"Bruno"_s);
        w->reload();
        w->ab->click(u"bnNew"_s);
        settle();
        auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
        if (!header)
            return nullptr;
        header->opEsp[3]->click();
        header->cmdOK_Click();
    } else {
        if (!selectRow(w, 1004))
            return nullptr;
        w->gd->DoAction(op == OvControls::rop_Edit ? OvControls::ga_edit : OvControls::ga_consult);
    }
    settle();
    return cnstest::loaded<CN_F_TCardiologia>();
}

void TstConsultationsDbPage::whenThePageWrites_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("unalterable");
    QTest::addColumn<bool>("editable");
    QTest::newRow("new") << int(OvControls::rop_Insert) << false << true;
    QTest::newRow("new, unalterable") << int(OvControls::rop_Insert) << true << true;
    QTest::newRow("edit") << int(OvControls::rop_Edit) << false << true;
    QTest::newRow("edit, unalterable") << int(OvControls::rop_Edit) << true << false;
    QTest::newRow("consult") << int(OvControls::rop_Consult) << false << false;
    QTest::newRow("consult, unalterable") << int(OvControls::rop_Consult) << true << false;
}

void TstConsultationsDbPage::whenThePageWrites()
{
    QFETCH(int, op);
    QFETCH(bool, unalterable);
    QFETCH(bool, editable);
    g().bConsultasInalterables = unalterable;
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TCardiologia *page = openPage(w, op);
    QVERIFY(page);
    QCOMPARE(page->editable(), editable);
    for (QWidget *field : std::initializer_list<QWidget *> { page->cboPostura_TX,
             page->ckTosDiurna_TX, page->txtEdemas_TX, page->txtMucosas_TX, page->txtEcg1_TX })
        QCOMPARE(platform::Control(field).enabled(), editable);
    QCOMPARE(page->ab->tools(u"bnSave"_s).enabled(), editable);
    QVERIFY(page->ab->tools(u"bnPrint"_s).enabled());
    // What a save and the close write.
    page->txtEdemas_TX->setText(u"moderados"_s);
    ui::TestHook::clear();
    page->ab->click(u"bnSave"_s);
    settle();
    const qint64 stored
        = m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE sEdemas='moderados'"_s);
    QCOMPARE(stored, editable ? 1 : 0);
    page->Unload();
    settle();
    const bool seen = editable;
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=911"_s),
        seen ? 20240301 : 20200101);
    // A new consultation closed enters the waiting room from its header.
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM salaespera"_s), op == OvControls::rop_Insert ? 1 : 0);
}

void TstConsultationsDbPage::unsavedNewPageClose_data()
{
    QTest::addColumn<bool>("waitingRoom");
    QTest::newRow("waiting room") << true;
    QTest::newRow("no waiting room") << false;
}

// The patient of a new consultation was seen, saved or not: the last visit and the day's
// entry, when the branch keeps a waiting room; no consultation is stored.
void TstConsultationsDbPage::unsavedNewPageClose()
{
    QFETCH(bool, waitingRoom);
    g().bCreacionSeDesdeCn = waitingRoom;
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TCardiologia *page = openPage(w, OvControls::rop_Insert);
    QVERIFY(page);
    page->txtEdemas_TX->setText(u"no se guarda"_s);
    page->Unload();
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), 8);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia"_s), 1);
    QCOMPARE(m.count(u"SELECT dUltimaVisita FROM paciente WHERE nIdPaciente=911"_s), 20240301);
    QCOMPARE(
        m.count(u"SELECT COUNT(*) FROM salaespera WHERE nIdPaciente=911"_s), waitingRoom ? 1 : 0);
    QCOMPARE(CN_M::current().nCurrentConsultation, 0);
    QCOMPARE(CN_M::current().dCurrentConsultation, 0);
}

void TstConsultationsDbPage::valueListsTabsAndKeys()
{
    m.demo->db.exec(u"INSERT INTO cnscardiologia (nIdConsulta, sTos, sMucosas) VALUES"
                    u" (1003, 'Seca', ''), (1002, 'Productiva', NULL)"_s);
    g().bSistemaUsa = true;
    CN_F *w = m.open();
    QVERIFY(w);
    CN_F_TCardiologia *page = openPage(w, OvControls::rop_Edit);
    QVERIFY(page);
    // Every stored value once, trimmed, none empty; the stored row's own shown.
    QStringList coughs;
    for (int i = 0; i < page->cboTos_TX->count(); ++i)
        coughs << page->cboTos_TX->itemText(i);
    coughs.sort();
    QCOMPARE(coughs, (QStringList { u"Productiva"_s, u"Seca"_s }));
    QCOMPARE(page->cboMucosas_TX->count(), 1);
    QCOMPARE(page->cboPostura_TX->currentText(), u"De pie"_s);
    QCOMPARE(page->cboTos_TX->currentText(), u"Seca"_s);
    // The tabs enable their own frames only.
    QCOMPARE(page->FrGral.size(), 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(page->FrGral.at(i)->isEnabled(), i <= 4);
    page->tabGral->setCurrentIndex(1);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(page->FrGral.at(i)->isEnabled(), i >= 5);
    QCOMPARE(page->Caption().left(12), u"Cardiología "_s);
    QVERIFY(page->Caption().contains(u"Bruno"_s));
    QVERIFY(!page->ab->tools(u"bnReceipt"_s).visible());
    // A billing key closes without saving and hands the consultation on.
    page->txtEdemas_TX->setText(u"sin guardar"_s);
    // The handler itself: the tool is disabled while the registry has no window for its key.
    page->ab_ToolClick(u"bnInvoice"_s);
    settle();
    QVERIFY(!cnstest::loaded<CN_F_TCardiologia>());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnscardiologia WHERE sEdemas='sin guardar'"_s), 0);
    QCOMPARE(CN_M::current().nCurrentConsultation, 1004);
    QVERIFY(cnstest::loadedNamed(u"CN_F_Items"_s));
}

void TstConsultationsDbPage::drawingsRoundTrip()
{
    QVERIFY(QDir().mkpath(g().sPathTemp));
    CN_M::current().nCurrentConsultation = 42;
    const QString path = CN_M::imagePath(u"\\ODO"_s, 42);
    QVERIFY(path.endsWith(u"/ODO000042"_s));
    platform::PictureBox box;
    box.resize(120, 80);
    box.setImage(drawing());
    CN_M::saveImageCN(&box, path, QString());
    QVERIFY(!QFile::exists(path));
    // Saved twice: one row.
    CN_M::saveImageCN(&box, path, QString());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob WHERE nId=42"_s), 1);
    QCOMPARE(
        m.demo->db.value(u"SELECT HEX(LEFT(oBlob, 4)) FROM consultablob WHERE nId=42"_s).toString(),
        u"89504E47"_s); // PNG
    platform::PictureBox shown;
    shown.resize(120, 80);
    QVERIFY(CN_M::loadImageCN(&shown, path, QString()));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(shown.image().convertToFormat(QImage::Format_RGB32),
        drawing().convertToFormat(QImage::Format_RGB32));
    // Another name is another picture; a consultation not stored has none.
    QVERIFY(!CN_M::loadImageCN(&shown, CN_M::imagePath(u"OFa"_s, 42), u"a"_s));
    CN_M::current().nCurrentConsultation = 0;
    QVERIFY(!CN_M::loadImageCN(&shown, path, QString()));
    // A file left behind is not the stored picture.
    CN_M::current().nCurrentConsultation = 43;
    const QString left = CN_M::imagePath(u"DER"_s, 43);
    QVERIFY(drawing().save(left, "PNG"));
    QVERIFY(!CN_M::loadImageCN(&shown, left, QString()));
    QVERIFY(!QFile::exists(left));
}

void TstConsultationsDbPage::storedPicturesOfOtherFormats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exact");
    QTest::newRow("BMP") << encoded(drawing(), "BMP") << true;
    QTest::newRow("JPEG") << encoded(drawing(), "JPG") << false;
    QTest::newRow("GIF") << gif() << false;
}

void TstConsultationsDbPage::storedPicturesOfOtherFormats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exact);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(QDir().mkpath(g().sPathTemp));
    platform::ado::Connection &cn = m.demo->db.session();
    cn.Execute(u"INSERT INTO consultablob (nId, sName, oBlob) VALUES (77, 'b', ?)"_s, { bytes });
    CN_M::current().nCurrentConsultation = 77;
    platform::PictureBox shown;
    QVERIFY(CN_M::loadImageCN(&shown, CN_M::imagePath(u"OFb"_s, 77), u"b"_s));
    const QImage image = shown.image();
    QVERIFY(!image.isNull());
    if (exact)
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
            drawing().convertToFormat(QImage::Format_RGB32));
    else
        QVERIFY(image.width() >= 1);
}

void TstConsultationsDbPage::cardiologyReport_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("es") << u"es"_s
                        << QStringList { u"Consulta de cardiología"_s, u"Bruno"_s,
                               u"Prieto, Luis"_s, u"Seca"_s, u"Rosadas"_s, u"20/01/2024"_s,
                               u"11:00"_s, u"100% bien"_s };
    QTest::newRow("en") << u"en"_s
                        << QStringList { u"Cardiology consultation"_s, u"Bruno"_s,
                               u"Prieto, Luis"_s, u"Seca"_s, u"Posture"_s, u"01/20/2024"_s };
}

void TstConsultationsDbPage::cardiologyReport()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, words);
    // The installation in the language, with the shipped templates.
    shelltest::closeChildWindows();
    shelltest::resetProgram();
    m.inst = shelltest::installation(m.demo->db.name);
    const QString ini = m.inst->path(u"Data/Kivora.ini"_s);
    QByteArray text = testsupport::readBytes(ini);
    text.replace(QByteArray("Lang=es"), QByteArray("Lang=").append(lang.toLatin1()));
    testsupport::writeBytes(ini, text);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/"_s + lang;
    const QString reports = m.inst->path(u"Data/Reports/"_s + lang);
    QVERIFY(QDir().mkpath(reports));
    QVERIFY(QFile::copy(shipped + u"/CnsCardiology.xml"_s, reports + u"/CnsCardiology.xml"_s));
    Kivora::AA_M::setProgramFolder(m.inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdSucursal = 1;
    g().nIdEmpleado = 1;
    Kivora::AA_M::mainWindow().showMain();
    ui::TestHook::clear();
    // Id 0: save first.
    QVERIFY(!Kivora::XX_M_Informes::CnsCardiologia(0));
    QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    m.demo->db.exec(u"UPDATE cnscardiologia SET bTosDiurna=1 WHERE nIdConsulta=1004"_s);
    QVERIFY(Kivora::XX_M_Informes::CnsCardiologia(1004));
    settle();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"cns.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    const QList<testsupport::PdfPage> pages = testsupport::readPdf(pdf);
    QCOMPARE(pages.size(), 1);
    const QString all = pages.first().lines().join(u'\n');
    for (const QString &word : words)
        QVERIFY2(all.contains(word), qPrintable(word + u" in:\n"_s + all));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstConsultationsDbPage)
#include "tst_consultations_db_page.moc"
