/*
 * Sends the program's analytics hits over HTTP. A single shared client gathers machine, screen,
 * configuration and user values, and each hit command gets a snapshot of them through HitContext.
 * The snapshot prepares the common parameters, numbering each hit through a session shared by all
 * snapshots, and its SendRequest adds the event pairs and performs one GET through libcurl, loaded
 * on first use. Sending is skipped without a known internet connection or a real user.
 * Configuration is read from, and seeded into, the program's ini file once, when the client is
 * built.
 */
#include "analytics/GA.Core.GoogleAnalytics.h"

#include "analytics/GA.Constants.h"
#include "analytics/GA.Core.AppInfo.h"
#include "analytics/GA.Core.Factory.h"
#include "analytics/GA.Invoker.h"
#include "analytics/GA.NetworkList.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "data/classe.cadcli.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <dlfcn.h>
#include <functional>
#include <optional>
#include <sys/utsname.h>
#include <thread>
#include <type_traits>

namespace {

// The ini section that holds the cidade, estado, pais and first_open keys.
const QString kSection = QStringLiteral("analytics");
const QString kDigits = QStringLiteral("0123456789");

// Plain values: workers may still read them while the program's statics are destroyed.
constexpr QLatin1String kMaster("MASTER");
// Read by each request as it starts and changed only by SetRequestTimeouts; they apply to every
// client at once.
std::atomic<int> g_connectTimeoutMs{5000};
std::atomic<int> g_totalTimeoutMs{10000};

// Reports the whole chunk as taken; libcurl stops a transfer when a write callback returns less
// than it was given.
size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Header values are built from our own texts; a line break would start another header.
QByteArray headerLine(const char* name, const QString& value)
{
    // For example "a\r\nb" becomes "a  b", with two spaces, and the header stays on one line.
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    return QByteArray(name) + ": " + v.toUtf8();
}

// libcurl and the libraries it brings (TLS, Kerberos, LDAP, SSH ...) are loaded by the first
// request that is really sent, not by every start of the program: most runs send nothing.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_escape) easy_escape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
};

// The library, or null when it cannot be loaded (the hit is then lost, as on any other failure).
const CurlLibrary* curlLibrary()
{
    static CurlLibrary lib;
    static bool loaded = false;
    static std::once_flag once;
    // Loading is tried once for the whole process. A failure, such as a missing symbol, is not
    // retried, and every later request gets null and sends nothing.
    std::call_once(once, [] {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        const auto get = [handle](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            return fn != nullptr;
        };
        // All nine symbols must resolve; the && chain stops at the first missing one, leaving the
        // rest null and loaded false.
        loaded = get(lib.global_init, "curl_global_init") && get(lib.easy_init, "curl_easy_init") &&
                 get(lib.easy_cleanup, "curl_easy_cleanup") && get(lib.easy_escape, "curl_easy_escape") &&
                 get(lib.free, "curl_free") && get(lib.slist_append, "curl_slist_append") &&
                 get(lib.slist_free_all, "curl_slist_free_all") && get(lib.easy_setopt, "curl_easy_setopt") &&
                 get(lib.easy_perform, "curl_easy_perform");
        // libcurl's global set-up must not race with its use: done here, once, before any request.
        loaded = loaded && lib.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return loaded ? &lib : nullptr;
}

QByteArray escape(const CurlLibrary& curl, CURL* h, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length is passed, so an embedded NUL byte is encoded rather than ending the text.
    char* out = curl.easy_escape(h, utf8.constData(), int(utf8.size()));
    if (!out)
        throw std::bad_alloc();
    const QByteArray result(out);
    // The text belongs to libcurl and is released through its own curl_free after the copy.
    curl.free(out);
    return result;
}

// One GET of `url` + the parameters, each name and value encoded on its own so that "&", "=",
// "#", "+" or "%" inside a value cannot change the query. The answer is read and dropped.
void httpGet(const QString& url, const TGAParams& params, const QList<QByteArray>& headers)
{
    const CurlLibrary* curl = curlLibrary();
    if (!curl)
        return;
    // The handle is cleaned up through the loaded library's function on every return.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl->easy_init(), curl->easy_cleanup);
    if (!h)
        return;
    QByteArray full = url.toUtf8();
    // Example: the pairs v=2 and ep.x=a&b give url?v=2&ep.x=a%26b.
    if (!params.IsEmpty()) {
        full += '?';
        bool first = true;
        for (const auto& [name, value] : params.Pairs()) {
            if (!first)
                full += '&';
            first = false;
            full += escape(*curl, h.get(), name) + '=' + escape(*curl, h.get(), value);
        }
    }
    curl_slist* raw = nullptr;
    for (const QByteArray& line : headers) {
        curl_slist* next = curl->slist_append(raw, line.constData());
        // When an append fails, the list built so far is freed and nothing is sent.
        if (!next) {
            curl->slist_free_all(raw);
            return;
        }
        raw = next;
    }
    // The list must outlive easy_perform, since libcurl reads it then; it is freed when the
    // function returns.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(raw, curl->slist_free_all);
    CURL* c = h.get();
    curl->easy_setopt(c, CURLOPT_URL, full.constData());
    curl->easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
    // Only http and https URLs may be used, whatever FURL holds.
    curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on a worker thread
    curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(g_connectTimeoutMs.load()));
    curl->easy_setopt(c, CURLOPT_TIMEOUT_MS, long(g_totalTimeoutMs.load()));
    curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, discardBody);
    // The result is ignored: a failed or timed-out request loses the hit, with no retry.
    curl->easy_perform(c);
}

