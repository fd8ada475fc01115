#include "objects/ovshared/Ov_M_Application.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_System.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

using namespace OvObjects;
using namespace OvObjects::Ov_M_Application;
namespace ui = platform::ui;

namespace {

class TestApp final : public platform::HostApp
{
public:
    QString exeName() const override { return QStringLiteral("Kivora"); }
    int major() const override { return 5; }
    int minor() const override { return 2; }
    int revision() const override { return 31; }
};

class TestScreen final : public platform::HostScreen
{
public:
    QObject *form = nullptr;
    QString control;
    quintptr handle = 0;
    int pointerResets = 0;

    QObject *activeForm() const override { return form; }
    QString activeControlName() const override { return control; }
    quintptr activeWindowHandle() const override { return handle; }
    void setDefaultMousePointer() override { ++pointerResets; }
};

// Stands in for the database object's translation: marks every text it turned.
class TestTranslator final : public ITranslator
{
public:
    QHash<QString, QString> known { { QStringLiteral("Ayuda"), QStringLiteral("Help") } };
    QString Translate(const QString &text) override
    {
        return known.value(text, QStringLiteral("EN:") + text);
    }
};

const QString kStamp = QStringLiteral("20240131 0905");

} // namespace

class TstOvMApplication final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void errorReportBlock_data();
    void errorReportBlock();
    void reportsAndTracesAppendInOrder();
    void errorReportDoesNothing_data();
    void errorReportDoesNothing();
    void knownNumbersShowAdvice_data();
    void knownNumbersShowAdvice();
    void genericBoxByDebugLevel_data();
    void genericBoxByDebugLevel();
    void reportClearsErrorTrail();
    void traceLine_data();
    void traceLine();
    void traceRaisesWhenLogCannotBeWritten();

    void enumHolds_data();
    void enumHolds();
    void enumHoldsMatchesBitsOfEveryTotal();
    void eMailLink_data();
    void eMailLink();
    void openFile_data();
    void openFile();
    void htmlHelp_data();
    void htmlHelp();
    void htmlHelpNeedsDatabaseObject();
    void wait_data();
    void wait();
    void waitFollowsMonotonicClock();
    void objByName();
    void lockWindow();

private:
    QString logFile() const
    {
        return librarySettings().pathData + QStringLiteral("/ErrorReport.log");
    }
    QStringList logLines() const;
    QStringList blockHead(const QString &control) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    TestApp m_app;
    TestScreen m_screen;
    TestTranslator m_translator;
    QList<QUrl> m_opened;
    bool m_openAnswer = true;
};

void TstOvMApplication::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Data")));
    m_screen.form = nullptr;
    m_screen.control.clear();
    m_screen.handle = 0;
    m_screen.pointerResets = 0;
    LibrarySettings &s = librarySettings();
    s = LibrarySettings();
    s.app = &m_app;
    s.screen = &m_screen;
    s.pathApp = m_dir->path();
    s.pathData = m_dir->path() + QStringLiteral("/Data");
    registerDatabaseObject(&m_translator);
    platform::Clock::setFixed(QDateTime(QDate(2024, 1, 31), QTime(9, 5, 42)));
    platform::Err::clear();
    ui::TestHook::enable();
    ui::TestHook::clear();
    m_opened.clear();
    m_openAnswer = true;
    setOpenUrlHandler([this](const QUrl &url) {
        m_opened.append(url);
        return m_openAnswer;
    });
}

void TstOvMApplication::cleanup()
{
    setOpenUrlHandler({});
    ui::TestHook::disable();
    platform::Clock::reset();
    registerDatabaseObject(nullptr);
    librarySettings() = LibrarySettings();
    errorTrail().clear();
    m_dir.reset();
}

