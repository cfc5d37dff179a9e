/*
 * Builds each kind of hit command for a given client, and application-info objects that need no
 * client. Every call returns a new object and the factory keeps no state, so the client makes a
 * fresh factory for each hit.
 */
#include "analytics/GA.Core.Factory.h"

#include "analytics/GA.Core.AppInfo.h"
#include "analytics/GA.Core.Event.h"
#include "analytics/GA.Core.Exception.h"
#include "analytics/GA.Core.FirstVisit.h"
#include "analytics/GA.Core.PageView.h"
#include "analytics/GA.Core.ScreenView.h"

IGoogleAnalyticsFactoryPtr TGoogleAnalyticsFactory::New()
{
    return std::make_shared<TGoogleAnalyticsFactory>();
}

// The only product not tied to a client; the client also uses it to copy its application info into
// each hit snapshot.
IGoogleAppInfoPtr TGoogleAnalyticsFactory::AppInfo()
{
    return TGoogleAppInfo::New();
}

IGoogleScreenViewPtr TGoogleAnalyticsFactory::ScreeView(const IGoogleAnalyticsPtr& AParent)
{
    return TGoogleAnalyticsScreenView::New(AParent);
}

IGooglePageViewPtr TGoogleAnalyticsFactory::PageView(const IGoogleAnalyticsPtr& AParent)
{
    return TGoogleAnalyticsPageView::New(AParent);
}

IGoogleFirstVisitPtr TGoogleAnalyticsFactory::FirstVisit(const IGoogleAnalyticsPtr& AParent)
{
    return TGoogleAnalyticsFirstVisit::New(AParent);
}

IGoogleEventPtr TGoogleAnalyticsFactory::Event(const IGoogleAnalyticsPtr& AParent)
{
    return TGoogleAnalyticsEvent::New(AParent);
}

IGoogleExceptionPtr TGoogleAnalyticsFactory::Exception(const IGoogleAnalyticsPtr& AParent)
{
    return TGoogleAnalyticsException::New(AParent);
}
