#pragma once
// The first-visit hit, made once on the first run on a machine.

#include "analytics/GA.Core.PageView.h"

class TGoogleAnalyticsFirstVisit final : public TGoogleAnalyticsDocumentHit {
public:
    static IGoogleFirstVisitPtr New(const IGoogleAnalyticsPtr& AParent);
    explicit TGoogleAnalyticsFirstVisit(const IGoogleAnalyticsPtr& AParent)
        : TGoogleAnalyticsDocumentHit(AParent, QStringLiteral("first_visit"))
    {
    }
};
