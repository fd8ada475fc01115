// The index list and the index rebuild on the final tables.
#include "tool_fixture.h"

#include "repairs/L_Index.h"
#include "repairs/L_Index_Consultations.h"
#include "repairs/L_Index_Products.h"
#include "repairs/PostConnFixes.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Idx = Admin::CF_M_IndexData;

class TstDbIndex final : public QObject
{
    Q_OBJECT

private slots:
    void indexData_data();
    void indexData();
    void listMatchesFinalTables();
    void rebuild();
    void searchIndexesAfterEveryUpdate();
    void consultationIndexesAfterEveryUpdate();
    void diaryColumnAndIndexes();

private:
    static QSet<QString> secondaryIndexes(admintest::ScratchDb &db, const QString &schema);
    // Indexes of one table on the same columns in the same order, as "table: columns".
    static QStringList sameColumnsTwice(admintest::ScratchDb &db);
};

void TstDbIndex::indexData_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("line");

    QTest::newRow("first") << 0 << u"idx_apuntecaja_nidapunte|apuntecaja|nidapunte"_s;
    QTest::newRow("name in lower case") << 24 << u"idx_cnsgeneralblob_nid|cnsgeneralblob|nId"_s;
    QTest::newRow("tax rate of notes")
        << 47 << u"idx_albaranitem_nporcipto|albaranitem|nPorcIpto"_s;
    QTest::newRow("stock")
        << 108 << u"idx_productoserviciostock_nstockactual|productoserviciostock|nstockactual"_s;
    QTest::newRow("prefix of a text")
        << 110 << u"idx_facturaitem_sConclusion|facturaitem|sConclusion(7)"_s;
    QTest::newRow("last") << 113 << u"idx_tiposerie_nIdTipoSerie|tiposerie|nIdTipoSerie"_s;
    QTest::newRow("beyond the list") << 114 << QString();
    QTest::newRow("before the list") << -1 << QString();
}

void TstDbIndex::indexData()
{
    QFETCH(int, position);
    QFETCH(QString, line);
    QCOMPARE(Idx::IndexData(position), line);
}

// Every entry names a table of the final schema; the ones whose column the final schema
// no longer has are known and stay few.
void TstDbIndex::listMatchesFinalTables()
{
    const auto &schema = testsupport::goldenSchema();
    QVERIFY(!schema.isEmpty());
    QStringList stale;
    QSet<QString> names;
    for (const QString &entry : Idx::entries()) {
        const QStringList p = entry.split(u'|');
        QCOMPARE(p.size(), 3);
        QVERIFY2(!names.contains(p.at(0).toLower()), qPrintable(entry));
        names.insert(p.at(0).toLower());
        const QString column = p.at(2).section(u'(', 0, 0).toLower();
        bool found = false;
        for (const auto &c : schema.value(p.at(1)))
            found = found || c.name.toLower() == column;
        if (!found)
            stale.append(p.at(1) + u"."_s + column);
    }
    const QStringList known { u"apuntecaja.nidapunte"_s, u"apuntecaja.nidcaja"_s,
        u"dietario.dasunto"_s, u"dietario.hasunto"_s, u"dietario.nidtipoasuntodietario"_s,
        u"dietario.nidcliente"_s, u"dietario.nidpaciente"_s, u"albaranitem.nidfactura"_s,
        u"productoservicio.nstockminimo"_s, u"productoservicio.ninventario"_s };
    QCOMPARE(stale, known);
}

QSet<QString> TstDbIndex::secondaryIndexes(admintest::ScratchDb &db, const QString &schema)
{
    QSet<QString> out;
    for (const QVariant &v :
        db.column(u"SELECT DISTINCT CONCAT(LOWER(table_name), '.', index_name) FROM "
                  "information_schema.statistics WHERE table_schema = '"_s
            + schema + u"' AND index_name <> 'PRIMARY'"_s))
        out.insert(v.toString());
    return out;
}

QStringList TstDbIndex::sameColumnsTwice(admintest::ScratchDb &db)
{
    QStringList out;
    for (const QVariant &v :
        db.column(u"SELECT CONCAT(t, ': ', c) FROM (SELECT LOWER(table_name) t, LOWER(GROUP_CONCAT("
                  u"column_name ORDER BY seq_in_index)) c FROM information_schema.statistics WHERE "
                  u"table_schema = DATABASE() AND index_name <> 'PRIMARY' GROUP BY table_name, "
                  u"index_name) i GROUP BY t, c HAVING COUNT(*) > 1"_s))
        out << v.toString();
    return out;
}

