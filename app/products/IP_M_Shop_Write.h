#pragma once

#include "IP_M_ShopFile.h"
#include "IP_M_ShopText.h"

#include <QDeadlineTimer>
#include <functional>
#include <memory>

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
// payment type without a row. Fills the payment types of ctx; tick runs between statements.
Refusal checkAgainstDatabase(
    const ShopCheck &check, WriteContext &ctx, const std::function<void()> &tick = {});

class Writer;

// Writes a checked file in steps, each short enough for the screen to keep up; the caller
// holds the transaction across them. A step raises OvError on a database failure and
// RefusedInWrite when a cash entry is refused.
class ShopWrite
{
public:
    ShopWrite(ShopText &text, const ShopCheck &check, const WriteContext &ctx);
    ~ShopWrite();
    // Writes until the deadline passes; true once the whole file is written.
    bool step(const QDeadlineTimer &until);
    // How far the writing is, 0 to 1000.
    int progress() const;
    const WriteCounts &counts() const;

private:
    std::unique_ptr<Writer> m_writer;
};

} // namespace Kivora::IP_M_Shop
