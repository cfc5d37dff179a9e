/*
 * Declares one hit class for page and first-visit events, set apart only by the event name given
 * to its constructor; the page-view subclass fixes that name to "page_view". Every setter returns
 * the hit itself through shared_from_this, so the hit must already be owned by a shared_ptr, as
 * New makes it, before any setter is called.
 */
#pragma once
// Page-view and first-visit hits: a page and its title (the host name is kept, not sent).

#include "analytics/GA.Core.Command.h"

class TGoogleAnalyticsDocumentHit : public IGoogleDocumentHit,
                                    public ICommand,
                                    private TGoogleAnalyticsCommand,
                                    public std::enable_shared_from_this<TGoogleAnalyticsDocumentHit> {
public:
    TGoogleAnalyticsDocumentHit(const IGoogleAnalyticsPtr& AParent, const QString& eventName)
        : TGoogleAnalyticsCommand(AParent), FEventName(eventName)
    {
    }

    QString DocumentHostName() const override { return FHostName; }
    std::shared_ptr<IGoogleDocumentHit> DocumentHostName(const QString& Value) override { return Assign(this, FHostName, Value); }
    QString Page() const override { return FPage; }
    std::shared_ptr<IGoogleDocumentHit> Page(const QString& Value) override { return Assign(this, FPage, Value); }
    QString Title() const override { return FTitle; }
    std::shared_ptr<IGoogleDocumentHit> Title(const QString& Value) override { return Assign(this, FTitle, Value); }
    // Sends nothing itself: it hands back this same hit as a command, and the post happens only
    // when an invoker calls Execute.
    ICommandPtr Send() override { return shared_from_this(); }
    ICommandPtr Execute() override;

private:
    QString FEventName;
    QString FHostName;
    QString FPage;
    QString FTitle;
};

class TGoogleAnalyticsPageView final : public TGoogleAnalyticsDocumentHit {
public:
    static IGooglePageViewPtr New(const IGoogleAnalyticsPtr& AParent);
    explicit TGoogleAnalyticsPageView(const IGoogleAnalyticsPtr& AParent)
        : TGoogleAnalyticsDocumentHit(AParent, QStringLiteral("page_view"))
    {
    }
};
