// The pick-list's statement without a database: the searched expression of the list's
// second field and the bound LIKE pattern the search text gives.
#include "XX_F_Selector.h"
#include "XX_M_Selector.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/vb/OvError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kivora::XX_F_Selector;

class TstShellSelector final : public QObject
{
    Q_OBJECT

private slots:
    void listQuery_data();
    void listQuery();
    void searchExpression_data();
    void searchExpression();
    void noSearchableField();
};

void TstShellSelector::listQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("values");
    const QString active = u"cliente.bActivo=1"_s;
    const QString like = active + u" AND cliente.sCliente LIKE ?"_s;
    QTest::newRow("no text") << QString() << active << QVariantList {};
    QTest::newRow("* lists every row") << u"*"_s << active << QVariantList {};
    QTest::newRow("starts with") << u"gar"_s << like << QVariantList { u"gar%"_s };
    QTest::newRow("* inside") << u"g*a"_s << like << QVariantList { u"g%a"_s };
    QTest::newRow("brackets dropped") << u"[ab]"_s << like << QVariantList { u"ab%"_s };
    QTest::newRow("a quote is a value") << u"O'Brien"_s << like << QVariantList { u"O'Brien%"_s };
    QTest::newRow("a backslash matches itself")
        << u"a\\b"_s << like << QVariantList { u"a\\\\b%"_s };
    QTest::newRow("% keeps its meaning") << u"100%"_s << like << QVariantList { u"100%%"_s };
}

void TstShellSelector::listQuery()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    QFETCH(QVariantList, values);
    OvObjects::Ov_C_Ado ado;
    const XX_F_Selector::ListQuery q
        = XX_F_Selector::listQuery(ado, Kivora::XX_M_Selector::clientListQuery(), text);
    QCOMPARE(q.sql,
        u"SELECT cliente.nIdCliente AS [Idc], cliente.sCliente AS [Cliente], "
        u"paciente.nIdPaciente AS [Idp], CONCAT(paciente.sPaciente, "
        u"IF(paciente.bActivo,'',' /i')) AS [Paciente] FROM cliente LEFT JOIN paciente ON "
        u"paciente.nIdCliente=cliente.nIdCliente WHERE "_s
            + where + u" ORDER BY cliente.sCliente LIMIT 300"_s);
    QCOMPARE(q.values, values);
}

void TstShellSelector::searchExpression_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expression");
    QTest::newRow("patient list") << u"paciente.nIdPaciente AS [Idp], paciente.sPaciente AS "
                                     u"[Paciente], cliente.nIdCliente AS [Idc]"_s
                                  << u"paciente.sPaciente"_s;
    QTest::newRow("AS inside a name is no AS")
        << u"x.nId AS [Id], x.nIdCASo AS [Caso]"_s << u"x.nIdCASo"_s;
    QTest::newRow("nor is a lower-case as")
        << u"nId AS [Id], sAlias as x AS [A]"_s << u"sAlias as x"_s;
    QTest::newRow("a call with commas is one field")
        << u"nId AS [Id], CONCAT(sApellido, ', ', sNombre) AS [Nombre]"_s
        << u"CONCAT(sApellido, ', ', sNombre)"_s;
    QTest::newRow("AS inside a value is no AS")
        << u"nId AS [Id], IF(b,'x AS y','z') AS [Z]"_s << u"IF(b,'x AS y','z')"_s;
}

void TstShellSelector::searchExpression()
{
    QFETCH(QString, select);
    QFETCH(QString, expression);
    QCOMPARE(XX_F_Selector::searchExpression(select), expression);
}

void TstShellSelector::noSearchableField()
{
    OvObjects::Ov_C_Ado ado;
    for (const QString &sql : { u"SELECT nId AS [Id], sNombre FROM t WHERE 1 ORDER BY 2"_s,
             u"SELECT nId AS [Id] FROM t WHERE 1 ORDER BY 1"_s }) {
        try {
            XX_F_Selector::listQuery(ado, sql, u"a"_s);
            QFAIL(qPrintable(u"no error for "_s + sql));
        } catch (const OvError &e) {
            QCOMPARE(e.number, 5L);
        }
    }
}

QTEST_GUILESS_MAIN(TstShellSelector)
#include "tst_shell_selector.moc"