QStringList TstOvMApplication::logLines() const
{
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Every line of the log ends in CR LF; split on exactly that.
    QStringList lines = platform::text::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList TstOvMApplication::blockHead(const QString &control) const
{
    return {
        QStringLiteral("[EXE: Kivora 5.2.31 DLL: ") + libraryVersion() + QLatin1Char(']'),
        QStringLiteral("PC-Name: ") + Ov_M_System::OS_ComputerName(),
        QStringLiteral("OS: ") + Ov_M_System::OS_WindowsVersion(false),
        QStringLiteral("Resources: -1%"),
        QStringLiteral("Date: ") + kStamp,
        QStringLiteral("Origin: Kivora.CC_F"),
        QString(), // procedure, filled by the test
        QStringLiteral("Control: ") + control,
    };
}

void TstOvMApplication::errorReportBlock_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("hasForm");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("control");

    QTest::newRow("focused control named, no extra text")
        << "CC_F::cmdAceptar_Click" << 11L << "Division by zero" << QString() << true
        << "txtNombre_TX"
        << "txtNombre_TX";
    QTest::newRow("form load in any case keeps the control empty")
        << "CC_F::form_LOAD" << 13L << "Type mismatch" << QString() << true << "txtNombre_TX"
        << QString();
    QTest::newRow("no active window") << "CC_F::cmdAceptar_Click" << 5L << "Invalid call"
                                      << QString() << false << "txtNombre_TX" << QString();
    QTest::newRow("window without focused control") << "CC_F::Form_Activate" << 5L << "Invalid call"
                                                    << QString() << true << QString() << QString();
    QTest::newRow("negative number, trail with line breaks, extra text")
        << "CC_F::Guardar" << -2147217900L
        << "Syntax error\r\nOv_C_Ado::Execute SQL=select * from cliente\r\nOv_C_Ado::GetRs "
        << "Ficha del paciente: Señor García" << true << "txtNombre_TX"
        << "txtNombre_TX";
}

void TstOvMApplication::errorReportBlock()
{
    QFETCH(QString, procedure);
    QFETCH(long, number);
    QFETCH(QString, description);
    QFETCH(QString, extra);
    QFETCH(bool, hasForm);
    QFETCH(QString, focused);
    QFETCH(QString, control);

    QObject form;
    m_screen.form = hasForm ? &form : nullptr;
    m_screen.control = focused;
    platform::Err::set(number, description, QStringLiteral("Kivora.CC_F"));

    QCOMPARE(App_ErrorReport(procedure, extra, QStringLiteral("Clínica Veterinaria")), quint8(0));

    QStringList expected = blockHead(control);
    expected[6] = QStringLiteral("Proced: ") + procedure;
    const QString error = QStringLiteral("Error: ") + QString::number(number) + QLatin1Char(' ')
        + description + QStringLiteral("\r\n") + extra;
    expected += error.split(QStringLiteral("\r\n"));
    expected += QString(); // the block's closing empty line
    QCOMPARE(logLines(), expected);

    // Windows-1252, every line ended by CR LF, the block closed by a lone CR LF.
    QFile f(logFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.endsWith(QByteArray(extra.isEmpty() ? "\r\n\r\n\r\n" : "\r\n\r\n")));
    QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));
    if (extra.contains(QChar(0xF1)))
        QVERIFY(bytes.contains("Se\xF1or Garc\xED"
                               "a"));

    QVERIFY(ui::TestHook::shown().isEmpty()); // debug level 0
    QCOMPARE(m_screen.pointerResets, 1);
}

void TstOvMApplication::reportsAndTracesAppendInOrder()
{
    QVERIFY(platform::text::appendLine(logFile(), QStringLiteral("earlier line")));
    librarySettings().debugLevel = 2;
    App_Trace(QStringLiteral("Ov_C_Ado"), QStringLiteral("Translate"), QStringLiteral("one"));
    platform::Err::set(9, QStringLiteral("Subscript out of range"), QStringLiteral("Kivora.CC_F"));
    App_ErrorReport(QStringLiteral("CC_F::First"));
    platform::Err::set(9, QStringLiteral("Subscript out of range"), QStringLiteral("Kivora.CC_F"));
    App_ErrorReport(QStringLiteral("CC_F::Second"), QStringLiteral("more"));
    App_Trace(QStringLiteral("Ov_C_Ado"), QStringLiteral("Translate"), QStringLiteral("two"));

    QStringList first = blockHead(QString());
    first[6] = QStringLiteral("Proced: CC_F::First");
    first << QStringLiteral("Error: 9 Subscript out of range") << QString() << QString();
    QStringList second = blockHead(QString());
    second[6] = QStringLiteral("Proced: CC_F::Second");
    second << QStringLiteral("Error: 9 Subscript out of range") << QStringLiteral("more")
           << QString();
    const QStringList expected = QStringList { QStringLiteral("earlier line"),
        QStringLiteral("Trace: Ov_C_Ado|Translate|one") }
        + first + second + QStringList { QStringLiteral("Trace: Ov_C_Ado|Translate|two") };
    QCOMPARE(logLines(), expected);
}

void TstOvMApplication::errorReportDoesNothing_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<int>("result");

    QTest::newRow("before library set-up") << 11L << false << 0;
    QTest::newRow("before set-up, known number") << 743L << false << 0;
    QTest::newRow("error already reported by the host") << -2147352560L << true << 1;
}

