// Mail merge on RTF letter templates: escaping, the fields and placeholders replaced against a
// golden letter, documents that are cut or malformed, the data's CSV and tab forms.
#include "platform/core/merge/MailMerge.h"

#include "platform/core/text/Rtf.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace Qt::StringLiterals;
using platform::MailMerge;

namespace {

QByteArray readData(const QString &name)
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/merge/"_s + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstMailMerge final : public QObject
{
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void golden();
    void malformed_data();
    void malformed();
    void skeletonMergesBack();
    void splitPlaceholders_data();
    void splitPlaceholders();
    void officeTemplates();
    void dataForms();
};

void TstMailMerge::escape_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("plain") << u"Toby 3"_s << 1252 << QByteArray("Toby 3");
    QTest::newRow("specials") << u"a\\b{c}"_s << 1252 << QByteArray("a\\\\b\\{c\\}");
    QTest::newRow("code page") << u"Núñez €"_s << 1252 << QByteArray("N\\'fa\\'f1ez \\'80");
    QTest::newRow("outside the code page")
        << u"Łódź"_s << 1252 << QByteArray("{\\uc1\\u321?}\\'f3d{\\uc1\\u378?}");
    QTest::newRow("above 32767 and surrogates")
        << u"\uFB01\U0001F600"_s << 1252
        << QByteArray("{\\uc1\\u-1279?}{\\uc1\\u-10179?}{\\uc1\\u-8704?}");
    QTest::newRow("other code page") << u"é"_s << 1251 << QByteArray("{\\uc1\\u233?}");
    QTest::newRow("breaks and tabs")
        << u"a\r\nb\nc\rd\te"_s << 1252 << QByteArray("a\\line b\\line c\\line d\\tab e");
    QTest::newRow("control characters") << u"a\u0001b\u007F"_s << 1252 << QByteArray("ab");
}

void TstMailMerge::escape()
{
    QFETCH(QString, value);
    QFETCH(int, codePage);
    QFETCH(QByteArray, rtf);
    QCOMPARE(MailMerge::escape(value, codePage), rtf);
}

// A template as a word processor writes it: fields with formatted results, placeholders in
// both encodings, an unknown field and placeholder, quoted text, another field, a picture.
void TstMailMerge::golden()
{
    const QByteArray rtf = readData(u"letter-template.rtf"_s);
    QVERIFY(!rtf.isEmpty());
    QCOMPARE(MailMerge::codePage(rtf), 1252);
    const QStringList fields { u"Id"_s, u"Patient"_s, u"Client"_s, u"Address"_s, u"City"_s,
        u"Notes"_s };
    const QStringList values { u"17"_s, u"Ñico \\ {Toby}"_s, u"José Núñez"_s, u"C/ Mayor, 5"_s,
        u"Łódź"_s, u"Línea 1\r\nLínea 2"_s };

    const MailMerge::Result r = MailMerge::merge(rtf, fields, values);

    QCOMPARE(r.replaced, 6);
    QCOMPARE(r.unknown, (QStringList { u"Desconocido"_s, u"Hola"_s, u"una cita"_s }));
    const QByteArray golden = readData(u"letter-golden.rtf"_s);
    QVERIFY(!golden.isEmpty());
    QCOMPARE(r.rtf, golden);
}

void TstMailMerge::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("merged");
    QTest::newRow("cut inside a field")
        << QByteArray("{\\rtf1 \\'abId\\'bb {\\field{\\*\\fldinst MERGEFIELD Id")
        << QByteArray("{\\rtf1 7 {7}");
    QTest::newRow("cut placeholder")
        << QByteArray("{\\rtf1 \\'abId") << QByteArray("{\\rtf1 \\'abId");
    QTest::newRow("cut hex and control word")
        << QByteArray("{\\rtf1 \\'a") << QByteArray("{\\rtf1 \\'a");
    QTest::newRow("lone backslash") << QByteArray("\\'abId\\'bb\\") << QByteArray("7\\");
    QTest::newRow("more closes than opens") << QByteArray("}}\\'abId\\'bb}") << QByteArray("}}7}");
    QTest::newRow("binary data past the end")
        << QByteArray("{\\pict\\bin999 \\'abId\\'bb") << QByteArray("{\\pict\\bin999 \\'abId\\'bb");
    QTest::newRow("binary braces") << QByteArray("{\\rtf1 {\\bin4 {{{{}\\'abId\\'bb}")
                                   << QByteArray("{\\rtf1 {\\bin4 {{{{}7}");
    QTest::newRow("empty placeholder and nested marks")
        << QByteArray("\\'ab\\'bb \\'ab\\'abId\\'bb") << QByteArray("\\'ab\\'bb \\'ab7");
    QTest::newRow("bare control word before")
        << QByteArray("\\b\\'abId\\'bb\\b0") << QByteArray("\\b 7\\b0");
    QTest::newRow("field without result")
        << QByteArray("{\\field{\\*\\fldinst MERGEFIELD id}}") << QByteArray("{7}");
    QTest::newRow("huge parameter")
        << QByteArray("\\uc99999999999999 \\'abId\\'bb") << QByteArray("\\uc99999999999999 7");
}

void TstMailMerge::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, merged);
    QCOMPARE(MailMerge::merge(rtf, { u"Id"_s }, { u"7"_s }).rtf, merged);
}

