#include "platform/db/Attach.h"

#include "platform/db/SqlConnection.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <ibase.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Qt's Firebird driver builds the attach parameters itself and has no option for a connect
// timeout, and the client library's own timeout (isc_dpb_connect_timeout) covers only the wait for
// the server's first answer: the TCP connect before it is the kernel's, which retries a SYN nobody
// answers for over two minutes, and neither can be interrupted by a stop signal. So every attach of
// the process comes through here (the program exports these symbols, see CMakeLists.txt, and the
// driver's calls bind to them) and gets a deadline of its own:
//  - the server's name is looked up first, on a thread of its own, and waited for only until then;
//  - the library's connect() comes to the program's connect() below, which connects without
//    blocking and waits only until then;
//  - a watchdog thread shuts the attach's sockets down when the deadline passes, which makes the
//    library's reads (the protocol's handshake) return at once.
// So the library's own call ends, with an error, by the deadline (or as soon as the attach is
// cancelled), and nothing of it is left running: a call left running would hold the process's end
// and fb_shutdown() until it returned.

namespace {

using Clock = std::chrono::steady_clock;

enum class End { None, TimedOut, Cancelled };

class Attempt;

// What the threads share. Never destroyed: the watchdog may still wait on it while the process ends.
struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<Attempt*> attempts;          // attaches in progress
    std::set<isc_db_handle> attachments;  // open attachments, for cancelling their statements
    bool cancelled = false;               // CancelAllDatabaseWork was called
    bool watching = false;                // the watchdog runs
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

void watch();

// One attach in progress, on the thread that makes it.
class Attempt {
public:
    explicit Attempt(int seconds) : deadline_(Clock::now() + std::chrono::seconds(seconds))
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        r.attempts.insert(this);
        if (r.cancelled)
            end_ = End::Cancelled;
        if (!r.watching) {
            try {
                std::thread(watch).detach();
                r.watching = true;
            } catch (const std::system_error&) {
                // no thread: the library's own timeout is the limit
            }
        }
        r.changed.notify_all();
    }
    ~Attempt() { finish(); }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // Ends the attempt (under the registry's lock): its sockets are shut down, so that a connect or
    // read of the library on them returns at once.
    void endLocked(End why)
    {
        if (end_ != End::None)
            return;
        end_ = why;
        for (int fd : sockets_)
            ::shutdown(fd, SHUT_RDWR);
    }

    // Unregisters the attempt; how it ended.
    End finish()
    {
        Registry& r = registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        if (r.attempts.erase(this)) {
            for (int fd : sockets_)
                ::close(fd);
            sockets_.clear();
        }
        return end_;
    }

    End end() const
    {
        const std::lock_guard<std::mutex> lock(registry().mutex);
        return end_;
    }

    Clock::time_point deadline() const { return deadline_; }

    // Whether the host's name resolves (or fails to) before the deadline; false when time ran out
    // or the attempt was cancelled meanwhile. The library then looks the name up again, at once
    // from the resolver's answer just given.
    bool lookUp(const std::string& host);

    // The library's connect(), within the deadline.
    int connect(int fd, const sockaddr* address, socklen_t length, int (*next)(int, const sockaddr*, socklen_t));

private:
    int waitConnected(int fd);
    int failure() const
    {
        errno = end_ == End::Cancelled ? ECANCELED : ETIMEDOUT;
        return -1;
    }

    const Clock::time_point deadline_;
    End end_ = End::None;
    std::vector<int> sockets_;  // duplicates of the library's sockets: never reused while held
};

thread_local Attempt* currentAttempt = nullptr;

void watch()
{
    Registry& r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (Attempt* a : r.attempts) {
            if (a->deadline() <= now)
                a->endLocked(End::TimedOut);
            else
                next = std::min(next, a->deadline());
        }
        if (next == Clock::time_point::max())
            r.changed.wait(lock);
        else
            r.changed.wait_until(lock, next);
    }
}

