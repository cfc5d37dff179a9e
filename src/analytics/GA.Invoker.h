#pragma once
// Runs each command on a short-lived thread of its own and returns at once. A command that fails
// on its thread is lost quietly; nothing is queued or retried.

#include "analytics/GA.Interfaces.h"

#include <vector>

class TGoogleAnalyticsInvoker final : public IInvoker, public std::enable_shared_from_this<TGoogleAnalyticsInvoker> {
public:
    static IInvokerPtr New();

    IInvokerPtr Add(const ICommandPtr& Value) override;
    IInvokerPtr Execute() override;

    // How many hit threads are still running in this process.
    static int Running();

private:
    std::vector<ICommandPtr> FList;
};
