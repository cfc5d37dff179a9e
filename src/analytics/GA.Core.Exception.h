/*
 * Declares the error hit, filled through chained setters and then handed to an invoker as a
 * command.
 */
#pragma once
// An error hit: a description and whether the error was fatal.

#include "analytics/GA.Core.Command.h"

class TGoogleAnalyticsException final : public IGoogleException,
                                        public ICommand,
                                        private TGoogleAnalyticsCommand,
                                        public std::enable_shared_from_this<TGoogleAnalyticsException> {
public:
    static IGoogleExceptionPtr New(const IGoogleAnalyticsPtr& AParent);
    explicit TGoogleAnalyticsException(const IGoogleAnalyticsPtr& AParent) : TGoogleAnalyticsCommand(AParent) {}

    QString Description() const override { return FDescription; }
    IGoogleExceptionPtr Description(const QString& Value) override { return Assign(this, FDescription, Value); }
    bool isFatal() const override { return FisFatal; }
    IGoogleExceptionPtr isFatal(bool Value) override { return Assign(this, FisFatal, Value); }
    // As with the event, Send only returns the object as a command; Execute does the posting.
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    QString FDescription;
    // Unset, the error counts as not fatal.
    bool FisFatal = false;
};
