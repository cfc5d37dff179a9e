/*
 * Keeps one client for the process, made on first use, and sets its application name, version and
 * user again on every call.
 */
#include "analytics/GoogleAnalytics.h"

#include "analytics/GA.Core.GoogleAnalytics.h"
#include "data/BaseDados.h"
#include "data/Funcoes.h"

namespace {
IGoogleAnalyticsPtr _GoogleAnalytics;
}  // namespace

IGoogleAnalyticsPtr Analytics()
{
    if (!_GoogleAnalytics)
        _GoogleAnalytics = TGoogleAnalytics::New(QString::fromLatin1(kGooglePropertyID), QString());
    _GoogleAnalytics->AppInfo()->AppName(QString::fromLatin1(kAnalyticsAppName))->AppVersion(GetBuildInfo(QString()));
    try {
        // If reading VELD_LOGIN throws, the user is cleared instead.
        _GoogleAnalytics->UserID(VELD_LOGIN);
    } catch (...) {
        _GoogleAnalytics->UserID(QString());
    }
    return _GoogleAnalytics;
}

void ReleaseAnalytics()
{
    // Lets go of this holder only; the client stays alive while others hold it.
    _GoogleAnalytics.reset();
}