bool Attempt::lookUp(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    if (host.empty() || inet_pton(AF_INET, host.c_str(), address) == 1 ||
        inet_pton(AF_INET6, host.c_str(), address) == 1)
        return true;
    struct Lookup {
        bool done = false;
    };
    const auto state = std::make_shared<Lookup>();
    Registry& r = registry();
    try {
        std::thread([state, host] {
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0)
                freeaddrinfo(found);
            Registry& shared = registry();
            const std::lock_guard<std::mutex> lock(shared.mutex);
            state->done = true;
            shared.changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return true;  // the library looks it up itself
    }
    std::unique_lock<std::mutex> lock(r.mutex);
    while (!state->done && end_ == End::None)
        if (r.changed.wait_until(lock, deadline_) == std::cv_status::timeout && !state->done)
            endLocked(End::TimedOut);
    return end_ == End::None;
}

int Attempt::connect(int fd, const sockaddr* address, socklen_t length, int (*next)(int, const sockaddr*, socklen_t))
{
    {
        const std::lock_guard<std::mutex> lock(registry().mutex);
        if (end_ != End::None)
            return failure();
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0)
            sockets_.push_back(copy);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK))
        return next(fd, address, length);  // a caller that does not block waits its own way
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = next(fd, address, length);
    if (rc != 0 && errno == EINPROGRESS)
        rc = waitConnected(fd);
    const int saved = errno;
    ::fcntl(fd, F_SETFL, flags);
    errno = saved;
    return rc;
}

int Attempt::waitConnected(int fd)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        pollfd p{fd, POLLOUT, 0};
        // a shutdown by the watchdog or a cancel ends the wait at once (POLLHUP)
        const int n = left > 0 ? ::poll(&p, 1, int(std::min<decltype(left)>(left, 60000))) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        {
            const std::lock_guard<std::mutex> lock(registry().mutex);
            if (n == 0 && left <= 60000)
                endLocked(End::TimedOut);
            if (end_ != End::None)
                return failure();
        }
        if (n == 0)
            continue;
        if (n < 0)
            return -1;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return -1;
        if (error != 0) {
            errno = error;
            return -1;
        }
        return 0;
    }
}

// The server part of a database name without its port ("srv" of "srv/3051:/data/x.fdb", "::1" of
// "[::1]:/x.fdb"); empty for a local file and for the URL forms, which are left to the library.
std::string hostOf(const QByteArray& name)
{
    if (db::IsLocalDatabase(name) || name.contains("://"))
        return std::string();
    QByteArray server = name.left(name.indexOf(':'));
    if (name.startsWith('['))
        server = name.mid(1, name.indexOf(']') - 1);
    else if (server.contains('/'))
        server.truncate(server.indexOf('/'));
    return server.toStdString();
}

// A failed status carrying a text of the program's own (which must outlive the caller's reading).
ISC_STATUS textStatus(ISC_STATUS* status, const char* text)
{
    status[0] = isc_arg_gds;
    status[1] = isc_random;
    status[2] = isc_arg_string;
    status[3] = reinterpret_cast<ISC_STATUS>(text);
    status[4] = isc_arg_end;
    return status[1];
}

// The status of an attach that the program ended: cancelled, or out of time (the message says
// "tempo esgotado" and what did not answer).
ISC_STATUS endedStatus(ISC_STATUS* status, End end, const QByteArray& name, int seconds)
{
    status[0] = isc_arg_gds;
    if (end == End::Cancelled) {
        status[1] = isc_cancelled;
        status[2] = isc_arg_end;
        return status[1];
    }
    // read by the caller right after the call, before this thread attaches again
    thread_local char text[1200];
    if (db::IsLocalDatabase(name))
        std::snprintf(text, sizeof text, "tempo esgotado: o banco de dados \"%s\" não respondeu em %d s",
                      name.left(1000).constData(), seconds);
    else
        std::snprintf(text, sizeof text, "tempo esgotado: o servidor \"%s\" não respondeu em %d s",
                      name.left(name.indexOf(':')).left(1000).constData(), seconds);
    return textStatus(status, text);
}

