#include "CN_RichText.h"

#include "AA_M.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/MsgBox.h"

#include <QTextEdit>
#include <QVariant>

namespace Kivora {

using namespace Qt::StringLiterals;

namespace CnsRichText {

QString toStored(const QString &rtf)
{
    return QString(rtf).replace(u","_s, u"<comma>"_s);
}

QString fromStored(const QString &stored)
{
    return QString(stored).replace(u"<comma>"_s, u","_s);
}

void setEditorText(QTextEdit *editor, const QString &stored)
{
    if (!editor)
        return;
    const QString text = fromStored(stored);
    // Our RTF is ASCII; a plain text stored by hand keeps its accents as Windows-1252 where
    // it can.
    bool latin1 = true;
    for (QChar ch : text) {
        if (ch.unicode() > 0xFF) {
            latin1 = false;
            break;
        }
    }
    if (!latin1 && !platform::rtf::isRtf(text.toUtf8())) {
        editor->setPlainText(text);
        return;
    }
    platform::rtf::read(latin1 ? text.toLatin1() : text.toUtf8(), *editor->document());
}

QString editorRtf(const QTextEdit *editor)
{
    return editor ? QString::fromLatin1(platform::rtf::write(*editor->document())) : QString();
}

bool fitsColumn(const QString &table, const QString &column, qint64 bytes)
{
    const QVariant width = AA_M::oAdo().GetValue(u"information_schema.columns"_s,
        u"table_schema=database() AND table_name=? AND column_name=?"_s,
        QVariantList { table, column }, u"character_octet_length"_s);
    const qint64 limit = width.toLongLong();
    return limit <= 0 || bytes <= limit;
}

void refuseTooLong()
{
    platform::ui::MsgBox(AA_M::oAdo().Translate(u"El texto es demasiado largo para guardarlo."_s),
        platform::ui::vbExclamation, XX_M_Message::messageText(99));
}

} // namespace CnsRichText

} // namespace Kivora
