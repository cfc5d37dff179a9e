#include "platform/db/StopSignals.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace db {

namespace {

// Write end of the report pipe; -1: end the process.
volatile sig_atomic_t g_reportFd = -1;
// Removed before the process ends (empty: nothing).
char g_partial[PATH_MAX] = {};

extern "C" void onStopSignal(int sig)
{
    if (g_reportFd >= 0) {
        const int saved = errno;
        const unsigned char b = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(g_reportFd, &b, 1);  // a full pipe drops it
        errno = saved;
        return;
    }
    if (g_partial[0])
        ::unlink(g_partial);
    // The default action, taken once this handler returns (the signal is blocked until then).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

// Asked before the library shuts its connections down; refusing leaves them to the program.
int refuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

void install()
{
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

}  // namespace

void EndProcessOnStopSignals()
{
    g_reportFd = -1;
    install();
}

void RemoveOnStopSignal(const QString& path)
{
    // The first byte goes last: a signal meanwhile sees no name or the whole one.
    const QByteArray name = QFile::encodeName(path);
    g_partial[0] = '\0';
    if (name.isEmpty() || name.size() >= PATH_MAX)
        return;
    std::memcpy(g_partial + 1, name.constData() + 1, size_t(name.size()));
    g_partial[0] = name[0];
}

int ReportStopSignals()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    g_reportFd = fds[1];
    install();
    return fds[0];
}

}  // namespace db
