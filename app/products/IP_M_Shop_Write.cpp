#include "IP_M_Shop_Write.h"

#include "AA_M.h"
#include "XX_M_Conta.h"
#include "XX_M_General.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Kivora::IP_M_Shop {

namespace {

const QString kShopClient = u"xx_shop_n_client"_s;
const QString kShopItem = u"xx_shop_n_ps"_s;
const QString kShopDoc = u"xx_shop_n_com"_s;

QVariant money(Currency c)
{
    return QVariant::fromValue(c);
}

qint32 whole(const QVariant &v)
{
    return qint32(platform::vb::Val(v.toString().trimmed()));
}

QString dateTimeText(qint32 date, qint32 time)
{
    const QString d = QString::number(date);
    const QString t = u"%1"_s.arg(time, 4, 10, QChar(u'0'));
    return d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2) + u' ' + t.left(2) + u':' + t.mid(2)
        + u":00"_s;
}

// The local row a shop row became: the lowest one mapped; 0 when none is.
qint32 mapped(const QString &shopTable, const QString &shopId)
{
    platform::ado::Recordset rs;
    qint32 id = 0;
    if (AA_M::oAdo().GetRs(u"SELECT MIN(kvId) FROM xx_shop_id WHERE shopTable=? AND shopId=?"_s,
            QVariantList { shopTable, shopId }, rs)) {
        id = whole(rs.Fields(0).Value());
        rs.Close();
    }
    return id;
}

void map(const QString &shopTable, const QString &shopId, const QString &kvTable, qint32 kvId)
{
    AA_M::oAdo().Execute(
        u"INSERT INTO xx_shop_id (shopTable, shopId, kvTable, kvId) VALUES (?, ?, ?, ?)"_s,
        QVariantList { shopTable, shopId, kvTable, kvId });
}

// Rows per statement: few round trips, far below the server's limit of bound values.
constexpr qsizetype kRowsPerStatement = 250;

// INSERT ... ON DUPLICATE KEY UPDATE: a shop row read again replaces the one kept.
void upsert(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QStringList markers, updates;
    for (const QString &c : columns) {
        markers << u"?"_s;
        updates << c + u"=VALUES("_s + c + u')';
    }
    const QString row = u'(' + markers.join(u',') + u')';
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, rows.size() - from);
        QStringList tuples;
        QVariantList values;
        for (qsizetype i = from; i < from + n; ++i) {
            tuples << row;
            values << rows.at(i);
        }
        AA_M::oAdo().Execute(u"INSERT INTO "_s + table + u" ("_s + columns.join(u',')
                + u") VALUES "_s + tuples.join(u',') + u" ON DUPLICATE KEY UPDATE "_s
                + updates.join(u','),
            values);
    }
}

// Plain rows whose ids nobody needs, in one statement.
void insertRows(const QString &table, const QString &columns, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return;
    const QString row = u'(' + QStringList(columns.count(u',') + 1, u"?"_s).join(u',') + u')';
    QStringList tuples;
    QVariantList values;
    for (const QVariantList &r : rows) {
        tuples << row;
        values << r;
    }
    AA_M::oAdo().Execute(
        u"INSERT INTO "_s + table + u" ("_s + columns + u") VALUES "_s + tuples.join(u','), values);
}

// Of the ids given, those mapped before, by key, with their lowest local row.
QHash<quint64, qint32> mappedMany(const QString &shopTable, const QStringList &ids)
{
    QHash<quint64, qint32> out;
    for (qsizetype from = 0; from < ids.size(); from += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, ids.size() - from);
        QVariantList values { shopTable };
        for (qsizetype i = from; i < from + n; ++i)
            values << ids.at(i);
        platform::ado::Recordset rs;
        if (AA_M::oAdo().GetRs(u"SELECT shopId, MIN(kvId) FROM xx_shop_id WHERE shopTable=? AND"
                               u" shopId IN ("_s
                    + QStringList(n, u"?"_s).join(u',') + u") GROUP BY shopId"_s,
                values, rs)) {
            for (; !rs.Eof(); rs.MoveNext())
                out.insert(ShopCheck::key(rs.Fields(0).Value().toString().trimmed()),
                    whole(rs.Fields(1).Value()));
            rs.Close();
        }
    }
    return out;
}

