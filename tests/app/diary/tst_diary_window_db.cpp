// The diary window on the demo database: the read-only right on every path that writes,
// private events behind their owner's password, deleting with its question, the printout
// and one client's appointments.
#include "diary_fixture.h"
#include "pdf_words.h"
#include "test_helpers.h"

#include "XX_F_Viewer.h"
#include "XX_M_Informes.h"

#include "DI_F_Evento.h"
#include "DI_M.h"
#include "XX_M_Message.h"

#include "platform/core/crypto/PasswordHash.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Bar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::DI_F;
using Kivora::DI_F_Evento;
using Kivora::AA_M::g;
namespace DI_M = Kivora::DI_M;
namespace ui = platform::ui;

namespace {

const QString kSecret = u"Secreto"_s;

// Owners of private events: 90010's user has a password, 90011's user has none, 90012 has no
// user. Private events 20, 21, 22 of each, 23 of employee 0.
void ownersFixture(testsupport::ScratchDatabase &db)
{
    db.exec(u"DELETE FROM empleado WHERE nIdEmpleado >= 90010"_s);
    db.exec(u"DELETE FROM usuario WHERE nIdUsuario >= 90020"_s);
    db.exec(u"INSERT INTO usuario (nIdUsuario, bActivo, nIdSucursal, nIdUsuarioGrupo, sUsuario,"
            u" sClave, bClave) VALUES (90020, 1, 1, 2, 'privada', '"_s
        + platform::PasswordHash::hash(kSecret) + u"', 1), (90021, 1, 1, 2, 'sinclave', '', 0)"_s);
    db.exec(u"INSERT INTO empleado (nIdEmpleado, bActivo, nIdUsuario, sEmpleado) VALUES"
            u" (90010, 1, 90020, 'Con clave'), (90011, 1, 90021, 'Sin clave'),"
            u" (90012, 1, 0, 'Sin usuario')"_s);
    db.exec(
        u"UPDATE cliente SET sTelefono1 = '911', sTelefono2 = '600' WHERE nIdCliente = 90001"_s);
    db.exec(u"INSERT INTO dietarioevento (nIdDietarioEvento, nIdSucursal, nIdEmpleado, nIdCliente,"
            u" nIdPaciente, sInicio, sFin, sAsunto, mDescripcion, bPrivado, nIdTipoAsuntoDietario,"
            u" nIdTipoGrupoDietario, nEstado, nImportancia, sIconos) VALUES"
            u" (20, 1, 90010, 90001, 90002, '08/03/2011 10:00', '08/03/2011 10:30', 'P1', '', 1,"
            u"  1, 1, 2, 0, ''),"
            u" (21, 1, 90011, 90001, 90002, '08/03/2011 11:00', '08/03/2011 11:30', 'P2', '', 1,"
            u"  1, 1, 2, 0, ''),"
            u" (22, 1, 90012, 90001, 90002, '08/03/2011 12:00', '08/03/2011 12:30', 'P3', '', 1,"
            u"  1, 1, 2, 0, ''),"
            u" (23, 1, 0, 90001, 90002, '08/03/2011 13:00', '08/03/2011 13:30', 'P4', '', 1, 1,"
            u"  1, 2, 0, '')"_s);
}

DI_F_Evento *openEditor()
{
    DI_F_Evento *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            diarytest::settle();
            found = shelltest::activatedForm<DI_F_Evento>();
            return found != nullptr;
        },
        5000);
    return found;
}

QStringList shownKinds()
{
    QStringList kinds;
    for (const ui::Shown &s : ui::TestHook::shown())
        kinds << s.kind + u':' + s.prompt;
    return kinds;
}

} // namespace

class TstDiaryWindowDb final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void privateRule_data();
    void privateRule();
    void doubleClickOpensTheEditor();
    void rights_data();
    void rights();
    void deleteAsks();
    void printsTheShownView();
    void clientAppointments();
    void eventReport();

private:
    DI_F *openMonday(int days);
    void clickEvent(DI_F *w, qint64 id);
    qint64 count(const QString &where);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDiaryWindowDb::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstDiaryWindowDb::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstDiaryWindowDb::init()
{
    diarytest::eventsFixture(m_demo->db);
    ownersFixture(m_demo->db);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    g().bUnDietarioPorSuc = false;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"dietario"_s, [] { return new DI_F(); });
    ui::TestHook::clear();
    DI_M::resetCurrentEvent();
}

