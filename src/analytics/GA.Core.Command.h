#pragma once
// What every hit command shares: the hit's values, taken when the command is made, and the run
// that prepares the common parameters, adds the kind's own and sends.

#include "analytics/GA.Interfaces.h"

class TGoogleAnalyticsCommand {
protected:
    explicit TGoogleAnalyticsCommand(const IGoogleAnalyticsPtr& AParent);
    ~TGoogleAnalyticsCommand() = default;

    // `en`, then `names` (an empty value is left out), after the common parameters; `body` goes
    // as "ep." pairs.
    void Post(const QString& en, const TGAParams& names, const TGAParams& body) const;

    // Owned by the command (and so by its worker), never the client itself.
    std::shared_ptr<const TGAHitContext> FHit;
};
