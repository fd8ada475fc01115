#include "repairs/L_Index.h"
#include "repairs/L_Index_Consultations.h"

#include "repairs/L_Index_Products.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/sql/SqlQuote.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace Admin::CF_M_IndexData {

using namespace Qt::StringLiterals;

const QStringList &entries()
{
    static const QStringList list = [] {
        QStringList out;
        QFile file(u":/schema/indexes.kvi"_s);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString &raw : text.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                out.append(line);
        }
        return out;
    }();
    return list;
}

QString IndexData(long position)
{
    const QStringList &list = entries();
    return position >= 0 && position < list.size() ? list.at(position) : QString();
}

} // namespace Admin::CF_M_IndexData

namespace Admin::L_Index {

using namespace Qt::StringLiterals;

namespace {

// The rebuild reads at most this many entries.
constexpr long kLastPosition = 500;

using platform::sql::quoteName;

struct IndexRef
{
    QString table;
    QString index;
};

// The droppable indexes of the connected database: one row per index, not per column, so
// that an index on several columns is dropped once.
QList<IndexRef> secondaryIndexes()
{
    QList<IndexRef> out;
    try {
        auto rs = L_Ado::detail::run(
            u"SELECT DISTINCT table_name AS tbl, index_name AS idx FROM "
            u"information_schema.statistics"
            " WHERE table_schema = DATABASE() AND index_name <> 'PRIMARY' AND non_unique = 1"
            " ORDER BY table_name, index_name"_s,
            {}, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append({ rs->value(0).toString(), rs->value(1).toString() });
    } catch (const OvError &) { }
    return out;
}

// The fixed statements that follow the list; they repeat its last four entries and fail
// harmlessly when those were created.
const QStringList kTrailing {
    u"CREATE INDEX idx_facturaitem_sConclusion ON facturaitem (sConclusion(7));"_s,
    u"CREATE INDEX idx_albaran_nIdPaciente ON albaran (nIdPaciente);"_s,
    u"CREATE INDEX idx_albaran_sAlbaran ON albaran (sAlbaran);"_s,
    u"CREATE INDEX idx_tiposerie_nIdTipoSerie ON tiposerie (nIdTipoSerie);"_s,
};

QString creation(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char('|'));
    if (parts.size() < 3)
        return {};
    return u"CREATE INDEX "_s + parts.at(0) + u" ON "_s + parts.at(1) + u"("_s + parts.at(2)
        + u")"_s;
}

} // namespace

void RebuildIndexes()
{
    for (const IndexRef &ref : secondaryIndexes())
        L_Ado::LogExec(
            u"alter table "_s + quoteName(ref.table) + u" drop index "_s + quoteName(ref.index));

    long last = -1;
    while (last < kLastPosition && !CF_M_IndexData::IndexData(last + 1).isEmpty())
        ++last;

    for (long i = 0; i <= kLastPosition; ++i) {
        const QString entry = CF_M_IndexData::IndexData(i);
        L::ShowStatus(u"Indexing... "_s + QString::number(i) + u" / "_s + QString::number(last));
        if (entry.isEmpty())
            break;
        const QString sql = creation(entry);
        if (!sql.isEmpty())
            L_Ado::LogExec(sql);
    }
    for (const QString &sql : kTrailing)
        L_Ado::LogExec(sql);
    CreateSearchIndexes();
    CreateProductIndexes();
    L_Index_Consultations::CreateConsultationIndexes();
    CreateDiaryIndexes();
    CreateMissingIndexes(balanceIndexes());
}

const QStringList &searchIndexes()
{
    static const QStringList list { u"idx_cliente_sdni|cliente|sDni"_s,
        u"idx_cliente_scodigo|cliente|sCodigo"_s, u"idx_paciente_schip|paciente|sChip"_s,
        u"idx_paciente_spasaporte|paciente|sPasaporte"_s };
    return list;
}

namespace {

// The connected database has that table (and, when given, that column).
bool exists(const QString &table, const QString &column = {})
{
    try {
        const bool byColumn = !column.isEmpty();
        QVariantList values { table };
        if (byColumn)
            values << column;
        auto rs = L_Ado::detail::run(byColumn
                ? u"SELECT COUNT(*) FROM information_schema.columns WHERE table_schema ="
                  u" DATABASE() AND table_name = ? AND column_name = ?"_s
                : u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema ="
                  u" DATABASE() AND table_name = ?"_s,
            values, L_Ado::detail::Failure::Quiet);
        return rs && !rs->Eof() && rs->value(0).toLongLong() > 0;
    } catch (const OvError &) {
        return false;
    }
}

} // namespace

const QStringList &diaryIndexes()
{
    static const QStringList list { u"idx_dietarioevento_sinicio|dietarioevento|sInicio"_s,
        u"idx_dietarioevento_bvariosdias|dietarioevento|bVariosDias"_s };
    return list;
}

void CreateDiaryIndexes()
{
    if (!exists(u"dietarioevento"_s))
        return;
    // Nothing writes the column: it follows the start and the end.
    if (!exists(u"dietarioevento"_s, u"bVariosDias"_s))
        L_Ado::LogExec(u"ALTER TABLE dietarioevento ADD COLUMN bVariosDias tinyint(1) AS"
                       u" (LEFT(sInicio,10) <> LEFT(sFin,10)) VIRTUAL"_s);
    CreateMissingIndexes(diaryIndexes());
}

namespace {

// An entry's columns, lower-case, without a prefix length: "sConclusion(7)" is sconclusion.
QStringList entryColumns(const QString &expression)
{
    QStringList out;
    for (QString column : expression.split(QLatin1Char(','))) {
        column = column.trimmed().toLower();
        if (const qsizetype paren = column.indexOf(QLatin1Char('(')); paren >= 0)
            column.truncate(paren);
        out << column.trimmed();
    }
    return out;
}

} // namespace

void CreateMissingIndexes(const QStringList &entries, bool coveredCounts)
{
    // What the database has: each table's columns, and each index's columns in order.
    QHash<QString, QSet<QString>> columns;
    QHash<QString, QHash<QString, QStringList>> indexes;
    try {
        auto rs
            = L_Ado::detail::run(u"SELECT LOWER(TABLE_NAME), LOWER(COLUMN_NAME) FROM "
                                 u"information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"_s,
                {}, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            columns[rs->value(0).toString()].insert(rs->value(1).toString());
        rs = L_Ado::detail::run(u"SELECT LOWER(TABLE_NAME), LOWER(INDEX_NAME), LOWER(COLUMN_NAME) "
                                u"FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                u"DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"_s,
            {}, L_Ado::detail::Failure::Quiet);
        for (; rs && !rs->Eof(); rs->MoveNext())
            indexes[rs->value(0).toString()][rs->value(1).toString()] << rs->value(2).toString();
    } catch (const OvError &) {
        return;
    }
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.size() < 3)
            continue;
        const QString name = parts.at(0).trimmed().toLower();
        const QString table = parts.at(1).trimmed().toLower();
        const QStringList wanted = entryColumns(parts.at(2));
        // A table or column this database does not have (yet) is no refusal to collect.
        const auto known = columns.constFind(table);
        if (known == columns.constEnd()
            || std::any_of(wanted.cbegin(), wanted.cend(),
                [&known](const QString &c) { return !known->contains(c); }))
            continue;
        // Present under its name, or (when that counts) under another one that leads with the
        // same columns.
        QHash<QString, QStringList> &onTable = indexes[table];
        const bool covered = onTable.contains(name)
            || (coveredCounts
                && std::any_of(onTable.cbegin(), onTable.cend(), [&wanted](const QStringList &has) {
                       return has.mid(0, wanted.size()) == wanted;
                   }));
        if (covered)
            continue;
        L_Ado::LogExec(creation(entry));
        onTable.insert(name, wanted);
    }
}

void CreateListedIndexes()
{
    CreateMissingIndexes(CF_M_IndexData::entries(), true);
    CreateMissingIndexes(balanceIndexes(), true);
}

const QStringList &balanceIndexes()
{
    // A client's delivery notes, invoices and payments, and an invoice's delivery notes.
    static const QStringList list { u"idx_albaran_nidcliente|albaran|nIdCliente"_s,
        u"idx_factura_nidcliente|factura|nIdCliente"_s, u"idx_cobro_nidcliente|cobro|nIdCliente"_s,
        u"idx_albaran_nidfactura|albaran|nIdFactura"_s };
    return list;
}

void CreateSearchIndexes()
{
    CreateMissingIndexes(searchIndexes());
}

} // namespace Admin::L_Index