qint32 activeWithCode(const QString &table, const QString &idField, const QString &code)
{
    if (code.isEmpty())
        return 0;
    platform::ado::Recordset rs;
    qint32 id = 0;
    if (AA_M::oAdo().GetRs(
            u"SELECT MIN("_s + idField + u") FROM "_s + table + u" WHERE bActivo=1 AND sCodigo=?"_s,
            QVariantList { code }, rs)) {
        id = whole(rs.Fields(0).Value());
        rs.Close();
    }
    return id;
}

struct KvClient
{
    qint32 id = 0;
    QString name, address, town, province, postcode, dni;
};

struct KvItem
{
    qint32 id = 0;
    bool product = false;
    qint32 stockRow = 0; // of the user's branch, 0 for none
};

// Rows kept of the practice's clients and items for the documents: a bounded few.
constexpr qsizetype kCached = 4096;

} // namespace

class Writer
{
public:
    Writer(ShopText &text, const ShopCheck &check, const WriteContext &ctx)
        : m_text(text)
        , m_check(check)
        , m_ctx(ctx)
        , m_ado(AA_M::oAdo())
    {
        m_text.rewind();
    }

    bool step(const QDeadlineTimer &until);
    int progress() const;
    const WriteCounts &counts() const { return m_counts; }

private:
    enum class Stage { Records, Documents, Stock, Balances, Done };

    ShopRecord readAt(const ShopAt &at);
    void readRecord(const QString &line, int lineNo, ShopRecord &rec);
    void addRecord(const ShopRecord &rec);
    void flushRecords();
    void settleClients();
    void settleItems();
    bool writeDocuments(const QDeadlineTimer &until);
    qint32 clientId(const QString &shopId);
    const KvClient &client(qint32 id);
    const KvItem &item(const QString &shopId);
    KvItem itemRow(qint32 id);
    QString itemName(qint32 id);
    qint32 createClient(const ShopClient &c);
    qint32 createItem(const ShopItem &i);
    void writeDocument(const ShopDoc &d, const QList<const ShopLine *> &lines,
        const QList<const ShopPayment *> &payments);
    void writeRegister();

    ShopText &m_text;
    const ShopCheck &m_check;
    const WriteContext &m_ctx;
    OvObjects::Ov_C_Ado &m_ado;
    Stage m_stage = Stage::Records;
    int m_lineNo = 0;
    qsizetype m_nextDoc = 0;
    QList<ShopDoc> m_docBatch;
    QHash<quint64, qint32> m_docsDone;
    int m_recordsPerStep = 32;
    qsizetype m_nextBalance = 0;
    qsizetype m_nextStock = 0;
    WriteCounts m_counts;
    // The records read, waiting for their statement.
    QList<QVariantList> m_stageRows[5];
    QList<ShopClient> m_newClients;
    QList<ShopItem> m_newItems;
    QList<QVariantList> m_maps;
    QHash<quint64, qint32> m_clientOf; // shop id's key -> cliente
    QHash<qint32, KvClient> m_clients;
    QHash<quint64, KvItem> m_items; // shop id's key
    QHash<qint32, QString> m_itemNames;
    QSet<qint32> m_touched;
    QHash<qint32, Currency> m_stockTaken; // stock row -> whole units sold
    QList<qint32> m_stockOrder;
    QList<qint32> m_touchedOrder;
};