void TstOvMApplication::errorReportDoesNothing()
{
    QFETCH(long, number);
    QFETCH(bool, setUp);
    QFETCH(int, result);

    if (!setUp)
        librarySettings().app = nullptr;
    librarySettings().debugLevel = 2;
    platform::Err::set(number, QStringLiteral("Exception occurred"), QStringLiteral("Kivora"));

    QCOMPARE(int(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click"))), result);
    QVERIFY(!QFile::exists(logFile()));
    QVERIFY(ui::TestHook::shown().isEmpty());
}

void TstOvMApplication::knownNumbersShowAdvice_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("advice");

    const QString resources = QStringLiteral(
        "Su ordenador ha quedado sin recursos. Por favor,//cierre otros programas y reinicie "
        "Windows.");
    const QString dll = QStringLiteral(
        "Alguna de las dll/ocx que usa la aplicación no es de//la versión adecuada, no se "
        "encuentra en el sistema o//no está correctamente registrada. Esto puede deberse//a la "
        "instalación/desinstalación de otro programa en//este mismo ordenador.");
    const int info = ui::vbInformation;
    QTest::newRow("no connection") << -2147467259L << int(ui::vbExclamation)
                                   << QStringLiteral("No se puede conectar a la base de datos.");
    QTest::newRow("1001") << 1001L << info
                          << QStringLiteral(
                                 "No es posible trabajar con MsXml porque no tiene//las versiones "
                                 "adecuadas de estas librerías.//Instale y registre en "
                                 "Windows\\System (para W98)//o en Windows\\System32 (para Xp), "
                                 "los siguientes componentes://Msxml.dll,Msxml3.dll,Msxml3a.dll,"
                                 "Msxml3r.dll");
    QTest::newRow("429") << 429L << info
                         << QStringLiteral(
                                "Alguna de las librerías específicas del programa//no es de la "
                                "versión adecuada o no se encuentra//correctamente registrada en "
                                "el sistema.");
    QTest::newRow("7") << 7L << info << resources;
    QTest::newRow("727") << 727L << info << resources;
    QTest::newRow("743") << 743L << info << resources;
    QTest::newRow("440") << 440L << info << dll;
    QTest::newRow("372") << 372L << info << dll;
    QTest::newRow("3219") << 3219L << info
                          << QStringLiteral(
                                 "Existe una falta de compatibilidad entre las dll del MDAC.//"
                                 "Desinstale el MDAC anterior y reinstale el adecuado a la//"
                                 "aplicación. Luego reinicie. Si usa W98 y persiste el problema,//"
                                 "instale también DCOM.");
    QTest::newRow("484") << 484L << info
                         << QStringLiteral(
                                "Problemas al obtener información de la impresora del sistema.//"
                                "Asegúrese de que la impresora este conectada.");
}

void TstOvMApplication::knownNumbersShowAdvice()
{
    QFETCH(long, number);
    QFETCH(int, icon);
    QFETCH(QString, advice);

    librarySettings().debugLevel = 0; // advice is shown at every level
    platform::Err::set(number, QStringLiteral("any"), QStringLiteral("Kivora"));
    QCOMPARE(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click")), quint8(0));

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, QStringLiteral("MsgBox"));
    QCOMPARE(shown[0].prompt, QStringLiteral("EN:") + advice);
    QCOMPARE(shown[0].title, QStringLiteral("Kivora Windows"));
    QCOMPARE(shown[0].style, ui::vbOKOnly | icon);
    QVERIFY(!QFile::exists(logFile()));

    // Without a database object to translate the advice, nothing is shown and nothing raised.
    ui::TestHook::clear();
    registerDatabaseObject(nullptr);
    QCOMPARE(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click")), quint8(0));
    QVERIFY(ui::TestHook::shown().isEmpty());
    QVERIFY(!QFile::exists(logFile()));
}

void TstOvMApplication::genericBoxByDebugLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("boxShown");

    QTest::newRow("level 0") << 0 << true << false;
    QTest::newRow("level 1") << 1 << true << true;
    QTest::newRow("level 2") << 2 << true << true;
    QTest::newRow("level 1, no database object: block only") << 1 << false << false;
}

void TstOvMApplication::genericBoxByDebugLevel()
{
    QFETCH(int, level);
    QFETCH(bool, registered);
    QFETCH(bool, boxShown);

    librarySettings().debugLevel = quint8(level);
    if (!registered)
        registerDatabaseObject(nullptr);
    platform::Err::set(11, QStringLiteral("Division by zero"), QStringLiteral("Kivora.CC_F"));
    QCOMPARE(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click")), quint8(0));

    QVERIFY(logLines().contains(QStringLiteral("Date: ") + kStamp));
    QCOMPARE(m_screen.pointerResets, 1);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), boxShown ? 1 : 0);
    if (!boxShown)
        return;
    QCOMPARE(shown[0].prompt,
        QStringLiteral("EN:Se ha producido un fallo en la aplicación.//En caso de seguir "
                       "experimentando inconvenientes, por//favor comuníquese con nuestro "
                       "departamento técnico."));
    QCOMPARE(shown[0].title, QStringLiteral("EN:Informe de Errores (") + kStamp + QLatin1Char(')'));
    QCOMPARE(shown[0].style, ui::vbOKOnly | ui::vbExclamation);
}

