// The demo data: the data sets load completely into the final schema, keep the version
// register, link only to rows they hold, and a generated set loads back into the same rows.
#include "tool_fixture.h"

#include "demo/L_Demo.h"

#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using Admin::L_Demo::DemoTable;

namespace {

using testsupport::GoldenColumn;

// The final schema's tables, built from the expected schema (the demo data only need the
// columns; the keys get their counters).
void createGoldenSchema(admintest::ScratchDb &db)
{
    testsupport::createGoldenTables(db, testsupport::goldenSchema().keys());
}

// Every row of a table as text, in a fixed order; without the listed columns.
QStringList dump(admintest::ScratchDb &db, const QString &table, const QStringList &without = {})
{
    QStringList cols;
    for (const GoldenColumn &c : testsupport::goldenSchema().value(table))
        if (!without.contains(c.name))
            cols.append(u"COALESCE(HEX(`"_s + c.name + u"`), 'NULL')"_s);
    if (cols.isEmpty()) // a table the test made itself
        cols.append(u"*"_s);
    QStringList rows;
    for (const QVariant &v : db.column(
             u"SELECT CONCAT_WS('|', "_s + cols.join(u", "_s) + u") FROM `"_s + table + u"`"_s))
        rows.append(v.toString());
    rows.sort();
    return rows;
}

} // namespace

class TstDbDemo final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dataFileFormat_data();
    void dataFileFormat();
    void malformedFile_data();
    void malformedFile();
    void languageChoice_data();
    void languageChoice();
    void fieldLiterals_data();
    void fieldLiterals();
    void dataSetsFollowSchema_data();
    void dataSetsFollowSchema();
    void rowCounts_data();
    void rowCounts();
    void linksResolve_data();
    void linksResolve();
    void derivedRows_data();
    void derivedRows();
    void keepsVersionRegister();
    void generatorRoundTrip();

private:
    // Loads the language's set into the shared database unless it holds it already.
    void ensureLoaded(const QString &lang);

    std::unique_ptr<admintest::ScratchDb> m_db;
    QString m_loaded;
    QMap<QString, Admin::L_Demo::LoadResult> m_results;
};

void TstDbDemo::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT)");
    QVERIFY2(!testsupport::goldenSchema().isEmpty(), "golden_schema.tsv not found");
    m_db = std::make_unique<admintest::ScratchDb>();
    QVERIFY(m_db->opened);
    createGoldenSchema(*m_db);
}

void TstDbDemo::cleanupTestCase()
{
    m_db.reset();
}

void TstDbDemo::ensureLoaded(const QString &lang)
{
    if (m_loaded == lang)
        return;
    Admin::L_Demo::UseData(lang);
    m_results[lang] = Admin::L_Demo::lastLoad();
    m_loaded = lang;
}

void TstDbDemo::dataFileFormat_data()
{
    QTest::addColumn<QVariantList>("values");
    const QVariant null;
    QTest::newRow("escapes") << QVariantList { u"a\tb"_s, u"line\r\nnext"_s, u"back\\slash"_s };
    QTest::newRow("null and text \\N") << QVariantList { null, u"\\N"_s, u"\\\\N"_s };
    QTest::newRow("quotes and empty") << QVariantList { u"it's \"so\""_s, u""_s, u"; DROP"_s };
    QTest::newRow("one empty column") << QVariantList { u""_s };
    QTest::newRow("one null column") << QVariantList { null };
    QTest::newRow("leading hash, at") << QVariantList { u"#1"_s, u"@end"_s };
}

void TstDbDemo::dataFileFormat()
{
    QFETCH(QVariantList, values);
    DemoTable t;
    t.table = u"cliente"_s;
    for (qsizetype i = 0; i < values.size(); ++i)
        t.columns.append(u"c"_s + QString::number(i));
    t.rows = { values, values };
    const QString text = Admin::L_Demo::write({ t, t }, { u"comment"_s });
    const QList<DemoTable> back = Admin::L_Demo::parse(text, u"x.kvd"_s);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].table, t.table);
    QCOMPARE(back[1].columns, t.columns);
    QCOMPARE(back[1].rows.size(), 2);
    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(back[1].rows[1][i].isNull(), values[i].isNull());
        QCOMPARE(back[1].rows[1][i].toString(), values[i].toString());
    }
}

