/*
 * Declares the interfaces shared by the analytics client, its hit builders, the invoker and the
 * factory. The pieces fit in this order: the factory makes a builder bound to a client passed as
 * AParent, chained setters fill it, Send yields it as an ICommand, and an invoker's Add and
 * Execute run that command. Any class whose setters use Assign must derive from
 * std::enable_shared_from_this and be owned by a shared_ptr when a setter runs.
 */
#pragma once
// The analytics client and its hit commands, reached through reference-counted interfaces
// (std::shared_ptr). Setters return the object itself so that calls can be chained.

#include "analytics/GA.Params.h"

#include <QString>
#include <memory>

class IGoogleAnalytics;
class IGoogleAppInfo;
class ICommand;
class IInvoker;
class IGoogleAnalyticsFactory;
class IGoogleEvent;
class IGoogleException;
class IGoogleScreenView;
class IGoogleDocumentHit;
// Declared only by name, so that HitContext can return it without this header pulling in the
// client's full definition.
class TGAHitContext;

using IGoogleAnalyticsPtr = std::shared_ptr<IGoogleAnalytics>;
using IGoogleAppInfoPtr = std::shared_ptr<IGoogleAppInfo>;
using ICommandPtr = std::shared_ptr<ICommand>;
using IInvokerPtr = std::shared_ptr<IInvoker>;
using IGoogleAnalyticsFactoryPtr = std::shared_ptr<IGoogleAnalyticsFactory>;
using IGoogleEventPtr = std::shared_ptr<IGoogleEvent>;
using IGoogleExceptionPtr = std::shared_ptr<IGoogleException>;
using IGoogleScreenViewPtr = std::shared_ptr<IGoogleScreenView>;
// Page views and first visits have the same shape.
using IGooglePageView = IGoogleDocumentHit;
using IGoogleFirstVisit = IGoogleDocumentHit;
using IGooglePageViewPtr = std::shared_ptr<IGooglePageView>;
using IGoogleFirstVisitPtr = std::shared_ptr<IGoogleFirstVisit>;

// Fluent setters: assign, then hand back the object itself.
template <class Self, class Field, class Value>
auto Assign(Self* self, Field& field, const Value& value)
{
    field = value;
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns self yet, for example when
    // a setter is called from a constructor; the field has already taken the new value by then.
    // The return type is a pointer to Self, which converts to the interface pointer each setter
    // declares.
    return self->shared_from_this();
}

// A unit of work run by an invoker; the hit classes return themselves from Execute.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual ICommandPtr Execute() = 0;
};

class IInvoker {
public:
    virtual ~IInvoker() = default;
    // Only collects the command; nothing runs until Execute.
    virtual IInvokerPtr Add(const ICommandPtr& Value) = 0;
    // Starts the collected commands; both methods return the invoker so that calls can be chained.
    virtual IInvokerPtr Execute() = 0;
};

// The application's identity. PrepareParams writes its values into a hit's parameter list, and the
// setters chain like the others.
class IGoogleAppInfo {
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual IGoogleAppInfoPtr AppName(const QString& Value) = 0;
    virtual QString AppVersion() const = 0;
    virtual IGoogleAppInfoPtr AppVersion(const QString& Value) = 0;
    virtual QString AppID() const = 0;
    virtual IGoogleAppInfoPtr AppID(const QString& Value) = 0;
    virtual QString AppInstalerID() const = 0;
    virtual IGoogleAppInfoPtr AppInstalerID(const QString& Value) = 0;
    virtual QString AppLicense() const = 0;
    virtual IGoogleAppInfoPtr AppLicense(const QString& Value) = 0;
    virtual QString AppEdition() const = 0;
    virtual IGoogleAppInfoPtr AppEdition(const QString& Value) = 0;
    // Const: it reads the identity and changes only the list it is given.
    virtual void PrepareParams(TGAParams& Params) const = 0;
};