namespace {

const QStringList kStageColumns[5] = {
    { u"inClient"_s, u"boActive"_s, u"txClient"_s, u"txSsn"_s, u"txCode"_s, u"txAddress"_s,
        u"txCity"_s, u"txState"_s, u"txZip"_s, u"txPhone1"_s, u"txMobile"_s, u"txEmail"_s },
    { u"inPs"_s, u"boActive"_s, u"txPs"_s, u"txPsCode"_s, u"boNature"_s, u"nuTaxPerc"_s,
        u"nuPrice1"_s },
    { u"inCom"_s, u"txType"_s, u"txCom"_s, u"dtCom"_s, u"inClient"_s, u"nuTotalTaxable"_s,
        u"nuTotalTax"_s, u"nuTotalAmount"_s },
    { u"inComItem"_s, u"inCom"_s, u"inPs"_s, u"nuQuantity"_s, u"nuPrice"_s, u"nuTaxable"_s,
        u"nuTaxPerc"_s, u"nuTax"_s, u"nuDiscountPerc"_s, u"nuDiscount"_s, u"nuAmount"_s },
    { u"inPayment"_s, u"dtPayment"_s, u"inCom"_s, u"itPayment"_s, u"nuAmount"_s },
};
const QString kStageTables[5]
    = { kShopClient, kShopItem, kShopDoc, u"xx_shop_n_com_item"_s, u"xx_shop_n_payment"_s };

} // namespace

void Writer::readRecord(const QString &line, int lineNo, ShopRecord &rec)
{
    const Refusal r = readShopRecord(line, lineNo, m_check.separator(), rec);
    // The file changed since it was checked.
    if (!r.isNull())
        throw RefusedInWrite { r };
}

ShopRecord Writer::readAt(const ShopAt &at)
{
    ShopRecord rec;
    readRecord(m_text.lineAt(at.offset), at.line, rec);
    return rec;
}

void Writer::addRecord(const ShopRecord &rec)
{
    switch (rec.kind) {
    case ShopRecord::Client: {
        const ShopClient &c = rec.client;
        m_stageRows[0] << QVariantList { c.id, 1, c.name, c.dni, c.code, c.address, c.town,
            c.province, c.postcode, c.phone, c.mobile, c.email };
        m_newClients << c;
        break;
    }
    case ShopRecord::Item: {
        const ShopItem &i = rec.item;
        m_stageRows[1] << QVariantList { i.id, 1, i.name, i.code, i.product ? 1 : 0, money(i.rate),
            money(i.price) };
        m_newItems << i;
        break;
    }
    case ShopRecord::Doc: {
        const ShopDoc &d = rec.doc;
        m_stageRows[2] << QVariantList { d.id, QString::number(d.kind), d.number,
            dateTimeText(d.date, d.time), d.clientId.isEmpty() ? QVariant() : QVariant(d.clientId),
            money(d.base), money(d.tax), money(d.total) };
        break;
    }
    case ShopRecord::Line: {
        const ShopLine &l = rec.line;
        m_stageRows[3] << QVariantList { l.id, l.docId, l.itemId, money(l.units), money(l.price),
            money(l.base), money(l.rate), money(l.tax), money(l.discountPct), money(l.discount),
            money(l.total) };
        break;
    }
    case ShopRecord::Payment: {
        const ShopPayment &p = rec.payment;
        m_stageRows[4] << QVariantList { p.id, dateTimeText(p.date, 0), p.docId,
            QString::number(p.tipoCobro), money(p.amount) };
        break;
    }
    default:
        break;
    }
}

void Writer::flushRecords()
{
    for (int k = 0; k < 5; ++k) {
        upsert(kStageTables[k], kStageColumns[k], m_stageRows[k]);
        m_stageRows[k].clear();
    }
    settleClients();
    settleItems();
    if (!m_maps.isEmpty()) {
        insertRows(u"xx_shop_id"_s, u"shopTable,shopId,kvTable,kvId"_s, m_maps);
        m_maps.clear();
    }
}

// Each client of the file is found through its mapping, else by its code, else created.
void Writer::settleClients()
{
    if (m_newClients.isEmpty())
        return;
    QStringList ids;
    for (const ShopClient &c : std::as_const(m_newClients))
        ids << c.id;
    const QHash<quint64, qint32> known = mappedMany(kShopClient, ids);
    for (const ShopClient &c : std::as_const(m_newClients)) {
        const quint64 key = ShopCheck::key(c.id);
        qint32 id = known.value(key);
        if (id == 0) {
            id = activeWithCode(u"cliente"_s, u"nIdCliente"_s, c.code);
            if (id == 0)
                id = createClient(c);
            m_maps << QVariantList { kShopClient, c.id, u"cliente"_s, id };
        }
        m_clientOf.insert(key, id);
    }
    m_newClients.clear();
}