void TstOvMApplication::reportClearsErrorTrail()
{
    // The reported failure's trail must not reach the description of the next failure.
    errorTrail() = QStringLiteral("\r\nOv_C_Ado::Execute SQL=select 1");
    platform::Err::set(
        -2147217900, QStringLiteral("Syntax error") + errorTrail(), QStringLiteral("OvObjects"));
    App_ErrorReport(QStringLiteral("CC_F::Guardar"));
    QVERIFY(errorTrail().isEmpty());
    QVERIFY(logLines().contains(QStringLiteral("Ov_C_Ado::Execute SQL=select 1")));
}

void TstOvMApplication::traceLine_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("level 0") << 0 << "x" << QStringList();
    QTest::newRow("level 1") << 1 << "x" << QStringList();
    QTest::newRow("level 3") << 3 << "x" << QStringList();
    QTest::newRow("level 2 keeps a leading blank")
        << 2 << " No Traducido: Hola"
        << QStringList { QStringLiteral("Trace: Ov_C_Ado|Translate| No Traducido: Hola") };
    QTest::newRow("level 2, bars and accents unchanged")
        << 2 << "mysqld --port=3311 | año"
        << QStringList { QStringLiteral("Trace: Ov_C_Ado|Translate|mysqld --port=3311 | año") };
}

void TstOvMApplication::traceLine()
{
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(QStringList, expected);

    librarySettings().debugLevel = quint8(level);
    App_Trace(QStringLiteral("Ov_C_Ado"), QStringLiteral("Translate"), message);
    QCOMPARE(logLines(), expected);
}

void TstOvMApplication::traceRaisesWhenLogCannotBeWritten()
{
    librarySettings().debugLevel = 2;
    librarySettings().pathData = m_dir->path() + QStringLiteral("/Missing");
    try {
        App_Trace(QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("message"));
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errPathNotFound));
    }
    QVERIFY(!QFile::exists(librarySettings().pathData));
}

void TstOvMApplication::enumHolds_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("holds");

    QTest::newRow("13 holds 8") << 13 << 8 << true;
    QTest::newRow("13 holds 4") << 13 << 4 << true;
    QTest::newRow("13 holds 1") << 13 << 1 << true;
    QTest::newRow("13 lacks 2") << 13 << 2 << false;
    QTest::newRow("3 is no option") << 13 << 3 << false;
    QTest::newRow("16 not in 13") << 13 << 16 << false;
    QTest::newRow("0 is no option") << 13 << 0 << false;
    QTest::newRow("1024 counts as holding 512") << 1024 << 512 << true;
    QTest::newRow("1024 holds nothing below") << 1024 << 256 << false;
    QTest::newRow("1024 is no option") << 1024 << 1024 << false;
}

void TstOvMApplication::enumHolds()
{
    QFETCH(int, total);
    QFETCH(int, option);
    QFETCH(bool, holds);
    QCOMPARE(App_EnumHolds(total, option), holds);
}

void TstOvMApplication::enumHoldsMatchesBitsOfEveryTotal()
{
    for (qint32 total = 0; total < 1024; ++total) {
        for (qint32 option = 1; option <= 512; option *= 2) {
            if (App_EnumHolds(total, option) != ((total & option) != 0))
                QFAIL(qPrintable(QStringLiteral("total %1, option %2").arg(total).arg(option)));
        }
    }
}

