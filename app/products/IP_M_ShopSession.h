#pragma once

#include <atomic>
#include <functional>
#include <memory>

// The shop import's own session with the server, on a thread of its own.
namespace Kivora::IP_M_Shop {

// How far the work on a file is and whether the user asked it to stop: the session's thread
// writes the one, the screen's thread the other.
class ShopProgress
{
public:
    // Notes how far it is, 0 to 1000; false once the user asked to stop.
    bool tick(int permille)
    {
        m_permille.store(permille, std::memory_order_relaxed);
        return !cancelled();
    }
    int permille() const { return m_permille.load(std::memory_order_relaxed); }
    bool cancelled() const { return m_cancel.load(std::memory_order_acquire); }
    void cancel() { m_cancel.store(true, std::memory_order_release); }

private:
    std::atomic<int> m_permille { 0 };
    std::atomic<bool> m_cancel { false };
};

// The claim, each file's checks against the database and its transaction run on the
// session's thread, on a connection of its own opened like the program's (only the
// connection), so no statement, commit or rollback holds up the screen. There AA_M::oAdo()
// is the session's object. A session that was lost stays lost: the next run opens another.
class ShopSession
{
public:
    ShopSession();
    // Closes the connection (an open transaction goes with it) and ends the thread, letting
    // the screen work meanwhile.
    ~ShopSession();
    ShopSession(const ShopSession &) = delete;
    ShopSession &operator=(const ShopSession &) = delete;

    // Runs job on the session's thread and calls wait every few milliseconds until it ends;
    // what job raised is raised here. The first job opens the connection first.
    void run(const std::function<void()> &job, const std::function<void()> &wait);

private:
    struct Worker;
    std::unique_ptr<Worker> m;
};

} // namespace Kivora::IP_M_Shop
