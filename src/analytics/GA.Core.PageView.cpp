/*
 * Posts a document hit under its event name with page and title as query pairs, and builds
 * page-view hits.
 */
#include "analytics/GA.Core.PageView.h"

ICommandPtr TGoogleAnalyticsDocumentHit::Execute()
{
    Post(FEventName, {{QStringLiteral("dl"), FPage}, {QStringLiteral("dt"), FTitle}}, {});
    return shared_from_this();
}

IGooglePageViewPtr TGoogleAnalyticsPageView::New(const IGoogleAnalyticsPtr& AParent)
{
    return std::make_shared<TGoogleAnalyticsPageView>(AParent);
}