void TstDbDemo::malformedFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("row outside a table") << u"# c\n1\t2\n"_s << u"x.kvd:2:"_s;
    QTest::newRow("no columns") << u"@table a\n1\n@end\n"_s << u"x.kvd:2:"_s;
    QTest::newRow("too few values") << u"@table a\n@columns x\ty\n1\n@end\n"_s << u"x.kvd:3:"_s;
    QTest::newRow("blank row of two columns")
        << u"@table a\n@columns x\ty\n\n@end\n"_s << u"x.kvd:3:"_s;
    QTest::newRow("no end") << u"@table a\n@columns x\n1\n"_s << u"x.kvd:"_s;
}

void TstDbDemo::malformedFile()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    try {
        Admin::L_Demo::parse(text, u"x.kvd"_s);
        QFAIL("no error");
    } catch (const OvError &e) {
        QVERIFY2(e.description.startsWith(where), qPrintable(e.description));
    }
}

void TstDbDemo::languageChoice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("set");
    for (const QString &c : { u"es"_s, u"ES"_s, u"Es"_s })
        QTest::newRow(qPrintable(c)) << c << u"demo_es.kvd"_s;
    QTest::newRow("PT") << u"PT"_s << u"demo_pt.kvd"_s;
    for (const QString &c : { u""_s, u"en"_s, u"fr"_s, u"ca"_s, u"e"_s })
        QTest::newRow(qPrintable(u"'"_s + c + u"'"_s)) << c << u"demo_en.kvd"_s;
}

void TstDbDemo::languageChoice()
{
    QFETCH(QString, code);
    QFETCH(QString, set);
    QCOMPARE(Admin::L_Demo::dataSetPath(code), u":/demo/"_s + set);
}

void TstDbDemo::fieldLiterals_data()
{
    namespace ado = platform::ado;
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("literal");
    QTest::newRow("null") << int(ado::adVarChar) << QVariant() << QVariant();
    QTest::newRow("integer") << int(ado::adInteger) << QVariant(5) << QVariant(u"5"_s);
    QTest::newRow("double 0") << int(ado::adDouble) << QVariant(0.0) << QVariant(u"0.0"_s);
    QTest::newRow("double 0.5") << int(ado::adDouble) << QVariant(0.5) << QVariant(u"0.5"_s);
    QTest::newRow("double -20.29")
        << int(ado::adDouble) << QVariant(-20.29) << QVariant(u"-20.29"_s);
    QTest::newRow("boolean") << int(ado::adBoolean) << QVariant(true) << QVariant(u"1"_s);
    QTest::newRow("text with quotes")
        << int(ado::adVarWChar) << QVariant(u"a \"b\" 'c'"_s) << QVariant(u"a \"b\" 'c'"_s);
    QTest::newRow("bytes") << int(ado::adLongVarBinary) << QVariant(QByteArray::fromHex("000aff"))
                           << QVariant(u"0x000AFF"_s);
    QTest::newRow("timestamp") << int(ado::adDBTimeStamp)
                               << QVariant(QDateTime(QDate(2006, 1, 27), QTime(9, 5, 7)))
                               << QVariant(u"20060127090507"_s);
    QTest::newRow("guid") << 72 << QVariant(u"{01234567-89AB-CDEF-0123-456789ABCDEF}"_s)
                          << QVariant(u"0x0123456789ABCDEF0123456789ABCDEF"_s);
    QTest::newRow("short guid") << 72 << QVariant(u"{0}"_s) << QVariant(u"0x00"_s);
}

void TstDbDemo::fieldLiterals()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QVariant, literal);
    const QVariant got = Admin::L_Demo::FieldLiteral(type, value);
    QCOMPARE(got.isNull(), literal.isNull());
    QCOMPARE(got.toString(), literal.toString());
    QCOMPARE(Admin::L_Demo::SqlName(u"a b-c(d)"_s), u"a_b_c_d_"_s);
}

void TstDbDemo::dataSetsFollowSchema_data()
{
    QTest::addColumn<QString>("lang");
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s })
        if (QFile::exists(Admin::L_Demo::dataSetPath(lang)))
            QTest::newRow(qPrintable(lang)) << lang;
}

