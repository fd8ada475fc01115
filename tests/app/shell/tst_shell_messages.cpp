// The message catalogue: its rows, their translation and the seven kinds of showing them.
#include "installation.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_F_Conexion.h"
#include "AA_M.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_C.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Host.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace ui = platform::ui;
using Kivora::XX_M_Message::message;
using Kivora::XX_M_Message::messageSource;
using Kivora::XX_M_Message::messageText;

namespace {

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        // The characters the table's texts use fit one byte; the few of 0x80-0x9f do not.
        static const QHash<char16_t, char> high { { u'\u20ac', char(0x80) },
            { u'\u2019', char(0x92) } };
        out += c.unicode() < 256 ? char(c.unicode()) : high.value(c.unicode(), '?');
    }
    return out;
}

QString shippedLang()
{
    return QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s;
}

// An ordinary window with its status bar and form manager.
class StatusWindow final : public platform::Form
{
public:
    StatusWindow()
    {
        setObjectName(u"frmStatus"_s);
        auto *bar = new platform::Bar(this);
        bar->setObjectName(u"statusbar"_s);
        bar->addBand(u"Status"_s, platform::BandKind::Status);
        bar->addTool(u"Status"_s, u"p0"_s, {});
        bar->addTool(u"Status"_s, u"p1"_s, {});
        frm = new OvControls::Frm(this);
    }
    OvControls::Frm *frm = nullptr;
};

} // namespace

class TstShellMessages final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void catalogue();
    void texts_data();
    void texts();
    void boxes_data();
    void boxes();
    void question();
    void panels_data();
    void panels();
    void mainWindowPanel();
    void translationTable();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellMessages::initTestCase()
{
    ui::installWidgetDialogs();
    m_inst = std::make_unique<testsupport::Installation>(u"[Console]\r\nLang=es\r\n"_s);
    QFile::remove(m_inst->path(u"Lang/Lang.csv"_s));
    QVERIFY(QFile::copy(shippedLang(), m_inst->path(u"Lang/Lang.csv"_s)));
    OvObjects::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath());
    Kivora::AA_M::oAdo().Translate_Setup();
    OvControls::Ov_C::Setup(&platform::defaultHostApp(), &platform::defaultHostScreen(),
        m_inst->root, m_inst->iniPath(), &Kivora::AA_M::oAdo(), &Kivora::AA_M::mainWindow());
    ui::TestHook::enable();
}

void TstShellMessages::cleanupTestCase()
{
    ui::TestHook::disable();
    Kivora::AA_M::resetState();
}

void TstShellMessages::init()
{
    ui::TestHook::clear();
}

void TstShellMessages::catalogue()
{
    QList<int> empty;
    int rows = 0;
    for (int id = 1; id <= Kivora::XX_M_Message::kLastId; ++id) {
        if (messageSource(id).isEmpty())
            empty << id;
        else
            ++rows;
    }
    QCOMPARE(rows, 490);
    const QList<int> expected { 12, 21, 25, 26, 109, 112, 113, 181, 182, 254, 255, 320, 323, 324,
        325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 473, 509, 510, 511, 512, 513,
        514, 515, 516 };
    QCOMPARE(empty, expected);
    for (int id : { 0, -1, 113, 526, 600 })
        QCOMPARE(messageSource(id), QString());
    QCOMPARE(messageSource(1), u"Abrir Cajón?"_s);
    QCOMPARE(messageSource(115),
        u"Archivo gráfico inexistente.//Debe crear el archivo Logo.bmp.//Luego guardelo en la "
        u"carpeta "_s);
    QCOMPARE(messageSource(190), u"La carpeta donde debe guardar las imágenes es:"_s);
    QCOMPARE(messageSource(300), u"\"Sí\""_s);
    QCOMPARE(messageSource(301), u"\"No\""_s);
    QCOMPARE(messageSource(521), u"El usuario ha cancelado la acción."_s);
    QVERIFY(messageSource(523).endsWith(u"«Formato de texto enriquecido (.rtf)»."_s));
    QCOMPARE(messageSource(522),
        u"No se puede escribir en la carpeta de datos. Compruebe sus permisos."_s);
    QVERIFY(
        messageSource(31).startsWith(u"Necesita créditos para el envío de Sms. Contáctenos en "_s));
    QVERIFY(messageSource(31).endsWith(u".example"_s));
}

