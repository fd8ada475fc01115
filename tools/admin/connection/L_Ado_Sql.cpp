// Statements, value look-ups and the translation from the older desktop dialect.
#include "connection/L_Ado.h"

#include "connection/L_Ado_Internal.h"
#include "connection/SqlScan.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/ServerTypes.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <array>
#include <memory>
#include <utility>

namespace Admin::L_Ado {

using namespace Qt::StringLiterals;
using detail::Failure;
namespace ado = platform::ado;

namespace {

struct Rewrite
{
    const char16_t *find;
    const char16_t *replace;
};

// The order carries meaning: " COUNTER" comes after " INTEGER" so that its own INTEGER
// survives, and " LONGBLOB" is parked under a placeholder while " LONG" is rewritten.
constexpr std::array<Rewrite, 27> kRewrites { {
    { u"=TRUE", u"=-1" },
    { u"=FALSE", u"=0" },
    { u"= TRUE", u"=-1" },
    { u"= FALSE", u"=0" },
    { u",TRUE", u",-1" },
    { u",FALSE", u",0" },
    { u", TRUE", u",-1" },
    { u", FALSE", u",0" },
    { u"TRUE,", u"-1," },
    { u"FALSE,", u"0," },
    { u" BIT", u" TINYINT(1) NOT NULL DEFAULT 0" },
    { u" SHORT", u" SMALLINT NOT NULL DEFAULT 0" },
    { u" INTEGER", u" INT NOT NULL DEFAULT 0" },
    { u" MEMO", u" TEXT" },
    { u" ADD COLUMN", u" ADD" },
    { u" DROP COLUMN", u" DROP" },
    { u" COUNTER", u" INTEGER AUTO_INCREMENT" },
    { u" LONGBLOB", u" XXXBLOB" },
    { u" LONG", u" INT NOT NULL DEFAULT 0" },
    { u" XXXBLOB", u" LONGBLOB" },
    { u"DELETE *", u"DELETE " },
    { u"DISTINCTROW", u"DISTINCT" },
    { u"UCASE(", u"UPPER(" },
    { u"MID(", u"SUBSTRING(" },
    { u"IIF(", u"IF(" },
    { u"[", u"'" },
    { u"]", u"'" },
} };

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// True when the statement text ends in the word LIKE (blanks after it allowed).
bool endsWithLike(const QString &code)
{
    const QString t = code.trimmed();
    if (!t.endsWith(u"LIKE"_s, Qt::CaseInsensitive))
        return false;
    return t.size() == 4 || !isWordChar(t.at(t.size() - 5));
}

// A statement's segments with their text, which the translation rewrites in place.
struct Part
{
    SqlScan::Kind kind;
    QString text;
};

QList<Part> partsOf(const QString &sql, const QList<SqlScan::Segment> &segments)
{
    QList<Part> parts;
    parts.reserve(segments.size());
    for (const SqlScan::Segment &seg : segments)
        parts.append({ seg.kind, seg.text(sql) });
    return parts;
}

QString joined(const QList<Part> &parts)
{
    QString out;
    for (const Part &p : parts)
        out += p.text;
    return out;
}

// The desktop dialect's wildcard "*" becomes "%" in the pattern of a LIKE.
void likePatterns(QList<Part> &parts)
{
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].kind == SqlScan::Kind::Literal && parts[i - 1].kind == SqlScan::Kind::Code
            && endsWithLike(parts[i - 1].text))
            parts[i].text.replace(QLatin1Char('*'), QLatin1Char('%'));
    }
}

// The statement in the server's dialect, from the one scan the caller made of it.
QString translated(const QString &sql, const QList<SqlScan::Segment> &segments)
{
    static const QList<std::pair<QString, QString>> rewrites = [] {
        QList<std::pair<QString, QString>> out;
        for (const Rewrite &r : kRewrites)
            out.append({ QString::fromUtf16(r.find), QString::fromUtf16(r.replace) });
        return out;
    }();
    QList<Part> parts = partsOf(sql, segments);
    bool quotesMade = false;
    for (Part &p : parts) {
        if (p.kind != SqlScan::Kind::Code)
            continue;
        for (const auto &[find, replace] : rewrites)
            p.text.replace(find, replace, Qt::CaseInsensitive);
        quotesMade = quotesMade || p.text.contains(QLatin1Char('\''));
    }
    QString out = joined(parts);
    if (!out.contains(u"LIKE "_s, Qt::CaseInsensitive))
        return out;
    // Brackets turned into quotes make values the first scan did not see: only then is the
    // statement read again.
    if (quotesMade)
        parts = partsOf(out, platform::sql::segments(out));
    likePatterns(parts);
    return joined(parts);
}

