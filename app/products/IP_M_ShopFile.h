#pragma once

#include "platform/core/vb/Currency.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One shop-sales file (SHOP-FORMAT.md), read whole and checked on its own before anything of
// it reaches the database.
namespace Kivora::IP_M_Shop {

struct ShopClient
{
    int line = 0;
    QString id, name, dni, code, address, town, province, postcode, phone, mobile, email;
};

struct ShopItem
{
    int line = 0;
    QString id, code, name;
    bool product = false;
    Currency rate;
    Currency price;
};

struct ShopDoc
{
    int line = 0;
    QString id;
    int kind = 0; // 1 invoice, 2 ticket
    QString number;
    qint32 date = 0; // yyyymmdd
    qint32 time = 0; // hhmm
    QString clientId; // empty: the generic client
    Currency base, tax, total;
};

struct ShopLine
{
    int line = 0;
    QString docId, id, itemId;
    Currency units, price, discountPct, discount, base, rate, tax, total;
};

struct ShopPayment
{
    int line = 0;
    QString docId, id;
    qint32 date = 0;
    qint32 tipoCobro = 0;
    Currency amount;
};

struct ShopFile
{
    QString batch;
    qint32 date = 0;
    qint32 time = 0;
    QList<ShopClient> clients;
    QList<ShopItem> items;
    QList<ShopDoc> docs;
    QList<ShopLine> lines;
    QList<ShopPayment> payments;
};

// Why a file is refused: the line (1 for the first) and field (1 for the record's kind; 0
// for the line as a whole) where it went wrong.
struct Refusal
{
    int line = 0;
    int field = 0;
    QString reason;
    bool isNull() const { return reason.isEmpty(); }
};

// The text of the file by the house rule: UTF-8 with a byte-order mark, or valid UTF-8
// holding bytes above 127, else Windows-1252.
QString decodeShopText(const QByteArray &bytes);

// Reads and checks the file's text; file is empty again after a refusal. Ids compare without
// letter case, as the shop tables keep them.
Refusal parseShopFile(const QString &text, ShopFile &file);

// The clients and items the file names but does not hold, each with the first line and field
// that names it: the caller knows whether they were mapped before.
struct ShopReference
{
    QString id;
    int line = 0;
    int field = 0;
};
QList<ShopReference> missingClients(const ShopFile &file);
QList<ShopReference> missingItems(const ShopFile &file);

// One record of a file, as a line reads.
struct ShopRecord
{
    enum Kind { KvShop, Client, Item, Doc, Line, Payment, End } kind = End;
    QString batch; // KVSHOP
    qint32 date = 0, time = 0; // KVSHOP
    ShopClient client;
    ShopItem item;
    ShopDoc doc;
    ShopLine line;
    ShopPayment payment;
};

// Where a record of the file begins, for reading it again.
struct ShopAt
{
    int line = 0;
    qint64 offset = 0;
};

// A payment type the file names, with its first line.
struct ShopPayTypeRef
{
    qint32 id = 0;
    int line = 0;
};

// Reads a file line by line and checks it whole, keeping ids and sums, never the texts: what
// the writing needs is where each document, its lines and its payments begin.
class ShopCheck
{
public:
    explicit ShopCheck(int lineCount)
        : m_lineCount(lineCount)
    { }

    // Reads line lineNo (1 for the first) into record; a refusal when it breaks a rule.
    Refusal read(const QString &text, int lineNo, qint64 offset, ShopRecord &record);
    // The checks across records, once every line was read.
    Refusal finish();

    QChar separator() const { return m_sep; }
    const QString &batch() const { return m_batch; }
    const QList<ShopReference> &missingClients() const { return m_missingClients; }
    const QList<ShopReference> &missingItems() const { return m_missingItems; }
    const QList<ShopPayTypeRef> &payTypes() const { return m_payTypes; }
    int clients() const { return m_clientCount; }
    int items() const { return m_itemCount; }
    // The documents in file order; the lines and payments of document i are
    // linesAt()[lineFrom(i) .. lineFrom(i + 1)), in file order.
    const QList<ShopAt> &docs() const { return m_docs; }
    const QList<ShopAt> &linesAt() const { return m_linesAt; }
    const QList<ShopAt> &paymentsAt() const { return m_paysAt; }
    qsizetype lineFrom(qsizetype doc) const { return m_lineFrom.at(doc); }
    qsizetype paymentFrom(qsizetype doc) const { return m_payFrom.at(doc); }

    // The ids packed as numbers: ids have at most 10 characters of 65.
    static quint64 key(const QString &id);

private:
    struct DocSums
    {
        quint64 key = 0;
        Currency base, tax, total;
    };
    struct LineSums
    {
        Currency base, tax, total;
    };
    struct Ref
    {
        quint64 doc = 0; // the document's key
        quint64 spelled = 0; // the id as written
        int line = 0;
        qint64 offset = 0;
    };
    static QString spelled(quint64 packed);
    static quint64 pack(const QString &id);

    int m_lineCount = 0;
    QChar m_sep = u';';
    QString m_batch;
    bool m_ended = false;
    int m_clientCount = 0, m_itemCount = 0;
    QHash<quint64, qsizetype> m_docAt;
    QList<ShopAt> m_docs;
    QList<DocSums> m_sums;
    QHash<quint64, LineSums> m_lineSums; // by document
    QSet<quint64> m_docIds, m_clientIds, m_itemIds, m_lineIds, m_payIds;
    QSet<quint64> m_namedClients, m_namedItems;
    QList<ShopReference> m_missingClients, m_missingItems;
    QSet<qint32> m_payTypeSeen;
    QList<ShopPayTypeRef> m_payTypes;
    QList<Ref> m_lineRefs, m_payRefs;
    QList<ShopAt> m_linesAt, m_paysAt;
    QList<qsizetype> m_lineFrom, m_payFrom;
};

// Reads a record again in the writing, from the file already checked.
Refusal readShopRecord(const QString &text, int lineNo, QChar separator, ShopRecord &record);

} // namespace Kivora::IP_M_Shop
