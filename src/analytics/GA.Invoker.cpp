#include "analytics/GA.Invoker.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<int> g_running{0};
}  // namespace

IInvokerPtr TGoogleAnalyticsInvoker::New()
{
    return std::make_shared<TGoogleAnalyticsInvoker>();
}

IInvokerPtr TGoogleAnalyticsInvoker::Add(const ICommandPtr& Value)
{
    FList.push_back(Value);
    return shared_from_this();
}

IInvokerPtr TGoogleAnalyticsInvoker::Execute()
{
    for (const ICommandPtr& command : FList) {
        ++g_running;
        try {
            // The thread holds its command: the invoker and the client may be gone before it runs.
            std::thread([hit = command]() mutable {
                try {
                    hit->Execute();
                } catch (...) {
                }
                hit.reset();  // the hit is freed before it counts as done
                --g_running;
            }).detach();
        } catch (...) {
            // No thread to be had: the hit is lost, the caller goes on.
            --g_running;
        }
    }
    return shared_from_this();
}

int TGoogleAnalyticsInvoker::Running()
{
    return g_running.load();
}
