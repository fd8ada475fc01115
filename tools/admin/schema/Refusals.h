#pragma once

#include "connection/L_Ado.h"

#include <QList>
#include <QString>
#include <QStringList>

// The refusals a new database gives the steps (schema/refusals.kvr): what the update expects,
// and the check of what it met against that.
namespace Admin::Refusals {

struct Expected
{
    long step = 0;
    int count = 0;
    long native = 0;
    QStringList words; // the statement's first words
    QString reason;
};

// The list, in its file's order; empty when the file cannot be read.
const QList<Expected> &expected();

// The index of the entry a refusal belongs to, or -1.
int match(const L_Ado::Refusal &refusal);

struct Check
{
    QStringList met; // one line per entry met: step, words, error, how many, why
    QStringList unexpected; // one line per refusal no entry holds
};
Check check(const QList<L_Ado::Refusal> &refusals);

} // namespace Admin::Refusals
