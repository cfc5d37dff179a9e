/*
 * Creates a first-visit hit owned by a shared pointer.
 */
#include "analytics/GA.Core.FirstVisit.h"

IGoogleFirstVisitPtr TGoogleAnalyticsFirstVisit::New(const IGoogleAnalyticsPtr& AParent)
{
    return std::make_shared<TGoogleAnalyticsFirstVisit>(AParent);
}
