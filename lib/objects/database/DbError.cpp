#include "objects/database/DbError.h"

#include "platform/core/ado/DriverError.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QRegularExpression>

namespace OvObjects {

namespace {

using platform::ado::DriverError;

bool connectionLost(const DriverError &d)
{
    return platform::ado::isConnectionLoss(d.nativeError, d.sqlState);
}

// The driver puts its own and the server's version in brackets before the server's words.
QString withoutTags(const QString &message)
{
    static const QRegularExpression tags(QStringLiteral("^(\\s*\\[[^\\]]*\\])+\\s*"));
    return QString(message).remove(tags).trimmed();
}

const QRegularExpression &serverLine()
{
    static const QRegularExpression line(
        QStringLiteral("^-?\\d+ \\[[0-9A-Z]{5}\\] (.*)$"), QRegularExpression::MultilineOption);
    return line;
}

} // namespace

OvError dbError(const OvError &e)
{
    const auto *d = dynamic_cast<const DriverError *>(&e);
    if (!d)
        return e;
    OvError out(e.number,
        QString::number(d->nativeError) + QStringLiteral(" [") + d->sqlState + QStringLiteral("] ")
            + withoutTags(e.description),
        e.source);
    if (connectionLost(*d))
        out.number = kErrConnection;
    else if (e.number == platform::ado::err::E_FAIL_)
        out.number = kErrRefused;
    return out;
}

bool isDriverError(const OvError &e)
{
    return dynamic_cast<const DriverError *>(&e) != nullptr;
}

bool isConnectionFailure(const OvError &e)
{
    if (const auto *d = dynamic_cast<const DriverError *>(&e))
        return connectionLost(*d);
    return e.number == kErrConnection;
}

QString serverText(const OvError &e)
{
    if (dynamic_cast<const DriverError *>(&e))
        return withoutTags(e.description);
    const QRegularExpressionMatch m = serverLine().match(e.description);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace OvObjects
