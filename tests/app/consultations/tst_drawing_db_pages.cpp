// The drawing pages: dentistry and dermatology with their species' templates, pens and
// "Borrar"; ophthalmology with its four eye drawings; their sheets bound by Tag, their saves
// as one unit with the drawings, and their reports.
#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_TDermatologia.h"
#include "CN_F_TOdontologia.h"
#include "CN_F_TOftalmologia.h"
#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"
#include "pdf_words.h"

#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/PictureBox.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using cnstest::settle;
using Kivora::CN_F;
using Kivora::CN_F_TDermatologia;
using Kivora::CN_F_TOdontologia;
using Kivora::CN_F_TOftalmologia;
using Kivora::ConsultationPage;
using Kivora::DrawingSheetPage;
using Kivora::AA_M::g;
namespace ui = platform::ui;
namespace CN_M = Kivora::CN_M;
namespace CN_Drawing = Kivora::CN_Drawing;

namespace {

bool selectRow(CN_F *w, qint64 id)
{
    QVariant col = u"Id"_s;
    return w->gd->FFO_Find(col, QString::number(id), true, false) > 0 && w->gd->nId() == id;
}

// A stroke of the left button from a to b, as the mouse draws it.
void stroke(QWidget *box, QPoint a, QPoint b)
{
    QTest::mousePress(box, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = QPointF(a) + (QPointF(b) - QPointF(a)) * (i / 4.0);
        QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(box, &move);
    }
    QTest::mouseRelease(box, Qt::LeftButton, {}, b);
}

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QImage rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage oneColour(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The types of the header's choices: dermatology 4, dentistry 5, ophthalmology 6.
template <class Page> int typeOf()
{
    if constexpr (std::is_same_v<Page, CN_F_TDermatologia>)
        return 4;
    else if constexpr (std::is_same_v<Page, CN_F_TOdontologia>)
        return 5;
    else
        return 6;
}

} // namespace

class TstDrawingDbPages final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m.start(), "no test server or no demo database");
        m.demo->db.exec(u"DELETE FROM tipoespecie WHERE nIdTipoEspecie >= 900"_s);
        m.demo->db.exec(u"INSERT INTO tipoespecie (nIdTipoEspecie, sTipoEspecie) VALUES"
                        u" (900, 'Canina'), (901, 'Felina'), (902, 'Equina'), (903, 'Bovina'),"
                        u" (904, 'Feline'), (905, 'felina'), (906, 'Equine')"_s);
    }
    void init()
    {
        m.init();
        m.demo->db.exec(u"UPDATE paciente SET nIdTipoEspecie=0 WHERE nIdPaciente >= 900"_s);
    }
    void cleanup() { m.cleanup(); }
    void speciesTemplates_data();
    void speciesTemplates();
    void pensAndFirstSave_data();
    void pensAndFirstSave();
    void bareTemplateStoredAndReopened_data();
    void bareTemplateStoredAndReopened();
    void drawingTabShownAgain();
    void clearedThenClosedKeepsTheStoredDrawing();
    void ophthalmologyDrawings();
    void sheetBinding_data();
    void sheetBinding();
    void dermatologyValueLists();
    void refusedPictureStoreKeepsThePage_data();
    void refusedPictureStoreKeepsThePage();
    void readOnlyPageTakesNoStrokes_data();
    void readOnlyPageTakesNoStrokes();
    void reports_data();
    void reports();

private:
    template <class Page> Page *openNew(qint32 nIdPaciente = 912, qint32 nIdCliente = 900);
    template <class Page> Page *openStored(qint64 id, int op);
    ConsultationPage *openNewOfType(int type);
    cnstest::Program m;
    CN_F *m_list = nullptr;
};

template <class Page> Page *TstDrawingDbPages::openNew(qint32 nIdPaciente, qint32 nIdCliente)
{
    m_list = m.open();
    if (!m_list)
        return nullptr;
    m_list->lblIdPaciente->setText(QString::number(nIdPaciente));
    m_list->lblIdCliente->setText(QString::number(nIdCliente));
    m_list->txtNombrePaciente_XX->setText(u"Nala"_s);
    m_list->reload();
    m_list->ab->click(u"bnNew"_s);
    settle();
    auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
    if (!header)
        return nullptr;
    header->opEsp[typeOf<Page>()]->click();
    header->cmdOK_Click();
    settle();
    Page *page = cnstest::loaded<Page>();
    if (page && page->frm()->FormCurrentState() != OvControls::fcs_Activated)
        return nullptr;
    return page;
}

