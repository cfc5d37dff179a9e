#pragma once
// A small HTTP receiver on 127.0.0.1 (a free port) that records every request it gets and answers
// "204 No Content", or holds its answers until told to let go. It stops by itself after its
// lifetime, and every wait in it is bounded.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace test {

using Pairs = std::vector<std::pair<QString, QString>>;

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;                                     // path and query, as sent
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // in order, names in lower case

    QString Path() const;
    QByteArray RawQuery() const;
    // The query's pairs in order, each name and value decoded.
    Pairs Query() const;
    QString Param(const QString& name) const;
};

class HitReceiver {
public:
    explicit HitReceiver(int lifetimeMs = 60000);
    ~HitReceiver();
    HitReceiver(const HitReceiver&) = delete;
    HitReceiver& operator=(const HitReceiver&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/g/collect"
    QString Url() const;

    // Requests are recorded at once, but answered only after Release().
    void Hold();
    void Release();

    // Waits until at least n requests have come (bounded); whether they did.
    bool WaitFor(size_t n, int timeoutMs = 10000) const;
    std::vector<ReceivedRequest> Requests() const;
    size_t Count() const;

private:
    void acceptLoop();
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    bool held_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ReceivedRequest> requests_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace test