// Every table and column a set names is one of the final schema, and every row loads: a set
// that names what the schema no longer has would lose those rows without a word.
void TstDbDemo::dataSetsFollowSchema()
{
    QFETCH(QString, lang);
    QFile f(Admin::L_Demo::dataSetPath(lang));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<DemoTable> tables
        = Admin::L_Demo::parse(QString::fromUtf8(f.readAll()), f.fileName());
    for (const DemoTable &t : tables) {
        QVERIFY2(testsupport::goldenSchema().contains(t.table), qPrintable(t.table));
        QSet<QString> names;
        for (const GoldenColumn &c : testsupport::goldenSchema().value(t.table))
            names.insert(c.name.toLower());
        for (const QString &c : t.columns)
            QVERIFY2(names.contains(c.toLower()), qPrintable(t.table + u"."_s + c));
    }
    ensureLoaded(lang);
    QVERIFY2(m_results[lang].failed == 0, qPrintable(m_results[lang].errors.join(u"\n"_s)));
}

void TstDbDemo::rowCounts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    // The counts of the Spanish set; the other languages differ only where they say.
    const QList<QPair<QString, int>> counts = { { u"sucursal"_s, 1 }, { u"cliente"_s, 3 },
        { u"clinicaref"_s, 2 }, { u"tipoanalisisitem"_s, 107 }, { u"paciente"_s, 2 },
        { u"tipoanalisis"_s, 15 }, { u"tipoasuntodietario"_s, 3 }, { u"tipocaja"_s, 4 },
        { u"tipocaracter"_s, 4 }, { u"tipocliente"_s, 2 }, { u"tipocobro"_s, 4 },
        { u"tipoconsulta"_s, 8 }, { u"tipoespecie"_s, 9 }, { u"tipoestadosalaespera"_s, 2 },
        { u"tipoimagenvideo"_s, 3 }, { u"tiporaza"_s, 51 }, { u"usuariogrupo"_s, 5 },
        { u"empleado"_s, 2 }, { u"usuario"_s, 3 }, { u"tipoimpuesto"_s, 2 }, { u"tiposerie"_s, 2 },
        { u"contador"_s, 5 }, { u"tipogrupodietario"_s, 7 }, { u"tipomovimiento"_s, 10 },
        { u"subcuenta"_s, 11 }, { u"tipocobropor"_s, 3 }, { u"subcuentacodigouso"_s, 8 },
        { u"subcuentaclase"_s, 4 }, { u"tipoproductoservicio"_s, 15 },
        { u"subtipoproductoservicio"_s, 15 }, { u"productoservicio"_s, 8 }, { u"proveedor"_s, 1 },
        { u"t_analysis"_s, 21 },
        // one stock row per product in the one branch
        { u"productoserviciostock"_s, 8 } };
    const QList<QPair<QString, QHash<QString, int>>> sets = {
        { u"es"_s, {} },
        { u"en"_s, { { u"tiporaza"_s, 52 }, { u"usuariogrupo"_s, 4 }, { u"subcuenta"_s, 8 } } },
        { u"pt"_s, { { u"subcuenta"_s, 8 } } },
        // any other language loads the English set
        { u"fr"_s, { { u"tiporaza"_s, 52 }, { u"usuariogrupo"_s, 4 }, { u"subcuenta"_s, 8 } } },
    };
    for (const auto &[lang, differences] : sets)
        for (const auto &[table, rows] : counts)
            QTest::addRow("%s %s", qPrintable(lang), qPrintable(table))
                << lang << table << differences.value(table, rows);
}

void TstDbDemo::rowCounts()
{
    QFETCH(QString, lang);
    QFETCH(QString, table);
    QFETCH(int, rows);
    ensureLoaded(lang);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM "_s + table).toInt(), rows);
}