QString asText(const QVariant &v)
{
    if (!v.isValid() || vb::IsNull(v))
        return {};
    return vb::CStr(v);
}

// A look-up's first cell as a whole number: numbers as they are, text by its leading number.
long leadingNumber(const QVariant &v)
{
    if (!v.isValid() || vb::IsNull(v))
        return 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return vb::CLng(vb::Val(v.toString()));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? vb::CLng(d) : 0;
}

QString withWhere(const QString &sql, const QString &sWhere)
{
    return sWhere.isEmpty() ? sql : sql + u" WHERE "_s + sWhere;
}

ado::Recordset &sharedRecordset()
{
    static ado::Recordset rs;
    return rs;
}

} // namespace

QString SqlToMySql(const QString &sSql)
{
    return translated(sSql, platform::sql::segments(sSql));
}

bool Execute(const QString &sSql)
{
    try {
        // One scan of the text gives the pieces, their blankness and their translation.
        for (const SqlScan::Piece &piece : SqlScan::pieces(sSql)) {
            // Blanks, line breaks and comments alone are nothing to run.
            if (SqlScan::isBlank(piece))
                continue;
            auto rs = detail::run(translated(piece.text, piece.segments));
            if (rs && rs->State() != ado::adStateClosed)
                rs->Close();
        }
        return true;
    } catch (const OvError &) {
        return false;
    }
}

bool ExecuteRs(const QString &sSql)
{
    return detail::runQuietly(sSql);
}

long GetMax(const QString &sTable, const QString &vField, const QString &sWhere)
{
    try {
        const QString sql
            = withWhere(u"Select MAX("_s + vField + u") FROM "_s + detail::lower(sTable), sWhere);
        auto rs = detail::run(SqlToMySql(sql), {}, Failure::Quiet);
        return rs->Eof() ? 0 : leadingNumber(rs->Fields(0).Value());
    } catch (const OvError &) {
        return -1;
    }
}

long GetCount(const QString &sTable, const QString &sWhere)
{
    try {
        const QString sql = withWhere(u"Select COUNT(*) FROM "_s + detail::lower(sTable), sWhere);
        auto rs = detail::run(SqlToMySql(sql), {}, Failure::Quiet);
        return rs->Eof() ? 0 : leadingNumber(rs->Fields(0).Value());
    } catch (const OvError &e) {
        platform::ui::MsgBox(e.description + u"L_Ado::GetCount"_s, platform::ui::vbOKOnly);
        return -1;
    }
}

long GetRs(const QString &sSql, ado::Recordset *&rs)
{
    long count = 0;
    try {
        if (rs && rs->State() != ado::adStateClosed)
            rs->Close();
        const QString sql = SqlToMySql(sSql);
        if (!rs) {
            ado::Recordset &shared = sharedRecordset();
            if (shared.State() != ado::adStateClosed)
                shared.Close();
            rs = &shared;
        }
        ado::Connection *cn = connection();
        if (!cn)
            return 0;
        rs->Open(sql, cn, ado::adOpenKeyset, ado::adLockOptimistic);
        if (rs->State() != ado::adStateClosed && rs->RecordCount() > 0) {
            rs->MoveFirst();
            count = rs->RecordCount();
        }
    } catch (const OvError &) { }
    return count;
}

QVariant GetValue(const QString &sTable, const QString &sWhere, const QString &vField,
    const QString &sFieldToRead)
{
    QVariant value;
    try {
        const QString sql = withWhere(u"SELECT * FROM "_s + detail::lower(sTable), sWhere);
        auto rs = detail::run(SqlToMySql(sql), {}, Failure::Quiet);
        int index = 0;
        if (!vField.isNull() && !vField.isEmpty()) {
            const qsizetype dot = vField.indexOf(QLatin1Char('.'));
            index = rs->Fields(dot >= 0 ? vField.mid(dot + 1) : vField).index();
        }
        const ado::Field field = rs->Fields(index);
        if (!rs->Eof()) {
            const QVariant raw
                = sFieldToRead.isEmpty() ? field.Value() : rs->Fields(sFieldToRead).Value();
            value = asText(raw);
        }
        if (!value.isValid() || value.toString().isEmpty()) {
            if (ado::isNumericType(field.Type()))
                value = 0;
            else if (field.Type() == ado::adBoolean)
                value = false;
            else
                value = QVariant();
        }
    } catch (const OvError &) { }
    return value;
}

} // namespace Admin::L_Ado
