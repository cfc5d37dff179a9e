/*
 * Creates event hits, collects their own pairs, and posts them under the action's name with no
 * extra named parameters.
 */
#include "analytics/GA.Core.Event.h"

IGoogleEventPtr TGoogleAnalyticsEvent::New(const IGoogleAnalyticsPtr& AParent)
{
    return std::make_shared<TGoogleAnalyticsEvent>(AParent);
}

IGoogleEventPtr TGoogleAnalyticsEvent::EventParam(const QString& Name, const QString& Value)
{
    FParams.Add(Name, Value);
    return shared_from_this();
}

ICommandPtr TGoogleAnalyticsEvent::Execute()
{
    Post(FAction, {}, FParams);
    return shared_from_this();
}
