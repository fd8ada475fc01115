#pragma once

#include "platform/core/vb/Currency.h"

#include <QByteArray>
#include <QList>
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

} // namespace Kivora::IP_M_Shop