void TstOvMApplication::eMailLink_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("bcc");
    QTest::addColumn<QByteArray>("link");

    QTest::newRow("two-line body, no cc or bcc")
        << "ana@example.com"
        << "Cita"
        << "Línea 1\r\nLínea 2" << QString() << QString()
        << QByteArray("mailto:ana@example.com?cc=&bcc=&subject=Cita"
                      "&body=L%C3%ADnea%201%0D%0AL%C3%ADnea%202");
    QTest::newRow("several recipients")
        << "ana@example.com;luis@example.com"
        << "Hola"
        << "x"
        << "eva@example.com"
        << "jefe@example.com"
        << QByteArray("mailto:ana@example.com;luis@example.com?cc=eva@example.com"
                      "&bcc=jefe@example.com&subject=Hola&body=x");
    QTest::newRow("subject and body cannot add fields")
        << "ana@example.com"
        << "Perros & gatos?bcc=otro@example.com"
        << "a=1&cc=otro@example.com#fin" << QString() << QString()
        << QByteArray("mailto:ana@example.com?cc=&bcc=&subject=Perros%20%26%20gatos%3Fbcc%3D"
                      "otro%40example.com&body=a%3D1%26cc%3Dotro%40example.com%23fin");
    QTest::newRow("address cannot add fields")
        << "ana@example.com?bcc=otro@example.com"
        << "s"
        << "b" << QString() << QString()
        << QByteArray("mailto:ana@example.com%3Fbcc%3Dotro@example.com?cc=&bcc=&subject=s&body=b");
}

void TstOvMApplication::eMailLink()
{
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, cc);
    QFETCH(QString, bcc);
    QFETCH(QByteArray, link);

    App_EMailOutlook(0, to, subject, body, cc, bcc);
    QCOMPARE(m_opened.size(), 1);
    const QUrl url = m_opened.first();
    QCOMPARE(url.toEncoded(), link);

    // A mail program reading the link finds exactly the four fields, with the texts given.
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        keys << item.first;
    QCOMPARE(keys,
        (QStringList { QStringLiteral("cc"), QStringLiteral("bcc"), QStringLiteral("subject"),
            QStringLiteral("body") }));
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    QCOMPARE(url.path(QUrl::FullyDecoded), to);
}

void TstOvMApplication::openFile_data()
{
    QTest::addColumn<bool>("hasWindow");
    QTest::addColumn<QString>("target"); // "@" stands for an existing file in the test folder
    QTest::addColumn<bool>("desktopAccepts");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("opened"); // "@" as above; empty when nothing was handed on

    QTest::newRow("existing file") << true << "@" << true << true << "@";
    QTest::newRow("desktop refuses: reported") << true << "@" << false << false << "@";
    QTest::newRow("no active window") << false << "@" << true << false << QString();
    QTest::newRow("missing file is not handed on")
        << true << "/nonexistent/Manual.pdf" << true << false << QString();
    QTest::newRow("a drive path is a path, not an address")
        << true << "C:\\Kivora\\Help\\Manual.pdf" << true << false << QString();
    QTest::newRow("web address") << true << "https://www.example.com/manual?v=2" << true << true
                                 << "https://www.example.com/manual?v=2";
    QTest::newRow("empty text") << true << QString() << true << false << QString();
}

void TstOvMApplication::openFile()
{
    QFETCH(bool, hasWindow);
    QFETCH(QString, target);
    QFETCH(bool, desktopAccepts);
    QFETCH(bool, result);
    QFETCH(QString, opened);

    const QString file = m_dir->path() + QStringLiteral("/Manual de uso.pdf");
    QVERIFY(platform::text::writeAtomic(file, QStringLiteral("pdf")));
    if (target == QLatin1String("@"))
        target = file;
    m_screen.handle = hasWindow ? 42 : 0;
    m_openAnswer = desktopAccepts;

    QCOMPARE(App_OpenFile(target), result);
    if (opened.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_opened.size(), 1);
    const QUrl expected = opened == QLatin1String("@") ? QUrl::fromLocalFile(file) : QUrl(opened);
    QCOMPARE(m_opened.first(), expected);
}

void TstOvMApplication::htmlHelp_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<QString>("opened"); // below the installation folder

    QTest::newRow("empty topic, unpacked help") << QString() << true << "Help/Help/Files/Ayuda.htm";
    QTest::newRow("topic, unpacked help")
        << "Consulta.htm" << true << "Help/Help/Files/Consulta.htm";
    QTest::newRow("topic, compiled help only") << "Consulta.htm" << false << "Help/Help.chm";
}

