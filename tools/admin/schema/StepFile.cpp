#include "schema/StepFile.h"

#include "schema/StepCode.h"

#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Admin::StepFile {

using namespace Qt::StringLiterals;

namespace {

constexpr long kMalformed = 5; // invalid procedure call

// The number of arguments of each helper keyword; the last one takes the rest of the line.
const QHash<QString, int> &arity()
{
    static const QHash<QString, int> a {
        { u"create-table"_s, 3 },
        { u"rename-table"_s, 2 },
        { u"change-column"_s, 5 },
        { u"modify-column"_s, 4 },
        { u"create-index"_s, 3 },
        { u"drop-index"_s, 2 },
    };
    return a;
}

[[noreturn]] void fail(const QString &file, int line, const QString &message)
{
    throw OvError(
        kMalformed, file + u":"_s + QString::number(line) + u": "_s + message, u"StepFile"_s);
}

// Splits at " | ". An empty last argument may lose its trailing blank to an editor, so a
// line ending in " |" counts as ending in " | ".
QStringList splitArgs(QString rest, int count)
{
    if (rest.endsWith(u" |"_s))
        rest += QLatin1Char(' ');
    QStringList out;
    qsizetype from = 0;
    while (out.size() < count - 1) {
        const qsizetype at = rest.indexOf(u" | "_s, from);
        if (at < 0)
            break;
        out.append(rest.mid(from, at - from).trimmed());
        from = at + 3;
    }
    out.append(rest.mid(from).trimmed());
    return out;
}

bool readLong(const QString &text, long *value)
{
    bool ok = false;
    *value = text.toLong(&ok);
    return ok;
}

} // namespace

QList<Step> read(const QString &text, const QString &fileName)
{
    QString all = text;
    all.replace(u"\r\n"_s, u"\n"_s);
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QStringList lines = all.split(QLatin1Char('\n'));

    QList<Step> steps;
    bool open = false;
    Step current;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString &raw = lines.at(i);
        const QString line = raw.trimmed();
        if (line.isEmpty() || raw.startsWith(QLatin1Char('#')))
            continue;

        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString word = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();

        if (word == u"@step"_s) {
            if (open)
                fail(fileName, lineNo,
                    u"@step before the @end of the step of line "_s
                        + QString::number(current.line));
            const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            Step s;
            s.line = lineNo;
            if (parts.size() != 2 || !readLong(parts.at(0), &s.nVersion)
                || !readLong(parts.at(1), &s.nPublished) || s.nVersion <= 0)
                fail(fileName, lineNo, u"expected \"@step <version> <yyyymmdd or 0>\""_s);
            if (!steps.isEmpty() && s.nVersion <= steps.constLast().nVersion)
                fail(fileName, lineNo,
                    u"version "_s + QString::number(s.nVersion) + u" does not follow "_s
                        + QString::number(steps.constLast().nVersion));
            current = s;
            open = true;
            continue;
        }
        if (!open)
            fail(fileName, lineNo, u"\""_s + word + u"\" outside a step (no @step before it)"_s);
        if (word == u"@end"_s) {
            if (!rest.isEmpty())
                fail(fileName, lineNo, u"@end takes nothing after it"_s);
            steps.append(current);
            current = {};
            open = false;
            continue;
        }
        if (word == u"@note"_s) {
            if (!current.sNote.isEmpty())
                fail(fileName, lineNo, u"a second @note in one step"_s);
            current.sNote = rest;
            continue;
        }

        Operation op;
        op.line = lineNo;
        if (word == u"exec<<"_s) {
            if (!rest.isEmpty())
                fail(fileName, lineNo, u"exec<< takes its statement on the lines after it"_s);
            QStringList body;
            int j = i + 1;
            for (; j < lines.size() && lines.at(j).trimmed() != u">>"_s; ++j)
                body.append(lines.at(j));
            if (j >= lines.size())
                fail(fileName, lineNo, u"exec<< without its closing \">>\""_s);
            if (body.join(QString()).trimmed().isEmpty())
                fail(fileName, lineNo, u"exec<< without a statement"_s);
            op.kind = u"exec"_s;
            op.args = { body.join(QLatin1Char('\n')) };
            i = j;
        } else if (word == u"exec"_s) {
            // The statement as written: only the blank after the keyword goes.
            const qsizetype start = raw.indexOf(u"exec"_s) + 4;
            QString statement = raw.mid(start);
            if (statement.startsWith(QLatin1Char(' ')))
                statement.remove(0, 1);
            if (statement.trimmed().isEmpty())
                fail(fileName, lineNo, u"exec without a statement"_s);
            op.kind = word;
            op.args = { statement };
        } else if (word == u"code"_s) {
            if (rest.isEmpty() || rest.contains(QLatin1Char(' ')))
                fail(fileName, lineNo, u"expected \"code <name>\""_s);
            if (!StepCode::lookup(rest))
                fail(fileName, lineNo, u"no step operation is registered as \""_s + rest + u"\""_s);
            op.kind = word;
            op.args = { rest };
        } else if (arity().contains(word)) {
            const int count = arity().value(word);
            op.kind = word;
            op.args = splitArgs(rest, count);
            if (op.args.size() != count)
                fail(fileName, lineNo,
                    word + u" takes "_s + QString::number(count)
                        + u" arguments separated by \" | \""_s);
            // The names and the type are never empty; a length or key may be.
            const int required = (word == u"create-table"_s || word == u"change-column"_s)
                ? count - 1
                : (word == u"modify-column"_s ? count - 1 : count);
            for (int k = 0; k < required; ++k) {
                if (op.args.at(k).isEmpty())
                    fail(fileName, lineNo,
                        word + u": argument "_s + QString::number(k + 1) + u" is empty"_s);
            }
            long number = 0;
            if (word == u"modify-column"_s && !op.args.at(3).isEmpty()
                && !readLong(op.args.at(3), &number))
                fail(fileName, lineNo, u"modify-column: the length must be a number"_s);
            if (word == u"create-index"_s && op.args.at(2) != u"0"_s && op.args.at(2) != u"1"_s)
                fail(fileName, lineNo, u"create-index: the last argument must be 0 or 1"_s);
        } else {
            fail(fileName, lineNo, u"unknown operation \""_s + word + u"\""_s);
        }
        current.operations.append(op);
    }
    if (open)
        fail(fileName, current.line, u"the step has no @end"_s);
    return steps;
}