void TstMailMerge::splitPlaceholders_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<QStringList>("unknown");
    QTest::newRow("name bolded inside the guillemets")
        << QByteArray("{\\rtf1 A \\'ab{\\b Patient}\\'bb.}") << QByteArray("{\\rtf1 A {\\b Kira}.}")
        << QStringList();
    QTest::newRow("guillemet and name in different groups")
        << QByteArray("{\\rtf1 {\\loch \\u171\\'abPat}{\\loch\\cf17\\loch\r\nient\\u187\\'bb}.}")
        << QByteArray("{\\rtf1 {\\loch Kira}{\\loch\\cf17\\loch\r\n}.}") << QStringList();
    QTest::newRow("formatting word inside the name")
        << QByteArray("{\\rtf1 \\'abPa\\i tient\\i0\\'bb}") << QByteArray("{\\rtf1 Kira\\i \\i0}")
        << QStringList();
    QTest::newRow("a paragraph between: no placeholder")
        << QByteArray("{\\rtf1 \\'abPat\\par ient\\'bb}")
        << QByteArray("{\\rtf1 \\'abPat\\par ient\\'bb}") << QStringList();
    QTest::newRow("split unknown name reported")
        << QByteArray("{\\rtf1 \\'ab{\\b Nombre}\\'bb}")
        << QByteArray("{\\rtf1 \\'ab{\\b Nombre}\\'bb}") << QStringList { u"Nombre"_s };
    QTest::newRow("a bookmark inside: no placeholder")
        << QByteArray("{\\rtf1 \\'ab{\\*\\bkmkstart x}Patient\\'bb}")
        << QByteArray("{\\rtf1 \\'ab{\\*\\bkmkstart x}Patient\\'bb}") << QStringList();
}

void TstMailMerge::splitPlaceholders()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, merged);
    QFETCH(QStringList, unknown);
    const MailMerge::Result r = MailMerge::merge(rtf, { u"Patient"_s }, { u"Kira"_s });
    QCOMPARE(r.rtf, merged);
    QCOMPARE(r.unknown, unknown);
}

// Templates saved by LibreOffice: as RTF with a placeholder bolded inside its guillemets and
// one split by a colour, as Word 97 and as .docx, which are no RTF.
void TstMailMerge::officeTemplates()
{
    const QByteArray rtf = readData(u"letter-split.rtf"_s);
    QCOMPARE(MailMerge::kind(rtf), MailMerge::Kind::Rtf);
    QCOMPARE(MailMerge::kind(readData(u"letter-word97.doc"_s)), MailMerge::Kind::WordBinary);
    QCOMPARE(MailMerge::kind(readData(u"letter.docx"_s)), MailMerge::Kind::Zip);
    QCOMPARE(MailMerge::kind("plain text"), MailMerge::Kind::Other);

    const MailMerge::Result r
        = MailMerge::merge(rtf, { u"Client"_s, u"Patient"_s, u"Birth"_s, u"Veterinarian"_s },
            { u"José Núñez"_s, u"Kira"_s, u"01/02/2020"_s, u"Dra. Sanz"_s });
    QCOMPARE(r.replaced, 4);
    QVERIFY(r.unknown.isEmpty());
    QTextDocument doc;
    platform::rtf::read(r.rtf, doc);
    QCOMPARE(doc.toPlainText(),
        u"Estimado José Núñez:\nLe recordamos la vacuna de Kira, nacido el 01/02/2020.\n"
        u"Un saludo, Dra. Sanz."_s);
    // The client's name keeps the bold it was given.
    const QTextBlock first = doc.begin();
    bool bold = false;
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == u"José Núñez"_s)
            bold = it.fragment().charFormat().fontWeight() >= QFont::Bold;
    }
    QVERIFY(bold);
}

// A new template lists every field, and merging it gives each value on its line.
void TstMailMerge::skeletonMergesBack()
{
    const QStringList fields { u"Id"_s, u"Patient"_s, u"Age"_s };
    const QByteArray rtf = MailMerge::skeleton(u"Vacunación"_s, fields);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("{\\b Vacunaci\\'f3n}"));
    QVERIFY(rtf.contains("\\'abPatient\\'bb\\par"));
    const MailMerge::Result r = MailMerge::merge(rtf, fields, { u"3"_s, u"Kira"_s, u"2 años"_s });
    QCOMPARE(r.replaced, 3);
    QVERIFY(r.rtf.contains("\\par\r\n3\\par\r\nKira\\par\r\n2 a\\'f1os\\par\r\n}"));
}

void TstMailMerge::dataForms()
{
    const MailMerge::Data d
        = MailMerge::fromTabText(u"dummy\tname\r\ndummy\tClínica \"Sur\"; S.L.\r\n\r\nx"_s);
    QCOMPARE(d.fields, (QStringList { u"dummy"_s, u"name"_s }));
    QCOMPARE(d.records.size(), 2);
    QCOMPARE(d.records.at(0), (QStringList { u"dummy"_s, u"Clínica \"Sur\"; S.L."_s }));
    QCOMPARE(d.records.at(1), (QStringList { u"x"_s, QString() }));
    QCOMPARE(
        MailMerge::csvText(d), u"dummy;name\r\ndummy;\"Clínica \"\"Sur\"\"; S.L.\"\r\nx;\r\n"_s);
    QVERIFY(MailMerge::fromTabText(QString()).fields.isEmpty());
}

QTEST_MAIN(TstMailMerge)
#include "tst_mailmerge.moc"