void TstDbDemo::linksResolve_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("orphans");
    const QStringList checks = {
        u"SELECT COUNT(*) FROM paciente p LEFT JOIN cliente c USING (nIdCliente) "
        "WHERE c.nIdCliente IS NULL"_s,
        u"SELECT COUNT(*) FROM paciente p LEFT JOIN tiporaza r USING (nIdTipoRaza) "
        "WHERE r.nIdTipoRaza IS NULL OR r.nIdTipoEspecie <> p.nIdTipoEspecie"_s,
        u"SELECT COUNT(*) FROM paciente p LEFT JOIN empleado e USING (nIdEmpleado) "
        "WHERE e.nIdEmpleado IS NULL"_s,
        u"SELECT COUNT(*) FROM usuario u LEFT JOIN usuariogrupo g USING (nIdUsuarioGrupo) "
        "WHERE g.nIdUsuarioGrupo IS NULL"_s,
        u"SELECT COUNT(*) FROM empleado e LEFT JOIN usuario u USING (nIdUsuario) "
        "WHERE u.nIdUsuario IS NULL"_s,
        u"SELECT COUNT(*) FROM productoservicio p LEFT JOIN proveedor v USING (nIdProveedor) "
        "WHERE p.nIdProveedor IS NOT NULL AND p.nIdProveedor <> 0 AND v.nIdProveedor IS NULL"_s,
        u"SELECT COUNT(*) FROM productoservicio p LEFT JOIN subtipoproductoservicio s "
        "USING (nIdSubtipoProductoServicio) WHERE s.nIdTipoProductoServicio IS NULL "
        "OR s.nIdTipoProductoServicio <> p.nIdTipoProductoServicio"_s,
        u"SELECT COUNT(*) FROM tipocobro t LEFT JOIN tipomovimiento m USING (nIdTipoMovimiento) "
        "LEFT JOIN tipocobropor p ON p.nIdTipoCobroPor = t.nIdTipoCobroPor "
        "WHERE m.nIdTipoMovimiento IS NULL OR p.nIdTipoCobroPor IS NULL"_s,
        u"SELECT COUNT(*) FROM tipomovimiento m LEFT JOIN subcuenta s USING (sSubcuenta) "
        "WHERE s.sSubcuenta IS NULL"_s,
        u"SELECT COUNT(*) FROM subcuenta s LEFT JOIN subcuentaclase c USING (nIdSubcuentaClase) "
        "WHERE c.nIdSubcuentaClase IS NULL"_s,
        u"SELECT COUNT(*) FROM usuario u LEFT JOIN tipocaja c ON c.nIdTipoCaja = "
        "u.nCajaPara_Facturas WHERE c.nIdTipoCaja IS NULL"_s,
        u"SELECT COUNT(*) FROM paciente p LEFT JOIN clinicaref c USING (nIdClinicaRef) "
        "WHERE c.nIdClinicaRef IS NULL"_s,
        // the one user every set has
        u"SELECT 1 - COUNT(*) FROM usuario WHERE nIdUsuario = 1 AND sUsuario = 'admin' "
        "AND nIdUsuarioGrupo = 1 AND sClave = '' AND bClave = 0"_s,
        // numbered by the server in the order of the set
        u"SELECT COUNT(*) FROM subcuentacodigouso WHERE nIdSubcuentaCodigoUso <> "
        "FIELD(sCodigoUso, 'PROV', 'CLIE', 'VATC', 'VATD', 'CASH', 'BANK', 'PURC', 'SALE')"_s,
    };
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s }) {
        if (!QFile::exists(Admin::L_Demo::dataSetPath(lang)))
            continue;
        for (qsizetype i = 0; i < checks.size(); ++i)
            QTest::addRow("%s %d", qPrintable(lang), int(i)) << lang << checks[i];
    }
}

// Ids point at rows the same set holds, so the demo practice has no dangling references.
void TstDbDemo::linksResolve()
{
    QFETCH(QString, lang);
    QFETCH(QString, orphans);
    ensureLoaded(lang);
    QCOMPARE(m_db->value(orphans).toInt(), 0);
}

void TstDbDemo::derivedRows_data()
{
    QTest::addColumn<QString>("lang");
    for (const QString &lang : { u"es"_s, u"en"_s, u"pt"_s })
        if (QFile::exists(Admin::L_Demo::dataSetPath(lang)))
            QTest::newRow(qPrintable(lang)) << lang;
}

// Every group has full rights on every key; one zero stock row per product and branch.
void TstDbDemo::derivedRows()
{
    QFETCH(QString, lang);
    ensureLoaded(lang);
    QVERIFY(m_db->value(u"SELECT COUNT(*) FROM acceso"_s).toInt() > 0);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM usuariogrupo g JOIN acceso a "
                         "LEFT JOIN accesogrupo r ON r.nIdUsuarioGrupo = g.nIdUsuarioGrupo "
                         "AND r.nIdAcceso = a.nIdAcceso WHERE r.nPermiso IS NULL "
                         "OR r.nPermiso <> 2"_s)
                 .toInt(),
        0);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM productoservicio p JOIN sucursal s "
                         "LEFT JOIN productoserviciostock k ON k.nIdProductoServicio = "
                         "p.nIdProductoServicio AND k.nIdSucursal = s.nIdSucursal "
                         "WHERE k.nStockActual IS NULL OR k.nStockActual <> 0"_s)
                 .toInt(),
        0);
}

