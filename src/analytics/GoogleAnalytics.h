#pragma once
// The program's analytics client, made on first use and kept until the end of the program.

#include "analytics/GA.Interfaces.h"

// The measurement identifier and the name the program reports itself under.
inline constexpr const char* kGooglePropertyID = "G-4TRW8KPL5N";
inline constexpr const char* kAnalyticsAppName = "VELD QUO-RV";

// The client, with the application's name and version and the signed-in user (VELD_LOGIN) set
// again on every call. Main thread.
IGoogleAnalyticsPtr Analytics();

// Drops the program's hold on the client; when that was the last, the client is freed (which waits
// 500 ms for hits still being sent). main() calls it last, after everything else is destroyed.
void ReleaseAnalytics();