QString newClienteID(qint64 now)
{
    QRandomGenerator* rnd = QRandomGenerator::global();
    QString id;
    id += kDigits.at(rnd->bounded(1, 8));  // never 0, 8 or 9 first
    for (int i = 0; i < 9; ++i)
        id += kDigits.at(rnd->bounded(0, 9));  // never 9
    // Ten digits, a dot and the seconds passed in, such as "4082617350." followed by the session
    // start's value.
    return id + u'.' + QString::number(now);
}

// Runs `f`; an error leaves the caller's default in place.
void guarded(const std::function<void()>& f)
{
    // Every exception type is swallowed, including those not derived from std::exception, so
    // callers see none.
    try {
        f();
    } catch (...) {
    }
}

// The entity register's values; without a data module (nothing loaded yet) they are empty.
QString registerValue(const QString& (TCadCli::*getter)() const)
{
    return dm && dm->CadCli ? (dm->CadCli->*getter)() : QString();
}

}  // namespace

qint64 CurrentTimeStamp()
{
    // Local wall-clock time is read as if it were UTC, so the value is local time as seconds: at
    // three hours behind UTC it is 10800 less than the true epoch seconds.
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

// ---- session ---------------------------------------------------------------------------------

qint64 TGASession::NextSeguiment()
{
    // The counter is shared by every snapshot of a client and may be bumped from several worker
    // threads, hence the lock; the first number given is 1.
    const std::lock_guard<std::mutex> lock(FLock);
    return ++FSeguiment;
}

qint64 TGASession::LastAction() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return FLastAction;
}

void TGASession::SetLastAction(qint64 value)
{
    const std::lock_guard<std::mutex> lock(FLock);
    FLastAction = value;
}

// ---- one hit ---------------------------------------------------------------------------------