void TstOvMApplication::htmlHelp()
{
    QFETCH(QString, topic);
    QFETCH(bool, unpacked);
    QFETCH(QString, opened);

    const QString root = m_dir->path() + QLatin1Char('/');
    QVERIFY(QDir(root).mkpath(QStringLiteral("Help/Help/Files")));
    QVERIFY(
        platform::text::writeAtomic(root + QStringLiteral("Help/Help.chm"), QStringLiteral("x")));
    if (unpacked) {
        for (const char *page : { "Ayuda.htm", "Consulta.htm" })
            QVERIFY(platform::text::writeAtomic(
                root + QStringLiteral("Help/Help/Files/") + QLatin1String(page),
                QStringLiteral("x")));
    }

    App_HtmlHelp(topic);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl::fromLocalFile(root + opened));
}

void TstOvMApplication::htmlHelpNeedsDatabaseObject()
{
    registerDatabaseObject(nullptr);
    try {
        App_HtmlHelp(QStringLiteral("Consulta.htm"));
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, 91L);
    }
    QVERIFY(m_opened.isEmpty());
}

void TstOvMApplication::wait_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<bool>("eventsRun");

    QTest::newRow("zero returns at once") << 0.0 << 0 << false;
    QTest::newRow("below a millisecond returns at once") << 0.0009 << 0 << false;
    QTest::newRow("negative returns at once") << -5.0 << 0 << false;
    QTest::newRow("2.9 ms waits 2 ms") << 0.0029 << 2 << true;
    QTest::newRow("a fifth of a second") << 0.2 << 200 << true;
}

void TstOvMApplication::wait()
{
    QFETCH(double, seconds);
    QFETCH(int, atLeastMs);
    QFETCH(bool, eventsRun);

    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(App_Wait(seconds), false);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(ran, eventsRun);
    // Both clocks count whole milliseconds: allow one for the truncation.
    QVERIFY2(elapsed >= atLeastMs - 1, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < atLeastMs + 2000, qPrintable(QString::number(elapsed)));
    QCoreApplication::processEvents(); // let a timer the wait did not run fire now
}

void TstOvMApplication::waitFollowsMonotonicClock()
{
    // A minute of waiting ends once the program's monotonic clock says a minute has passed,
    // and the host's timers run meanwhile.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(5);
    QTimer::singleShot(100, this, [] { platform::Clock::advanceMonotonicMs(60'000); });
    QElapsedTimer timer;
    timer.start();
    App_Wait(60);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(ticks >= 5);
}

void TstOvMApplication::objByName()
{
    QWidget form;
    form.setObjectName(QStringLiteral("CC_F"));
    auto *frame = new QWidget(&form);
    frame->setObjectName(QStringLiteral("fraDatos"));
    auto *text = new QWidget(frame);
    text->setObjectName(QStringLiteral("txtNombre_TX"));

    QCOMPARE(App_ObjByName(&form, QStringLiteral("txtNombre_TX")), text);
    QCOMPARE(App_ObjByName(&form, QStringLiteral("TXTNOMBRE_tx")), text);
    QCOMPARE(App_ObjByName(&form, QStringLiteral("txtApellidos_TX")), nullptr);
    QCOMPARE(App_ObjByName(static_cast<QObject *>(nullptr), QStringLiteral("x")), nullptr);

    QWidget other;
    other.setObjectName(QStringLiteral("AG_F"));
    const QList<QObject *> forms { &form, nullptr, &other };
    QCOMPARE(App_ObjByName(forms, QStringLiteral("AG_F")), &other);
    QCOMPARE(App_ObjByName(forms, QStringLiteral("ag_f")), nullptr); // case counts
    QCOMPARE(App_ObjByName(forms, QStringLiteral("txtNombre_TX")), nullptr);
}

void TstOvMApplication::lockWindow()
{
    QWidget a;
    QWidget b;
    App_LockWindow(&a, true);
    QVERIFY(!a.updatesEnabled());
    // One lock at a time: a second window stays drawn, and any release frees the first.
    App_LockWindow(&b, true);
    QVERIFY(b.updatesEnabled());
    App_LockWindow(&b, false);
    QVERIFY(a.updatesEnabled());

    const auto raises = [](QObject *f) {
        try {
            App_LockWindow(f, true);
        } catch (const OvError &e) {
            return e.number;
        }
        return 0L;
    };
    QObject notAWindow;
    QCOMPARE(raises(nullptr), 91L);
    QCOMPARE(raises(&notAWindow), 438L);
}

QTEST_MAIN(TstOvMApplication)
#include "tst_ov_m_application.moc"