void TstDiaryWindowDb::cleanup()
{
    shelltest::closeChildWindows();
    diarytest::settle();
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY(!log.contains(kSecret.toUtf8()) && !log.contains("$argon2"));
    QVERIFY2(shelltest::ends().isEmpty(), log.right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    shelltest::resetProgram();
    m_inst.reset();
}

DI_F *TstDiaryWindowDb::openMonday(int days)
{
    DI_F *w = diarytest::openDiary();
    if (!w)
        return nullptr;
    w->DatePicker1_NA->setSelectedDate(QDate(2011, 3, 7));
    w->setView(days);
    w->Calendar_NN->scrollToTime(QTime(9, 0));
    diarytest::settle();
    return w;
}

void TstDiaryWindowDb::clickEvent(DI_F *w, qint64 id)
{
    platform::Calendar *c = w->Calendar_NN;
    const QRect box = c->eventRects(id).value(0);
    QVERIFY2(!box.isEmpty(), qPrintable(QString::number(id)));
    QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, box.center());
    QVERIFY(c->selectedEvent() && c->selectedEvent()->id == id);
}

qint64 TstDiaryWindowDb::count(const QString &where)
{
    return m_demo->db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE "_s + where).toLongLong();
}

// "": no answer pushed; "<cancel>": a cancel.
void TstDiaryWindowDb::privateRule_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("opens");
    QTest::newRow("not private") << qint64(2) << QString() << false << true;
    QTest::newRow("employee 0") << qint64(23) << QString() << false << true;
    QTest::newRow("no user, empty answer") << qint64(22) << u""_s << true << true;
    QTest::newRow("no user, cancel") << qint64(22) << u"<cancel>"_s << true << true;
    QTest::newRow("user without password, cancel") << qint64(21) << u"<cancel>"_s << true << true;
    QTest::newRow("user without password, a text") << qint64(21) << u"x"_s << true << false;
    QTest::newRow("right password") << qint64(20) << kSecret << true << true;
    QTest::newRow("wrong password") << qint64(20) << u"Otra"_s << true << false;
    QTest::newRow("wrongly cased") << qint64(20) << u"secreto"_s << true << false;
    QTest::newRow("password, cancel") << qint64(20) << u"<cancel>"_s << true << false;
    QTest::newRow("no such event") << qint64(999) << QString() << false << true;
}

void TstDiaryWindowDb::privateRule()
{
    QFETCH(qint64, id);
    QFETCH(QString, answer);
    QFETCH(bool, asks);
    QFETCH(bool, opens);
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    if (answer == u"<cancel>"_s)
        ui::TestHook::pushCancel();
    else if (!answer.isNull())
        ui::TestHook::pushText(answer);
    QCOMPARE(w->privateEventOpens(id), opens);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(shown.first().kind, u"PasswordBox"_s);
        QCOMPARE(shown.first().prompt, u"Por favor, escriba la clave."_s);
        QCOMPARE(shown.first().title, u"Usuario"_s);
        QVERIFY(shown.first().defaultText.isEmpty());
    }
}

// A double click on a private event opens the editor only after its password; on an empty
// slot it opens a new event.
void TstDiaryWindowDb::doubleClickOpensTheEditor()
{
    DI_F *w = openMonday(7);
    QVERIFY(w);
    w->hitInfo = w->Calendar_NN->hitTestAt(w->Calendar_NN->eventRects(20).value(0).center());
    QVERIFY(w->hitInfo.event && w->hitInfo.event->id == 20);
    ui::TestHook::pushText(u"mal"_s);
    w->Calendar_NN_DblClick();
    diarytest::settle();
    for (platform::Form *f : platform::Form::loadedForms())
        QVERIFY(!qobject_cast<DI_F_Evento *>(f));
    ui::TestHook::pushText(kSecret);
    w->Calendar_NN_DblClick();
    DI_F_Evento *e = openEditor();
    QVERIFY(e);
    QCOMPARE(e->nIdDietarioEvento->text(), u"20"_s);
    QCOMPARE(e->txtAsunto_TX->text(), u"P1"_s);
    QCOMPARE(e->txtNombreCliente_XX->text(), u"Ruiz, Ana"_s);
}

// What each action does at each right: nothing is written at 0.
void TstDiaryWindowDb::rights_data()
{
    QTest::addColumn<int>("permission");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("refused");
    for (int p : { 0, 1 }) {
        for (const char *a : { "bnNew", "bnEdit", "bnDelete", "Delete key", "drag", "tick",
                 "double click", "editor save" }) {
            const QString action = QString::fromUtf8(a);
            // bnEdit does nothing; a double click opens whatever the right.
            const bool refused = p == 0 && action != u"double click"_s;
            QTest::newRow(qPrintable(QString::number(p) + u' ' + action)) << p << action << refused;
        }
    }
}

