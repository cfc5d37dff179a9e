/*
 * Declares the screen-view hit: a shared object whose setter chains through shared_from_this and
 * whose Send only returns itself as a command, leaving the post to Execute.
 */
#pragma once
// A screen-view hit: the screen's name with the application's.

#include "analytics/GA.Core.Command.h"

class TGoogleAnalyticsScreenView final : public IGoogleScreenView,
                                         public ICommand,
                                         private TGoogleAnalyticsCommand,
                                         public std::enable_shared_from_this<TGoogleAnalyticsScreenView> {
public:
    static IGoogleScreenViewPtr New(const IGoogleAnalyticsPtr& AParent);
    explicit TGoogleAnalyticsScreenView(const IGoogleAnalyticsPtr& AParent) : TGoogleAnalyticsCommand(AParent) {}

    QString ScreenName() const override { return FScreenName; }
    IGoogleScreenViewPtr ScreenName(const QString& Value) override { return Assign(this, FScreenName, Value); }
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    // Empty until set; it is sent as screen_name.
    QString FScreenName;
};
