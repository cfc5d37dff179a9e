/*
 * Declares the event hit, which is both the builder a caller fills and the command an invoker
 * runs.
 */
#pragma once
// An event hit: an action and its own pairs.

#include "analytics/GA.Core.Command.h"

class TGoogleAnalyticsEvent final : public IGoogleEvent,
                                    public ICommand,
                                    private TGoogleAnalyticsCommand,
                                    public std::enable_shared_from_this<TGoogleAnalyticsEvent> {
public:
    static IGoogleEventPtr New(const IGoogleAnalyticsPtr& AParent);
    explicit TGoogleAnalyticsEvent(const IGoogleAnalyticsPtr& AParent) : TGoogleAnalyticsCommand(AParent) {}

    QString Action() const override { return FAction; }
    IGoogleEventPtr Action(const QString& Value) override { return Assign(this, FAction, Value); }
    TGAParams EventParams() const override { return FParams; }
    // Replaces every pair at once, unlike EventParam, which adds one.
    IGoogleEventPtr EventParams(const TGAParams& Value) override { return Assign(this, FParams, Value); }
    IGoogleEventPtr EventParam(const QString& Name, const QString& Value) override;
    // Send posts nothing: it only hands the object over as a command, and the hit goes out when
    // Execute runs.
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    QString FAction;
    TGAParams FParams;
};