void TstDiaryWindowDb::rights()
{
    QFETCH(int, permission);
    QFETCH(QString, action);
    QFETCH(bool, refused);
    DI_F *w = openMonday(1);
    QVERIFY(w);
    w->frm()->nUserPermission = OvControls::eUserPermission(permission);
    const QString before = m_demo->db
                               .value(u"SELECT GROUP_CONCAT(CONCAT(nIdDietarioEvento, sInicio,"
                                      u" nIdTipoGrupoDietario) ORDER BY 1) FROM dietarioevento"_s)
                               .toString();
    const QString shownBefore
        = m_demo->db.value(u"SELECT GROUP_CONCAT(bMostrar) FROM tipogrupodietario"_s).toString();
    bool editorOpened = false;
    if (action == u"bnNew"_s) {
        w->ab->click(u"bnNew"_s);
        editorOpened = openEditor() != nullptr;
        QCOMPARE(editorOpened, !refused);
    } else if (action == u"bnEdit"_s) {
        w->ab->click(u"bnEdit"_s);
    } else if (action == u"bnDelete"_s || action == u"Delete key"_s) {
        clickEvent(w, 2);
        ui::TestHook::pushAnswer(ui::vbYes);
        if (action == u"bnDelete"_s)
            w->ab->click(u"bnDelete"_s);
        else
            QTest::keyClick(w->Calendar_NN->viewport(), Qt::Key_Delete);
        diarytest::settle();
        QCOMPARE(count(u"nIdDietarioEvento = 2"_s), refused ? 1 : 0);
    } else if (action == u"drag"_s) {
        w->ab->click(u"bnLock"_s);
        platform::Calendar *c = w->Calendar_NN;
        const QPoint from = c->eventRects(2).value(0).center();
        const QPoint to = c->slotRect(QDate(2011, 3, 7), 0, QTime(11, 0)).center();
        QTest::mousePress(c->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(c->viewport(), from + QPoint(0, 15));
        QTest::mouseMove(c->viewport(), to);
        QTest::mouseRelease(c->viewport(), Qt::LeftButton, {}, to);
        diarytest::settle();
        QCOMPARE(
            count(u"nIdDietarioEvento = 2 AND sInicio = '07/03/2011 9:30:00'"_s), refused ? 1 : 0);
    } else if (action == u"tick"_s) {
        QListWidgetItem *item = w->lstGrupo_NN->item(1);
        QVERIFY(item);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        diarytest::settle();
        QCOMPARE(item->checkState() == Qt::Checked, !refused);
    } else if (action == u"double click"_s) {
        w->hitInfo = w->Calendar_NN->hitTestAt(w->Calendar_NN->eventRects(2).value(0).center());
        w->Calendar_NN_DblClick();
        QVERIFY(openEditor());
    } else if (action == u"editor save"_s) {
        w->hitInfo = w->Calendar_NN->hitTestAt(w->Calendar_NN->eventRects(2).value(0).center());
        w->Calendar_NN_DblClick();
        DI_F_Evento *e = openEditor();
        QVERIFY(e);
        QCOMPARE(e->txtAsunto_TX->isEnabled(), !refused);
        e->txtAsunto_TX->setText(u"Cambiada"_s);
        e->ab->click(u"bnSave"_s);
        QCOMPARE(count(u"sAsunto = 'Cambiada'"_s), refused ? 0 : 1);
    }
    const bool told
        = shelltest::shownBoxes().contains(u"No tiene permiso para realizar esta operación."_s);
    QCOMPARE(told, refused);
    if (permission == 0) {
        QCOMPARE(m_demo->db
                     .value(u"SELECT GROUP_CONCAT(CONCAT(nIdDietarioEvento, sInicio,"
                            u" nIdTipoGrupoDietario) ORDER BY 1) FROM dietarioevento"_s)
                     .toString(),
            before);
        QCOMPARE(
            m_demo->db.value(u"SELECT GROUP_CONCAT(bMostrar) FROM tipogrupodietario"_s).toString(),
            shownBefore);
    }
}

void TstDiaryWindowDb::deleteAsks()
{
    DI_F *w = openMonday(7);
    QVERIFY(w);
    const qint64 all = count(u"1"_s);
    clickEvent(w, 2);
    ui::TestHook::pushAnswer(ui::vbNo);
    w->ab->click(u"bnDelete"_s);
    QCOMPARE(count(u"nIdDietarioEvento = 2"_s), 1);
    QVERIFY(w->pData().event(2));
    const QList<ui::Shown> asked = ui::TestHook::shown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().style & 0x300, int(ui::vbDefaultButton2));
    clickEvent(w, 2);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnDelete"_s);
    QCOMPARE(count(u"nIdDietarioEvento = 2"_s), 0);
    QCOMPARE(count(u"1"_s), all - 1);

    // A private event: a wrong password keeps it and asks nothing more.
    ui::TestHook::clear();
    clickEvent(w, 20);
    ui::TestHook::pushText(u"mal"_s);
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnDelete"_s);
    QCOMPARE(count(u"nIdDietarioEvento = 20"_s), 1);
    QCOMPARE(ui::TestHook::shown().size(), 1);
    ui::TestHook::clear();
    clickEvent(w, 20);
    ui::TestHook::pushText(kSecret);
    ui::TestHook::pushAnswer(ui::vbYes);
    QTest::keyClick(w->Calendar_NN->viewport(), Qt::Key_Delete);
    QCOMPARE(count(u"nIdDietarioEvento = 20"_s), 0);
    QCOMPARE(shownKinds().size(), 2);
}