template <class Page> Page *TstDrawingDbPages::openStored(qint64 id, int op)
{
    m_list = cnstest::loaded<CN_F>();
    if (!m_list)
        m_list = m.open();
    if (!m_list)
        return nullptr;
    m_list->reload();
    if (!selectRow(m_list, id))
        return nullptr;
    m_list->gd->DoAction(op == OvControls::rop_Edit ? OvControls::ga_edit : OvControls::ga_consult);
    settle();
    return cnstest::loaded<Page>();
}

void TstDrawingDbPages::speciesTemplates_data()
{
    QTest::addColumn<int>("species");
    QTest::addColumn<QString>("dentistry");
    QTest::addColumn<QString>("dermatology");
    QTest::newRow("Canina") << 900 << u"picCanino"_s << u"picCanino"_s;
    QTest::newRow("Felina") << 901 << u"picFelino"_s << u"picFelino"_s;
    QTest::newRow("Equina") << 902 << u"picEquino"_s << u"picCanino"_s;
    QTest::newRow("Bovina") << 903 << u"picCanino"_s << u"picCanino"_s;
    QTest::newRow("none") << 0 << u"picCanino"_s << u"picCanino"_s;
    // The English data's word, for a Spanish user.
    QTest::newRow("Feline") << 904 << u"picFelino"_s << u"picFelino"_s;
    QTest::newRow("Equine") << 906 << u"picEquino"_s << u"picCanino"_s;
    QTest::newRow("felina, lower case") << 905 << u"picCanino"_s << u"picCanino"_s;
}

void TstDrawingDbPages::speciesTemplates()
{
    QFETCH(int, species);
    QFETCH(QString, dentistry);
    QFETCH(QString, dermatology);
    m.demo->db.exec(u"UPDATE paciente SET nIdTipoEspecie=%1 WHERE nIdPaciente=912"_s.arg(species));
    {
        CN_F_TOdontologia *page = openNew<CN_F_TOdontologia>();
        QVERIFY(page);
        auto *picture = page->findChild<QLabel *>(dentistry);
        QVERIFY(picture);
        QCOMPARE(rgb32(page->picDetail_DW->image()), CN_Drawing::pictureOf(picture));
        // The three charts differ, so the comparison tells them apart.
        QVERIFY(CN_Drawing::pictureOf(page->picCanino) != CN_Drawing::pictureOf(page->picFelino));
        QVERIFY(CN_Drawing::pictureOf(page->picCanino) != CN_Drawing::pictureOf(page->picEquino));
        page->Unload();
        settle();
    }
    shelltest::closeChildWindows();
    settle();
    CN_M::resetCurrent();
    CN_F_TDermatologia *page = openNew<CN_F_TDermatologia>();
    QVERIFY(page);
    QVERIFY(!page->picEquino);
    QCOMPARE(rgb32(page->picDetail_DW->image()),
        CN_Drawing::pictureOf(page->findChild<QLabel *>(dermatology)));
}

void TstDrawingDbPages::pensAndFirstSave_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("dentistry") << 5;
    QTest::newRow("dermatology") << 4;
}

ConsultationPage *TstDrawingDbPages::openNewOfType(int type)
{
    if (type == 5)
        return openNew<CN_F_TOdontologia>();
    if (type == 4)
        return openNew<CN_F_TDermatologia>();
    return openNew<CN_F_TOftalmologia>();
}

