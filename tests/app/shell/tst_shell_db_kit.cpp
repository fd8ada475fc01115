// The window kit's field builders on the restored demo database: each box bound to a column
// takes that column's length, and a box given a place sits there in twips.
#include "shell_fixture.h"

#include "kit/Fields.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace Fields = Kivora::kit::Fields;

class TstShellDbKit final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boxTakesItsColumnsLength_data();
    void boxTakesItsColumnsLength();
    void memoIsCutAtItsColumnsLength();
    void placedInTwips();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellDbKit::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    m_demo->db.exec(u"CREATE TABLE kitprobe (nIdKitProbe INT PRIMARY KEY, sCorto VARCHAR(7),"
                    u" sLargo VARCHAR(300), sFijo CHAR(3), mNota TEXT, nNumero INT)"_s);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(shelltest::logIn(*m_inst, 3, u"cnavarro"_s));
    platform::ui::TestHook::clear();
}

void TstShellDbKit::cleanupTestCase()
{
    shelltest::resetProgram();
    m_inst.reset();
    m_demo.reset();
}

void TstShellDbKit::boxTakesItsColumnsLength_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("ownLimit");
    QTest::addColumn<int>("expected");
    const int none = QLineEdit().maxLength();
    QTest::newRow("varchar") << u"sCorto"_s << 0 << 7;
    QTest::newRow("tag in another case") << u"SLARGO"_s << 0 << 300;
    QTest::newRow("char") << u"sFijo"_s << 0 << 3;
    QTest::newRow("own limit shorter") << u"sLargo"_s << 50 << 50;
    QTest::newRow("own limit longer") << u"sCorto"_s << 50 << 7;
    QTest::newRow("text column") << u"mNota"_s << 0 << none;
    QTest::newRow("number column") << u"nNumero"_s << 0 << none;
    QTest::newRow("no such column") << u"sOtro"_s << 0 << none;
    QTest::newRow("unbound") << QString() << 0 << none;
}

void TstShellDbKit::boxTakesItsColumnsLength()
{
    QFETCH(QString, column);
    QFETCH(int, ownLimit);
    QFETCH(int, expected);
    QWidget form;
    QLineEdit *box = Fields::box(&form, u"txtProbe_TX"_s, column, ownLimit);
    QComboBox *combo = Fields::combo(&form, u"cboProbe_TX"_s, column, true, ownLimit);
    Fields::limitToColumns(&form, u"kitprobe"_s);
    QCOMPARE(box->maxLength(), expected);
    QCOMPARE(combo->lineEdit()->maxLength(), expected);
    QCOMPARE(platform::Control(box).tag(), column);
}

void TstShellDbKit::memoIsCutAtItsColumnsLength()
{
    QWidget form;
    QPlainTextEdit *bound = Fields::memo(&form, u"txtCorto_TX"_s, u"sCorto"_s);
    QPlainTextEdit *free = Fields::memo(&form, u"txtNota_TX"_s, u"mNota"_s);
    Fields::limitToColumns(&form, u"kitprobe"_s);
    bound->setPlainText(u"abcdefghij"_s);
    free->setPlainText(u"abcdefghij"_s);
    QCOMPARE(bound->toPlainText(), u"abcdefg"_s);
    QCOMPARE(free->toPlainText(), u"abcdefghij"_s);
}

void TstShellDbKit::placedInTwips()
{
    QWidget form;
    QLineEdit *box = Fields::box(&form, u"txtProbe_TX"_s, u"sCorto"_s, { 120, 300, 1500, 315 });
    const platform::Control c(box);
    QCOMPARE(QList<int>({ c.left(), c.top(), c.width(), c.height() }),
        QList<int>({ 120, 300, 1500, 315 }));
    QVERIFY(Fields::hidden(&form, u"lblIdProbe"_s, u"nIdKitProbe"_s)->isHidden());
}

QTEST_MAIN(TstShellDbKit)
#include "tst_shell_db_kit.moc"