// A load keeps the version register and nothing else of what was there; Clean empties all
// other tables, the access tables and the users included.
void TstDbDemo::keepsVersionRegister()
{
    ensureLoaded(u"es"_s);
    m_db->exec(
        u"INSERT INTO _actualizacion (nVersion, sDestacados) VALUES (706, 'x'), (707, 'y')"_s);
    m_db->exec(u"INSERT INTO cliente (nIdCliente, sCliente) VALUES (99, 'old')"_s);
    const QStringList before = dump(*m_db, u"_actualizacion"_s);
    Admin::L_Demo::UseData(u"es"_s);
    QCOMPARE(dump(*m_db, u"_actualizacion"_s), before);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM cliente WHERE nIdCliente = 99"_s).toInt(), 0);
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 3);

    Admin::L_Demo::CleanTables();
    m_loaded.clear();
    QCOMPARE(dump(*m_db, u"_actualizacion"_s), before);
    QStringList notEmpty;
    for (const QString &table : testsupport::goldenSchema().keys())
        if (table != u"_actualizacion"_s
            && m_db->value(u"SELECT COUNT(*) FROM `"_s + table + u"`"_s).toInt() != 0)
            notEmpty.append(table);
    QVERIFY2(notEmpty.isEmpty(), qPrintable(notEmpty.join(u", "_s)));
}

// Generate from a loaded database with awkward values, load into an empty one: same rows.
void TstDbDemo::generatorRoundTrip()
{
    const QString extra
        = u"CREATE TABLE `odd table` (`id` int NOT NULL AUTO_INCREMENT PRIMARY "
          "KEY, `o-blob` longblob, `dt` datetime, `d` date, `x` double, `t` text)"_s;
    ensureLoaded(u"es"_s);
    m_db->exec(extra);
    m_db->exec(u"INSERT INTO `odd table` VALUES (1, X'00FF0A5C09', '2006-01-27 09:05:07', "
               "'2011-05-13', 0.5, 'tab\\there\\nline \\\\N \"q\" ''s'), "
               "(2, NULL, NULL, NULL, -1e-7, NULL), (3, X'', NULL, NULL, 123456789.125, '')"_s);
    const QString text = Admin::L_Demo::generate();
    QVERIFY(!text.contains(u"@table acceso\n"_s));

    {
        admintest::ScratchDb copy; // the tool's connection now points at the copy
        QVERIFY(copy.opened);
        createGoldenSchema(copy);
        copy.exec(u"CREATE TABLE odd_table (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                  "o_blob longblob, dt datetime, d date, x double, t text)"_s);
        Admin::L_Demo::UseDataFrom(text, u"generated.kvd"_s);
        QVERIFY2(Admin::L_Demo::lastLoad().failed == 0,
            qPrintable(Admin::L_Demo::lastLoad().errors.join(u"\n"_s)));

        for (const QString &table : testsupport::goldenSchema().keys()) {
            if (table == u"_actualizacion"_s)
                continue;
            // The stock rows are written again after the load, under new keys.
            const QStringList without = table == u"productoserviciostock"_s
                ? QStringList { u"nIdProductoServicioStock"_s }
                : QStringList();
            QCOMPARE(dump(copy, table, without), dump(*m_db, table, without));
        }
        QCOMPARE(copy.column(u"SELECT CONCAT_WS('|', id, COALESCE(HEX(o_blob), 'NULL'), dt, d, "
                             "x, COALESCE(HEX(t), 'NULL')) FROM odd_table ORDER BY id"_s),
            m_db->column(u"SELECT CONCAT_WS('|', id, COALESCE(HEX(`o-blob`), 'NULL'), dt, d, "
                         "x, COALESCE(HEX(t), 'NULL')) FROM `odd table` ORDER BY id"_s));
    }
    m_db->exec(u"DROP TABLE `odd table`"_s);
    QVERIFY(Admin::L_Ado::OpenConnection(testsupport::testServer(m_db->name)));
}

QTEST_GUILESS_MAIN(TstDbDemo)
#include "tst_db_demo.moc"
