#include "schema/StepCode.h"

#include <QHash>
#include <QtGlobal>

namespace Admin::StepCode {

namespace {

struct Registry
{
    QHash<QString, Operation> byName; // lower-case name
    QStringList order;
};

// Built on first use: registrations run during static initialisation of other sources.
Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

bool registerOperation(const QString &name, Operation fn)
{
    Registry &r = registry();
    const QString key = name.trimmed().toLower();
    if (key.isEmpty() || !fn || r.byName.contains(key)) {
        qWarning("StepCode: operation \"%s\" not registered (empty or already registered)",
            qUtf8Printable(name));
        return false;
    }
    r.byName.insert(key, std::move(fn));
    r.order.append(name.trimmed());
    return true;
}

Operation lookup(const QString &name)
{
    return registry().byName.value(name.trimmed().toLower());
}

QStringList names()
{
    return registry().order;
}

} // namespace Admin::StepCode
