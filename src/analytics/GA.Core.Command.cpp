/*
 * Runs one hit. It prepares the common parameters from the snapshot taken when the command was
 * made, which also takes the session's next segment number. It then adds the kind's values and
 * sends.
 */
#include "analytics/GA.Core.Command.h"

#include "analytics/GA.Core.GoogleAnalytics.h"

TGoogleAnalyticsCommand::TGoogleAnalyticsCommand(const IGoogleAnalyticsPtr& AParent) : FHit(AParent->HitContext())
{
}

void TGoogleAnalyticsCommand::Post(const QString& en, const TGAParams& names, const TGAParams& body) const
{
    TGAParams Params;
    FHit->PrepareParams(Params);
    Params.SetValue(QStringLiteral("en"), en);
    for (const auto& [name, value] : names.Pairs())
        Params.SetValue(name, value);
    FHit->SendRequest(Params, body);
}
