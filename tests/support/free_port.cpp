#include "free_port.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

namespace {

constexpr int kFirst = 20000;
constexpr int kLast = 32000;
const char *const kLockDir = "/tmp/kivora-test-ports";

// The locks this program holds; at its end it removes its own files, still locked, so no
// other program can take a file of ours in between. A forked child that ends without exec
// has a copy of the list, and leaves its parent's files alone.
struct Reservations
{
    struct Held
    {
        int fd;
        std::string path;
        pid_t owner;
    };
    std::mutex mutex;
    std::vector<Held> held;

    ~Reservations()
    {
        for (const Held &h : held) {
            if (h.owner != ::getpid())
                continue;
            ::unlink(h.path.c_str());
            ::close(h.fd);
        }
    }
};

Reservations &reservations()
{
    static Reservations r;
    return r;
}

// The kernel's range for ports it hands out by itself; a port inside it is never chosen.
std::pair<int, int> ephemeralRange()
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = f.readAll().simplified().split(' ');
        if (parts.size() == 2)
            return { parts.at(0).toInt(), parts.at(1).toInt() };
    }
    return { 32768, 60999 };
}

bool bindable(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(0x7f000001u);
    const bool ok = ::bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

using FileStatus = struct stat;

// The lock of the port's file, or -1 when another program holds it. Locking needs no more
// than reading, so one user's files serve every other.
int lockPort(const std::string &path)
{
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        // The holder before us may have removed the file between our open and our lock:
        // then the lock is on a file nobody else sees, and we start again.
        FileStatus locked {};
        FileStatus named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0
            && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
}

} // namespace

int freePort()
{
    Reservations &r = reservations();
    const std::lock_guard lock(r.mutex);
    if (::mkdir(kLockDir, 01777) == 0)
        ::chmod(kLockDir, 01777); // whoever runs tests next may use it too
    const auto [ephemeralFirst, ephemeralLast] = ephemeralRange();
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int port = QRandomGenerator::global()->bounded(kFirst, kLast + 1);
        if (port >= ephemeralFirst && port <= ephemeralLast)
            continue;
        const std::string path = std::string(kLockDir) + '/' + std::to_string(port) + ".lock";
        const int fd = lockPort(path);
        if (fd < 0)
            continue;
        if (!bindable(port)) {
            // Someone else's server has it: our lock file goes again.
            ::unlink(path.c_str());
            ::close(fd);
            continue;
        }
        r.held.push_back({ fd, path, ::getpid() });
        return port;
    }
    return 0;
}

} // namespace testsupport
