#include "platform/db/StopSignals.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace db {

namespace {

// Write end of the pipe the handler reports on: read by the program's event loop, or by the
// stopper thread of a tool.
volatile sig_atomic_t g_reportFd = -1;
// Removed before the process ends (empty: nothing).
char g_partial[PATH_MAX] = {};
// A tool is being stopped: its main thread must not end the process its own way meanwhile.
std::atomic<bool> g_stopping{false};

extern "C" void onStopSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_reportFd, &b, 1);  // a full pipe drops it
    errno = saved;
}

// A tool ends on the signal, but never from inside the handler: a process that dies in the middle
// of a Firebird call can leave a mutex of the embedded engine's shared memory (/tmp/firebird)
// locked, and every later process on the machine then waits for it forever. So a thread of its
// own first shuts the client library down (the running statement is cancelled and every
// attachment is let go cleanly), removes the half-written file and only then takes the signal's
// default action.
void stopper(int readFd)
{
    unsigned char sig = 0;
    while (::read(readFd, &sig, 1) != 1) {
        if (errno != EINTR)
            return;
    }
    g_stopping = true;
    fb_shutdown(5000, fb_shutrsn_app_stopped);
    if (g_partial[0])
        ::unlink(g_partial);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::kill(::getpid(), sig);
}

// The main thread, cancelled by the shutdown, may reach exit() first: it waits there for the
// signal instead, so the process still ends as the signal says.
extern "C" void waitWhileStopping()
{
    while (g_stopping)
        ::pause();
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
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;  // the signals keep their default action
    std::atexit(waitWhileStopping);
    std::thread(stopper, fds[0]).detach();
    g_reportFd = fds[1];
    install();
}

bool StopRequested()
{
    return g_stopping;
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