void Writer::settleItems()
{
    if (m_newItems.isEmpty())
        return;
    QStringList ids;
    for (const ShopItem &i : std::as_const(m_newItems))
        ids << i.id;
    const QHash<quint64, qint32> known = mappedMany(kShopItem, ids);
    for (const ShopItem &i : std::as_const(m_newItems)) {
        const quint64 key = ShopCheck::key(i.id);
        qint32 id = known.value(key);
        if (id == 0) {
            id = activeWithCode(u"productoservicio"_s, u"nIdProductoServicio"_s, i.code);
            if (id == 0)
                id = createItem(i);
            m_maps << QVariantList { kShopItem, i.id, u"productoservicio"_s, id };
        }
        // The row as it stands: a known item keeps its own kind and name.
        m_items.insert(key, itemRow(id));
    }
    m_newItems.clear();
}

qint32 Writer::createClient(const ShopClient &c)
{
    const qint32 today = platform::Clock::today().toString(u"yyyyMMdd"_s).toInt();
    const qint32 id = m_ado.RecInsert(u"cliente"_s,
        u"bActivo,bGenerico,sCliente,sDni,sCodigo,sDomicilio,sPoblacion,sProvincia,"
        u"sCodigoPostal,sTelefono1,sTelefono2,sEMail,dAlta"_s,
        QVariantList { 1, 0, c.name, c.dni, c.code, c.address, c.town, c.province, c.postcode,
            c.phone, c.mobile, c.email, today });
    if (id == 0)
        platform::Err::raise(5, u"No client was inserted"_s, u"IP_M_Shop::importMovements"_s);
    ++m_counts.newClients;
    return id;
}

qint32 Writer::createItem(const ShopItem &i)
{
    const qint32 id = m_ado.RecInsert(u"productoservicio"_s,
        u"bActivo,bProducto,sCodigo,sProductoServicio,nPorcIpto,nBi_1,bFacturable"_s,
        QVariantList { 1, i.product ? 1 : 0, i.code, i.name, money(i.rate), money(i.price), 1 });
    if (id == 0)
        platform::Err::raise(5, u"No item was inserted"_s, u"IP_M_Shop::importMovements"_s);
    // A product keeps one stock row per branch, as the item record makes them.
    if (i.product)
        m_ado.Execute(u"INSERT INTO productoserviciostock (nIdProductoServicio, nIdSucursal)"
                      u" SELECT ?, nIdSucursal FROM sucursal GROUP BY nIdSucursal"_s,
            QVariantList { id });
    ++m_counts.newItems;
    return id;
}

qint32 Writer::clientId(const QString &shopId)
{
    if (shopId.isEmpty())
        return m_ctx.genericClient;
    const quint64 key = ShopCheck::key(shopId);
    if (const auto it = m_clientOf.constFind(key); it != m_clientOf.cend())
        return *it;
    // Not in the file: mapped before (checked before the file began).
    const qint32 id = mapped(kShopClient, shopId);
    if (id == 0)
        platform::Err::raise(5, u"Client "_s + shopId + u" is not mapped"_s);
    m_clientOf.insert(key, id);
    return id;
}

const KvClient &Writer::client(qint32 id)
{
    if (const auto it = m_clients.constFind(id); it != m_clients.cend())
        return *it;
    if (m_clients.size() >= kCached)
        m_clients.clear();
    KvClient c;
    c.id = id;
    platform::ado::Recordset rs;
    if (m_ado.GetRs(u"SELECT sCliente, sDomicilio, sPoblacion, sProvincia, sCodigoPostal, sDni"
                    u" FROM cliente WHERE nIdCliente=?"_s,
            QVariantList { id }, rs)) {
        c.name = rs.Fields(0).Value().toString();
        c.address = rs.Fields(1).Value().toString();
        c.town = rs.Fields(2).Value().toString();
        c.province = rs.Fields(3).Value().toString();
        c.postcode = rs.Fields(4).Value().toString();
        c.dni = rs.Fields(5).Value().toString();
        rs.Close();
    }
    return *m_clients.insert(id, c);
}

