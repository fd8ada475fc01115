// The translation table: Lang/Lang.csv, the local overrides and the shipped table itself.
#include "ado_fixture.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/files/TextFile.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using OvObjects::Ov_C_Ado;

class TstTranslation final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void translate_data();
    void translate();
    void untranslatedTextsAreTraced();
    void failures_data();
    void failures();
    void setupRefusesWithoutItsFiles();
    void shippedTable();
};

void TstTranslation::initTestCase()
{
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
}

void TstTranslation::translate_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString names = u"Nombre;Name;Nome;Nom\r\nPaciente;Patient;Paciente;Pacient\r\n"_s;
    QTest::newRow("english") << u"en"_s << names << QString() << u"Nombre"_s << u"Name"_s;
    QTest::newRow("leading blank and final colon kept")
        << u"en"_s << names << QString() << u" nombre:"_s << u" Name:"_s;
    QTest::newRow("catalan") << u"ca"_s << names << QString() << u"NOMBRE"_s << u"Nom"_s;
    QTest::newRow("spanish shows the key")
        << u"es"_s << names << QString() << u"paciente"_s << u"Paciente"_s;
    QTest::newRow("other language reads English")
        << u"de"_s << names << QString() << u"Paciente"_s << u"Patient"_s;
    QTest::newRow("fifth field for every language")
        << u"pt"_s << u"Nombre;Name;Nome;Nom;Apellido\r\n"_s << QString() << u"Nombre"_s
        << u"Apellido"_s;
    QTest::newRow("empty field gives empty text")
        << u"pt"_s << u"Aviso;Warning;;Avís\r\n"_s << QString() << u"Aviso"_s << QString();
    QTest::newRow("apostrophes removed before the look-up")
        << u"en"_s << u"No existe el registro X;No record X\r\n"_s << QString()
        << u"No existe el registro 'X'"_s << u"No record X"_s;
    QTest::newRow("unknown text trimmed, without apostrophes")
        << u"en"_s << names << QString() << u"  No existe el 'registro'  "_s
        << u" No existe el registro"_s;
    QTest::newRow("line breaks in a translation")
        << u"en"_s << u"Uno//dos;One//two;Um//dois;U//dos\r\n"_s << QString() << u"uno//DOS"_s
        << u"One\r\ntwo"_s;
    QTest::newRow("line breaks in an unknown text")
        << u"en"_s << names << QString() << u"a//b:"_s << u"a\r\nb:"_s;
    QTest::newRow("empty text") << u"en"_s << names << QString() << QString() << QString();
    QTest::newRow("first line of a key wins")
        << u"en"_s << u"Clave;First;P;C\r\n\r\n   \r\nclave;Second;P;C\r\n"_s << QString()
        << u"Clave"_s << u"First"_s;
    QTest::newRow("override in Spanish matches the key")
        << u"es"_s << names << u"Paciente;Mascota\r\n"_s << u"Paciente"_s << u"Mascota"_s;
    QTest::newRow("override in English matches the English text")
        << u"en"_s << names << u" patient ; Pet \r\n"_s << u"Paciente"_s << u"Pet"_s;
    QTest::newRow("override written against the key does nothing in English")
        << u"en"_s << names << u"Paciente;Mascota\r\n"_s << u"Paciente"_s << u"Patient"_s;
    QTest::newRow("overrides see earlier overrides")
        << u"en"_s << names << u"Patient;Pet\r\nPet;Animal\r\n"_s << u"Paciente"_s << u"Animal"_s;
    QTest::newRow("override with an empty text in Portuguese replaces the first row")
        << u"pt"_s << names << u" ;Primeiro\r\n"_s << u"Nombre"_s << u"Primeiro"_s;
}

void TstTranslation::translate()
{
    QFETCH(QString, lang);
    QFETCH(QString, table);
    QFETCH(QString, custom);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    testsupport::Installation inst(u"[Console]\r\nLang="_s + lang + u"\r\n"_s);
    inst.writeLang(table);
    inst.writeCustom(custom);
    dbtest::setup(inst);
    Ov_C_Ado ado;
    ado.Translate_Setup();
    QCOMPARE(ado.Translate(text), expected);
}

void TstTranslation::untranslatedTextsAreTraced()
{
    testsupport::Installation inst(u"[Console]\r\nLang=en\r\nDebug=2\r\n"_s);
    dbtest::setup(inst);
    Ov_C_Ado ado;
    ado.Translate_Setup();
    QCOMPARE(ado.Translate(u"No existe el registro 'X':"_s), u"No existe el registro X:"_s);
    QCOMPARE(ado.Translate(QString()), QString());
    QCOMPARE(ado.Translate(u"Nombre"_s), u"Name"_s);

    QStringList lines;
    QVERIFY(platform::text::readLines(inst.path(u"Data/ErrorReport.log"_s), lines));
    QCOMPARE(lines,
        QStringList { u"Trace: Ov_C_Ado|Translate| No Traducido: No existe el registro X"_s });
}

