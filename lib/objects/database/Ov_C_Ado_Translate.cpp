// The translation of the texts the system shows.
#include "objects/database/Ov_C_Ado.h"

#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Application.h"
#include "platform/core/files/Paths.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects {

using namespace Qt::StringLiterals;

QVariant Ov_C_Ado::Translate_Setup()
{
    Ov_M::CallScope scope;
    try {
        const QString app = librarySettings().pathApp;
        m_table.load(platform::path::below(app, u"Lang/Lang.csv"_s),
            platform::path::below(app, u"Data/Lang.custom.csv"_s),
            TranslationTable::columnFor(Lang()));
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Translate_Setup"_s, e.description);
    }
    return {};
}

QString Ov_C_Ado::Translate(const QString &sSpanishText)
{
    Ov_M::CallScope scope;
    try {
        if (!m_table.isLoaded())
            platform::Err::raise(platform::errSubscriptOutOfRange, u"Subscript out of range"_s);
        const QString lead = sSpanishText.startsWith(QLatin1Char(' ')) ? u" "_s : QString();
        const QString trail = sSpanishText.endsWith(QLatin1Char(':')) ? u":"_s : QString();
        QString text = sSpanishText;
        if (text.contains(QLatin1Char('\'')))
            text.remove(QLatin1Char('\''));
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        const QString trimmed = vb::Trim(text);
        const qsizetype row = m_table.find(trimmed);
        QString result;
        if (row >= 0) {
            result = lead + m_table.shown(row) + trail;
        } else {
            result = lead + trimmed + trail;
            if (!text.isEmpty() && librarySettings().debugLevel == 2)
                Ov_M_Application::App_Trace(
                    u"Ov_C_Ado"_s, u"Translate"_s, u" No Traducido: "_s + text);
        }
        if (result.contains(u"//"_s))
            result.replace(u"//"_s, u"\r\n"_s);
        return result;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Ov_C_Ado::Translate"_s, u"SQL="_s);
    }
}

} // namespace OvObjects