KvItem Writer::itemRow(qint32 id)
{
    KvItem k;
    k.id = id;
    platform::ado::Recordset rs;
    if (m_ado.GetRs(u"SELECT bProducto, sProductoServicio FROM productoservicio"
                    u" WHERE nIdProductoServicio=?"_s,
            QVariantList { k.id }, rs)) {
        k.product = whole(rs.Fields(0).Value()) != 0
            || rs.Fields(0).Value().toString().compare(u"true"_s, Qt::CaseInsensitive) == 0;
        if (m_itemNames.size() >= kCached)
            m_itemNames.clear();
        m_itemNames.insert(id, rs.Fields(1).Value().toString());
        rs.Close();
    }
    if (k.product
        && m_ado.GetRs(u"SELECT MIN(nIdProductoServicioStock) FROM"
                       u" productoserviciostock WHERE nIdProductoServicio=? AND"
                       u" nIdSucursal=?"_s,
            QVariantList { k.id, m_ctx.branch }, rs)) {
        k.stockRow = whole(rs.Fields(0).Value());
        rs.Close();
        // Two shop items may be one item of the practice: its row counts once.
        if (k.stockRow != 0 && !m_stockTaken.contains(k.stockRow)) {
            m_stockTaken.insert(k.stockRow, Currency());
            m_stockOrder << k.stockRow;
        }
    }
    return k;
}

QString Writer::itemName(qint32 id)
{
    if (const auto it = m_itemNames.constFind(id); it != m_itemNames.cend())
        return *it;
    QString name;
    platform::ado::Recordset rs;
    if (m_ado.GetRs(u"SELECT sProductoServicio FROM productoservicio WHERE nIdProductoServicio=?"_s,
            QVariantList { id }, rs)) {
        name = rs.Fields(0).Value().toString();
        rs.Close();
    }
    if (m_itemNames.size() >= kCached)
        m_itemNames.clear();
    m_itemNames.insert(id, name);
    return name;
}

const KvItem &Writer::item(const QString &shopId)
{
    const quint64 key = ShopCheck::key(shopId);
    if (const auto it = m_items.constFind(key); it != m_items.cend())
        return *it;
    const qint32 id = mapped(kShopItem, shopId);
    if (id == 0)
        platform::Err::raise(5, u"Item "_s + shopId + u" is not mapped"_s);
    return *m_items.insert(key, itemRow(id));
}

