// The step-file reader: what each line becomes, and the errors of malformed files.
#include "schema/StepCode.h"
#include "schema/StepFile.h"

#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Admin::StepFile::Step;

namespace {

const bool registered = Admin::StepCode::registerOperation(u"TestMove"_s, [] {});

} // namespace

class TstAdminStepfile final : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryOperation();
    void malformed_data();
    void malformed();
    void compiledInFilesRead();
};

void TstAdminStepfile::readsEveryOperation()
{
    QVERIFY(registered);
    const QString text = u"# a comment | with a bar\r\n"
                         u"@step 100 0\r\n"
                         u"@note Primera versión reconocida.\r\n"
                         u"create-table Email | nIdEmail counter primary key, sLock varchar(50) "
                         u"NULL | nIdEmail\r\n"
                         u"create-table consultasimg | nId int not null, sName varchar(15) |\r\n"
                         u"rename-table mascotasimg | pacienteblob\r\n"
                         u"change-column Clientes | nIdIdioma | sLenguajeCartas | varchar | 15\r\n"
                         u"change-column Pacientes | nIdMascota | nIdPaciente | counter | \r\n"
                         u"modify-column Vademecum | sAplicacion | memo | 0\r\n"
                         u"create-index pacienteblob | nId | 0\r\n"
                         u"drop-index pacienteimg | idx_mascotasimg_nId\r\n"
                         u"exec   UPDATE t SET a='x | y';  \r\n"
                         u"exec<<\r\nUPDATE t\r\n  SET a=1\r\n>>\r\n"
                         u"code testmove\r\n"
                         u"@end\r\n"
                         u"\r\n"
                         u"@step 200 20050501\r\n"
                         u"@end\r\n"_s;
    const QList<Step> steps = Admin::StepFile::read(text, u"t.kvs"_s);
    QCOMPARE(steps.size(), 2);
    const Step &s = steps.at(0);
    QCOMPARE(s.nVersion, 100L);
    QCOMPARE(s.nPublished, 0L);
    QCOMPARE(s.sNote, u"Primera versión reconocida."_s);
    QCOMPARE(steps.at(1).nPublished, 20050501L);
    QVERIFY(steps.at(1).operations.isEmpty());

    const QList<QStringList> expected {
        { u"create-table"_s, u"Email"_s, u"nIdEmail counter primary key, sLock varchar(50) NULL"_s,
            u"nIdEmail"_s },
        { u"create-table"_s, u"consultasimg"_s, u"nId int not null, sName varchar(15)"_s,
            QString() },
        { u"rename-table"_s, u"mascotasimg"_s, u"pacienteblob"_s },
        { u"change-column"_s, u"Clientes"_s, u"nIdIdioma"_s, u"sLenguajeCartas"_s, u"varchar"_s,
            u"15"_s },
        { u"change-column"_s, u"Pacientes"_s, u"nIdMascota"_s, u"nIdPaciente"_s, u"counter"_s,
            QString() },
        { u"modify-column"_s, u"Vademecum"_s, u"sAplicacion"_s, u"memo"_s, u"0"_s },
        { u"create-index"_s, u"pacienteblob"_s, u"nId"_s, u"0"_s },
        { u"drop-index"_s, u"pacienteimg"_s, u"idx_mascotasimg_nId"_s },
        // The statement goes as written, to the end of the line.
        { u"exec"_s, u"  UPDATE t SET a='x | y';  "_s },
        { u"exec"_s, u"UPDATE t\n  SET a=1"_s },
        { u"code"_s, u"testmove"_s },
    };
    QCOMPARE(s.operations.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto &op = s.operations.at(i);
        QCOMPARE(QStringList(op.kind) + op.args, expected.at(i));
    }
    QCOMPARE(s.operations.at(9).line, 13);
}

