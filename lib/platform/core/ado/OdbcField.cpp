// A recordset's Field: its description, and its value in the current record.

#include "platform/core/ado/OdbcRecordset.h"

#include "platform/core/ado/OdbcInternal.h"

namespace platform::ado {

const FieldInfo &Field::info() const
{
    m_rs->requireOpen();
    return m_rs->data()->cols[size_t(m_index)].info;
}

QString Field::Name() const
{
    return info().name;
}

int Field::Type() const
{
    return info().type;
}

long Field::DefinedSize() const
{
    return info().definedSize;
}

int Field::Precision() const
{
    return info().precision;
}

int Field::NumericScale() const
{
    return info().numericScale;
}

bool Field::isAutoIncrement() const
{
    return info().autoIncrement;
}

QVariant Field::Value() const
{
    m_rs->requireCurrent();
    const auto *d = m_rs->data();
    return d->value(m_index, d->pos - 1);
}

bool Field::isNull() const
{
    m_rs->requireCurrent();
    const auto *d = m_rs->data();
    return d->isNull(m_index, d->pos - 1);
}

long Field::ActualSize() const
{
    m_rs->requireCurrent();
    const auto *d = m_rs->data();
    const qint64 row = d->pos - 1;
    const Column &c = d->cols[size_t(m_index)];
    if (c.nulls[size_t(row)])
        return 0;
    if (c.kind == CellKind::Text)
        return long(d->value(m_index, row).toString().size());
    if (c.kind == CellKind::Binary)
        return long(c.spans[size_t(row)].length);
    return info().definedSize;
}

void Field::setValue(const QVariant &value) const
{
    m_rs->requireCurrent();
    m_rs->requireUpdatable();
    auto *d = m_rs->data();
    d->setValue(m_index, d->pos - 1, value);
}

} // namespace platform::ado
