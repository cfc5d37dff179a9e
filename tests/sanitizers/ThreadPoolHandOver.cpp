// Linked into the test programs of a ThreadSanitizer build only (tests/CMakeLists.txt).
//
// Qt is not built with the sanitizer, and QThreadPool hands a task to a thread that is already
// running through Qt's own mutex, which the sanitizer does not see: whatever the task reads of what
// the caller wrote before queueing it would be reported as a race. The link option
// --wrap=<QThreadPool::start(std::function<void()>, int)> routes the calls of the program's own
// code here; the hand-over is announced (a release before the task is queued, an acquire before it
// runs) and the task goes on to Qt's thread pool unchanged. Everything the task does afterwards is
// checked as before.

#include <QThreadPool>
#include <functional>
#include <memory>
#include <sanitizer/tsan_interface.h>

// The member function's own symbol, and the name the linker gives our calls of it.
void QueueInQt(QThreadPool* pool, std::function<void()> task, int priority) asm("__real__ZN11QThreadPool5startESt8functionIFvvEEi");
void QueueAnnounced(QThreadPool* pool, std::function<void()> task, int priority) asm("__wrap__ZN11QThreadPool5startESt8functionIFvvEEi");

void QueueAnnounced(QThreadPool* pool, std::function<void()> task, int priority)
{
    auto* handed = new std::function<void()>(std::move(task));
    __tsan_release(handed);
    // Only the pointer travels through Qt (in Qt's own memory): the task reads nothing of ours
    // before the acquire.
    QueueInQt(pool, [handed] {
        __tsan_acquire(handed);
        const std::unique_ptr<std::function<void()>> run(handed);
        (*run)();
    }, priority);
}