void Writer::writeDocument(const ShopDoc &d, const QList<const ShopLine *> &lines,
    const QList<const ShopPayment *> &payments)
{
    const qint32 nIdCliente = clientId(d.clientId);
    const KvClient &c = client(nIdCliente);
    const qint32 number = XX_M_General::stepCounter(u"cnt_rec"_s);
    if (number == 0)
        platform::Err::raise(5, u"The invoice counter cnt_rec has no row"_s);
    const QString sFactura = QString::number(number);

    // The bands come from this document's own lines only.
    QList<XX_M_Conta::TaxLine> bands;
    for (const ShopLine *l : lines)
        bands << XX_M_Conta::TaxLine { l->rate, l->base, l->tax, l->discount };
    XX_M_Conta::TaxTotals t;
    XX_M_Conta::accumulateBands(bands, t);

    const qint32 nIdFactura = m_ado.RecInsert(u"factura"_s,
        u"sFactura,dFactura,hFactura,nIdUsuario,nIdEmpleado,nIdCliente,sCliente,nIdPaciente,"
        u"sDomicilio,sPoblacion,sProvincia,sCodigoPostal,sDni,nIdTipoCaja,nPo_1,nBi_1,nIm_1,"
        u"nPo_2,nBi_2,nIm_2,nPo_3,nBi_3,nIm_3,nBi_Total,nIm_Total,nTotal,nDescuento,nPorcRet,"
        u"nImpRet,nTotalFinal,nIdTipoSerie,sObservaciones"_s,
        QVariantList { sFactura, d.date, d.time, m_ctx.user, m_ctx.employee, nIdCliente, c.name, 0,
            c.address, c.town, c.province, c.postcode, c.dni, m_ctx.invoiceBox, money(t.nPo_1),
            money(t.nBi_1), money(t.nIm_1), money(t.nPo_2), money(t.nBi_2), money(t.nIm_2),
            money(t.nPo_3), money(t.nBi_3), money(t.nIm_3), money(t.nBi_Total), money(t.nIm_Total),
            money(t.nTotal), money(t.nDescuento), 0, 0, money(t.nTotal), 0, d.number });
    if (nIdFactura == 0)
        platform::Err::raise(5, u"No invoice was inserted"_s);
    map(kShopDoc, d.id, u"factura"_s, nIdFactura);

    QList<QVariantList> items, sales;
    for (const ShopLine *l : lines) {
        const KvItem &it = item(l->itemId);
        items << QVariantList { nIdFactura, nIdCliente, 0, it.id, itemName(it.id).left(100),
            money(l->units), money(l->price), money(l->base), money(l->rate), money(l->tax),
            money(l->total), money(l->discountPct), money(l->discount), 0 };
        sales << QVariantList { nIdCliente, nIdFactura, 0, m_ctx.user, m_ctx.employee, it.id,
            d.date, money(l->units), money(l->total) };
        if (it.product && it.stockRow != 0)
            m_stockTaken[it.stockRow] += l->units.round(0);
        ++m_counts.lines;
    }
    insertRows(u"facturaitem"_s,
        u"nIdFactura,nIdCliente,nIdPaciente,nIdProductoServicio,sConclusion,nUnidades,nPvp,"
        u"nBaseImp,nPorcIpto,nImpuestos,nTotal,nPorcDescuento,nDescuento,nPorcComision"_s,
        items);
    insertRows(u"venta"_s,
        u"nIdCliente,nIdFactura,nIdAlbaran,nIdUsuario,nIdEmpleado,nIdProductoServicio,dVenta,"
        u"nUnidades,nTotal"_s,
        sales);

    for (const ShopPayment *p : payments) {
        const PayType pay = m_ctx.payTypes.value(p->tipoCobro);
        m_ado.RecInsert(u"cobro"_s,
            u"nIdFactura,nIdAlbaran,nIdCliente,nIdUsuario,nIdTipoCobro,dCobro,hCobro,nImporte"_s,
            QVariantList { nIdFactura, 0, nIdCliente, m_ctx.user, p->tipoCobro, p->date, d.time,
                money(p->amount) });
        XX_M_Conta::NoteOutcome outcome;
        const qint32 note = XX_M_Conta::makeNote(-1, sFactura, c.name, p->date, pay.movement,
            p->tipoCobro, p->amount, sFactura, pay.subAccount, QString(), nIdFactura, 0, nIdCliente,
            0, 0, true, &outcome);
        if (pay.writesNote && note == 0)
            throw RefusedInWrite { Refusal { p->line, 0, u"the cash entry was refused"_s } };
        ++m_counts.payments;
    }

    if (!m_touched.contains(nIdCliente)) {
        m_touched.insert(nIdCliente);
        m_touchedOrder << nIdCliente;
    }
    ++m_counts.documents;
}

