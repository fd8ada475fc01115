#pragma once

// A database object connected to a scratch database of the test server.

#include "db_test_support.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/Locale.h"
#include "platform/MsgBox.h"

namespace dbtest {

// Once per test program: no desktop locale, no boxes on screen, the server's root account.
inline bool prepareAdoTests()
{
    if (testPort().isEmpty())
        return false;
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return true;
}

class AdoOnScratch final
{
public:
    explicit AdoOnScratch(const QString &lang = u"es"_s, const QString &langCsv = {})
        : inst(u"[Console]\r\nLang="_s + lang
                + u"\r\n[Database]\r\nServer=127.1\r\nUid=root\r\nPort="_s + testPort()
                + u"\r\nDatabase="_s + db.name + u"\r\n"_s,
            false)
    {
        if (!langCsv.isEmpty())
            inst.writeLang(langCsv);
        inst.setup();
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        opened = ado->Setup();
    }
    ~AdoOnScratch() { ado.reset(); }

    ScratchDatabase db;
    Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    bool opened = false;
};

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
