#include "PS_F_Precio_Bulk.h"

#include "AA_M.h"
#include "PS_BulkChangeList.h"
#include "XX_M_Billing.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QList>
#include <QStringList>

namespace Kivora::PS_F_Precio_Bulk {

using namespace Qt::StringLiterals;

namespace {

const Currency kHundred = Currency::whole(100);

struct Row
{
    qint64 id = 0;
    // A base that is not set stays so.
    std::array<std::optional<Currency>, 3> bi;
};

// The listed rows, locked until the change commits. A list that has not loaded yet has no
// condition and changes nothing.
QList<Row> lockedRows(const BulkChangeList &list, const QString &extra, bool prices)
{
    QList<Row> rows;
    const OvObjects::SqlWhere filter = list.lastFilter();
    if (filter.isEmpty())
        return rows;
    OvObjects::SqlWhere where = filter;
    if (!extra.isEmpty())
        where.add(extra);
    const QString fields = prices ? u"productoservicio.nIdProductoServicio, productoservicio.nBi_1,"
                                    u" productoservicio.nBi_2, productoservicio.nBi_3"_s
                                  : u"productoservicio.nIdProductoServicio"_s;
    const QString sql
        = u"SELECT "_s + fields + list.selectFrom() + where.clause() + u" FOR UPDATE"_s;
    platform::ado::Recordset rs;
    if (AA_M::oAdo().GetRs(sql, where.values(), rs)) {
        for (; !rs.Eof(); rs.MoveNext()) {
            Row r;
            r.id = rs.Fields(0).Value().toLongLong();
            if (prices) {
                for (int n = 0; n < 3; ++n) {
                    const QVariant v = rs.Fields(n + 1).Value();
                    if (!platform::vb::IsNull(v))
                        r.bi[n] = Currency::fromStored(v);
                }
            }
            rows << r;
        }
        rs.Close();
    }
    return rows;
}

void execute(const QString &sql, const QVariantList &values)
{
    if (!AA_M::oAdo().Execute(sql, values))
        platform::Err::raise(5, u"The change was not written"_s);
}

QString markers(qsizetype count)
{
    QStringList m;
    m.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        m << u"?"_s;
    return m.join(u","_s);
}

template <typename Work> int inTransaction(Work &&work)
{
    int changed = 0;
    AA_M::oAdo().allOrNone([&] { changed = work(); });
    return changed;
}

} // namespace

std::optional<Currency> percentOf(const QString &text)
{
    const QChar separator = platform::UserLocale::decimalSeparator();
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (separator == u',')
        t.replace(u'.', u',');
    bool ok = false;
    const Currency c = Currency::fromText(t, separator, &ok);
    if (!ok || c > kHundred || c < -kHundred)
        return std::nullopt;
    return c.round(2);
}

Currency raised(Currency bi, Currency percent)
{
    return bi + XX_M_Billing::percentOf(bi, percent);
}

Currency lowered(Currency bi, Currency percent)
{
    return bi - XX_M_Billing::percentOf(bi, percent);
}

int changePrices(
    const BulkChangeList &list, const std::array<std::optional<Currency>, 3> &percents, bool raise)
{
    QList<int> tariffs;
    for (int n = 0; n < 3; ++n) {
        if (percents.at(n) && !percents.at(n)->isZero())
            tariffs << n;
    }
    if (tariffs.isEmpty())
        return 0;
    return inTransaction([&] {
        const QList<Row> rows = lockedRows(list, {}, true);
        for (qsizetype first = 0; first < rows.size(); first += kBatch) {
            const qsizetype count = std::min<qsizetype>(kBatch, rows.size() - first);
            QStringList sets;
            QVariantList values;
            for (int n : std::as_const(tariffs)) {
                QString set = u"nBi_"_s + QString::number(n + 1) + u" = CASE nIdProductoServicio"_s;
                for (qsizetype i = first; i < first + count; ++i) {
                    const Row &r = rows.at(i);
                    const Currency p = *percents.at(n);
                    set += u" WHEN ? THEN ?"_s;
                    values << r.id;
                    if (r.bi[n])
                        values << QVariant::fromValue(
                            raise ? raised(*r.bi[n], p) : lowered(*r.bi[n], p));
                    else
                        values << QVariant();
                }
                sets << set + u" END"_s;
            }
            for (qsizetype i = first; i < first + count; ++i)
                values << rows.at(i).id;
            execute(u"UPDATE productoservicio SET "_s + sets.join(u", "_s)
                    + u" WHERE nIdProductoServicio IN ("_s + markers(count) + u")"_s,
                values);
        }
        return int(rows.size());
    });
}

int changeTaxes(const BulkChangeList &list, Currency rate)
{
    return inTransaction([&] {
        // Services keep their rate.
        const QList<Row> rows = lockedRows(list, u"productoservicio.bProducto=1"_s, false);
        for (qsizetype first = 0; first < rows.size(); first += kBatch) {
            const qsizetype count = std::min<qsizetype>(kBatch, rows.size() - first);
            QVariantList values { QVariant::fromValue(rate) };
            for (qsizetype i = first; i < first + count; ++i)
                values << rows.at(i).id;
            execute(u"UPDATE productoservicio SET nPorcIpto = ? WHERE nIdProductoServicio IN ("_s
                    + markers(count) + u")"_s,
                values);
        }
        return int(rows.size());
    });
}

} // namespace Kivora::PS_F_Precio_Bulk
