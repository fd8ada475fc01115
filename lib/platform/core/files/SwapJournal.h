#pragma once

#include <QList>
#include <QString>

#include <functional>

// Folders and files replaced by atomic exchanges (renameat2 RENAME_EXCHANGE), each recorded
// first in a journal, so that a process killed half-way leaves enough behind for the next
// one to put every target back as it was. A target is always present, old or new, never
// missing: a program that stands in a swapped folder can still be started to undo it.
//
// Journal (UTF-8 lines, each written and flushed to disk before the rename it announces):
//   kivora-swap 1
//   scratch <folder>    the folder the replacements stand in, removed once settled
//   item <inode of the replacement> <target> | <replacement>   (paths below the base folder)
//   swap <n>            before the exchange of item n (from 0)
//   undo <n>            before the exchange back of item n
//   done | undone       the swap completed (and was accepted) | everything was put back
// Which items stand exchanged is told by the inodes, not by the lines: a kill between a
// rename and the next line leaves no doubt.
namespace platform::files {

struct SwapItem
{
    QString target; // absolute, below base
    QString replacement; // absolute, below base
};

class SwapJournal final
{
public:
    enum class State { None, Interrupted, Done, Undone };

    // Test hooks of the programs that swap: refuse(target) makes that target's rename fail
    // as an unwritable one would; afterSwap(n) runs after the n-th exchange (from 1).
    struct Hooks
    {
        std::function<bool(const QString &target)> refuse;
        std::function<void(int done)> afterSwap;
    };

    SwapJournal(QString journalFile, QString baseDir);

    // Writes the journal and exchanges every target with its replacement, in order; a
    // target that does not exist yet is created by a plain rename. On a failure every
    // exchange made is undone, the journal ends in "undone" and *why says what failed.
    bool swap(const QList<SwapItem> &items, const QString &scratchDir, QString *why,
        const Hooks &hooks = {});
    // Puts back every target that stands exchanged and ends the journal in "undone".
    bool undo(QString *why);
    bool markDone(QString *why);

    State state() const;
    QList<SwapItem> items() const;

    // For a journal found at start: undoes an interrupted swap; once the swap is settled
    // (done or undone) removes its scratch folder, which holds the previous copies after a
    // swap that was done, and the journal. Returns true when it put anything back. A journal
    // that cannot be settled stays for the next try.
    static bool settle(const QString &journalFile, const QString &baseDir, QString *why);
    // settle for every file of folder that matches pattern ("swap-*.journal").
    static bool settleAll(
        const QString &folder, const QString &pattern, const QString &baseDir, QString *why);

private:
    struct Entry
    {
        SwapItem item;
        quint64 inode = 0;
    };
    bool read(QList<Entry> &entries, State &state, QString *scratch = nullptr) const;
    bool appendLine(const QString &line, QString *why) const;
    bool undoEntries(const QList<Entry> &entries, QString *why);
    QString relative(const QString &path) const;
    QString absolute(const QString &path) const;

    QString m_file;
    QString m_base;
};

// The inode of path (not following a final link), 0 when it does not exist.
quint64 inodeOf(const QString &path);

} // namespace platform::files
