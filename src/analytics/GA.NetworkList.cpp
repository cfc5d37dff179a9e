/*
 * Answers the connectivity check with a function pointer that can be replaced and is held
 * atomically. Without one, it scans the system's interfaces for one that is up, is not the
 * loopback and carries an IPv4 or IPv6 address.
 */
#include "analytics/GA.NetworkList.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace {
// A plain pointer: workers may still read it while the program's statics are destroyed.
std::atomic<TConnectedStateQuery> g_query{nullptr};
}  // namespace

std::optional<bool> InternetGetConnectedState()
{
    ifaddrs* list = nullptr;
    // When the system cannot be asked, the answer is empty, and hits are dropped as if offline.
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    bool connected = false;
    // The loop stops at the first interface that qualifies; the list is freed once, after the
    // loop.
    for (const ifaddrs* i = list; i && !connected; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const int family = i->ifa_addr->sa_family;
        connected = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return connected;
}

std::optional<bool> IsConnectedToInternet()
{
    const TConnectedStateQuery query = g_query.load();
    return query ? query() : InternetGetConnectedState();
}

void SetConnectedStateQuery(TConnectedStateQuery query)
{
    g_query.store(query);
}