void TstDrawingDbPages::pensAndFirstSave()
{
    QFETCH(int, type);
    auto *page = qobject_cast<DrawingSheetPage *>(openNewOfType(type));
    QVERIFY(page);
    QVERIFY(page->isVisible());
    platform::PictureBox *box = page->picDetail_DW;
    page->tabGral->setCurrentIndex(type == 5 ? 1 : 2);
    settle();
    QCOMPARE(box->size(), DrawingSheetPage::kDrawingSize);
    // Opened: red with the normal pen.
    QVERIFY(page->OpLapizNormal_TX->isChecked());
    QCOMPARE(page->shColor->palette().color(QPalette::Window), QColor(255, 0, 0));
    const QImage bare = rgb32(box->image());
    // A horizontal stroke per pen colour; the first with the pen as it opened.
    const QRgb colours[] = { 0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF };
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            page->imColor.at(i)->click();
        stroke(box, QPoint(20, 12 + 14 * i), QPoint(100, 12 + 14 * i));
    }
    QCOMPARE(page->imColor.at(1)->toolTip(), u"Seleccionar lápiz azul"_s);
    // Vertical strokes in red per width: thick 10, normal 5, fine 1.
    page->imColor.at(0)->click();
    QRadioButton *widths[]
        = { page->OpLapizGrueso_TX, page->OpLapizNormal_TX, page->OpLapizFino_TX };
    const int xs[] = { 140, 170, 190 };
    for (int i = 0; i < 3; ++i) {
        widths[i]->click();
        stroke(box, QPoint(xs[i], 10), QPoint(xs[i], 80));
    }
    QVERIFY(box->linesDrawn());
    ui::TestHook::clear();
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    QVERIFY(id > 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob WHERE nId=%1"_s.arg(id)), 1);
    const QImage stored = QImage::fromData(QByteArray::fromHex(
        m.demo->db.value(u"SELECT HEX(oBlob) FROM consultablob WHERE nId=%1 AND sName=''"_s.arg(id))
            .toByteArray()));
    QCOMPARE(stored.size(), DrawingSheetPage::kDrawingSize);
    const QImage s = rgb32(stored);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(rgb(s, 60, 12 + 14 * i), colours[i]);
    // The widths across a vertical stroke at y 45: thick reaches 4 px aside, normal 2, fine
    // stays within one pixel.
    const int reach[] = { 4, 2, 0 };
    const int clear[] = { 8, 5, 3 };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rgb(s, xs[i], 45), 0xFF0000u);
        QCOMPARE(rgb(s, xs[i] - reach[i], 45), 0xFF0000u);
        QCOMPARE(rgb(s, xs[i] + reach[i], 45), 0xFF0000u);
        QCOMPARE(rgb(s, xs[i] + clear[i], 45), rgb(bare, xs[i] + clear[i], 45));
    }
    // Template and strokes together: away from the strokes the template shows.
    QCOMPARE(rgb(s, 400, 300), rgb(bare, 400, 300));
    QVERIFY(!box->linesDrawn());
    QVERIFY(m.log().isEmpty() || !m.log().contains(u"loadImageCN"_s));
}

void TstDrawingDbPages::bareTemplateStoredAndReopened_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("dentistry") << 5;
    QTest::newRow("dermatology") << 4;
}

void TstDrawingDbPages::bareTemplateStoredAndReopened()
{
    QFETCH(int, type);
    m.demo->db.exec(u"UPDATE paciente SET nIdTipoEspecie=901 WHERE nIdPaciente=912"_s);
    auto *page = qobject_cast<DrawingSheetPage *>(openNewOfType(type));
    QVERIFY(page);
    const QImage bare = CN_Drawing::pictureOf(page->picFelino);
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    QVERIFY(id > 0);
    const QImage stored = QImage::fromData(QByteArray::fromHex(
        m.demo->db.value(u"SELECT HEX(oBlob) FROM consultablob WHERE nId=%1"_s.arg(id))
            .toByteArray()));
    QCOMPARE(rgb32(stored), bare);
    page->Unload();
    settle();
    // Reopened, the stored drawing shows: here one another workstation replaced.
    const QImage other = oneColour(DrawingSheetPage::kDrawingSize, QColor(10, 200, 30));
    m.demo->db.session().Execute(
        u"UPDATE consultablob SET oBlob=? WHERE nId=?"_s, { png(other), id });
    auto *again = type == 5
        ? static_cast<DrawingSheetPage *>(openStored<CN_F_TOdontologia>(id, OvControls::rop_Edit))
        : static_cast<DrawingSheetPage *>(openStored<CN_F_TDermatologia>(id, OvControls::rop_Edit));
    QVERIFY(again);
    QCOMPARE(again->tabGral->currentIndex(), type == 5 ? 1 : 0);
    QCOMPARE(rgb32(again->picDetail_DW->image()), other);
    // An unreadable stored blob: the template, and one line in the log.
    again->Unload();
    settle();
    m.demo->db.exec(u"UPDATE consultablob SET oBlob='not a picture' WHERE nId=%1"_s.arg(id));
    auto *unreadable = type == 5
        ? static_cast<DrawingSheetPage *>(openStored<CN_F_TOdontologia>(id, OvControls::rop_Edit))
        : static_cast<DrawingSheetPage *>(openStored<CN_F_TDermatologia>(id, OvControls::rop_Edit));
    QVERIFY(unreadable);
    QCOMPARE(rgb32(unreadable->picDetail_DW->image()), bare);
    QCOMPARE(m.log().count(u"CN_M::loadImageCN"_s), 1);
}