void TstAdminStepfile::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where"); // file:line
    QTest::addColumn<QString>("says");

    QTest::newRow("unknown operation") << u"@step 100 0\ncreate-tabel a | b | c\n@end\n"_s
                                       << u"x.kvs:2:"_s << u"unknown operation"_s;
    QTest::newRow("too few arguments")
        << u"@step 100 0\nrename-table a\n@end\n"_s << u"x.kvs:2:"_s << u"takes 2 arguments"_s;
    QTest::newRow("bar without blanks")
        << u"@step 100 0\nrename-table a|b\n@end\n"_s << u"x.kvs:2:"_s << u"takes 2 arguments"_s;
    QTest::newRow("empty type") << u"@step 100 0\nchange-column t | a | b |  | 10\n@end\n"_s
                                << u"x.kvs:2:"_s << u"argument 4 is empty"_s;
    QTest::newRow("length not a number")
        << u"@step 100 0\nmodify-column t | a | varchar | x\n@end\n"_s << u"x.kvs:2:"_s
        << u"must be a number"_s;
    QTest::newRow("unique flag") << u"@step 100 0\ncreate-index t | a | yes\n@end\n"_s
                                 << u"x.kvs:2:"_s << u"0 or 1"_s;
    QTest::newRow("unknown code") << u"@step 100 0\ncode NoSuchMove\n@end\n"_s << u"x.kvs:2:"_s
                                  << u"NoSuchMove"_s;
    QTest::newRow("operation outside a step")
        << u"exec DROP TABLE a\n"_s << u"x.kvs:1:"_s << u"outside a step"_s;
    QTest::newRow("missing end") << u"\n@step 100 0\nexec DROP TABLE a\n"_s << u"x.kvs:2:"_s
                                 << u"no @end"_s;
    QTest::newRow("nested step") << u"@step 100 0\n@step 200 0\n@end\n"_s << u"x.kvs:2:"_s
                                 << u"before the @end"_s;
    QTest::newRow("bad version") << u"@step 1x0 0\n@end\n"_s << u"x.kvs:1:"_s
                                 << u"@step <version>"_s;
    QTest::newRow("versions out of order")
        << u"@step 300 0\n@end\n@step 220 0\n@end\n"_s << u"x.kvs:3:"_s << u"does not follow 300"_s;
    QTest::newRow("unclosed block")
        << u"@step 100 0\nexec<<\nUPDATE a SET b=1\n@end\n"_s << u"x.kvs:2:"_s << u"closing"_s;
    QTest::newRow("empty exec") << u"@step 100 0\nexec   \n@end\n"_s << u"x.kvs:2:"_s
                                << u"without a statement"_s;
}

void TstAdminStepfile::malformed()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    QFETCH(QString, says);
    try {
        Admin::StepFile::read(text, u"x.kvs"_s);
        QFAIL("the malformed text was read");
    } catch (const OvError &e) {
        QVERIFY2(e.description.startsWith(where + u" "_s), qPrintable(e.description));
        QVERIFY2(e.description.contains(says), qPrintable(e.description));
    }
}

// Every step file of this build reads, and the versions run in order across the files.
void TstAdminStepfile::compiledInFilesRead()
{
    const QStringList files { u"steps_100_367.kvs"_s, u"steps_400_526.kvs"_s,
        u"steps_530_558.kvs"_s, u"steps_559_706.kvs"_s };
    long last = 0;
    for (const QString &name : files) {
        if (!Admin::StepFile::available(name))
            continue;
        QList<Admin::L_Ado::SchemaStep> steps;
        try {
            steps = Admin::StepFile::load(name);
        } catch (const OvError &e) {
            QFAIL(qPrintable(e.description));
        }
        QVERIFY2(!steps.isEmpty(), qPrintable(name));
        QVERIFY2(steps.constFirst().nVersion > last, qPrintable(name));
        last = steps.constLast().nVersion;
    }
}

QTEST_APPLESS_MAIN(TstAdminStepfile)
#include "tst_admin_stepfile.moc"
