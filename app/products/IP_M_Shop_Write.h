#pragma once

#include "IP_M_ShopFile.h"

#include <QHash>
#include <QStringList>

// The database side of one shop file: what it needs to know before, and the one
// transaction that writes it.
namespace Kivora::IP_M_Shop {

// A payment type of the shop's payments: its cash-book movement type and sub-account.
struct PayType
{
    qint32 movement = 0;
    QString subAccount;
    bool writesNote = false;
};

struct WriteContext
{
    qint32 genericClient = 0;
    qint32 user = 0;
    qint32 employee = 0;
    qint32 branch = 0;
    qint32 invoiceBox = 0;
    QString fileName;
    QHash<qint32, PayType> payTypes;
};

struct WriteCounts
{
    int documents = 0;
    int skipped = 0;
    int lines = 0;
    int payments = 0;
    int newClients = 0;
    int newItems = 0;
    QStringList skippedIds;
};

// A file the database side refuses: nothing of it stays.
struct RefusedInWrite
{
    Refusal refusal;
};

// What the file names but the database does not know: an unmapped client or item, a
// payment type without a row. Fills the payment types of ctx.
Refusal checkAgainstDatabase(const ShopFile &file, WriteContext &ctx);

// Writes the file; the caller holds the transaction. Raises OvError on a database failure
// and RefusedInWrite when a cash entry is refused.
WriteCounts writeFile(const ShopFile &file, const WriteContext &ctx);

} // namespace Kivora::IP_M_Shop