void TstDrawingDbPages::drawingTabShownAgain()
{
    CN_F_TOdontologia *page = openNew<CN_F_TOdontologia>();
    QVERIFY(page);
    QCOMPARE(page->tabGral->currentIndex(), 1);
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    // Strokes since the save stay when the chart is shown again.
    stroke(page->picDetail_DW, QPoint(30, 30), QPoint(90, 30));
    const QImage drawn = rgb32(page->picDetail_DW->image());
    page->tabGral->setCurrentIndex(0);
    page->tabGral->setCurrentIndex(1);
    QCOMPARE(rgb32(page->picDetail_DW->image()), drawn);
    page->ab->click(u"bnSave"_s);
    settle();
    // Without strokes, what another workstation stored meanwhile shows.
    const QImage other = oneColour(DrawingSheetPage::kDrawingSize, QColor(0, 0, 128));
    m.demo->db.session().Execute(
        u"UPDATE consultablob SET oBlob=? WHERE nId=?"_s, { png(other), id });
    page->tabGral->setCurrentIndex(0);
    QCOMPARE(rgb32(page->picDetail_DW->image()), drawn);
    page->tabGral->setCurrentIndex(1);
    QCOMPARE(rgb32(page->picDetail_DW->image()), other);
}

void TstDrawingDbPages::clearedThenClosedKeepsTheStoredDrawing()
{
    CN_F_TDermatologia *page = openNew<CN_F_TDermatologia>();
    QVERIFY(page);
    page->tabGral->setCurrentIndex(2);
    stroke(page->picDetail_DW, QPoint(30, 30), QPoint(90, 60));
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    const QByteArray before
        = m.demo->db.value(u"SELECT MD5(oBlob) FROM consultablob WHERE nId=%1"_s.arg(id))
              .toByteArray();
    page->cmdPictureClean->click();
    QCOMPARE(rgb32(page->picDetail_DW->image()), CN_Drawing::pictureOf(page->picCanino));
    page->Unload();
    settle();
    QCOMPARE(m.demo->db.value(u"SELECT MD5(oBlob) FROM consultablob WHERE nId=%1"_s.arg(id))
                 .toByteArray(),
        before);
}

void TstDrawingDbPages::ophthalmologyDrawings()
{
    CN_F_TOftalmologia *page = openNew<CN_F_TOftalmologia>();
    QVERIFY(page);
    QCOMPARE(page->tabGral->currentIndex(), 0);
    const QImage internal = CN_Drawing::pictureOf(page->picExamenInterno);
    const QImage external = CN_Drawing::pictureOf(page->picExamenExterno);
    QVERIFY(internal != external);
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(page->drawing(n)->size(), CN_F_TOftalmologia::kEyeSize);
        QCOMPARE(rgb32(page->drawing(n)->image()), n <= 2 ? internal : external);
    }
    QCOMPARE(page->ImBorrar.at(2)->toolTip(), u"Borrar"_s);
    // The eye pens: red, 3 pixels wide (4 drawn).
    for (int n = 1; n <= 4; ++n) {
        page->tabGral->setCurrentIndex(n <= 2 ? 2 : 3);
        settle();
        stroke(page->drawing(n), QPoint(20, 150), QPoint(80, 150));
    }
    QCOMPARE(rgb(page->drawing(3)->image(), 50, 150), 0xFF0000u);
    QCOMPARE(rgb(page->drawing(3)->image(), 50, 151), 0xFF0000u);
    QVERIFY(rgb(page->drawing(3)->image(), 50, 155) != 0xFF0000u);
    // Clearing one restores only its template.
    page->tabGral->setCurrentIndex(2);
    page->ImBorrar.at(1)->click();
    QCOMPARE(rgb32(page->drawing(2)->image()), internal);
    QVERIFY(rgb32(page->drawing(1)->image()) != internal);
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    QCOMPARE(m.demo->db
                 .value(u"SELECT GROUP_CONCAT(sName ORDER BY sName SEPARATOR '') FROM "
                        u"consultablob WHERE nId=%1"_s.arg(id))
                 .toString(),
        u"abcd"_s);
    page->Unload();
    settle();
    // Reopened without "c": its template; the others as stored.
    m.demo->db.exec(u"DELETE FROM consultablob WHERE nId=%1 AND sName='c'"_s.arg(id));
    page = openStored<CN_F_TOftalmologia>(id, OvControls::rop_Edit);
    QVERIFY(page);
    QCOMPARE(rgb32(page->drawing(3)->image()), external);
    QCOMPARE(rgb(page->drawing(1)->image(), 50, 150), 0xFF0000u);
    QCOMPARE(rgb32(page->drawing(2)->image()), internal);
    QCOMPARE(rgb(page->drawing(4)->image(), 50, 150), 0xFF0000u);
}

