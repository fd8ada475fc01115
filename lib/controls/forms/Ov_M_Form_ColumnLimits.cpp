// Boxes no longer than the columns they are saved to.
#include "controls/IDatabase.h"
#include "controls/forms/Ov_M_Form.h"

#include "platform/core/ado/OdbcRecordset.h"
#include "platform/widgets/ui/Controls.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

namespace OvControls::Ov_M_Form {

using namespace Qt::StringLiterals;

namespace {

const char *const kLimit = "kivoraColumnLimit";

// A multi-line box has no limit of its own: its text is cut back after each change, the
// cursor kept where it was (or at the end when it was past the limit).
template <class Box> void limitMultiLine(Box *box, int nChars)
{
    const bool watched = box->property(kLimit).isValid();
    box->setProperty(kLimit, nChars);
    const auto cut = [box] {
        const int limit = box->property(kLimit).toInt();
        const QString text = box->toPlainText();
        if (limit <= 0 || text.size() <= limit)
            return;
        const int at = std::min(box->textCursor().position(), limit);
        const QSignalBlocker quiet(box);
        box->setPlainText(text.left(limit));
        QTextCursor c = box->textCursor();
        c.setPosition(at);
        box->setTextCursor(c);
        emit box->textChanged();
    };
    if (!watched)
        QObject::connect(box, &Box::textChanged, box, cut);
    cut();
}

} // namespace

void Ctl_LimitLength(QWidget *box, int nChars)
{
    if (!box || nChars <= 0)
        return;
    QLineEdit *line = qobject_cast<QLineEdit *>(box);
    if (auto *combo = qobject_cast<QComboBox *>(box))
        line = combo->lineEdit();
    if (line) {
        if (line->maxLength() > nChars)
            line->setMaxLength(nChars);
        return;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        const int had = plain->property(kLimit).toInt();
        limitMultiLine(plain, had > 0 ? std::min(had, nChars) : nChars);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        const int had = rich->property(kLimit).toInt();
        limitMultiLine(rich, had > 0 ? std::min(had, nChars) : nChars);
    }
}

void Ctl_LimitToColumns(QWidget *Frm, IDatabase &db, const QString &sTable)
{
    QHash<QString, int> widths;
    platform::ado::Recordset rs;
    if (!db.GetRs(u"SELECT LOWER(COLUMN_NAME), CHARACTER_MAXIMUM_LENGTH FROM "
                  u"information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                  u"AND DATA_TYPE IN ('char', 'varchar')"_s,
            QVariantList { sTable.toLower() }, rs))
        return;
    for (; !rs.Eof(); rs.MoveNext())
        widths.insert(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toInt());
    rs.Close();
    for (const platform::Control &c : platform::Controls(Frm)) {
        const auto width = widths.constFind(c.tag().trimmed().toLower());
        if (width != widths.constEnd())
            Ctl_LimitLength(c.widget(), *width);
    }
}

} // namespace OvControls::Ov_M_Form
