// Linked into the test programs of a ThreadSanitizer build only (tests/CMakeLists.txt).
//
// QProcess (pdftotext, unzip and the like in the tests) starts a program with
// clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's memory, the parent waiting, until it
// executes the program. The sanitizer's clone interceptor takes every clone for a fork and resets
// its own bookkeeping in the child, which here is the parent's: the parent then reports races
// between threads it has forgotten, or dies at its next new thread ("starting new threads after
// multi-threaded fork is not supported"). This definition, found before the interceptor, hands
// such clones straight to the C library (the child only prepares and executes the program, as the
// waiting thread itself would) and every other clone to the interceptor.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list more;
    va_start(more, arg);
    pid_t* const parentTid = va_arg(more, pid_t*);
    void* const tls = va_arg(more, void*);
    pid_t* const childTid = va_arg(more, pid_t*);
    va_end(more);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const Clone intercepted = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    static const Clone plain = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    constexpr int kVfork = CLONE_VM | CLONE_VFORK;
    const Clone call = (flags & kVfork) == kVfork && plain ? plain : intercepted;
    return call(fn, stack, flags, arg, parentTid, tls, childTid);
}