void TstShellMessages::texts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("113") << 113 << QString();
    QTest::newRow("600") << 600 << QString();
    QTest::newRow("110") << 110 << u"No tiene permiso para realizar esta operación."_s;
    QTest::newRow("125 on three lines")
        << 125
        << u"Escriba la nueva fecha.\r\nFormato de la fecha: xx/xx/xxxx\r\nEjemplo: 12/01/2050"_s;
    QTest::newRow("115 loses its final blank")
        << 115
        << u"Archivo gráfico inexistente.\r\nDebe crear el archivo Logo.bmp.\r\nLuego guardelo en "
           u"la carpeta"_s;
    QTest::newRow("190 keeps its colon")
        << 190 << u"La carpeta donde debe guardar las imágenes es:"_s;
}

void TstShellMessages::texts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(messageText(id), text);
}

void TstShellMessages::boxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("titleId");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");
    const QString n110 = u"No tiene permiso para realizar esta operación."_s;
    QTest::newRow("4 titled Aviso")
        << 4 << 110 << 0 << n110 << u"Aviso"_s << int(ui::vbOKOnly | ui::vbInformation);
    QTest::newRow("4 with title 100")
        << 4 << 110 << 100 << n110 << u"Aviso"_s << int(ui::vbOKOnly | ui::vbInformation);
    QTest::newRow("4 with title 103")
        << 4 << 110 << 103 << n110 << u"Confirmación"_s << int(ui::vbOKOnly | ui::vbInformation);
    QTest::newRow("5 ignores the title") << 5 << 110 << 123 << n110 << u"Operación Cancelada"_s
                                         << int(ui::vbOKOnly | ui::vbCritical);
    QTest::newRow("6 default prompt")
        << 6 << 0 << 100 << u"¿Está seguro de realizar la operación?"_s << u"Confirmación"_s
        << int(ui::vbYesNo | ui::vbQuestion);
    QTest::newRow("6 prompt 144") << 6 << 144 << 0 << u"¿Está seguro de eliminar este registro?"_s
                                  << u"Confirmación"_s << int(ui::vbYesNo | ui::vbQuestion);
    QTest::newRow("4 without text")
        << 4 << 113 << 0 << QString() << u"Aviso"_s << int(ui::vbOKOnly | ui::vbInformation);
}

void TstShellMessages::boxes()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, titleId);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(int, style);
    message(kind, id, titleId);
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, prompt);
    QCOMPARE(shown.at(0).title, title);
    QCOMPARE(shown.at(0).style, style);
}

void TstShellMessages::question()
{
    ui::TestHook::pushAnswer(ui::vbYes);
    QCOMPARE(message(6, 0, 0), QVariant(true));
    ui::TestHook::pushAnswer(ui::vbNo);
    QCOMPARE(message(6, 0, 0), QVariant(false));
    for (int kind : { 4, 5 }) {
        ui::TestHook::pushAnswer(ui::vbOK);
        QVERIFY(!message(kind, 110, 0).isValid());
    }
    // Kinds outside 0 to 6 show nothing.
    ui::TestHook::clear();
    for (int kind : { 7, -1 })
        QVERIFY(!message(kind, 110, 0).isValid());
    QVERIFY(ui::TestHook::shown().isEmpty());
}

void TstShellMessages::panels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ticks");
    QTest::newRow("0 saved") << 0 << 110 << u"Los datos han sido guardados."_s << 200;
    QTest::newRow("1 save first") << 1 << 110
                                  << u"Guarde el registro antes de ejecutar esta operación."_s
                                  << 200;
    QTest::newRow("2 the message")
        << 2 << 110 << u"No tiene permiso para realizar esta operación."_s << 400;
}