void TstDrawingDbPages::sheetBinding_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("controls");
    QTest::newRow("dentistry") << 5 << u"cnsodontologia"_s << 29;
    QTest::newRow("dermatology") << 4 << u"cnsdermatologia"_s << 64;
    QTest::newRow("ophthalmology") << 6 << u"cnsoftalmologia"_s << 57;
}

void TstDrawingDbPages::sheetBinding()
{
    QFETCH(int, type);
    QFETCH(QString, table);
    QFETCH(int, controls);
    ConsultationPage *page = openNewOfType(type);
    QVERIFY(page);
    // A distinct value in every tagged control; flags alternate.
    QMap<QString, QString> expected;
    int i = 0;
    const QList<QWidget *> all = page->findChildren<QWidget *>();
    QStringList names;
    for (QWidget *w : all) {
        const QString tag = platform::Control(w).tag();
        if (tag.isEmpty() || w->objectName().startsWith(u"FrGral"_s))
            continue;
        QVERIFY2(!expected.contains(tag), qPrintable(tag));
        const QString v = u"v%1 "_s.arg(++i) + w->objectName().left(12);
        if (auto *ck = qobject_cast<QCheckBox *>(w)) {
            ck->setChecked(i % 2 == 1);
            expected[tag] = i % 2 == 1 ? u"1"_s : u"0"_s;
        } else if (auto *tx = qobject_cast<QLineEdit *>(w)) {
            tx->setText(v);
            expected[tag] = v;
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            cb->setEditText(v);
            expected[tag] = v;
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->setPlainText(v);
            expected[tag] = v;
        } else {
            QFAIL(qPrintable(u"untyped tagged control "_s + w->objectName()));
        }
        names << w->objectName();
    }
    QCOMPARE(expected.size(), controls);
    // The names unlike their columns store into their Tag's column.
    if (type == 6) {
        auto *erg = page->findChild<QLineEdit *>(u"txtErgDer_TX"_s);
        QVERIFY(erg);
        QCOMPARE(platform::Control(erg).tag(), u"sEcosonografiaDer"_s);
    }
    page->ab->click(u"bnSave"_s);
    settle();
    const qint32 id = CN_M::current().nCurrentConsultation;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString stored = m.demo->db
                                   .value(u"SELECT CAST(%1 AS CHAR) FROM %2 WHERE nIdConsulta=%3"_s
                                              .arg(it.key(), table)
                                              .arg(id))
                                   .toString();
        QCOMPARE(stored, it.value());
    }
    page->Unload();
    settle();
    page = type == 5
        ? static_cast<ConsultationPage *>(openStored<CN_F_TOdontologia>(id, OvControls::rop_Edit))
        : type == 4
        ? static_cast<ConsultationPage *>(openStored<CN_F_TDermatologia>(id, OvControls::rop_Edit))
        : static_cast<ConsultationPage *>(openStored<CN_F_TOftalmologia>(id, OvControls::rop_Edit));
    QVERIFY(page);
    for (const QString &name : std::as_const(names)) {
        QWidget *w = page->findChild<QWidget *>(name);
        QVERIFY(w);
        const QString want = expected.value(platform::Control(w).tag());
        if (auto *ck = qobject_cast<QCheckBox *>(w))
            QCOMPARE(ck->isChecked() ? u"1"_s : u"0"_s, want);
        else if (auto *tx = qobject_cast<QLineEdit *>(w))
            QCOMPARE(tx->text(), want);
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            QCOMPARE(cb->currentText(), want);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            QCOMPARE(memo->toPlainText(), want);
    }
    // Texts beyond their column cannot be typed.
    auto *loc = page->findChild<QLineEdit *>(type == 4 ? u"txtLoc4_TX"_s : u"txtDolor_TX"_s);
    if (loc)
        QCOMPARE(loc->maxLength(), type == 4 ? 150 : 100);
}

