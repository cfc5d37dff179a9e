/*
 * Runs an HTTP listener on the loopback address at a port the kernel picks, and records each
 * request head it receives. A background thread accepts connections and starts one thread per
 * connection. That thread reads and parses the head, then appends it to the shared list under the
 * mutex and notifies the condition variable that WaitFor sleeps on. While Hold is in effect, the
 * same thread waits on that variable before answering. The destructor sets stop_, wakes every
 * waiter and joins all threads, and every loop and wait also ends at the lifetime deadline.
 */
#include "HitReceiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

QString ReceivedRequest::Path() const
{
    // Example: "/g/collect?v=2&t=event" has '?' at 10, giving "/g/collect"; a target without '?'
    // is returned whole.
    const int q = target.indexOf('?');
    return QString::fromUtf8(q < 0 ? target : target.left(q));
}

QByteArray ReceivedRequest::RawQuery() const
{
    const int q = target.indexOf('?');
    // For the same target this gives "v=2&t=event"; a trailing '?' gives an empty query.
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

Pairs ReceivedRequest::Query() const
{
    Pairs out;
    const QByteArray raw = RawQuery();
    if (raw.isEmpty())
        return out;
    // A part without '=' becomes (name, empty). An empty part, as in "a=1&&b=2", becomes an empty
    // pair. Only %XX sequences are decoded, so '+' stays '+'.
    for (const QByteArray& part : raw.split('&')) {
        const int eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        out.emplace_back(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return out;
}

QString ReceivedRequest::Param(const QString& name) const
{
    // The first pair with that name wins, and an absent name gives an empty string.
    for (const auto& [n, v] : Query())
        if (n == name)
            return v;
    return QString();
}

HitReceiver::HitReceiver(int lifetimeMs) : deadline_(Clock::now() + milliseconds(lifetimeMs))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port, which getsockname then reads back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listener_);
        throw std::runtime_error("bind/listen");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HitReceiver::~HitReceiver()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);  // no waiter may miss the wake-up
        stop_ = true;
    }
    changed_.notify_all();
    // Joining the acceptor first means handlers_ can no longer grow while it is iterated.
    acceptor_.join();
    for (std::thread& t : handlers_)
        t.join();
    ::close(listener_);
}

QString HitReceiver::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/g/collect").arg(port_);
}

void HitReceiver::Hold()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void HitReceiver::Release()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool HitReceiver::WaitFor(size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before sleeping, so this returns true at once if n requests are
    // already recorded. It returns false if the timeout passes first.
    return changed_.wait_for(lock, milliseconds(timeoutMs), [&] { return requests_.size() >= n; });
}

std::vector<ReceivedRequest> HitReceiver::Requests() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t HitReceiver::Count() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

void HitReceiver::acceptLoop()
{
    while (!stop_ && Clock::now() < deadline_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms poll lets the loop recheck stop_ and the deadline even when no client
        // connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            continue;
        handlers_.emplace_back([this, fd] { serve(fd); });
    }
}

void HitReceiver::serve(int fd)
{
    // Read the request head (no request of ours has a body).
    QByteArray data;
    const auto readUntil = Clock::now() + milliseconds(5000);
    // Reading ends at the blank line that closes the head, at 256 KiB, after 5 s, when the peer
    // closes, on stop, or at the deadline.
    while (!stop_ && Clock::now() < readUntil && Clock::now() < deadline_ && !data.contains("\r\n\r\n") &&
           data.size() < 256 * 1024) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buf[4096];
        const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        if (got <= 0)
            break;
        data.append(buf, int(got));
    }
    // A head that never completes is not recorded, and the connection is simply closed.
    const int end = data.indexOf("\r\n\r\n");
    if (end >= 0) {
        ReceivedRequest r;
        // Lines are split on '\n', and trimmed() then removes the '\r' before it.
        const QList<QByteArray> lines = data.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                r.headers.emplace_back(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(std::move(r));
            // Notifying before the hold wait lets WaitFor see the request while its answer is
            // still held back.
            changed_.notify_all();
            changed_.wait_until(lock, deadline_, [&] { return !held_ || stop_; });
        }
        // Once the receiver is stopping, the connection is closed without any reply.
        if (!stop_) {
            static const char answer[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
        }
    }
    ::close(fd);
}

}  // namespace test