void TGAHitContext::PrepareParams(TGAParams& Params) const
{
    // Taken first, so every prepared hit uses up a number, even one that SendRequest later skips.
    const qint64 seguiment = Session->NextSeguiment();
    Params.SetValue(QStringLiteral("v"), QString::fromLatin1(PROTOCOL_VERSION));
    Params.SetValue(QStringLiteral("tid"), GooglePropertyID);
    Params.SetValue(QStringLiteral("cid"), ClienteID);
    // uid is left out for an empty user; SendRequest does not send such a hit anyway.
    if (!UserID.isEmpty())
        Params.SetValue(QStringLiteral("uid"), UserID);
    Params.SetValue(QStringLiteral("ul"), QString::fromLatin1(LANGUAGE));
    Params.SetValue(QStringLiteral("sr"), ScreenResolution);
    Params.SetValue(QStringLiteral("uap"), SystemPlatform);
    Params.SetValue(QStringLiteral("uapv"), SystemVersion);
    AppInfo->PrepareParams(Params);
    Params.SetValue(QStringLiteral("ds"), QStringLiteral("app"));
    // Sent even when parts are empty: no city or region gives ",,Brasil".
    Params.SetValue(QStringLiteral("geoid"), City + u',' + Region + u',' + Country);
    Params.SetValue(QStringLiteral("de"), QStringLiteral("UTF-8"));
    Params.SetValue(QStringLiteral("sd"), ScreenDepth);
    Params.SetValue(QStringLiteral("gtm"), QStringLiteral("2oeb90"));
    Params.SetValue(QStringLiteral("uaw"), QStringLiteral("0"));
    Params.SetValue(QStringLiteral("_s"), QStringLiteral("1"));
    Params.SetValue(QStringLiteral("sid"), QString::number(StartSession));
    Params.SetValue(QStringLiteral("sct"), QStringLiteral("1"));
    Params.SetValue(QStringLiteral("seg"), QString::number(seguiment));
    Params.SetValue(QStringLiteral("_ee"), QStringLiteral("1"));
    // LastAction is the time stamped when the snapshot was taken. It is zero after EndSession, so
    // the next hit gets "1", while a hit in the same second as the last dispatch gets "0".
    Params.SetValue(QStringLiteral("_ss"), LastAction < CurrentTimeStamp() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TGAHitContext::SendRequest(TGAParams& pParams, const TGAParams& pBody) const
{
    // An unknown connection state counts as offline, just like a false one.
    if (IsConnectedToInternet() != std::optional<bool>(true))
        return;
    const QString user = UserID.trimmed();
    // Only a user that is set and is not the MASTER login is tracked; the comparison is exact and
    // case-sensitive, after trimming.
    if (user.isEmpty() || user == kMaster)
        return;
    const QUrl url(URL);
    const QString authority = url.port() < 0 ? url.host() : url.host() + u':' + QString::number(url.port());
    const QList<QByteArray> headers = {
        headerLine("authority", authority),
        headerLine("accept", QStringLiteral("*/*")),
        headerLine("accept-language", QStringLiteral("pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7")),
        headerLine("content-length", QStringLiteral("0")),
        headerLine("sec-ch-ua", QStringLiteral("\"%1\";v=\"%2\"").arg(AppInfo->AppName(), AppInfo->AppVersion())),
        headerLine("sec-ch-ua-mobile", QStringLiteral("?0")),
        headerLine("sec-ch-ua-platform", QStringLiteral("\"Windows\"")),
        headerLine("sec-fetch-mode", QStringLiteral("no-cors")),
        headerLine("sec-fetch-site", QStringLiteral("cross-site")),
    };
    // Body pairs are appended with an "ep." prefix after all other parameters, so the caller's
    // params are changed.
    for (const auto& [name, value] : pBody.Pairs())
        pParams.Add(QStringLiteral("ep.") + name, value);
    httpGet(URL, pParams, headers);
}

// ---- the client ------------------------------------------------------------------------------

std::weak_ptr<TGoogleAnalytics> TGoogleAnalytics::FInstance;

IGoogleAnalyticsPtr TGoogleAnalytics::New(const QString& AGooglePropertyID, const QString& AUserID)
{
    // While any owner keeps the client alive, New returns it again with only the property and user
    // IDs replaced. The client ID, session start, configuration and session counter stay.
    if (const std::shared_ptr<TGoogleAnalytics> existing = FInstance.lock()) {
        existing->FGooglePropertyID = AGooglePropertyID;
        existing->FUserID = AUserID;
        return existing;
    }
    // Once every owner has let go, the next New builds a fresh client, with a new client ID and
    // session.
    std::shared_ptr<TGoogleAnalytics> created(new TGoogleAnalytics(AGooglePropertyID, AUserID));
    FInstance = created;
    return created;
}

TGoogleAnalytics::TGoogleAnalytics(const QString& AGooglePropertyID, const QString& AUserID)
    : FGooglePropertyID(AGooglePropertyID), FUserID(AUserID), FSession(std::make_shared<TGASession>())
{
    // The start time must be set before the client ID, which ends with it.
    FStartSession = CurrentTimeStamp();
    FClienteID = newClienteID(FStartSession);

    utsname os{};
    if (uname(&os) == 0) {
        FSystemPlatform = QString::fromLocal8Bit(os.sysname);
        FSystemVersion = QString::fromLocal8Bit(os.release);
    }
    // The screen is read here, on the caller's (main) thread.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const qreal ratio = screen->devicePixelRatio();
            const QSize size = screen->geometry().size();
            // Logical size times the pixel ratio: 1280x720 at 1.5 gives "1920x1080", and a depth
            // of 24 gives "24-bits".
            FScreenResolution = QStringLiteral("%1x%2").arg(qRound(size.width() * ratio)).arg(qRound(size.height() * ratio));
            FScreenDepth = QString::number(screen->depth()) + QStringLiteral("-bits");
        }
    }
    readConfiguration();
    // Set after the configuration is read, to the fixed collection endpoint.
    FURL = QString::fromLatin1(HOST) + QString::fromLatin1(ENDPOINT);
    FAppInfo = TGoogleAnalyticsFactory::New()->AppInfo();
}