void TstShellMessages::panels()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(int, ticks);
    StatusWindow w;
    w.Show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!message(kind, id, 0).isValid());
    QCOMPARE(w.frm->Status_Panel_Get(0), text);
    QVERIFY(ui::TestHook::shown().isEmpty());
    // The text stays for its ticks of the form manager's beat.
    for (int i = 1; i < ticks; ++i)
        w.frm->tick();
    QCOMPARE(w.frm->Status_Panel_Get(0), text);
    w.frm->tick();
    QCOMPARE(w.frm->Status_Panel_Get(0), QString());
    w.Unload();
}

void TstShellMessages::mainWindowPanel()
{
    Kivora::AA_F &main = Kivora::AA_M::mainWindow();
    main.Load();
    StatusWindow w;
    w.Show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    message(3, 110, 0);
    QCOMPARE(main.frm()->Status_Panel_Get(0), u"Cargando pantalla. Espere por favor..."_s);
    QCOMPARE(w.frm->Status_Panel_Get(0), QString());
    w.Unload();
}

// Every catalogue text, every caption and tooltip of the shell's windows and every text the
// start-up shows is a key of the shipped table, once, with its three translations.
void TstShellMessages::translationTable()
{
    QFile f(shippedLang());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.contains("\r\n\r\n"));
    QHash<QString, QStringList> table;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        QVERIFY2(line.endsWith('\r'), line.constData());
        // Windows-1252: every byte is a character, so the table reads back byte for byte.
        const QString text = QString::fromLatin1(line.chopped(1));
        const QStringList fields = text.split(u';');
        const QString key = fields.at(0).trimmed().toLower();
        QVERIFY2(!table.contains(key), qPrintable(fields.at(0)));
        table.insert(key, fields);
    }
    // The key a text is looked up under: no apostrophes, no final colon, no outer blanks.
    auto keyOf = [](QString text) {
        text.remove(u'\'');
        if (text.endsWith(u':'))
            text.chop(1);
        return text.trimmed();
    };
    auto check = [&](const QString &text) {
        const QString key = keyOf(text);
        if (key.isEmpty())
            return;
        const QStringList fields = table.value(QString::fromLatin1(toCp1252(key)).toLower());
        QVERIFY2(fields.size() == 4, qPrintable(u"not in Lang.csv: "_s + key));
        for (int i = 1; i < 4; ++i)
            QVERIFY2(!fields.at(i).trimmed().isEmpty(), qPrintable(key));
    };
    for (int id = 1; id <= Kivora::XX_M_Message::kLastId; ++id)
        check(messageSource(id));
    Kivora::AA_F_Conexion dialog;
    QList<QWidget *> windows { &dialog, &Kivora::AA_M::mainWindow() };
    for (QWidget *w : windows) {
        check(platform::Control(w).caption());
        for (const platform::Control &c : platform::Controls(w)) {
            if (c.kind() == platform::ControlKind::Bar) {
                auto *bar = qobject_cast<platform::Bar *>(c.widget());
                for (const QString &band : bar->bandNames()) {
                    for (const QString &tool : bar->bands(band).toolNames()) {
                        const platform::BarTool t = bar->bands(band).tools(tool);
                        check(t.caption());
                        check(t.toolTipText());
                        check(t.description());
                    }
                }
                continue;
            }
            if (c.kind() != platform::ControlKind::TextBox)
                check(c.caption());
            check(c.toolTipText());
        }
    }
    for (const QString &text : { u"No se puede conectar a la base de datos."_s,
             u"Verifique si el acceso al servidor está bloqueado o ha cambiado su ip."_s,
             u"Kivora ya está ejecutándose"_s, u"Debe actualizar la aplicación a la versión"_s,
             u"Debe actualizar el servidor a la versión"_s, u"My-Sql no instalado."_s,
             u"Kivora Windows"_s })
        check(text);
}

QTEST_MAIN(TstShellMessages)
#include "tst_shell_messages.moc"
