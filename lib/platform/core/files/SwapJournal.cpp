#include "platform/core/files/SwapJournal.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

using namespace Qt::StringLiterals;

namespace {

const QByteArray kHeader = "kivora-swap 1";

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Flushes a folder's entries to disk, so a rename survives a power cut too.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Exchanges a and b, or renames a to b when b does not exist. errno on failure.
bool exchange(const QString &a, const QString &b)
{
    const QByteArray from = QFile::encodeName(a);
    const QByteArray to = QFile::encodeName(b);
    const unsigned flags = inodeOf(b) ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) != 0)
        return false;
    syncFolder(QFileInfo(a).absolutePath());
    syncFolder(QFileInfo(b).absolutePath());
    return true;
}

} // namespace

quint64 inodeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

SwapJournal::SwapJournal(QString journalFile, QString baseDir)
    : m_file(std::move(journalFile))
    , m_base(QDir::cleanPath(std::move(baseDir)))
{ }

QString SwapJournal::relative(const QString &path) const
{
    return QDir(m_base).relativeFilePath(path);
}

QString SwapJournal::absolute(const QString &path) const
{
    return QDir::cleanPath(m_base + u'/' + path);
}

bool SwapJournal::appendLine(const QString &line, QString *why) const
{
    const int fd = ::open(
        QFile::encodeName(m_file).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const QByteArray bytes = line.toUtf8() + '\n';
    const bool ok = fd >= 0
        && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())
        && ::fsync(fd) == 0;
    const int e = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok && why)
        *why = m_file + u": "_s + errnoText(e);
    return ok;
}

bool SwapJournal::read(QList<Entry> &entries, State &state, QString *scratch) const
{
    entries.clear();
    state = State::None;
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return !f.exists();
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kHeader) {
        // Killed before its first line reached the disk: nothing was renamed yet.
        state = State::Undone;
        return true;
    }
    state = State::Interrupted;
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw);
        if (line == u"done"_s) {
            state = State::Done;
        } else if (line == u"undone"_s) {
            state = State::Undone;
        } else if (line.startsWith(u"scratch "_s) && scratch) {
            *scratch = absolute(line.mid(8));
        } else if (line.startsWith(u"item "_s)) {
            const QString rest = line.mid(5);
            const qsizetype space = rest.indexOf(u' ');
            const qsizetype bar = rest.indexOf(u" | "_s);
            if (space < 0 || bar < space)
                continue; // a line cut by the kill: its exchange never started
            Entry e;
            e.inode = rest.left(space).toULongLong();
            e.item.target = absolute(rest.mid(space + 1, bar - space - 1));
            e.item.replacement = absolute(rest.mid(bar + 3));
            entries.append(e);
        }
    }
    return true;
}

SwapJournal::State SwapJournal::state() const
{
    QList<Entry> entries;
    State s = State::None;
    read(entries, s);
    return s;
}

QList<SwapItem> SwapJournal::items() const
{
    QList<Entry> entries;
    State s = State::None;
    read(entries, s);
    QList<SwapItem> out;
    for (const Entry &e : entries)
        out.append(e.item);
    return out;
}

bool SwapJournal::undoEntries(const QList<Entry> &entries, QString *why)
{
    bool ok = true;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const Entry &e = entries.at(i);
        // Only a target that holds the replacement stands exchanged.
        if (!e.inode || inodeOf(e.item.target) != e.inode)
            continue;
        if (!appendLine(u"undo %1"_s.arg(i), why) || !exchange(e.item.target, e.item.replacement)) {
            if (ok && why && why->isEmpty())
                *why = e.item.target + u": "_s + errnoText(errno);
            ok = false;
        }
    }
    return ok && appendLine(u"undone"_s, why);
}

bool SwapJournal::swap(
    const QList<SwapItem> &items, const QString &scratchDir, QString *why, const Hooks &hooks)
{
    QList<Entry> entries;
    QString lines = QString::fromLatin1(kHeader) + u"\nscratch "_s + relative(scratchDir);
    for (const SwapItem &item : items) {
        const Entry e { item, inodeOf(item.replacement) };
        if (!e.inode) {
            if (why)
                *why = item.replacement + u": "_s + errnoText(ENOENT);
            return false;
        }
        entries.append(e);
        lines += u"\nitem %1 %2 | %3"_s.arg(e.inode).arg(
            relative(item.target), relative(item.replacement));
    }
    QFile::remove(m_file);
    if (!appendLine(lines, why))
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SwapItem &item = entries.at(i).item;
        QString failure;
        if (appendLine(u"swap %1"_s.arg(i), &failure)) {
            if (hooks.refuse && hooks.refuse(item.target))
                failure = item.target + u": "_s + errnoText(EACCES);
            else if (!exchange(item.replacement, item.target))
                failure = item.target + u": "_s + errnoText(errno);
        }
        if (!failure.isEmpty()) {
            if (why)
                *why = failure;
            QString ignored;
            undoEntries(entries, &ignored);
            return false;
        }
        if (hooks.afterSwap)
            hooks.afterSwap(int(i + 1));
    }
    return true;
}

bool SwapJournal::undo(QString *why)
{
    QList<Entry> entries;
    State s = State::None;
    if (!read(entries, s))
        return false;
    return undoEntries(entries, why);
}

bool SwapJournal::markDone(QString *why)
{
    return appendLine(u"done"_s, why);
}

bool SwapJournal::settle(const QString &journalFile, const QString &baseDir, QString *why)
{
    SwapJournal journal(journalFile, baseDir);
    QList<Entry> entries;
    State s = State::None;
    QString scratch;
    if (!journal.read(entries, s, &scratch) || s == State::None)
        return false;
    bool any = false;
    if (s == State::Interrupted) {
        for (const Entry &e : entries)
            any = any || (e.inode && inodeOf(e.item.target) == e.inode);
        if (!journal.undoEntries(entries, why))
            return any;
    }
    // Only a folder below the base, never the base itself.
    const QString base = QDir::cleanPath(baseDir) + u'/';
    if (!scratch.isEmpty() && scratch.startsWith(base) && !QDir(scratch).removeRecursively()) {
        if (why)
            *why = scratch;
        return any;
    }
    QFile::remove(journalFile);
    return any;
}

bool SwapJournal::settleAll(
    const QString &folder, const QString &pattern, const QString &baseDir, QString *why)
{
    bool any = false;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ pattern }, QDir::Files, QDir::Name))
        any = settle(dir.filePath(name), baseDir, why) || any;
    return any;
}

} // namespace platform::files