template <class F> F nextEntry(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// A local file (no "host:" in the name) skips the network provider, which cannot open it anyway
// but costs every attach about a millisecond (it prepares its authentication first); the embedded
// engine and the local server after it are tried as always.
extern "C" ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name,
                                                     isc_db_handle* handle, short dpbLength, const ISC_SCHAR* dpb)
{
    using Entry =
        ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short, const ISC_SCHAR*);
    static const auto next = nextEntry<Entry>("isc_attach_database");
    if (!next)
        return textStatus(status, "the Firebird client library is not loaded");
    QByteArray extended;
    if (!dpb || dpbLength <= 0)
        extended.append(char(isc_dpb_version1));
    else if (dpb[0] == isc_dpb_version1)
        extended = QByteArray(dpb, dpbLength);
    // A timeout the caller gives is the deadline; otherwise the program's. The library's own,
    // a few seconds later, only stands in for a watchdog that could not start.
    int seconds = db::SqlConnection::ConnectTimeoutSeconds;
    bool hasTimeout = false;
    bool hasConfig = false;
    for (int i = 1; i + 1 < extended.size(); i += 2 + uchar(extended[i + 1])) {
        const int length = uchar(extended[i + 1]);
        if (extended[i] == char(isc_dpb_connect_timeout) && length > 0 && i + 2 + length <= extended.size()) {
            hasTimeout = true;
            const int given = int(isc_vax_integer(extended.constData() + i + 2, short(std::min(length, 4))));
            if (given > 0)
                seconds = given;
        }
        hasConfig = hasConfig || extended[i] == char(isc_dpb_config);
    }
    const QByteArray file = nameLength > 0 ? QByteArray(name, nameLength) : QByteArray(name ? name : "");
    const bool local = db::IsLocalDatabase(file);
    static const QByteArray localProviders("Providers=Engine12,Loopback");
    const bool passOn = extended.isEmpty() || extended.size() + 8 + localProviders.size() > 32767;
    if (!passOn && !hasTimeout) {
        const int backstop = seconds + 5;
        extended.append(char(isc_dpb_connect_timeout));
        extended.append(char(4));
        for (int shift = 0; shift < 32; shift += 8)
            extended.append(char((backstop >> shift) & 0xff));
    }
    if (!passOn && local && !hasConfig) {
        extended.append(char(isc_dpb_config));
        extended.append(char(localProviders.size()));
        extended.append(localProviders);
    }

    Attempt attempt(seconds);
    if (attempt.end() == End::None && attempt.lookUp(hostOf(file))) {
        currentAttempt = &attempt;
        const ISC_STATUS rc = passOn
            ? next(status, nameLength, name, handle, dpbLength, dpb)
            : next(status, nameLength, name, handle, short(extended.size()), extended.constData());
        currentAttempt = nullptr;
        const End end = attempt.finish();
        if (end == End::None) {
            if (rc == 0 && handle && *handle) {
                Registry& r = registry();
                const std::lock_guard<std::mutex> lock(r.mutex);
                r.attachments.insert(*handle);
            }
            return rc;
        }
        // Ended meanwhile: an attachment made all the same is let go.
        if (rc == 0 && handle && *handle) {
            ISC_STATUS_ARRAY ignored;
            isc_detach_database(ignored, handle);
        }
    }
    if (handle)
        *handle = 0;
    return endedStatus(status, attempt.finish(), file, seconds);
}

extern "C" ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* handle)
{
    using Entry = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, isc_db_handle*);
    static const auto next = nextEntry<Entry>("isc_detach_database");
    if (handle && *handle) {
        Registry& r = registry();
        const std::lock_guard<std::mutex> lock(r.mutex);
        r.attachments.erase(*handle);
    }
    return next(status, handle);
}

// The client library's connect() comes here too. Within an attach of this thread it keeps the
// attach's deadline; any other caller gets the system's connect() as it is.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length)
{
    using Entry = int (*)(int, const sockaddr*, socklen_t);
    static const auto next = nextEntry<Entry>("connect");
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    if (Attempt* a = currentAttempt;
        a && address && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
        // only the library's TCP connection to the server (not a name service's socket)
        int type = 0;
        socklen_t size = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM)
            return a->connect(fd, address, length, next);
    }
    return next(fd, address, length);
}

namespace db {

bool IsLocalDatabase(const QByteArray& name)
{
    return !name.contains(':') && !name.startsWith("\\\\");
}

void CancelAllDatabaseWork()
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.cancelled = true;
    for (Attempt* a : r.attempts)
        a->endLocked(End::Cancelled);
    for (isc_db_handle h : r.attachments) {
        ISC_STATUS_ARRAY ignored;
        isc_db_handle copy = h;
        fb_cancel_operation(ignored, &copy, fb_cancel_raise);
    }
    r.changed.notify_all();
}

}  // namespace db