void TstDrawingDbPages::dermatologyValueLists()
{
    m.demo->db.exec(u"INSERT INTO cnsdermatologia (nIdConsulta, sColor, sConsistencia,"
                    u" sProfundidad, sDistribucion, sConfiguracion) VALUES"
                    u" (5001, 'Rojo', 'Blanda', 'Superficial', 'Focal', 'Anular'),"
                    u" (5002, 'Rojo', 'Dura', 'Profunda', 'Focal', 'Lineal'),"
                    u" (5003, 'Pardo', NULL, '', 'Difusa', 'Anular')"_s);
    CN_F_TDermatologia *page = openNew<CN_F_TDermatologia>();
    QVERIFY(page);
    auto items = [](QComboBox *cb) {
        QStringList l;
        for (int i = 0; i < cb->count(); ++i)
            l << cb->itemText(i);
        l.sort();
        return l;
    };
    QCOMPARE(items(page->cboColor_SR), (QStringList { u"Pardo"_s, u"Rojo"_s }));
    QCOMPARE(items(page->cboConsistencia_SR), (QStringList { u"Blanda"_s, u"Dura"_s }));
    QCOMPARE(items(page->cboProfundidad_SR), (QStringList { u"Profunda"_s, u"Superficial"_s }));
    QCOMPARE(items(page->cboDistribucion_SR), (QStringList { u"Difusa"_s, u"Focal"_s }));
    QCOMPARE(items(page->cboConfiguracion_SR), (QStringList { u"Anular"_s, u"Lineal"_s }));
    QCOMPARE(page->cboColor_SR->currentText(), QString());
}

void TstDrawingDbPages::refusedPictureStoreKeepsThePage_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("dentistry") << 5;
    QTest::newRow("ophthalmology") << 6;
}

void TstDrawingDbPages::refusedPictureStoreKeepsThePage()
{
    QFETCH(int, type);
    m.demo->db.exec(u"CREATE TRIGGER kvt_fail BEFORE INSERT ON consultablob FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin dibujos'"_s);
    const qint64 consultations = m.count(u"SELECT COUNT(*) FROM consulta"_s);
    ConsultationPage *page = openNewOfType(type);
    QVERIFY(page);
    platform::PictureBox *box = type == 5 ? static_cast<CN_F_TOdontologia *>(page)->picDetail_DW
                                          : static_cast<CN_F_TOftalmologia *>(page)->drawing(1);
    if (type == 6) {
        page->tabGral->setCurrentIndex(2);
        settle();
    }
    stroke(box, QPoint(20, 20), QPoint(80, 20));
    const QImage drawn = rgb32(box->image());
    auto *field
        = page->findChild<QLineEdit *>(type == 5 ? u"txtExploracion1_TX"_s : u"txtDolor_TX"_s);
    QVERIFY(field);
    field->setText(u"escrito"_s);
    ui::TestHook::clear();
    QVERIFY(!page->fileSave());
    settle();
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), consultations);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consultablob WHERE nId > 1008"_s), 0);
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM cnsodontologia WHERE nIdConsulta > 1008"_s)
            + m.count(u"SELECT COUNT(*) FROM cnsoftalmologia WHERE nIdConsulta > 1008"_s),
        0);
    QVERIFY(shelltest::shownBoxes().contains(u"Operación Cancelada"_s));
    // The server's own words.
    QVERIFY(shelltest::shownBoxes().contains(u"sin dibujos"_s));
    QVERIFY(m.log().contains(u"::fileSave"_s));
    QCOMPARE(CN_M::current().nCurrentConsultation, 0);
    QCOMPARE(rgb32(box->image()), drawn);
    QVERIFY(box->linesDrawn());
    QCOMPARE(field->text(), u"escrito"_s);
    // Allowed again, the same page stores.
    m.demo->db.exec(u"DROP TRIGGER kvt_fail"_s);
    QVERIFY(page->fileSave());
    QCOMPARE(m.count(u"SELECT COUNT(*) FROM consulta"_s), consultations + 1);
}

void TstDrawingDbPages::readOnlyPageTakesNoStrokes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("id");
    QTest::newRow("dermatology") << 4 << qint64(1005);
    QTest::newRow("dentistry") << 5 << qint64(1006);
    QTest::newRow("ophthalmology") << 6 << qint64(1007);
}