namespace {

QString firstWord(const Operation &op)
{
    if (op.kind != u"exec"_s || op.args.isEmpty())
        return {};
    return op.args.at(0).trimmed().section(QLatin1Char(' '), 0, 0).toLower();
}

} // namespace

bool setsValues(const Operation &op)
{
    static const QStringList words { u"update"_s, u"insert"_s, u"delete"_s, u"replace"_s };
    return words.contains(firstWord(op));
}

bool changesSchema(const Operation &op)
{
    static const QStringList kinds { u"create-table"_s, u"rename-table"_s, u"change-column"_s,
        u"modify-column"_s };
    static const QStringList words { u"alter"_s, u"create"_s, u"rename"_s, u"drop"_s };
    return kinds.contains(op.kind) || words.contains(firstWord(op));
}

void runOperation(const Operation &op)
{
    const QStringList &a = op.args;
    if (op.kind == u"exec"_s) {
        L_Ado::LogExec(a.at(0));
    } else if (op.kind == u"create-table"_s) {
        L_Ado::CreateTable(a.at(0), a.at(1), a.at(2));
    } else if (op.kind == u"rename-table"_s) {
        L_Ado::RenameTable(a.at(0), a.at(1));
    } else if (op.kind == u"change-column"_s) {
        L_Ado::ChangeColumn(a.at(0), a.at(1), a.at(2), a.at(3), a.at(4));
    } else if (op.kind == u"modify-column"_s) {
        L_Ado::ModifyColumn(a.at(0), a.at(1), a.at(2), a.at(3).toInt());
    } else if (op.kind == u"create-index"_s) {
        L_Ado::CreateIndex(a.at(0), a.at(1), a.at(2) == u"1"_s);
    } else if (op.kind == u"drop-index"_s) {
        L_Ado::DropIndex(a.at(0), a.at(1));
    } else if (op.kind == u"code"_s) {
        const StepCode::Operation fn = StepCode::lookup(a.at(0));
        if (!fn)
            throw OvError(kMalformed,
                u"no step operation is registered as \""_s + a.at(0) + u"\""_s, u"StepFile"_s);
        fn();
    }
}

QList<L_Ado::SchemaStep> toSchemaSteps(const QList<Step> &steps)
{
    QList<L_Ado::SchemaStep> out;
    out.reserve(steps.size());
    for (const Step &s : steps) {
        L_Ado::SchemaStep step;
        step.nVersion = s.nVersion;
        step.nPublished = s.nPublished;
        step.sNote = s.sNote;
        if (!s.operations.isEmpty()) {
            step.operations = [ops = s.operations] {
                // Run again over its own earlier work, a step would set its values over
                // what the practice has changed since: they wait for a change of the schema.
                bool schemaChanged = false;
                for (const Operation &op : ops) {
                    if (L_Ado::rerun() && setsValues(op) && !schemaChanged)
                        continue;
                    const int failures = L_Ado::updateFailures();
                    runOperation(op);
                    if (changesSchema(op) && L_Ado::updateFailures() == failures)
                        schemaChanged = true;
                }
            };
        }
        out.append(step);
    }
    return out;
}

QString resourcePath(const QString &fileName)
{
    return u":/schema/"_s + fileName;
}

bool available(const QString &fileName)
{
    return QFileInfo::exists(resourcePath(fileName));
}

QList<L_Ado::SchemaStep> load(const QString &fileName)
{
    QFile file(resourcePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw OvError(platform::errFileNotFound,
            u"the step file "_s + fileName + u" is not in this build"_s, u"StepFile"_s);
    return toSchemaSteps(read(QString::fromUtf8(file.readAll()), fileName));
}

QList<L_Ado::SchemaStep> loadAvailable(const QStringList &fileNames)
{
    QList<L_Ado::SchemaStep> steps;
    for (const QString &name : fileNames) {
        if (available(name))
            steps += load(name);
    }
    return steps;
}

} // namespace Admin::StepFile