void Writer::writeRegister()
{
    platform::ado::Recordset rs;
    qint64 next = 1;
    if (m_ado.GetRs(
            u"SELECT MAX(CAST(iiReg AS UNSIGNED)) FROM xx_shop_i_reg"_s, QVariantList {}, rs)) {
        next = qint64(platform::vb::Val(rs.Fields(0).Value().toString())) + 1;
        rs.Close();
    }
    m_ado.Execute(u"INSERT INTO xx_shop_i_reg (iiReg, dtReg, txTableName, txIdFieldValue,"
                  u" txOperation, nuStatus) VALUES (?, ?, ?, ?, 'I', 1)"_s,
        QVariantList { u"%1"_s.arg(next, 10, 10, QChar(u'0')),
            platform::Clock::now().toString(u"yyyy-MM-dd hh:mm:ss"_s), m_ctx.fileName.left(50),
            m_check.batch() });
}

bool Writer::writeDocuments(const QDeadlineTimer &until)
{
    const QList<ShopAt> &docs = m_check.docs();
    while (m_nextDoc < docs.size()) {
        // A few documents at a time: which of them were imported before, then each one.
        if (m_docBatch.isEmpty()) {
            const qsizetype n = std::min<qsizetype>(64, docs.size() - m_nextDoc);
            QStringList ids;
            for (qsizetype i = m_nextDoc; i < m_nextDoc + n; ++i) {
                m_docBatch << readAt(docs.at(i)).doc;
                ids << m_docBatch.last().id;
            }
            m_docsDone = mappedMany(kShopDoc, ids);
        }
        const ShopDoc d = m_docBatch.takeFirst();
        const qsizetype at = m_nextDoc++;
        if (m_docsDone.contains(ShopCheck::key(d.id))) {
            ++m_counts.skipped;
            m_counts.skippedIds << d.id;
            continue;
        }
        QList<ShopLine> lines;
        for (qsizetype k = m_check.lineFrom(at); k < m_check.lineFrom(at + 1); ++k)
            lines << readAt(m_check.linesAt().at(k)).line;
        QList<ShopPayment> pays;
        for (qsizetype k = m_check.paymentFrom(at); k < m_check.paymentFrom(at + 1); ++k)
            pays << readAt(m_check.paymentsAt().at(k)).payment;
        QList<const ShopLine *> linePtrs;
        for (const ShopLine &l : std::as_const(lines))
            linePtrs << &l;
        QList<const ShopPayment *> payPtrs;
        for (const ShopPayment &p : std::as_const(pays))
            payPtrs << &p;
        writeDocument(d, linePtrs, payPtrs);
        if (until.hasExpired())
            return m_nextDoc >= docs.size();
    }
    return true;
}

bool Writer::step(const QDeadlineTimer &until)
{
    while (!until.hasExpired()) {
        switch (m_stage) {
        case Stage::Records: {
            // Records in file order, a statement's worth at a time.
            QString line;
            qint64 offset = 0;
            int read = 0;
            bool more = true;
            while (read < m_recordsPerStep && (more = m_text.next(line, offset))) {
                ShopRecord rec;
                readRecord(line, ++m_lineNo, rec);
                addRecord(rec);
                if (rec.kind != ShopRecord::KvShop && rec.kind != ShopRecord::End)
                    ++read;
            }
            QElapsedTimer took;
            took.start();
            flushRecords();
            // New clients and items cost a few statements each: fewer of them per step.
            if (took.elapsed() > 8)
                m_recordsPerStep = std::max(1, m_recordsPerStep / 2);
            else if (took.elapsed() < 3)
                m_recordsPerStep = std::min(int(kRowsPerStatement), m_recordsPerStep * 2);
            if (!more)
                m_stage = Stage::Documents;
            break;
        }
        case Stage::Documents:
            if (writeDocuments(until))
                m_stage = Stage::Stock;
            break;
        case Stage::Stock:
            // Each stock row once, with every unit the file sold of it.
            while (m_nextStock < m_stockOrder.size() && !until.hasExpired()) {
                const qint32 row = m_stockOrder.at(m_nextStock++);
                const Currency taken = m_stockTaken.value(row);
                if (!taken.isZero())
                    m_ado.Execute(u"UPDATE productoserviciostock SET nStockActual ="
                                  u" IFNULL(nStockActual,0) - ? WHERE nIdProductoServicioStock=?"_s,
                        QVariantList { money(taken), row });
            }
            if (m_nextStock < m_stockOrder.size())
                return false;
            m_stage = Stage::Balances;
            break;
        case Stage::Balances:
            while (m_nextBalance < m_touchedOrder.size() && !until.hasExpired())
                XX_M_Conta::remakeBalanceForClient(m_touchedOrder.at(m_nextBalance++));
            if (m_nextBalance < m_touchedOrder.size())
                return false;
            if (m_counts.documents + m_counts.newClients + m_counts.newItems > 0)
                writeRegister();
            m_stage = Stage::Done;
            break;
        case Stage::Done:
            return true;
        }
    }
    return m_stage == Stage::Done;
}