// The client holds the values sent with every hit and offers one method for each kind of hit.
class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;
    virtual QString GooglePropertyID() const = 0;
    virtual IGoogleAnalyticsPtr GooglePropertyID(const QString& Value) = 0;
    virtual QString ClienteID() const = 0;
    virtual IGoogleAnalyticsPtr ClienteID(const QString& Value) = 0;
    virtual QString UserID() const = 0;
    virtual IGoogleAnalyticsPtr UserID(const QString& Value) = 0;
    virtual QString SystemPlatform() const = 0;
    virtual QString ScreenResolution() const = 0;
    virtual QString URL() const = 0;
    virtual IGoogleAnalyticsPtr URL(const QString& Value) = 0;
    virtual IGoogleAppInfoPtr AppInfo() const = 0;
    // Hits: each returns as soon as its worker thread is started. A blank property identifier
    // raises rtl::Exception on the caller's thread.
    virtual IGoogleAnalyticsPtr Event(const QString& AAction, const TGAParams& AParams = {}) = 0;
    // AIsFatal marks whether the failure ended the program; the description travels with it.
    virtual IGoogleAnalyticsPtr Exception(const QString& ADescription, bool AIsFatal) = 0;
    virtual IGoogleAnalyticsPtr ScreenView(const QString& AScreenName) = 0;
    virtual IGoogleAnalyticsPtr PageView(const QString& APage, const QString& ATitle) = 0;
    virtual IGoogleAnalyticsPtr FirstVisit(const QString& APage, const QString& ATitle) = 0;
    virtual IGoogleAnalyticsPtr FormOpen(const QString& pFormName) = 0;
    // A session starts with a page and its title; EndSession takes nothing.
    virtual IGoogleAnalyticsPtr StartSession(const QString& APage, const QString& ATitle) = 0;
    virtual IGoogleAnalyticsPtr EndSession() = 0;
    // The common parameters of a hit, and the request itself (both run on the workers).
    virtual void PrepareParams(TGAParams& Params) = 0;
    // pParams is taken by non-const reference, so the call may change it; pBody is only read.
    virtual void SendRequest(TGAParams& pParams, const TGAParams& pBody) = 0;
    // The values a hit carries, taken now: workers read this copy, never the client, which the
    // caller may change or release while they run.
    virtual std::shared_ptr<const TGAHitContext> HitContext() const = 0;
};

class IGoogleEvent {
public:
    virtual ~IGoogleEvent() = default;
    virtual QString Action() const = 0;
    virtual IGoogleEventPtr Action(const QString& Value) = 0;
    // Returns the pairs by value, so changing the result leaves the event untouched.
    virtual TGAParams EventParams() const = 0;
    // Replaces the pairs by a copy of `Value` (an empty list empties them).
    virtual IGoogleEventPtr EventParams(const TGAParams& Value) = 0;
    virtual IGoogleEventPtr EventParam(const QString& Name, const QString& Value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleException {
public:
    virtual ~IGoogleException() = default;
    virtual QString Description() const = 0;
    virtual IGoogleExceptionPtr Description(const QString& Value) = 0;
    virtual bool isFatal() const = 0;
    virtual IGoogleExceptionPtr isFatal(bool Value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleScreenView {
public:
    virtual ~IGoogleScreenView() = default;
    virtual QString ScreenName() const = 0;
    virtual IGoogleScreenViewPtr ScreenName(const QString& Value) = 0;
    virtual ICommandPtr Send() = 0;
};

class IGoogleDocumentHit {
public:
    virtual ~IGoogleDocumentHit() = default;
    virtual QString DocumentHostName() const = 0;
    // Setters return the shared document-hit interface, because page views and first visits are
    // the same type under two aliases.
    virtual std::shared_ptr<IGoogleDocumentHit> DocumentHostName(const QString& Value) = 0;
    virtual QString Page() const = 0;
    virtual std::shared_ptr<IGoogleDocumentHit> Page(const QString& Value) = 0;
    virtual QString Title() const = 0;
    virtual std::shared_ptr<IGoogleDocumentHit> Title(const QString& Value) = 0;
    virtual ICommandPtr Send() = 0;
};

// Makes the application info and one builder for each kind of hit, each builder bound to the
// client passed as AParent.
class IGoogleAnalyticsFactory {
public:
    virtual ~IGoogleAnalyticsFactory() = default;
    virtual IGoogleAppInfoPtr AppInfo() = 0;
    virtual IGoogleScreenViewPtr ScreeView(const IGoogleAnalyticsPtr& AParent) = 0;
    virtual IGooglePageViewPtr PageView(const IGoogleAnalyticsPtr& AParent) = 0;
    virtual IGoogleFirstVisitPtr FirstVisit(const IGoogleAnalyticsPtr& AParent) = 0;
    virtual IGoogleEventPtr Event(const IGoogleAnalyticsPtr& AParent) = 0;
    virtual IGoogleExceptionPtr Exception(const IGoogleAnalyticsPtr& AParent) = 0;
};
