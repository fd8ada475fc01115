#pragma once

// What the database object's tests add to the test support: the library set up on an
// installation, the test program's preparation, and a database object on a scratch
// database of its own.

#include "installation.h"
#include "test_server.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace dbtest {

using namespace Qt::StringLiterals;

// The library's settings from this installation (language and debug level from its ini).
inline void setup(const testsupport::Installation &inst)
{
    OvObjects::Ov_C::Setup(nullptr, nullptr, inst.root, inst.iniPath());
}

// Once per test program: no desktop locale, no boxes on screen, the server's root account.
inline bool prepareAdoTests()
{
    if (testsupport::testPort().isEmpty())
        return false;
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return true;
}

// A database object connected to a scratch database.
class AdoOnScratch final
{
public:
    explicit AdoOnScratch(const QString &lang = u"es"_s, const QString &langCsv = {})
        : inst(testsupport::testIni(db.name, u"[Console]\r\nLang="_s + lang + u"\r\n"_s))
    {
        if (!langCsv.isEmpty())
            inst.writeLang(langCsv);
        setup(inst);
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        opened = ado->Setup();
    }
    ~AdoOnScratch() { ado.reset(); }

    testsupport::ScratchDatabase db;
    testsupport::Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    bool opened = false;
};

// A failure's description after the server's own line, which opens the trail of a failure
// the server reported ("1054 [42S22] Unknown column ...").
inline QString afterServerLine(const QString &description)
{
    static const QRegularExpression line(u"^\r\n-?\\d+ \\[[0-9A-Z]{5}\\] [^\r\n]*"_s);
    return QString(description).remove(line);
}

// The first error line a failure's description holds for a member ("" when none).
inline QString trailLine(const QString &description, const QString &member)
{
    for (const QString &line : description.split(u"\r\n"_s)) {
        if (line.startsWith(member + QLatin1Char(' ')))
            return line;
    }
    return {};
}

} // namespace dbtest
