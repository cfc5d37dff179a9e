#pragma once
// The analytics client: the values every hit carries, the hit operations, and the request that
// sends a hit. One client per process (New); it lives as long as someone holds it.

#include "analytics/GA.Interfaces.h"

#include <QtGlobal>
#include <mutex>

// Whole seconds since 1970 of the local clock read as if it were UTC, as the service expects.
qint64 CurrentTimeStamp();

// The hit counter and the last-action time, shared by the client and its workers under one lock.
class TGASession {
public:
    // Counts one more hit and returns its number, in one step.
    qint64 NextSeguiment();
    qint64 LastAction() const;
    void SetLastAction(qint64 value);

private:
    mutable std::mutex FLock;
    qint64 FSeguiment = 0;
    qint64 FLastAction = 0;  // 0: no hit yet, or the session ended
};

// The values of one hit, copied from the client when the hit is made. The worker reads only this
// copy and the shared session, so the client may change or go away meanwhile.
class TGAHitContext {
public:
    QString GooglePropertyID;
    QString ClienteID;
    QString UserID;
    QString SystemPlatform;
    QString SystemVersion;
    QString ScreenResolution;
    QString ScreenDepth;
    QString City;
    QString Region;
    QString Country;
    QString URL;
    qint64 StartSession = 0;
    qint64 LastAction = 0;  // as it was when the hit was made
    IGoogleAppInfoPtr AppInfo;
    std::shared_ptr<TGASession> Session;

    void PrepareParams(TGAParams& Params) const;
    // Sends nothing when the machine is offline or no user (or "MASTER") is signed in; errors and
    // the answer are ignored.
    void SendRequest(TGAParams& pParams, const TGAParams& pBody) const;
};

class TGoogleAnalytics final : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics> {
public:
    // The one client: when it exists, takes the identifier and the user and returns it; otherwise
    // makes it (reading and, on first use, writing the "analytics" section of the configuration).
    static IGoogleAnalyticsPtr New(const QString& AGooglePropertyID, const QString& AUserID);
    // Gives the workers a moment to send before the program ends.
    ~TGoogleAnalytics() override;

    QString GooglePropertyID() const override { return FGooglePropertyID; }
    IGoogleAnalyticsPtr GooglePropertyID(const QString& Value) override { return Assign(this, FGooglePropertyID, Value); }
    QString ClienteID() const override { return FClienteID; }
    IGoogleAnalyticsPtr ClienteID(const QString& Value) override { return Assign(this, FClienteID, Value); }
    QString UserID() const override { return FUserID; }
    IGoogleAnalyticsPtr UserID(const QString& Value) override { return Assign(this, FUserID, Value); }
    QString SystemPlatform() const override { return FSystemPlatform; }
    QString ScreenResolution() const override { return FScreenResolution; }
    QString URL() const override { return FURL; }
    IGoogleAnalyticsPtr URL(const QString& Value) override { return Assign(this, FURL, Value); }
    IGoogleAppInfoPtr AppInfo() const override { return FAppInfo; }

    IGoogleAnalyticsPtr Event(const QString& AAction, const TGAParams& AParams = {}) override;
    IGoogleAnalyticsPtr Exception(const QString& ADescription, bool AIsFatal) override;
    IGoogleAnalyticsPtr ScreenView(const QString& AScreenName) override;
    IGoogleAnalyticsPtr PageView(const QString& APage, const QString& ATitle) override;
    IGoogleAnalyticsPtr FirstVisit(const QString& APage, const QString& ATitle) override;
    IGoogleAnalyticsPtr FormOpen(const QString& pFormName) override;
    IGoogleAnalyticsPtr StartSession(const QString& APage, const QString& ATitle) override;
    IGoogleAnalyticsPtr EndSession() override;

    void PrepareParams(TGAParams& Params) override;
    void SendRequest(TGAParams& pParams, const TGAParams& pBody) override;
    std::shared_ptr<const TGAHitContext> HitContext() const override;

    // Bounds of every request, in milliseconds (tests shorten them).
    static void SetRequestTimeouts(int connectMs, int totalMs);

private:
    TGoogleAnalytics(const QString& AGooglePropertyID, const QString& AUserID);
    void readConfiguration();
    void ValidaDados() const;
    // Hands the command to a worker and records the time of the hit.
    IGoogleAnalyticsPtr dispatch(const ICommandPtr& command);

    static std::weak_ptr<TGoogleAnalytics> FInstance;

    QString FGooglePropertyID;
    QString FClienteID;
    QString FUserID;
    QString FSystemPlatform;
    QString FSystemVersion;
    QString FScreenResolution;
    QString FCountry;
    QString FCity;
    QString FRegion;
    QString FScreenDepth;
    std::shared_ptr<TGASession> FSession;
    qint64 FStartSession = 0;
    bool FFirstOpen = true;
    QString FURL;
    IGoogleAppInfoPtr FAppInfo;
};
