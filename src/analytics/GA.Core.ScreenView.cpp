/*
 * Builds screen-view hits and, on a worker, posts them with no query pairs, and with the
 * application's name and the screen's name as body pairs.
 */
#include "analytics/GA.Core.ScreenView.h"

#include "analytics/GA.Core.GoogleAnalytics.h"

IGoogleScreenViewPtr TGoogleAnalyticsScreenView::New(const IGoogleAnalyticsPtr& AParent)
{
    return std::make_shared<TGoogleAnalyticsScreenView>(AParent);
}

ICommandPtr TGoogleAnalyticsScreenView::Execute()
{
    Post(QStringLiteral("screen_view"), {},
         {{QStringLiteral("app_name"), FHit->AppInfo->AppName()}, {QStringLiteral("screen_name"), FScreenName}});
    return shared_from_this();
}
