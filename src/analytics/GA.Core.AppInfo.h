/*
 * Holds six texts about the application behind getter and setter pairs. Each setter returns the
 * object itself, so calls chain, as the client does when it copies one into a hit's values. Only
 * PrepareParams reads them for sending.
 */
#pragma once
// The application's name and version as the hits carry them; the other four texts are kept but
// never sent.

#include "analytics/GA.Interfaces.h"

// Must be owned by a shared pointer, which New provides through make_shared, since it derives from
// enable_shared_from_this.
class TGoogleAppInfo final : public IGoogleAppInfo, public std::enable_shared_from_this<TGoogleAppInfo> {
public:
    static IGoogleAppInfoPtr New();

    QString AppName() const override { return FAppName; }
    IGoogleAppInfoPtr AppName(const QString& Value) override { return Assign(this, FAppName, Value); }
    QString AppVersion() const override { return FAppVersion; }
    IGoogleAppInfoPtr AppVersion(const QString& Value) override { return Assign(this, FAppVersion, Value); }
    QString AppID() const override { return FAppID; }
    IGoogleAppInfoPtr AppID(const QString& Value) override { return Assign(this, FAppID, Value); }
    QString AppInstalerID() const override { return FAppInstalerID; }
    IGoogleAppInfoPtr AppInstalerID(const QString& Value) override { return Assign(this, FAppInstalerID, Value); }
    QString AppLicense() const override { return FAppLicense; }
    IGoogleAppInfoPtr AppLicense(const QString& Value) override { return Assign(this, FAppLicense, Value); }
    QString AppEdition() const override { return FAppEdition; }
    IGoogleAppInfoPtr AppEdition(const QString& Value) override { return Assign(this, FAppEdition, Value); }
    // `an` := name + " " + version.
    void PrepareParams(TGAParams& Params) const override;

private:
    QString FAppName;
    QString FAppVersion;
    QString FAppID;
    QString FAppInstalerID;
    QString FAppLicense;
    QString FAppEdition;
};
