/*
 * Declares the stateless factory behind IGoogleAnalyticsFactory; hit commands take their parent
 * client so they can copy its values when made.
 */
#pragma once
// Makes the hit commands of a client, and application-info objects.

#include "analytics/GA.Interfaces.h"

class TGoogleAnalyticsFactory final : public IGoogleAnalyticsFactory {
public:
    static IGoogleAnalyticsFactoryPtr New();

    IGoogleAppInfoPtr AppInfo() override;
    IGoogleScreenViewPtr ScreeView(const IGoogleAnalyticsPtr& AParent) override;
    IGooglePageViewPtr PageView(const IGoogleAnalyticsPtr& AParent) override;
    IGoogleFirstVisitPtr FirstVisit(const IGoogleAnalyticsPtr& AParent) override;
    IGoogleEventPtr Event(const IGoogleAnalyticsPtr& AParent) override;
    IGoogleExceptionPtr Exception(const IGoogleAnalyticsPtr& AParent) override;
};
