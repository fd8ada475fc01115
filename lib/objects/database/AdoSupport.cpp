#include "objects/database/AdoSupport.h"

#include "objects/database/SqlText.h"
#include "objects/utility/Ov_M_File.h"

namespace OvObjects::dbsupport {

using namespace Qt::StringLiterals;

QString below(const QString &folder, const QString &sub)
{
    QString base = folder;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + sub;
}

QString databasePassword(const QString &iniPath)
{
    if (qEnvironmentVariableIsSet("KIVORA_DB_PASSWORD"))
        return qEnvironmentVariable("KIVORA_DB_PASSWORD");
    return Ov_M_File::File_IniRead(iniPath, u"Database"_s, u"DbPassword"_s, u"quarzo"_s);
}

QString driverName(const QString &iniPath)
{
    return Ov_M_File::File_IniRead(iniPath, u"Database"_s, u"Driver"_s, u"MariaDB Unicode"_s);
}

QString sqlQuote(const QString &value)
{
    return SqlText::quote(value);
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace OvObjects::dbsupport