void TstDbIndex::rebuild()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    const auto inst = admintest::installation();
    admintest::useInstallation(*inst);

    // A neighbour database whose plain index has the name of a unique one here: it must not
    // make the rebuild drop ours.
    admintest::ScratchDb other;
    QVERIFY(other.opened);
    other.exec(u"CREATE TABLE cliente (nIdCliente INT PRIMARY KEY, sCliente VARCHAR(50))"_s);
    other.exec(u"CREATE INDEX uq_codigo ON cliente (sCliente)"_s);
    Admin::L_Ado::CloseConnection();

    admintest::ScratchDb db;
    QVERIFY(db.opened);
    QSet<QString> tables;
    for (const QString &entry : Idx::entries())
        tables.insert(entry.section(u'|', 1, 1));
    tables.remove(u"dietario"_s); // not a table of the final schema
    for (const QString &entry : Admin::L_Index::productIndexes())
        tables.insert(entry.section(u'|', 1, 1));
    for (const QString &entry : Admin::L_Index_Consultations::consultationIndexes())
        tables.insert(entry.section(u'|', 1, 1));
    testsupport::createGoldenTables(db, QStringList(tables.begin(), tables.end()));

    // An index the list does not create, on two columns; a unique one; a list name on a
    // different column.
    db.exec(u"CREATE INDEX idx_extra ON cliente (sCliente, sEMail)"_s);
    db.exec(u"CREATE UNIQUE INDEX uq_codigo ON cliente (sCodigo)"_s);
    db.exec(u"CREATE INDEX idx_factura_dfactura ON factura (sFactura)"_s);

    QSet<QString> expected { u"cliente.uq_codigo"_s };
    // The clients list's own indexes come back after the list's.
    for (const QString &entry : Admin::L_Index::searchIndexes() + Admin::L_Index::productIndexes())
        expected.insert(entry.section(u'|', 1, 1) + u"."_s + entry.section(u'|', 0, 0));
    for (const QString &entry : Admin::L_Index_Consultations::consultationIndexes())
        expected.insert(entry.section(u'|', 1, 1) + u"."_s + entry.section(u'|', 0, 0));
    for (const QString &entry : Idx::entries()) {
        const QStringList p = entry.split(u'|');
        const QString column = p.at(2).section(u'(', 0, 0).toLower();
        for (const auto &c : testsupport::goldenSchema().value(p.at(1))) {
            if (c.name.toLower() == column)
                expected.insert(p.at(1) + u"."_s + p.at(0));
        }
    }

    const auto primaryKeys = [&db] {
        return db.column(u"SELECT CONCAT(table_name, '.', column_name) FROM"
                         " information_schema.statistics WHERE table_schema = DATABASE() AND"
                         " index_name = 'PRIMARY' ORDER BY 1"_s);
    };
    const QVariantList keysBefore = primaryKeys();
    QVERIFY(!keysBefore.isEmpty());

    for (int run = 1; run <= 2; ++run) {
        Admin::L_Index::RebuildIndexes();
        QCOMPARE(secondaryIndexes(db, db.name), expected);
    }
    QCOMPARE(db.value(u"SELECT column_name FROM information_schema.statistics WHERE table_schema"
                      " = DATABASE() AND index_name = 'idx_factura_dfactura'"_s)
                 .toString()
                 .toLower(),
        u"dfactura"_s);
    QCOMPARE(db.value(u"SELECT sub_part FROM information_schema.statistics WHERE table_schema"
                      " = DATABASE() AND index_name = 'idx_facturaitem_sConclusion'"_s)
                 .toInt(),
        7);
    QCOMPARE(primaryKeys(), keysBefore);
    QCOMPARE(secondaryIndexes(other, other.name), QSet<QString> { u"cliente.uq_codigo"_s });
}

