#include "platform/core/vb/OvError.h"

namespace platform {

OvError::OvError(long num, QString desc, QString src)
    : number(num)
    , description(std::move(desc))
    , source(std::move(src))
{ }

const char *OvError::what() const noexcept
{
    m_what = (QString::number(number) + QLatin1Char(' ') + description).toUtf8();
    return m_what.constData();
}

namespace {
thread_local OvError t_pending;
}

void Err::set(const OvError &e)
{
    t_pending = e;
}

void Err::set(long number, const QString &description, const QString &source)
{
    t_pending = OvError(number, description, source);
}

void Err::clear()
{
    t_pending = OvError();
}

long Err::number()
{
    return t_pending.number;
}

QString Err::description()
{
    return t_pending.description;
}

QString Err::source()
{
    return t_pending.source;
}

OvError Err::current()
{
    return t_pending;
}

void Err::raise(long number, const QString &description, const QString &source)
{
    throw OvError(number, description, source);
}

} // namespace platform
