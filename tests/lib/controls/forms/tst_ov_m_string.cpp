// The control library's case and accent helpers.
#include "controls/forms/Ov_M_String.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace Ov_M_String = OvControls::Ov_M_String;

class TstOvMString : public QObject
{
    Q_OBJECT

private slots:
    void properCase_data();
    void properCase();
    void accentsOut_data();
    void accentsOut();
    void caseKey_data();
    void caseKey();
};

void TstOvMString::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("joining word in lower case, la is not one")
        << u"juan de la cruz"_s << u"Juan de La Cruz"_s;
    QTest::newRow("capitals turned, y lowered") << u"PEDRO Y MARIA"_s << u"Pedro y Maria"_s;
    QTest::newRow("a point starts a word") << u"a.b c"_s << u"A.B C"_s;
    QTest::newRow("first word keeps its capital") << u"de la casa"_s << u"De La Casa"_s;
    QTest::newRow("last word keeps its capital") << u"casa de"_s << u"Casa De"_s;
    QTest::newRow("every small word") << u"uno a dos con tres en cuatro por cinco y seis"_s
                                      << u"Uno a Dos con Tres en Cuatro por Cinco y Seis"_s;
    // One pass shares no blank between two matches.
    QTest::newRow("second of two equal words") << u"casa de de pan"_s << u"Casa de De Pan"_s;
    QTest::newRow("accented letters") << u"ángel ñandú"_s << u"Ángel Ñandú"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TstOvMString::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Ov_M_String::Str_ProperCase(text), expected);
}

void TstOvMString::accentsOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("expected");
    QTest::newRow("acute accents out") << u"Camión Ámbar"_s << false << u"Camion Ambar"_s;
    QTest::newRow("and in upper case") << u"Camión Ámbar"_s << true << u"CAMION AMBAR"_s;
    QTest::newRow("every vowel both cases") << u"áéíóú ÁÉÍÓÚ"_s << false << u"aeiou AEIOU"_s;
    QTest::newRow("ñ, ü and grave accents stay")
        << u"niño pingüino à"_s << false << u"niño pingüino à"_s;
    QTest::newRow("ñ upper-cased, not taken out") << u"añó"_s << true << u"AÑO"_s;
    QTest::newRow("empty") << QString() << true << QString();
}

void TstOvMString::accentsOut()
{
    QFETCH(QString, text);
    QFETCH(bool, upper);
    QFETCH(QString, expected);
    QString inOut = text;
    QCOMPARE(Ov_M_String::Str_AccentsOut(inOut, upper), expected);
    QCOMPARE(inOut, expected);
}

void TstOvMString::caseKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("expected");
    QTest::newRow("a up") << 97 << true << 65;
    QTest::newRow("z up") << 122 << true << 90;
    QTest::newRow("A down") << 65 << false << 97;
    QTest::newRow("Z down") << 90 << false << 122;
    QTest::newRow("A up stays") << 65 << true << 65;
    QTest::newRow("a down stays") << 97 << false << 97;
    QTest::newRow("ñ up") << 241 << true << 209;
    QTest::newRow("Ñ down") << 209 << false << 241;
    QTest::newRow("ñ down stays") << 241 << false << 241;
    const int lower[] = { 225, 233, 237, 243, 250 };
    const int upper[] = { 193, 201, 205, 211, 218 };
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("%d up", lower[i]) << lower[i] << true << upper[i];
        QTest::addRow("%d down", upper[i]) << upper[i] << false << lower[i];
    }
    QTest::newRow("ü up stays") << 252 << true << 252;
    QTest::newRow("Ü down stays") << 220 << false << 220;
    QTest::newRow("digit") << 49 << true << 49;
    QTest::newRow("before a") << 96 << true << 96;
    QTest::newRow("after Z") << 91 << false << 91;
}

void TstOvMString::caseKey()
{
    QFETCH(int, key);
    QFETCH(bool, upper);
    QFETCH(int, expected);
    Ov_M_String::Str_CaseKey(key, upper);
    QCOMPARE(key, expected);
}

QTEST_APPLESS_MAIN(TstOvMString)
#include "tst_ov_m_string.moc"