// The after-update fixes create the clients list's and the catalogue's indexes that are
// missing, once.
void TstDbIndex::searchIndexesAfterEveryUpdate()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    testsupport::createGoldenTables(db,
        { u"cliente"_s, u"paciente"_s, u"venta"_s, u"proveedoralbaranitem"_s,
            u"productoserviciotraspaso"_s, u"xx_shop_id"_s });
    db.exec(u"CREATE INDEX idx_cliente_sdni ON cliente (sDni)"_s);
    db.exec(u"CREATE INDEX idx_venta_nidproductoservicio ON venta (nIdProductoServicio, dVenta)"_s);
    Admin::L_FixOps::PostConn_Fixes(false);
    const QSet<QString> first = secondaryIndexes(db, db.name);
    Admin::L_FixOps::PostConn_Fixes(false);
    QSet<QString> expected;
    for (const QString &entry : Admin::L_Index::searchIndexes() + Admin::L_Index::productIndexes())
        expected.insert(entry.section(u'|', 1, 1) + u"."_s + entry.section(u'|', 0, 0));
    // Once, beside the list's own, and no two on the same columns.
    QCOMPARE(secondaryIndexes(db, db.name), first);
    QVERIFY(first.contains(expected));
    QCOMPARE(sameColumnsTwice(db), QStringList());
    // Each on its columns, in order.
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(column_name ORDER BY seq_in_index) FROM"
                      " information_schema.statistics WHERE table_schema = DATABASE() AND"
                      " index_name = 'idx_productoserviciotraspaso_nidproductoservicio'"_s)
                 .toString(),
        u"nIdProductoServicio,dTraspaso"_s);
}

// The after-update fixes create the consultation indexes that are missing, once, with the
// analyser's on its three columns.
void TstDbIndex::consultationIndexesAfterEveryUpdate()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    testsupport::createGoldenTables(db,
        { u"consulta"_s, u"cnsanalisis"_s, u"cnshosp"_s, u"cnshospitem"_s, u"cnsanalisisidexx"_s });
    db.exec(u"CREATE INDEX idx_cnshosp_nidconsulta ON cnshosp (nIdConsulta)"_s);
    Admin::L_FixOps::PostConn_Fixes(false);
    const QSet<QString> first = secondaryIndexes(db, db.name);
    Admin::L_FixOps::PostConn_Fixes(false);
    QSet<QString> expected;
    for (const QString &entry : Admin::L_Index_Consultations::consultationIndexes())
        expected.insert(entry.section(u'|', 1, 1) + u"."_s + entry.section(u'|', 0, 0));
    QCOMPARE(secondaryIndexes(db, db.name), first);
    QVERIFY(first.contains(expected));
    QCOMPARE(sameColumnsTwice(db), QStringList());
    QCOMPARE(
        db.column(u"SELECT column_name FROM information_schema.statistics"
                  u" WHERE table_schema = DATABASE()"
                  u" AND index_name = 'idx_cnsanalisisidexx_nidconsulta' ORDER BY seq_in_index"_s),
        (QVariantList { u"nIdConsulta"_s, u"dTest"_s, u"sPatientIdIdexx"_s }));
}

// The diary's virtual column and its two indexes: added once by the after-update fixes, kept
// by the index rebuild; the column follows the start and end and nothing writes it.
void TstDbIndex::diaryColumnAndIndexes()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    testsupport::createGoldenTables(db, { u"dietarioevento"_s });
    db.exec(u"INSERT INTO dietarioevento (sInicio, sFin) VALUES"
            u" ('28/02/2011 10:00', '02/03/2011 11:00'), ('07/03/2011 9:30:00', '07/03/2011'),"
            u" (NULL, '07/03/2011')"_s);
    Admin::L_FixOps::PostConn_Fixes(false);
    Admin::L_FixOps::PostConn_Fixes(false);
    QSet<QString> expected;
    for (const QString &entry : Admin::L_Index::diaryIndexes())
        expected.insert(u"dietarioevento."_s + entry.section(u'|', 0, 0));
    QCOMPARE(secondaryIndexes(db, db.name), expected);
    QCOMPARE(db.value(u"SELECT extra FROM information_schema.columns WHERE table_schema ="
                      " DATABASE() AND table_name = 'dietarioevento' AND column_name ="
                      " 'bVariosDias'"_s)
                 .toString(),
        u"VIRTUAL GENERATED"_s);
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(IFNULL(bVariosDias, -1) ORDER BY nIdDietarioEvento)"
                      " FROM dietarioevento"_s)
                 .toString(),
        u"1,0,-1"_s);
    db.exec(u"UPDATE dietarioevento SET sFin = '08/03/2011' WHERE sInicio LIKE '07/03/2011%'"_s);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM dietarioevento WHERE bVariosDias = 1"_s).toInt(), 2);
    Admin::L_Index::RebuildIndexes();
    QCOMPARE(secondaryIndexes(db, db.name), expected);
}

QTEST_GUILESS_MAIN(TstDbIndex)
#include "tst_db_index.moc"