void TstDiaryWindowDb::printsTheShownView()
{
    DI_F *w = openMonday(1);
    QVERIFY(w);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto pdfText = [&dir](const QString &name, QString *info) {
        QProcess p;
        p.start(u"pdftotext"_s, { u"-layout"_s, dir.filePath(name), u"-"_s });
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QProcess i;
        i.start(u"pdfinfo"_s, { dir.filePath(name) });
        i.waitForFinished(30000);
        *info = QString::fromUtf8(i.readAllStandardOutput());
        return text;
    };
    // A cancel prints nothing.
    ui::TestHook::pushCancel();
    QVERIFY(!w->printCalendar());
    w->Calendar_NN->setPrintStartTime(QTime(9, 0));
    w->Calendar_NN->setPrintEndTime(QTime(14, 0));
    w->Calendar_NN->setPrintLandscape(true);
    ui::TestHook::pushText(dir.filePath(u"day.pdf"_s));
    w->ab->click(u"bnPrint"_s);
    QString info;
    const QString text = pdfText(u"day.pdf"_s, &info);
    QVERIFY2(text.contains(u"Nueve"_s) && text.contains(u"Privada"_s), qPrintable(text));
    QVERIFY(text.contains(u"9:00"_s) && text.contains(u"13:00"_s));
    QVERIFY(!text.contains(u"8:00"_s) && !text.contains(u"15:00"_s));
    // Not on the Monday shown.
    QVERIFY(!text.contains(u"P1"_s));
    QVERIFY2(info.contains(u"landscape"_s) || info.contains(u"842 x 595"_s)
            || info.contains(u"841.89 x 595.276"_s),
        qPrintable(info));
}

void TstDiaryWindowDb::clientAppointments()
{
    DI_F *w = diarytest::openDiary();
    QVERIFY(w);
    m_demo->db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES"
                    u" (90003, 'Sin citas', 1) ON DUPLICATE KEY UPDATE bActivo = 1"_s);
    w->lblIdCliente->setText(u"90003"_s);
    w->clientAppointmentsListAll();
    QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, u"Citas"_s);
    QCOMPARE(shown.first().prompt, u"No hay ítems."_s);
    QVERIFY(w->lblIdCliente->text().isEmpty());

    // 90001 has the events 5, 20, 21, 22 and 23: newest id first.
    ui::TestHook::clear();
    w->lblIdCliente->setText(u"90001"_s);
    w->clientAppointmentsListAll();
    shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().prompt,
        u"08/03/2011 13:00\r\n08/03/2011 12:00\r\n08/03/2011 11:00\r\n08/03/2011 10:00\r\n"
        u"07/03/2011 11:00\r\n"_s);

    // Nothing chosen: nothing is shown.
    ui::TestHook::clear();
    w->clientAppointmentsListAll();
    QVERIFY(ui::TestHook::shown().isEmpty());
}

// The event's report holds its subject, start, end and place; an unsaved event has none.
void TstDiaryWindowDb::eventReport()
{
    m_demo->db.exec(u"UPDATE dietarioevento SET sLugar = 'Sala 3', sTelefono1 = '955'"
                    u" WHERE nIdDietarioEvento = 5"_s);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m_inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    QVERIFY(QFile::copy(shipped + u"/Agenda.xml"_s, reports + u"/Agenda.xml"_s));
    QVERIFY(!Kivora::XX_M_Informes::Dietario(0));
    QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    QVERIFY(Kivora::XX_M_Informes::Dietario(5));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(u"agenda.pdf"_s);
    QVERIFY(Kivora::XX_F_Viewer::instance().exportPdf(pdf));
    QStringList lines;
    for (const testsupport::PdfPage &page : testsupport::readPdf(pdf))
        lines << page.lines();
    const QString text = lines.join(u'\n');
    for (const QString &expected : { u"Privada"_s, u"07/03/2011 11:00"_s, u"07/03/2011 11:30"_s,
             u"Sala 3"_s, u"955"_s, u"Ruiz, Ana"_s, u"Toby"_s, u"secreto"_s })
        QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
}

QTEST_MAIN(TstDiaryWindowDb)
#include "tst_diary_window_db.moc"