void TGoogleAnalytics::readConfiguration()
{
    // Read once; a file that exists but cannot be read is neither read nor rewritten. A key that
    // cannot be written is left out, and the client goes on without it.
    std::optional<ini::IniFile> file;
    // When the file cannot be opened, file stays empty: every seeded value then stays empty and
    // FFirstOpen stays true.
    guarded([&] { file.emplace(AbrirVeldIni()); });
    // A key is written only when missing, and another program may write it meanwhile: its value is the
    // one kept. After one failed write the others are not tried (a full disk, a file another program
    // holds locked, stays so).
    bool writable = true;
    const auto writeMissing = [&](const QString& key, const QString& value) {
        // The thrown EAbort ends the caller's guarded block, so a key after a failed write is
        // neither written nor read.
        if (!writable)
            throw rtl::EAbort();
        try {
            return file->WriteStringIfMissing(kSection, key, value);
        } catch (...) {
            writable = false;
            throw;
        }
    };
    // Each key on its own: written first when missing, then read back.
    const auto seeded = [&](const QString& key, const std::function<QString()>& seed, const QString& fallback) {
        QString value;
        guarded([&] {
            if (!file)
                return;
            // The seed runs only for a missing key, so the register is read only then.
            if (!file->ValueExists(kSection, key))
                writeMissing(key, seed());
            // A throw from writeMissing skips this read, leaving value empty for this run.
            value = file->ReadString(kSection, key, fallback);
        });
        return value;
    };
    FCity = seeded(QStringLiteral("cidade"), [] { return registerValue(&TCadCli::CIDADE); }, QString());
    FRegion = seeded(QStringLiteral("estado"), [] { return registerValue(&TCadCli::Estado); }, QString());
    FCountry = seeded(QStringLiteral("pais"), [] { return QStringLiteral("Brasil"); }, QStringLiteral("Brasil"));
    // True unless the stored flag says otherwise; a throw inside the block below leaves it true.
    FFirstOpen = true;
    guarded([&] {
        if (!file)
            return;
        // When this run is the one that stores "N", it is the first open, and later runs read "N"
        // and are not. A stored "S", or a key that cannot be read, reads as a first open.
        if (!file->ValueExists(kSection, QStringLiteral("first_open")) && writeMissing(QStringLiteral("first_open"), QStringLiteral("N"))) {
            FFirstOpen = true;
        } else {
            FFirstOpen = file->ReadString(kSection, QStringLiteral("first_open"), QStringLiteral("S")) == QLatin1String("S");
        }
    });
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    // Holds the thread that releases the last owner for half a second before the members are
    // destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

void TGoogleAnalytics::ValidaDados() const
{
    // A property ID of only spaces also fails; each public hit method calls this before building
    // its command.
    if (FGooglePropertyID.trimmed().isEmpty())
        throw rtl::Exception(QStringLiteral("Google Property ID \"TID\" não informado!"));
}

IGoogleAnalyticsPtr TGoogleAnalytics::dispatch(const ICommandPtr& command)
{
    // The invoker runs the command. The last action is stamped after it, so the hit itself still
    // carries the earlier time.
    TGoogleAnalyticsInvoker::New()->Add(command)->Execute();
    FSession->SetLastAction(CurrentTimeStamp());
    return shared_from_this();
}

IGoogleAnalyticsPtr TGoogleAnalytics::Event(const QString& AAction, const TGAParams& AParams)
{
    ValidaDados();
    // The snapshot is taken when the factory makes the command, so values set on the client
    // afterwards do not reach it.
    return dispatch(TGoogleAnalyticsFactory::New()->Event(shared_from_this())->Action(AAction)->EventParams(AParams)->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::Exception(const QString& ADescription, bool AIsFatal)
{
    ValidaDados();
    return dispatch(
        TGoogleAnalyticsFactory::New()->Exception(shared_from_this())->Description(ADescription)->isFatal(AIsFatal)->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::ScreenView(const QString& AScreenName)
{
    ValidaDados();
    return dispatch(TGoogleAnalyticsFactory::New()->ScreeView(shared_from_this())->ScreenName(AScreenName)->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::PageView(const QString& APage, const QString& ATitle)
{
    ValidaDados();
    return dispatch(TGoogleAnalyticsFactory::New()->PageView(shared_from_this())->Page(APage)->Title(ATitle)->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::FirstVisit(const QString& APage, const QString& ATitle)
{
    ValidaDados();
    return dispatch(TGoogleAnalyticsFactory::New()->FirstVisit(shared_from_this())->Page(APage)->Title(ATitle)->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::FormOpen(const QString& pFormName)
{
    ValidaDados();
    // A page view whose document host name is the application name, with the form's name as page
    // and an empty title.
    return dispatch(TGoogleAnalyticsFactory::New()
                        ->PageView(shared_from_this())
                        ->DocumentHostName(FAppInfo->AppName())
                        ->Page(pFormName)
                        ->Title(QString())
                        ->Send());
}

IGoogleAnalyticsPtr TGoogleAnalytics::StartSession(const QString& APage, const QString& ATitle)
{
    // Goes through Event, so a missing property ID throws here, before any first visit.
    Event(QStringLiteral("session_start"), TGAParams{{QStringLiteral("user_city"), FCity},
                                                     {QStringLiteral("user_region"), FRegion},
                                                     {QStringLiteral("user_country"), FCountry},
                                                     {QStringLiteral("app_version"), FAppInfo->AppVersion()},
                                                     {QStringLiteral("user_login"), FUserID}});
    // Cleared only in memory, since readConfiguration has already settled the ini flag; a second
    // StartSession on this client sends no first visit.
    if (FFirstOpen) {
        FirstVisit(APage, ATitle);
        FFirstOpen = false;
    }
    return shared_from_this();
}

IGoogleAnalyticsPtr TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"));
    // Zeroed after dispatch has stamped the session_end hit's time, so the next hit is marked as a
    // session start (_ss=1).
    FSession->SetLastAction(0);
    return shared_from_this();
}

void TGoogleAnalytics::PrepareParams(TGAParams& Params)
{
    // Each call builds a new snapshot and so takes a new segment number.
    HitContext()->PrepareParams(Params);
}

void TGoogleAnalytics::SendRequest(TGAParams& pParams, const TGAParams& pBody)
{
    HitContext()->SendRequest(pParams, pBody);
}

std::shared_ptr<const TGAHitContext> TGoogleAnalytics::HitContext() const
{
    auto hit = std::make_shared<TGAHitContext>();
    hit->GooglePropertyID = FGooglePropertyID;
    hit->ClienteID = FClienteID;
    hit->UserID = FUserID;
    hit->SystemPlatform = FSystemPlatform;
    hit->SystemVersion = FSystemVersion;
    hit->ScreenResolution = FScreenResolution;
    hit->ScreenDepth = FScreenDepth;
    hit->City = FCity;
    hit->Region = FRegion;
    hit->Country = FCountry;
    hit->URL = FURL;
    hit->StartSession = FStartSession;
    // Read now, so later dispatches do not change this snapshot's _ss.
    hit->LastAction = FSession->LastAction();
    // A separate copy of the app info, so a later change to the client's info does not reach a hit
    // already made.
    hit->AppInfo = TGoogleAnalyticsFactory::New()
                       ->AppInfo()
                       ->AppName(FAppInfo->AppName())
                       ->AppVersion(FAppInfo->AppVersion())
                       ->AppID(FAppInfo->AppID())
                       ->AppInstalerID(FAppInfo->AppInstalerID())
                       ->AppLicense(FAppInfo->AppLicense())
                       ->AppEdition(FAppInfo->AppEdition());
    // Shared, not copied: all snapshots number their hits through the same session.
    hit->Session = FSession;
    return hit;
}

void TGoogleAnalytics::SetRequestTimeouts(int connectMs, int totalMs)
{
    // No checks: the values go to libcurl as given, for every request any client starts from now
    // on.
    g_connectTimeoutMs.store(connectMs);
    g_totalTimeoutMs.store(totalMs);
}
