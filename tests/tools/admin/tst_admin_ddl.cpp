// The statement texts the schema helpers send.
#include "connection/L_Ado.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAdminDdl final : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void changeColumn_data();
    void changeColumn();
};

void TstAdminDdl::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("create table with key")
        << Admin::Ddl::createTable(u"Cliente"_s,
               u"nIdCliente counter primary key, sNombre varchar(50)"_s, u"nIdCliente"_s)
        << u"CREATE TABLE cliente (nIdCliente INT NOT NULL AUTO_INCREMENT, sNombre varchar(50), "
           u"primary key (nIdCliente)) ENGINE=InnoDB"_s;
    QTest::newRow("create table without key, counter words in a default kept")
        << Admin::Ddl::createTable(
               u"T"_s, u"a int, s varchar(30) DEFAULT 'counter primary key'"_s, {})
        << u"CREATE TABLE t (a int, s varchar(30) DEFAULT 'counter primary key') ENGINE=InnoDB"_s;
    QTest::newRow("modify column with size") << Admin::Ddl::modifyColumn(u"Paciente"_s, u"nPeso"_s,
        u"double"_s, 12) << u"ALTER TABLE paciente MODIFY COLUMN nPeso double(12);"_s;
    QTest::newRow("modify column without size") << Admin::Ddl::modifyColumn(u"Paciente"_s,
        u"nPeso"_s, u"double"_s, 0) << u"ALTER TABLE paciente MODIFY COLUMN nPeso double"_s;
    QTest::newRow("rename table") << Admin::Ddl::renameTable(u"Mascotas"_s, u"Paciente"_s)
                                  << u"RENAME TABLE mascotas TO paciente"_s;
    QTest::newRow("index") << Admin::Ddl::createIndex(u"Cliente"_s, u"sNombre"_s, false)
                           << u"create  index idx_cliente_sNombre on cliente(sNombre)"_s;
    QTest::newRow("unique index") << Admin::Ddl::createIndex(u"Cliente"_s, u"sNif"_s, true)
                                  << u"create unique index idx_cliente_sNif on cliente(sNif)"_s;
    QTest::newRow("drop index") << Admin::Ddl::dropIndex(u"Cliente"_s, u"idx_cliente_sNombre"_s)
                                << u"alter table cliente drop index idx_cliente_sNombre"_s;
    QTest::newRow("table probe") << Admin::Ddl::tableProbe(u"Sucursal"_s)
                                 << u"SELECT 1 FROM sucursal LIMIT 1;"_s;
    QTest::newRow("version row, note bound")
        << Admin::Ddl::registerInsert(400, 20081101)
        << u"INSERT INTO _actualizacion(dtActualizacion,dtPublicacion,nVersion,sDestacados) "
           u"VALUES(now(),'20081101','400',?)"_s;
    QTest::newRow("counter row") << Admin::Ddl::counterInsert(u"FAC"_s, 1)
                                 << u"INSERT INTO Contador (sId,nContador) VALUES ('FAC','1');"_s;
    QTest::newRow("counter row, quote in the name") << Admin::Ddl::counterInsert(
        u"O'X"_s, 7) << u"INSERT INTO Contador (sId,nContador) VALUES ('O''X','7');"_s;
}

void TstAdminDdl::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TstAdminDdl::changeColumn_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");

    // The second pass finds the column under its new name.
    QTest::newRow("to a counter") << Admin::Ddl::changeColumn(
        u"T"_s, u"a"_s, u"b"_s, u"COUNTER"_s, u"11"_s)
                                  << QStringList { u"ALTER TABLE t CHANGE a b INTEGER "_s,
                                         u"ALTER TABLE t CHANGE b b INTEGER AUTO_INCREMENT"_s };
    QTest::newRow("with a size") << Admin::Ddl::changeColumn(u"Clientes"_s, u"Nombre"_s,
        u"sNombre"_s, u"varchar"_s,
        u"50"_s) << QStringList { u"ALTER TABLE clientes CHANGE Nombre sNombre varchar (50);"_s };
    QTest::newRow("translated type, no size") << Admin::Ddl::changeColumn(u"T"_s, u"a"_s, u"a"_s,
        u"long"_s, {}) << QStringList { u"ALTER TABLE t CHANGE a a INT NOT NULL DEFAULT 0"_s };
}

void TstAdminDdl::changeColumn()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    QCOMPARE(texts, expected);
}

QTEST_APPLESS_MAIN(TstAdminDdl)
#include "tst_admin_ddl.moc"