void TstDrawingDbPages::readOnlyPageTakesNoStrokes()
{
    QFETCH(int, type);
    QFETCH(qint64, id);
    ConsultationPage *page = type == 4 ? static_cast<ConsultationPage *>(
                                 openStored<CN_F_TDermatologia>(id, OvControls::rop_Consult))
        : type == 5 ? static_cast<ConsultationPage *>(
              openStored<CN_F_TOdontologia>(id, OvControls::rop_Consult))
                    : static_cast<ConsultationPage *>(
                        openStored<CN_F_TOftalmologia>(id, OvControls::rop_Consult));
    QVERIFY(page);
    QVERIFY(!page->editable());
    QVERIFY(!page->ab->tools(u"bnSave"_s).enabled());
    QList<platform::PictureBox *> boxes = page->findChildren<platform::PictureBox *>();
    QCOMPARE(boxes.size(), type == 6 ? 4 : 1);
    for (platform::PictureBox *box : boxes) {
        page->tabGral->setCurrentIndex(type == 6 ? 2 : type == 5 ? 1 : 2);
        const QImage before = rgb32(box->image());
        stroke(box, QPoint(20, 20), QPoint(80, 60));
        QCOMPARE(rgb32(box->image()), before);
        QVERIFY(!box->isEnabled());
    }
    if (auto *sheet = qobject_cast<DrawingSheetPage *>(page)) {
        QVERIFY(!sheet->cmdPictureClean->isEnabled());
        QVERIFY(!sheet->OpLapizGrueso_TX->isEnabled());
        QVERIFY(!sheet->imColor.at(2)->isEnabled());
    } else {
        for (QToolButton *im : static_cast<CN_F_TOftalmologia *>(page)->ImBorrar)
            QVERIFY(!im->isEnabled());
    }
}

void TstDrawingDbPages::reports_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("heading");
    QTest::newRow("dentistry") << 5 << u"txtExploracion7_TX"_s << u"Consulta de odontología"_s;
    QTest::newRow("dermatology") << 4 << u"txtPruebas8_TX"_s << u"Consulta de dermatología"_s;
    QTest::newRow("ophthalmology") << 6 << u"txtErgIzq_TX"_s << u"Consulta de oftalmología"_s;
}

void TstDrawingDbPages::reports()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, heading);
    // The installation with the shipped templates.
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m.inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    for (const QString &f :
        { u"CnsDentistry.xml"_s, u"CnsDermatology.xml"_s, u"CnsOphthalmology.xml"_s })
        QFile::copy(shipped + u'/' + f, reports + u'/' + f);
    ConsultationPage *page = openNewOfType(type);
    QVERIFY(page);
    page->findChild<QLineEdit *>(field)->setText(u"Halitosis leve"_s);
    platform::PictureBox *box = type == 6 ? static_cast<CN_F_TOftalmologia *>(page)->drawing(1)
                                          : static_cast<DrawingSheetPage *>(page)->picDetail_DW;
    page->tabGral->setCurrentIndex(type == 5 ? 1 : 2);
    settle();
    for (int y = 40; y <= 60; y += 4)
        stroke(box, QPoint(30, y), QPoint(200, y));
    QVERIFY2(box->linesDrawn(), qPrintable(box->objectName()));
    ui::TestHook::clear();
    page->ab->click(u"bnPrint"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"cns.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    const QList<testsupport::PdfPage> pages = testsupport::readPdf(pdf);
    QCOMPARE(pages.size(), 1);
    const QString all = pages.first().lines().join(u'\n');
    for (const QString &word : { heading, u"Halitosis leve"_s, u"Nala"_s, u"Gómez, Eva"_s })
        QVERIFY2(all.contains(word), qPrintable(word + u" in:\n"_s + all));
    QProcess toPng;
    toPng.start(u"pdftoppm"_s,
        { u"-r"_s, u"150"_s, u"-png"_s, u"-singlefile"_s, pdf, dir.filePath(u"page"_s) });
    QVERIFY(toPng.waitForFinished(60000));
    QCOMPARE(toPng.exitCode(), 0);
    const QImage rendered(dir.filePath(u"page.png"_s));
    QVERIFY(!rendered.isNull());
    int red = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QColor c = rendered.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
        }
    }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
    // Nothing of the drawings is left in the temporary folder.
    QVERIFY(QDir(g().sPathTemp).entryList(QDir::Files).isEmpty());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstDrawingDbPages)
#include "tst_drawing_db_pages.moc"
