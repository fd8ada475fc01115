// The error report and the trace: the blocks they append to ErrorReport.log and the boxes.
#include "application_fixture.h"

using namespace apptest;

class TstOvMApplicationErrorreport final : public QObject, protected ApplicationFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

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
};

void TstOvMApplicationErrorreport::errorReportBlock_data()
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

void TstOvMApplicationErrorreport::errorReportBlock()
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

void TstOvMApplicationErrorreport::reportsAndTracesAppendInOrder()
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

void TstOvMApplicationErrorreport::errorReportDoesNothing_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<int>("result");

    QTest::newRow("before library set-up") << 11L << false << 0;
    QTest::newRow("before set-up, known number") << 743L << false << 0;
    QTest::newRow("error already reported by the host") << -2147352560L << true << 1;
}

void TstOvMApplicationErrorreport::errorReportDoesNothing()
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

void TstOvMApplicationErrorreport::knownNumbersShowAdvice_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<bool>("logged");

    const QString resources = QStringLiteral(
        "Su ordenador ha quedado sin recursos. Por favor,//cierre otros programas y reinicie "
        "Windows.");
    const QString dll = QStringLiteral(
        "Alguna de las dll/ocx que usa la aplicación no es de//la versión adecuada, no se "
        "encuentra en el sistema o//no está correctamente registrada. Esto puede deberse//a la "
        "instalación/desinstalación de otro programa en//este mismo ordenador.");
    const int info = ui::vbInformation;
    QTest::newRow("no connection")
        << -2147467259L << int(ui::vbExclamation)
        << QStringLiteral("No se puede conectar a la base de datos.") << true;
    QTest::newRow("1001") << 1001L << info
                          << QStringLiteral(
                                 "No es posible trabajar con MsXml porque no tiene//las versiones "
                                 "adecuadas de estas librerías.//Instale y registre en "
                                 "Windows\\System (para W98)//o en Windows\\System32 (para Xp), "
                                 "los siguientes componentes://Msxml.dll,Msxml3.dll,Msxml3a.dll,"
                                 "Msxml3r.dll")
                          << false;
    QTest::newRow("429") << 429L << info
                         << QStringLiteral(
                                "Alguna de las librerías específicas del programa//no es de la "
                                "versión adecuada o no se encuentra//correctamente registrada en "
                                "el sistema.")
                         << false;
    QTest::newRow("7") << 7L << info << resources << false;
    QTest::newRow("727") << 727L << info << resources << false;
    QTest::newRow("743") << 743L << info << resources << false;
    QTest::newRow("440") << 440L << info << dll << false;
    QTest::newRow("372") << 372L << info << dll << false;
    QTest::newRow("3219") << 3219L << info
                          << QStringLiteral(
                                 "Existe una falta de compatibilidad entre las dll del MDAC.//"
                                 "Desinstale el MDAC anterior y reinstale el adecuado a la//"
                                 "aplicación. Luego reinicie. Si usa W98 y persiste el problema,//"
                                 "instale también DCOM.")
                          << false;
    QTest::newRow("484") << 484L << info
                         << QStringLiteral(
                                "Problemas al obtener información de la impresora del sistema.//"
                                "Asegúrese de que la impresora este conectada.")
                         << false;
}

void TstOvMApplicationErrorreport::knownNumbersShowAdvice()
{
    QFETCH(long, number);
    QFETCH(int, icon);
    QFETCH(QString, advice);
    QFETCH(bool, logged);

    librarySettings().debugLevel = 0; // advice is shown at every level
    platform::Err::set(number, QStringLiteral("any"), QStringLiteral("Kivora"));
    QCOMPARE(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click")), quint8(0));

    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, QStringLiteral("MsgBox"));
    QCOMPARE(shown[0].prompt, QStringLiteral("EN:") + advice);
    QCOMPARE(shown[0].title, QStringLiteral("Kivora Windows"));
    QCOMPARE(shown[0].style, ui::vbOKOnly | icon);
    // A failed connection is a failure like any other in the log; the rest is advice only.
    QCOMPARE(QFile::exists(logFile()), logged);
    if (logged)
        QVERIFY(logLines().contains(
            QStringLiteral("Error: ") + QString::number(number) + QStringLiteral(" any")));
    QFile::remove(logFile());

    // Without a database object to translate the advice, nothing is shown and nothing raised.
    ui::TestHook::clear();
    registerDatabaseObject(nullptr);
    QCOMPARE(App_ErrorReport(QStringLiteral("CC_F::cmdAceptar_Click")), quint8(0));
    QVERIFY(ui::TestHook::shown().isEmpty());
    QCOMPARE(QFile::exists(logFile()), logged);
}

void TstOvMApplicationErrorreport::genericBoxByDebugLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("boxShown");

    QTest::newRow("level 0") << 0 << true << false;
    QTest::newRow("level 1") << 1 << true << true;
    QTest::newRow("level 2") << 2 << true << true;
    QTest::newRow("level 1, no database object: block only") << 1 << false << false;
}

void TstOvMApplicationErrorreport::genericBoxByDebugLevel()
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

void TstOvMApplicationErrorreport::reportClearsErrorTrail()
{
    // The reported failure's trail must not reach the description of the next failure.
    errorTrail() = QStringLiteral("\r\nOv_C_Ado::Execute SQL=select 1");
    platform::Err::set(
        -2147217900, QStringLiteral("Syntax error") + errorTrail(), QStringLiteral("OvObjects"));
    App_ErrorReport(QStringLiteral("CC_F::Guardar"));
    QVERIFY(errorTrail().isEmpty());
    QVERIFY(logLines().contains(QStringLiteral("Ov_C_Ado::Execute SQL=select 1")));
}

void TstOvMApplicationErrorreport::traceLine_data()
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

void TstOvMApplicationErrorreport::traceLine()
{
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(QStringList, expected);

    librarySettings().debugLevel = quint8(level);
    App_Trace(QStringLiteral("Ov_C_Ado"), QStringLiteral("Translate"), message);
    QCOMPARE(logLines(), expected);
}

void TstOvMApplicationErrorreport::traceRaisesWhenLogCannotBeWritten()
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

QTEST_MAIN(TstOvMApplicationErrorreport)
#include "tst_ov_m_application_errorreport.moc"