void TstTranslation::failures_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("custom"); // "-" for no file
    QTest::addColumn<int>("number");

    QTest::newRow("no override file")
        << u"es"_s << u"Nombre;Name;Nome;Nom\r\n"_s << u"-"_s << int(platform::errFileNotFound);
    QTest::newRow("line without the language's field")
        << u"ca"_s << u"Nombre;Name;Nome;Nom\r\nCorto;Short\r\n"_s << QString()
        << int(platform::errSubscriptOutOfRange);
    QTest::newRow("matching override without a replacement")
        << u"es"_s << u"Nombre;Name;Nome;Nom\r\n"_s << u"nombre\r\n"_s
        << int(platform::errSubscriptOutOfRange);
}

void TstTranslation::failures()
{
    QFETCH(QString, lang);
    QFETCH(QString, table);
    QFETCH(QString, custom);
    QFETCH(int, number);

    testsupport::Installation inst(u"[Console]\r\nLang="_s + lang + u"\r\n"_s);
    inst.writeLang(table);
    if (custom == u"-"_s)
        QFile::remove(inst.path(u"Data/Lang.custom.csv"_s));
    else
        inst.writeCustom(custom);
    dbtest::setup(inst);

    Ov_C_Ado ado;
    // A table never loaded cannot translate.
    try {
        ado.Translate(u"Nombre"_s);
        QFAIL("Translate without a table");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errSubscriptOutOfRange));
        QCOMPARE(e.description, u"\r\nOv_C_Ado::Translate SQL="_s);
    }
    // Setup passes the failure on with its own line after the loader's.
    try {
        ado.Setup();
        QFAIL("Setup with a broken translation");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(number));
        QVERIFY2(e.description.startsWith(u"\r\nOv_C_Ado::Translate_Setup "_s),
            qPrintable(e.description));
        QVERIFY2(e.description.endsWith(u"\r\nOv_C_Ado::Setup "_s), qPrintable(e.description));
        QCOMPARE(e.description.count(u"\r\n"_s), 2);
    }
    // The rows read before the failure stay.
    QCOMPARE(ado.Translate(u"Nombre"_s), lang == u"ca"_s ? u"Nom"_s : u"Nombre"_s);
}

void TstTranslation::setupRefusesWithoutItsFiles()
{
    for (const QString &missing : { u"Data/Kivora.ini"_s, u"Lang/Lang.csv"_s }) {
        testsupport::Installation inst(u"[Console]\r\nLang=es\r\n"_s);
        dbtest::setup(inst);
        QFile::remove(inst.path(missing));
        platform::ui::TestHook::clear();
        Ov_C_Ado ado;
        QVERIFY(!ado.Setup());
        const auto shown = platform::ui::TestHook::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().prompt, u"Cannot find "_s + inst.path(missing));
        QCOMPARE(shown.first().title, u"File Missing"_s);
        QCOMPARE(shown.first().style, int(platform::ui::vbCritical));
    }
}

// The table shipped with the program: Windows-1252 lines "Spanish;English;Portuguese;Catalan"
// ended by CR LF, keys that Translate can find, each once; every language shows its text.
void TstTranslation::shippedTable()
{
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s;
    QFile f(shipped);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!platform::text::isUtf8WithBom(bytes));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    for (const char undefined : { '\x81', '\x8d', '\x8f', '\x90', '\x9d' })
        QVERIFY(!bytes.contains(undefined));

    const QStringList lines = platform::text::splitLines(platform::text::decode1252(bytes));
    QSet<QString> keys;
    QList<QStringList> entries;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(';'));
        QVERIFY2(fields.size() == 4 || fields.size() == 5, qPrintable(line));
        for (const QString &field : fields)
            QVERIFY2(field == field.trimmed() && !field.isEmpty(), qPrintable(line));
        const QString key = fields.first();
        QVERIFY2(
            !key.contains(QLatin1Char('\'')) && !key.endsWith(QLatin1Char(':')), qPrintable(key));
        QVERIFY2(!keys.contains(key.toLower()), qPrintable(u"twice: "_s + key));
        keys.insert(key.toLower());
        entries.append(fields);
    }

    const QStringList langs { u"es"_s, u"en"_s, u"pt"_s, u"ca"_s };
    for (int c = 0; c < langs.size(); ++c) {
        testsupport::Installation inst(u"[Console]\r\nLang="_s + langs.at(c) + u"\r\n"_s);
        QFile::remove(inst.path(u"Lang/Lang.csv"_s));
        QVERIFY(QFile::copy(shipped, inst.path(u"Lang/Lang.csv"_s)));
        dbtest::setup(inst);
        Ov_C_Ado ado;
        ado.Translate_Setup();
        for (const QStringList &fields : std::as_const(entries)) {
            QString expected = fields.size() == 5 ? fields.at(4) : fields.at(c);
            expected.replace(u"//"_s, u"\r\n"_s);
            QCOMPARE(ado.Translate(fields.first()), expected);
        }
    }
}

QTEST_GUILESS_MAIN(TstTranslation)
#include "tst_translation.moc"