int Writer::progress() const
{
    switch (m_stage) {
    case Stage::Records:
        return m_text.size() > 0 ? int(400 * m_text.position() / m_text.size()) : 400;
    case Stage::Documents:
        return 400
            + (m_check.docs().isEmpty() ? 500 : int(500 * m_nextDoc / m_check.docs().size()));
    case Stage::Stock:
    case Stage::Balances:
        return 900
            + (m_touchedOrder.isEmpty() ? 90 : int(90 * m_nextBalance / m_touchedOrder.size()));
    case Stage::Done:
        break;
    }
    return 1000;
}

namespace {

// The first of refs that was never mapped, looked up a statement's worth at a time.
const ShopReference *firstUnmapped(
    const QString &shopTable, const QList<ShopReference> &refs, const std::function<void()> &tick)
{
    for (qsizetype from = 0; from < refs.size(); from += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, refs.size() - from);
        QStringList ids;
        for (qsizetype i = from; i < from + n; ++i)
            ids << refs.at(i).id;
        const QHash<quint64, qint32> known = mappedMany(shopTable, ids);
        for (qsizetype i = from; i < from + n; ++i) {
            if (known.value(ShopCheck::key(refs.at(i).id)) == 0)
                return &refs.at(i);
        }
        if (tick)
            tick();
    }
    return nullptr;
}

} // namespace

Refusal checkAgainstDatabase(
    const ShopCheck &check, WriteContext &ctx, const std::function<void()> &tick)
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    if (const ShopReference *r = firstUnmapped(kShopClient, check.missingClients(), tick))
        return { r->line, r->field, u"unknown client "_s + r->id };
    if (const ShopReference *r = firstUnmapped(kShopItem, check.missingItems(), tick))
        return { r->line, r->field, u"unknown item "_s + r->id };
    ctx.payTypes.clear();
    for (const ShopPayTypeRef &p : check.payTypes()) {
        if (ctx.payTypes.contains(p.id))
            continue;
        platform::ado::Recordset rs;
        if (!ado.GetRs(u"SELECT t.nIdTipoMovimiento, m.sSubcuenta, t.bApunteCaja FROM tipocobro t"
                       u" LEFT JOIN tipomovimiento m ON m.nIdTipoMovimiento = t.nIdTipoMovimiento"
                       u" WHERE t.nIdTipoCobro=?"_s,
                QVariantList { p.id }, rs))
            return { p.line, 5, u"unknown payment type "_s + QString::number(p.id) };
        PayType t;
        t.movement = whole(rs.Fields(0).Value());
        t.subAccount = rs.Fields(1).Value().toString();
        const QVariant writes = rs.Fields(2).Value();
        t.writesNote
            = writes.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || whole(writes) != 0;
        rs.Close();
        ctx.payTypes.insert(p.id, t);
    }
    return {};
}

ShopWrite::ShopWrite(ShopText &text, const ShopCheck &check, const WriteContext &ctx)
    : m_writer(std::make_unique<Writer>(text, check, ctx))
{ }

ShopWrite::~ShopWrite() = default;

bool ShopWrite::step(const QDeadlineTimer &until)
{
    return m_writer->step(until);
}

int ShopWrite::progress() const
{
    return m_writer->progress();
}

const WriteCounts &ShopWrite::counts() const
{
    return m_writer->counts();
}

} // namespace Kivora::IP_M_Shop
