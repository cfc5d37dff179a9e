/*
 * Creates application-info objects and puts the name and version into a hit's parameters.
 */
#include "analytics/GA.Core.AppInfo.h"

IGoogleAppInfoPtr TGoogleAppInfo::New()
{
    return std::make_shared<TGoogleAppInfo>();
}

void TGoogleAppInfo::PrepareParams(TGAParams& Params) const
{
    Params.SetValue(QStringLiteral("an"), QStringLiteral("%1 %2").arg(FAppName, FAppVersion));
}
