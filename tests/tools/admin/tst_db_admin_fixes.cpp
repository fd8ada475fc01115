// The start-up fixes on an installation's files and the after-update fixes on a database.
#include "tool_fixture.h"

#include "repairs/PostConnFixes.h"

#include "platform/core/files/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TstDbAdminFixes final : public QObject
{
    Q_OBJECT

private slots:
    void startupFixes();
    void taxTypesFromRates_data();
    void taxTypesFromRates();
    void itemsWithoutClientGo();
};

void TstDbAdminFixes::startupFixes()
{
    const auto inst = admintest::installation(
        false, u"[Database]\r\nDataPath=C:\\Kivora\\Data\r\ndatapath=x\r\n"_s);
    admintest::useInstallation(*inst);
    for (const QString &dir :
        { u"Data/DatabaseMDB/sub"_s, u"Data/Docs/English"_s, u"Data/Docs/en"_s,
            u"Data/Docs/Español"_s, u"Data/Mailings/Português"_s, u"Data/Reports/es"_s })
        QVERIFY(QDir().mkpath(inst->path(dir)));
    for (const QString &file :
        { u"Data/Lang.csv"_s, u"Data/Reports/a.xml"_s, u"Data/Reports/es/b.xml"_s,
            u"Data/DatabaseMDB/sub/old.mdb"_s, u"Data/Docs/Español/carta.rtf"_s })
        platform::text::writeAtomic(inst->path(file), u"x"_s);

    Admin::L_FixOps::PostConn_Fixes(true);

    QString ini;
    QVERIFY(platform::text::readAll(inst->path(u"Data/Kivora.ini"_s), ini));
    QVERIFY2(ini.contains(u"Data=C:\\Kivora\\Data\r\n"_s), qPrintable(ini));
    QVERIFY2(ini.contains(u"datapath=x"_s), qPrintable(ini)); // exact case only
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Lang.csv"_s)));
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Reports/a.xml"_s)));
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Reports/es/b.xml"_s)));
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/DatabaseMDB"_s)));
    // A taken name leaves both folders; a free one takes the folder with its files.
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Docs/English"_s)));
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Docs/es/carta.rtf"_s)));
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Mailings/pt"_s)));
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Mailings/Português"_s)));
}

void TstDbAdminFixes::taxTypesFromRates_data()
{
    QTest::addColumn<QString>("products"); // VALUES of (id, active, rate)
    QTest::addColumn<bool>("oneTypeBefore");
    QTest::addColumn<QVariantList>("types");

    QTest::newRow("distinct active rates in product order")
        << u"(1,1,21),(2,1,10),(3,1,21),(4,0,4),(5,1,NULL)"_s << false
        << QVariantList { u"1 VAT 1 21"_s, u"2 VAT 2 10"_s };
    QTest::newRow("table already filled")
        << u"(1,1,21)"_s << true << QVariantList { u"1 IVA 16"_s };
    QTest::newRow("no active product") << u"(1,0,21)"_s << false << QVariantList {};
}

void TstDbAdminFixes::taxTypesFromRates()
{
    QFETCH(QString, products);
    QFETCH(bool, oneTypeBefore);
    QFETCH(QVariantList, types);
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    db.exec(u"CREATE TABLE tipoimpuesto (nIdTipoImpuesto int auto_increment primary key, "
            u"sTipoImpuesto varchar(25), sDescripcion varchar(100), nPorcIpto double)"_s);
    db.exec(u"CREATE TABLE productoservicio (nIdProductoServicio int primary key, bActivo "
            u"tinyint(1), nPorcIpto double)"_s);
    db.exec(u"INSERT INTO productoservicio VALUES "_s + products);
    if (oneTypeBefore)
        db.exec(u"INSERT INTO tipoimpuesto VALUES (1, 'IVA', '', 16)"_s);
    Admin::L_FixOps::PostConn_CrearTiposImpuesto();
    QCOMPARE(db.column(u"SELECT CONCAT_WS(' ', nIdTipoImpuesto, sTipoImpuesto, nPorcIpto) FROM "
                       u"tipoimpuesto ORDER BY nIdTipoImpuesto"_s),
        types);
}

void TstDbAdminFixes::itemsWithoutClientGo()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    for (const QString &t : { u"facturaitem"_s, u"albaranitem"_s }) {
        db.exec(u"CREATE TABLE "_s + t + u" (nId int primary key, nIdCliente int)"_s);
        db.exec(u"INSERT INTO "_s + t + u" VALUES (1, 0), (2, 7), (3, NULL)"_s);
    }
    Admin::L_FixOps::PostConn_Fixes(false);
    for (const QString &t : { u"facturaitem"_s, u"albaranitem"_s })
        QCOMPARE(
            db.column(u"SELECT nId FROM "_s + t + u" ORDER BY nId"_s), (QVariantList { 2, 3 }));
}

QTEST_GUILESS_MAIN(TstDbAdminFixes)
#include "tst_db_admin_fixes.moc"
