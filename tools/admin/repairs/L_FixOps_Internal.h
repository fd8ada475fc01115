#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// What the repair sources share: statements with bound values, sent as written (no dialect
// translation), and an all-or-nothing change.
namespace Admin::L_FixOps::detail {

using Row = QVariantList;

// The rows of a query; none when it fails.
QList<Row> rows(const QString &sql, const QVariantList &params = {});
// The first cell of the first row; an invalid QVariant when there is none.
QVariant first(const QString &sql, const QVariantList &params = {});
// True when the statement ran.
bool exec(const QString &sql, const QVariantList &params = {});

// A transaction on the tool's connection, rolled back unless committed. Inside one that is
// already open it joins that one and leaves the outcome to its owner.
class Transaction final
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    bool m_own = false;
};

} // namespace Admin::L_FixOps::detail
