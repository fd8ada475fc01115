#pragma once

#include "connection/L_Ado.h"

#include <QList>
#include <QString>
#include <QStringList>

// The schema step files (tools/admin/schema/steps_*.kvs, compiled in under ":/schema/"):
// read into the steps the register runs, each operation a call of an L_Ado helper. The
// format is tools/admin/schema/STEPS-FORMAT.md.
namespace Admin::StepFile {

// One operation line as read: its keyword ("create-table", "exec", "code" ...), its
// arguments and the line it starts on.
struct Operation
{
    QString kind;
    QStringList args;
    int line = 0;
};

struct Step
{
    long nVersion = 0;
    long nPublished = 0;
    QString sNote;
    QList<Operation> operations;
    int line = 0;
};

// Reads the text. A malformed line raises OvError whose description names the file and the
// line ("steps_100_367.kvs:12: ..."); so does a "code" operation with no registered name.
QList<Step> read(const QString &text, const QString &fileName);
// The steps as the register runs them: each operation calls its helper. In a rerun
// (L_Ado::rerun) the statements that set values run only after a change of the schema of
// the same step went through.
QList<L_Ado::SchemaStep> toSchemaSteps(const QList<Step> &steps);
// read + toSchemaSteps on a compiled-in file, named without its folder
// ("steps_100_367.kvs"). Raises OvError when the file is missing or malformed.
QList<L_Ado::SchemaStep> load(const QString &fileName);
// load on each file of the list this build holds, in order; the others are passed over.
QList<L_Ado::SchemaStep> loadAvailable(const QStringList &fileNames);
// True when this build holds the file.
bool available(const QString &fileName);
// The compiled-in path of a file, ":/schema/" + name.
QString resourcePath(const QString &fileName);

// Runs one operation as read (the helper it names). Used by toSchemaSteps.
void runOperation(const Operation &op);
// An "exec" that writes rows (UPDATE, INSERT, DELETE, REPLACE).
bool setsValues(const Operation &op);
// An operation that changes tables or columns.
bool changesSchema(const Operation &op);

} // namespace Admin::StepFile
