#include "objects/ovshared/Ov_M_Library.h"

#include "platform/core/vb/OvError.h"

namespace OvObjects {

ITranslator::~ITranslator() = default;

namespace {
ITranslator *g_database = nullptr;
}

LibrarySettings &librarySettings()
{
    static LibrarySettings settings;
    return settings;
}

void registerDatabaseObject(ITranslator *db)
{
    g_database = db;
}

ITranslator *registeredDatabaseObject()
{
    return g_database;
}

QString libTranslate(const QString &text)
{
    if (!g_database)
        throw OvError(91, QStringLiteral("Object variable or With block variable not set"),
            QStringLiteral("OvObjects"));
    return g_database->Translate(text);
}

QString &errorTrail()
{
    // One per thread, as the call depth that clears it: a worker's failure is its own.
    static thread_local QString trail;
    return trail;
}

QString libraryVersion()
{
    return QString::number(OVSHARED_VERSION_MAJOR) + QLatin1Char('.')
        + QString::number(OVSHARED_VERSION_MINOR) + QLatin1Char('.')
        + QString::number(OVSHARED_VERSION_PATCH);
}

} // namespace OvObjects
