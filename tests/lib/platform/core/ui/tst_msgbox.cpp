#include "platform/core/ui/MsgBox.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace platform::ui;

namespace {

// Collects what is written to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TstMsgbox final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        TestHook::clear();
        TestHook::disable();
        setConsoleMode(false);
        setPresenters({}, {});
        setFolderPresenter({});
        setSaveFilePresenter({});
        setOpenFilePresenter({});
        setColorPresenter({});
        setFontPresenter({});
        setPasswordPresenter({});
        setPrintPresenter({});
    }

    // The masked box and the print dialog answer from the texts as the input box does; the
    // masked box offers no text, and without anyone to type it is a cancel.
    void passwordAndPrintBoxes()
    {
        TestHook::enable();
        TestHook::pushText(QStringLiteral("clave"));
        TestHook::pushCancel();
        TestHook::pushText(QStringLiteral("/tmp/x.pdf"));
        bool cancelled = true;
        QCOMPARE(PasswordBox(QStringLiteral("Clave"), QStringLiteral("Usuario"), &cancelled),
            QStringLiteral("clave"));
        QVERIFY(!cancelled);
        QCOMPARE(
            PasswordBox(QStringLiteral("Clave"), QStringLiteral("Usuario"), &cancelled), QString());
        QVERIFY(cancelled);
        QCOMPARE(PrintDialog(), QStringLiteral("/tmp/x.pdf"));
        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).kind, QStringLiteral("PasswordBox"));
        QVERIFY(shown.at(0).defaultText.isEmpty());
        QCOMPARE(shown.at(2).kind, QStringLiteral("Print"));

        TestHook::disable();
        bool masked = false;
        setPasswordPresenter([&masked](const QString &, const QString &, bool *ok) {
            masked = true;
            *ok = true;
            return QStringLiteral("typed");
        });
        QCOMPARE(PasswordBox(QStringLiteral("Clave"), {}, &cancelled), QStringLiteral("typed"));
        QVERIFY(masked && !cancelled);
        setPasswordPresenter({});
        QCOMPARE(PasswordBox(QStringLiteral("Clave"), {}, &cancelled), QString());
        QVERIFY(cancelled);
    }

    void defaultAnswer_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok only") << int(vbOKOnly) << int(vbOK);
        QTest::newRow("ok cancel, second") << (vbOKCancel | vbDefaultButton2) << int(vbCancel);
        QTest::newRow("abort retry ignore, second")
            << (vbAbortRetryIgnore | vbDefaultButton2) << int(vbRetry);
        QTest::newRow("yes no cancel, third")
            << (vbYesNoCancel | vbDefaultButton3) << int(vbCancel);
        QTest::newRow("yes no with icon, second")
            << (vbYesNo | vbQuestion | vbDefaultButton2) << int(vbNo);
        QTest::newRow("yes no, third is missing") << (vbYesNo | vbDefaultButton3) << int(vbYes);
        QTest::newRow("retry cancel") << (vbRetryCancel | vbCritical) << int(vbRetry);
    }
    void defaultAnswer()
    {
        QFETCH(int, style);
        QFETCH(int, answer);
        QCOMPARE(platform::ui::defaultAnswer(style), answer);
    }

    void hookAnswersInOrderAndRecords()
    {
        int presented = 0;
        setPresenters([&](const QString &, int, const QString &) { return ++presented, vbOK; }, {});
        TestHook::enable();
        TestHook::pushAnswer(vbNo);
        TestHook::pushText(QStringLiteral("Rex"));
        TestHook::pushText(QStringLiteral("/srv/copias"));

        QCOMPARE(MsgBox(QStringLiteral("¿Borrar?"), vbYesNo | vbQuestion, QStringLiteral("Aviso")),
            int(vbNo));
        // The queue is used up: the default button answers.
        QCOMPARE(MsgBox(QStringLiteral("Otra"), vbYesNo | vbDefaultButton2), int(vbNo));
        QCOMPARE(MsgBox(QStringLiteral("Y otra"), vbYesNoCancel), int(vbYes));
        QCOMPARE(InputBox(QStringLiteral("Nombre"), QStringLiteral("Alta"), QStringLiteral("x")),
            QStringLiteral("Rex"));
        QCOMPARE(BrowseForFolder(QStringLiteral("Carpeta"), QStringLiteral("/home")),
            QStringLiteral("/srv/copias"));
        QCOMPARE(InputBox(QStringLiteral("Vacía")), QString());
        QCOMPARE(presented, 0);

        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown.at(0).kind, QStringLiteral("MsgBox"));
        QCOMPARE(shown.at(0).prompt, QStringLiteral("¿Borrar?"));
        QCOMPARE(shown.at(0).title, QStringLiteral("Aviso"));
        QCOMPARE(shown.at(0).style, vbYesNo | vbQuestion);
        QCOMPARE(shown.at(3).kind, QStringLiteral("InputBox"));
        QCOMPARE(shown.at(3).defaultText, QStringLiteral("x"));
        QCOMPARE(shown.at(4).kind, QStringLiteral("Folder"));
        QCOMPARE(shown.at(4).title, QStringLiteral("Carpeta"));
        QCOMPARE(shown.at(4).defaultText, QStringLiteral("/home"));

        TestHook::clear();
        QVERIFY(TestHook::shown().isEmpty());
        QCOMPARE(MsgBox(QStringLiteral("Tras limpiar"), vbOKCancel), int(vbOK));
    }

    void presentersAnswerWithoutHook()
    {
        QString seenPrompt;
        int seenStyle = -1;
        setPresenters(
            [&](const QString &prompt, int style, const QString &) {
                seenPrompt = prompt;
                seenStyle = style;
                return int(vbRetry);
            },
            [](const QString &, const QString &, const QString &def, bool *ok) {
                *ok = def != QStringLiteral("cancel");
                return QStringLiteral("typed");
            });
        setFolderPresenter([](const QString &, const QString &start, QObject *) -> QString {
            return start + QStringLiteral("/sub");
        });
        QCOMPARE(MsgBox(QStringLiteral("p"), vbRetryCancel), int(vbRetry));
        QCOMPARE(seenPrompt, QStringLiteral("p"));
        QCOMPARE(seenStyle, int(vbRetryCancel));
        QCOMPARE(InputBox(QStringLiteral("q"), {}, QStringLiteral("ok")), QStringLiteral("typed"));
        // A cancelled box gives the empty text, whatever the dialog held.
        QCOMPARE(InputBox(QStringLiteral("q"), {}, QStringLiteral("cancel")), QString());
        QCOMPARE(
            BrowseForFolder(QStringLiteral("t"), QStringLiteral("/a")), QStringLiteral("/a/sub"));
    }

    // The variant with a cancel flag: the hook's cancel, the hook's empty answer, a
    // presenter's cancel and its empty answer; the plain call sees an empty text for both.
    void inputBoxTellsCancelFromEmpty_data()
    {
        QTest::addColumn<bool>("hook");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed");
        QTest::newRow("hook, cancel") << true << true << QString();
        QTest::newRow("hook, empty answer") << true << false << QString();
        QTest::newRow("hook, answer") << true << false << QStringLiteral("21");
        QTest::newRow("presenter, cancel") << false << true << QStringLiteral("left in the box");
        QTest::newRow("presenter, empty answer") << false << false << QString();
    }
    void inputBoxTellsCancelFromEmpty()
    {
        QFETCH(bool, hook);
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        const auto answer = [&] {
            if (!hook)
                return;
            if (cancel)
                TestHook::pushCancel();
            else
                TestHook::pushText(typed);
        };
        if (hook) {
            TestHook::enable();
        } else {
            setPresenters({}, [&](const QString &, const QString &, const QString &, bool *ok) {
                *ok = !cancel;
                return typed;
            });
        }
        const QString expected = cancel ? QString() : typed;

        answer();
        bool cancelled = !cancel;
        QCOMPARE(InputBox(QStringLiteral("IVA"), {}, QStringLiteral("16"), &cancelled), expected);
        QCOMPARE(cancelled, cancel);
        answer();
        QCOMPARE(InputBox(QStringLiteral("IVA"), {}, QStringLiteral("16")), expected);
        if (hook) {
            // A cancel is one answer of the queue: the next box gets the next one.
            TestHook::pushCancel();
            TestHook::pushText(QStringLiteral("Rex"));
            QCOMPARE(BrowseForFolder(QStringLiteral("Carpeta")), QString());
            cancelled = true;
            QCOMPARE(InputBox(QStringLiteral("Nombre"), {}, {}, &cancelled), QStringLiteral("Rex"));
            QVERIFY(!cancelled);
            // Nothing queued: OK on an empty box.
            cancelled = true;
            QCOMPARE(
                InputBox(QStringLiteral("Nombre"), {}, QStringLiteral("x"), &cancelled), QString());
            QVERIFY(!cancelled);
        }
    }

    void consoleInputBoxIsNoCancel()
    {
        setConsoleMode(true);
        StderrCapture capture;
        bool cancelled = true;
        QCOMPARE(InputBox(QStringLiteral("IVA"), {}, QStringLiteral("16"), &cancelled),
            QStringLiteral("16"));
        QVERIFY(!cancelled);
        QVERIFY(capture.text().contains(QStringLiteral("IVA")));
    }

    void colorDialog()
    {
        // The hook: the queued colours in order, none a cancel, an empty queue a cancel too.
        bool presented = false;
        setColorPresenter([&](qint64, QObject *) -> std::optional<qint64> {
            presented = true;
            return 1;
        });
        TestHook::enable();
        TestHook::pushColor(0x1E140A);
        TestHook::pushColor(std::nullopt);
        QCOMPARE(ChooseColor(0xFF), std::optional<qint64>(0x1E140A));
        QCOMPARE(ChooseColor(0x1E140A), std::nullopt);
        QCOMPARE(ChooseColor(), std::nullopt);
        QVERIFY(!presented);
        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).kind, QStringLiteral("Color"));
        QCOMPARE(shown.at(0).color, qint64(0xFF));
        QCOMPARE(shown.at(1).color, qint64(0x1E140A));

        // Without the hook the presenter answers, and is handed the colour offered.
        TestHook::disable();
        qint64 offered = -1;
        setColorPresenter([&](qint64 initial, QObject *) -> std::optional<qint64> {
            offered = initial;
            return initial == 5 ? std::nullopt : std::optional<qint64>(0x00FF00);
        });
        QCOMPARE(ChooseColor(7), std::optional<qint64>(0x00FF00));
        QCOMPARE(offered, qint64(7));
        QCOMPARE(ChooseColor(5), std::nullopt);

        // Nobody to choose: a line on stderr and a cancel.
        setConsoleMode(true);
        StderrCapture capture;
        QCOMPARE(ChooseColor(7), std::nullopt);
        QVERIFY(capture.text().startsWith(QStringLiteral("Color: ")));
    }

    void fontDialog()
    {
        // The hook: the queued fonts in order, none a cancel, an empty queue a cancel too; the
        // family offered is recorded.
        bool presented = false;
        setFontPresenter([&](const QFont &, QObject *) -> std::optional<QFont> {
            presented = true;
            return QFont();
        });
        TestHook::enable();
        QFont courier(QStringLiteral("Courier New"), 14);
        courier.setBold(true);
        TestHook::pushFont(courier);
        TestHook::pushFont(std::nullopt);
        QCOMPARE(ChooseFont(QFont(QStringLiteral("Arial"), 10)), std::optional<QFont>(courier));
        QCOMPARE(ChooseFont(courier), std::nullopt);
        QCOMPARE(ChooseFont(), std::nullopt);
        QVERIFY(!presented);
        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).kind, QStringLiteral("Font"));
        QCOMPARE(shown.at(0).defaultText, QStringLiteral("Arial"));
        QCOMPARE(shown.at(1).defaultText, QStringLiteral("Courier New"));

        // Without the hook the presenter answers; nobody to choose is a cancel.
        TestHook::disable();
        QCOMPARE(ChooseFont(courier), std::optional<QFont>(QFont()));
        QVERIFY(presented);
        setConsoleMode(true);
        StderrCapture capture;
        QCOMPARE(ChooseFont(courier), std::nullopt);
        QVERIFY(capture.text().startsWith(QStringLiteral("Font: ")));
    }

    void saveFilePicker()
    {
        // The hook answers from the texts; a cancel is empty; a name without extension gets the
        // default one.
        TestHook::enable();
        TestHook::pushText(QStringLiteral("/tmp/listado"));
        TestHook::pushCancel();
        TestHook::pushText(QStringLiteral("/tmp/v1.2/datos.csv"));
        const QString filter = QStringLiteral("Texto (*.txt)|*.txt|Todos|*.*");
        QCOMPARE(SaveFileName(QStringLiteral("Exportar"), QStringLiteral("/tmp"), filter,
                     QStringLiteral("txt")),
            QStringLiteral("/tmp/listado.txt"));
        QCOMPARE(
            SaveFileName(QStringLiteral("Exportar"), {}, filter, QStringLiteral("txt")), QString());
        QCOMPARE(SaveFileName(QStringLiteral("Exportar"), {}, filter, QStringLiteral("txt")),
            QStringLiteral("/tmp/v1.2/datos.csv"));
        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).kind, QStringLiteral("SaveFile"));
        QCOMPARE(shown.at(0).title, QStringLiteral("Exportar"));
        QCOMPARE(shown.at(0).prompt, filter);
        QCOMPARE(shown.at(0).defaultText, QStringLiteral("/tmp"));

        // Without the hook the picker answers; without one a line on stderr and a cancel.
        TestHook::disable();
        setSaveFilePresenter(
            [](const QString &, const QString &start, const QString &, const QString &,
                QObject *) -> QString { return start + QStringLiteral("/nuevo"); });
        QCOMPARE(
            SaveFileName(QStringLiteral("t"), QStringLiteral("/srv"), {}, QStringLiteral("pdf")),
            QStringLiteral("/srv/nuevo.pdf"));
        setConsoleMode(true);
        StderrCapture capture;
        QCOMPARE(SaveFileName(QStringLiteral("t"), QStringLiteral("/srv")), QString());
        QVERIFY(capture.text().startsWith(QStringLiteral("SaveFile: ")));
    }

    void openFilePicker()
    {
        TestHook::enable();
        TestHook::pushText(QStringLiteral("/srv/import/movs.csv"));
        TestHook::pushCancel();
        const QString filter = QStringLiteral("CSV|*.csv");
        QCOMPARE(GetOpenFileName(QStringLiteral("Importar"), QStringLiteral("/srv/import"),
                     QStringLiteral("movs.csv"), filter),
            QStringLiteral("/srv/import/movs.csv"));
        QCOMPARE(GetOpenFileName(QStringLiteral("Importar")), QString());
        const QList<Shown> shown = TestHook::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).kind, QStringLiteral("OpenFile"));
        QCOMPARE(shown.at(0).defaultText, QStringLiteral("/srv/import/movs.csv"));
        QCOMPARE(shown.at(0).prompt, filter);

        TestHook::disable();
        QString started;
        setOpenFilePresenter([&started](const QString &, const QString &start, const QString &,
                                 QObject *) -> QString {
            started = start;
            return QStringLiteral("/a/b.txt");
        });
        QCOMPARE(
            GetOpenFileName(QStringLiteral("t"), QStringLiteral("/a")), QStringLiteral("/a/b.txt"));
        QCOMPARE(started, QStringLiteral("/a"));
        setConsoleMode(true);
        StderrCapture capture;
        QCOMPARE(GetOpenFileName(QStringLiteral("t")), QString());
        QVERIFY(capture.text().startsWith(QStringLiteral("OpenFile: ")));
    }

    void boxesGoToStderr_data()
    {
        QTest::addColumn<bool>("console");
        QTest::newRow("console mode, presenters installed") << true;
        QTest::newRow("no presenter") << false;
    }
    void boxesGoToStderr()
    {
        QFETCH(bool, console);
        bool presented = false;
        if (console) {
            setConsoleMode(true);
            setPresenters(
                [&](const QString &, int, const QString &) { return presented = true, vbOK; },
                [&](const QString &, const QString &, const QString &, bool *) {
                    presented = true;
                    return QString();
                });
        }
        StderrCapture capture;
        const int answer = MsgBox(QStringLiteral("Línea uno\r\nLínea dos"),
            vbYesNo | vbDefaultButton2, QStringLiteral("Copia"));
        const QString typed = InputBox(QStringLiteral("Usuario"), {}, QStringLiteral("admin"));
        const QString folder = BrowseForFolder(QStringLiteral("Destino"));
        const QString err = capture.text();

        QVERIFY(!presented);
        QCOMPARE(answer, int(vbNo));
        QCOMPARE(typed, QStringLiteral("admin"));
        QCOMPARE(folder, QString());
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).contains(QStringLiteral("Copia")), qPrintable(err));
        QVERIFY2(lines.at(0).contains(QStringLiteral("Línea uno Línea dos")), qPrintable(err));
        QVERIFY2(lines.at(1).contains(QStringLiteral("Usuario")), qPrintable(err));
        QVERIFY2(lines.at(2).contains(QStringLiteral("Destino")), qPrintable(err));
    }
};

QTEST_APPLESS_MAIN(TstMsgbox)
#include "tst_msgbox.moc"
