// The analytics client against a receiver on 127.0.0.1: what each hit carries, in which order,
// who never sends, and that the caller is never held up.

#include "HitReceiver.h"

#include "analytics/GA.Core.GoogleAnalytics.h"
#include "analytics/GA.Invoker.h"
#include "analytics/GA.NetworkList.h"
#include "analytics/GoogleAnalytics.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include "forms/Intercept.TForm.h"
#include "app/Principal.h"
#include "app/Shutdown.h"
#include "platform/ui/Application.h"
#include "support/TestSupport.h"
#include <QTest>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <numeric>
#include <ostream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

// gtest picks up this overload and prints QString values quoted in failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using test::Pairs;

// The test client's property id, name and version. The name and version reappear in the expected
// "an" parameter and in the sec-ch-ua header.
const QString kTid = QStringLiteral("G-TESTE123");
const QString kApp = QStringLiteral("VELD QUO-RV");
const QString kVersion = QStringLiteral("8.0.0.1");

// Waits (bounded) until no hit thread runs any more.
bool waitIdle(int timeoutMs = 15000)
{
    // Polls the invoker's count of running hit threads every 5 ms. It returns false once the
    // timeout passes with a thread still running, so a test fails instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (TGoogleAnalyticsInvoker::Running() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The three answers a connected-state query can give: connected, not connected, and no answer.
std::optional<bool> online() { return true; }
std::optional<bool> offline() { return false; }
std::optional<bool> unknown() { return std::nullopt; }

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test runs in a new temporary program folder, online and with no signed-in user.
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
        SetConnectedStateQuery(online);
        VELD_LOGIN.clear();
        // as the program starts: the forms' page views go to the analytics client
        PrepareApplication(*ui::Application::Instance());
    }

    void TearDown() override
    {
        // The client is released and the receiver let go before the wait, so a held request can
        // finish. The timeouts then go back to 5000 and 10000 ms and the folder and login are
        // cleared for the next test.
        ReleaseAnalytics();
        receiver.Release();
        EXPECT_TRUE(waitIdle());
        SetConnectedStateQuery(nullptr);
        TGoogleAnalytics::SetRequestTimeouts(5000, 10000);
        SetProgramFolder(QString());
        VELD_LOGIN.clear();
    }

    IGoogleAnalyticsPtr client(const QString& user = QStringLiteral("fulano"))
    {
        // Each call makes a new client aimed at the local receiver, with the test's name and
        // version.
        IGoogleAnalyticsPtr c = TGoogleAnalytics::New(kTid, user);
        c->URL(receiver.Url());
        c->AppInfo()->AppName(kApp)->AppVersion(kVersion);
        return c;
    }

    // The common parameters of hit number `seg` for client `c`, in their order. `ss` "?" stands for
    // either answer (it depends on whether the clock ticked since the previous hit).
    static Pairs common(const IGoogleAnalyticsPtr& c, int seg, const QString& user, const QString& geoid,
                        const QString& ss = QStringLiteral("1"))
    {
        // Values are taken from this machine. The screen size is in device pixels (1280x720 at
        // ratio 1.5 gives 1920x1080), followed by uname's system name and release and the screen
        // depth.
        utsname os{};
        uname(&os);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen->geometry().size() * screen->devicePixelRatio();
        Pairs p = {{"v", "2"}, {"tid", c->GooglePropertyID()}, {"cid", c->ClienteID()}};
        if (!user.isEmpty())
            p.emplace_back("uid", user);
        // These follow v, tid, cid and the optional uid in a fixed order. sid is the part of the
        // client identifier after its first dot.
        const Pairs rest = {
            {"ul", "pt-br"},
            {"sr", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
            {"uap", QString::fromLocal8Bit(os.sysname)},
            {"uapv", QString::fromLocal8Bit(os.release)},
            {"an", c->AppInfo()->AppName() + u' ' + c->AppInfo()->AppVersion()},
            {"ds", "app"},
            {"geoid", geoid},
            {"de", "UTF-8"},
            {"sd", QString::number(screen->depth()) + QStringLiteral("-bits")},
            {"gtm", "2oeb90"},
            {"uaw", "0"},
            {"_s", "1"},
            {"sid", c->ClienteID().section(u'.', 1)},
            {"sct", "1"},
            {"seg", QString::number(seg)},
            {"_ee", "1"},
            {"_ss", ss},
        };
        p.insert(p.end(), rest.begin(), rest.end());
        return p;
    }

    static Pairs concat(Pairs a, const Pairs& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // The whole query against `expected`; "_ss" "?" accepts "0" or "1".
    static void expectQuery(const test::ReceivedRequest& r, Pairs expected)
    {
        // A position is relaxed only where expected holds "_ss" with "?" and actual holds "_ss"
        // with "0" or "1". Any other difference in order, count or value fails.
        Pairs actual = r.Query();
        for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
            if (expected[i].first == "_ss" && expected[i].second == "?" && actual[i].first == "_ss" &&
                (actual[i].second == "0" || actual[i].second == "1"))
                expected[i].second = actual[i].second;
        EXPECT_EQ(actual, expected);
    }

    QTemporaryDir dir;
    test::HitReceiver receiver;
};

TEST(GAParams, SetValueReplacesInPlaceAppendsAndRemovesOnEmpty)
{
    // SetValue with an empty value removes the name, and does nothing when the name is missing.
    // New names go at the end. Value returns the first match regardless of letter case, so "3" and
    // not "30".
    TGAParams p{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    p.SetValue("B", "20");  // letter case ignored, place kept
    p.SetValue("d", "4");
    p.SetValue("a", "");
    p.SetValue("zz", "");  // nothing to remove
    p.Add("c", "30");      // Add keeps a repeated name
    const std::vector<TGAParams::Pair> expected = {{"b", "20"}, {"c", "3"}, {"d", "4"}, {"c", "30"}};
    EXPECT_EQ(p.Pairs(), expected);
    EXPECT_EQ(p.Value("C"), "3");
}

TEST_F(AnalyticsTest, PageViewSendsTheCommonParametersThenItsOwnWithTheHeadersInOrder)
{
    const IGoogleAnalyticsPtr c = client();
    // A new client's first hit is number 1 and starts a session.
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    const test::ReceivedRequest r = receiver.Requests().at(0);
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.Path(), "/g/collect");
    expectQuery(r, concat(common(c, 1, "fulano", ",,Brasil"),
                          {{"en", "page_view"}, {"dl", "TFrmPrincipal"}, {"dt", "TFrmPrincipal"}}));

    // The client identifier: ten digits, never 9, never starting with 0 or 8; then the session start.
    EXPECT_TRUE(QRegularExpression("^[1-7][0-8]{9}\\.[0-9]+$").match(c->ClienteID()).hasMatch()) << c->ClienteID().toStdString();

    // Host is left out of the comparison. Every other header must match in name, value and order.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    for (const auto& h : r.headers)
        if (h.first != "host")
            headers.push_back(h);
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"authority", "127.0.0.1:" + QByteArray::number(receiver.Port())},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", "\"VELD QUO-RV\";v=\"8.0.0.1\""},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
    EXPECT_EQ(headers, expected);
}

TEST_F(AnalyticsTest, EachKindOfHitAddsItsOwnNamesAfterTheCommonOnes)
{
    const IGoogleAnalyticsPtr c = client();
    const struct {
        const char* what;
        std::function<void()> hit;
        Pairs own;
    } cases[] = {
        {"fatal error", [&] { c->Exception("x", true); }, {{"en", "error"}, {"ep.description", "x"}, {"ep.fatal", "-1"}}},
        {"error", [&] { c->Exception("Falha ao imprimir", false); },
         {{"en", "error"}, {"ep.description", "Falha ao imprimir"}, {"ep.fatal", "0"}}},
        {"screen view", [&] { c->ScreenView("Quadros"); },
         {{"en", "screen_view"}, {"ep.app_name", "VELD QUO-RV"}, {"ep.screen_name", "Quadros"}}},
        {"event with pairs", [&] { c->Event("imprimir", {{"quadro", "01"}, {"formato", "pdf"}}); },
         {{"en", "imprimir"}, {"ep.quadro", "01"}, {"ep.formato", "pdf"}}},
        {"event without pairs", [&] { c->Event("fechar"); }, {{"en", "fechar"}}},
        {"form open: no title", [&] { c->FormOpen("TfrmAnexosZUQ"); }, {{"en", "page_view"}, {"dl", "TfrmAnexosZUQ"}}},
        {"page view, empty title", [&] { c->PageView("P", ""); }, {{"en", "page_view"}, {"dl", "P"}}},
        {"first visit", [&] { c->FirstVisit("TFrmPrincipal", "Principal"); },
         {{"en", "first_visit"}, {"dl", "TFrmPrincipal"}, {"dt", "Principal"}}},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.hit();
        ++n;
        // Each hit is received and its thread finished before the next case makes its hit.
        ASSERT_TRUE(receiver.WaitFor(size_t(n)));
        ASSERT_TRUE(waitIdle());
        expectQuery(receiver.Requests().at(size_t(n - 1)),
                    concat(common(c, n, "fulano", ",,Brasil", n == 1 ? "1" : "?"), k.own));
    }
}

TEST_F(AnalyticsTest, StartSessionSendsTheEventAndTheFirstVisitOnlyOnTheFirstRun)
{
    {
        const IGoogleAnalyticsPtr c = client();
        c->StartSession("TFrmPrincipal", "Principal");
        ASSERT_TRUE(receiver.WaitFor(2));
        ASSERT_TRUE(waitIdle());
        // Two threads: either may arrive first and take either number.
        std::vector<test::ReceivedRequest> got = receiver.Requests();
        ASSERT_EQ(got.size(), 2u);
        // session_start is moved to the front. The two seg values must be 1 and 2 in either order,
        // so they add up to 3.
        if (got[0].Param("en") != "session_start")
            std::swap(got[0], got[1]);
        const int segStart = got[0].Param("seg").toInt();
        EXPECT_EQ(segStart + got[1].Param("seg").toInt(), 3);
        expectQuery(got[0], concat(common(c, segStart, "fulano", ",,Brasil"),
                                   {{"en", "session_start"},
                                    {"ep.user_city", ""},
                                    {"ep.user_region", ""},
                                    {"ep.user_country", "Brasil"},
                                    {"ep.app_version", "8.0.0.1"},
                                    {"ep.user_login", "fulano"}}));
        expectQuery(got[1], concat(common(c, 3 - segStart, "fulano", ",,Brasil", "?"),
                                   {{"en", "first_visit"}, {"dl", "TFrmPrincipal"}, {"dt", "Principal"}}));

        // A second StartSession on the same client sends only one request, making three in all.
        c->StartSession("TFrmPrincipal", "Principal");  // the flag was cleared
        ASSERT_TRUE(receiver.WaitFor(3));
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(receiver.Count(), 3u);
    }
    // The next run reads first_open "N": the event only.
    const IGoogleAnalyticsPtr next = client();
    next->StartSession("TFrmPrincipal", "Principal");
    ASSERT_TRUE(receiver.WaitFor(4));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(receiver.Count(), 4u);
    EXPECT_EQ(receiver.Requests().at(3).Param("en"), "session_start");
}

TEST_F(AnalyticsTest, EndSessionSendsItsEventAndTheNextHitStartsASession)
{
    const IGoogleAnalyticsPtr c = client();
    c->EndSession();
    ASSERT_TRUE(receiver.WaitFor(1));
    ASSERT_TRUE(waitIdle());
    expectQuery(receiver.Requests().at(0), concat(common(c, 1, "fulano", ",,Brasil"), {{"en", "session_end"}}));
    // After session_end, the next hit starts a new session and carries _ss "1".
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.Requests().at(1).Param("_ss"), "1");
}

TEST_F(AnalyticsTest, OnlyASignedInUserOtherThanMasterSendsYetEveryHitIsCounted)
{
    // A blank name, spaces only and upper-case MASTER with or without spaces around it stay
    // silent. Lower-case master is sent.
    const IGoogleAnalyticsPtr c = client(QString());
    const QString silent[] = {"", "   ", " MASTER ", "MASTER"};
    for (const QString& user : silent) {
        c->UserID(user)->PageView("TFrmPrincipal", "TFrmPrincipal");
        ASSERT_TRUE(waitIdle());
    }
    EXPECT_EQ(receiver.Count(), 0u);
    c->UserID("master")->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    const test::ReceivedRequest r = receiver.Requests().at(0);
    EXPECT_EQ(r.Param("uid"), "master");
    // The four silent hits took numbers 1 to 4, so the first sent hit is number 5.
    EXPECT_EQ(r.Param("seg"), "5");  // the four silent hits were counted
}

TEST_F(AnalyticsTest, NothingLeavesWhenOfflineOrWhenTheNetworkCannotBeAsked)
{
    const IGoogleAnalyticsPtr c = client();
    // Both "not connected" and "no answer" keep the hit at home. The two silent hits still take
    // numbers 1 and 2, so the next sent hit is 3.
    for (TConnectedStateQuery state : {offline, unknown}) {
        SetConnectedStateQuery(state);
        c->PageView("TFrmPrincipal", "TFrmPrincipal");
        ASSERT_TRUE(waitIdle());
    }
    EXPECT_EQ(receiver.Count(), 0u);
    SetConnectedStateQuery(online);
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_EQ(receiver.Requests().at(0).Param("seg"), "3");
}

// Every kind of hit rejects a blank property id on the caller's thread before a thread starts. So
// no thread runs and nothing is received.
TEST_F(AnalyticsTest, BlankPropertyIdentifierRaisesOnTheCallersThreadForEveryHit)
{
    const IGoogleAnalyticsPtr c = client()->GooglePropertyID("  ");
    const std::function<void()> hits[] = {
        [&] { c->Event("a"); },
        [&] { c->Exception("x", false); },
        [&] { c->ScreenView("s"); },
        [&] { c->PageView("p", "t"); },
        [&] { c->FirstVisit("p", "t"); },
        [&] { c->FormOpen("f"); },
        [&] { c->StartSession("p", "t"); },
        [&] { c->EndSession(); },
    };
    for (const auto& hit : hits) {
        try {
            hit();
            // ADD_FAILURE does not stop the test, so the remaining kinds are still tried.
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Google Property ID \"TID\" não informado!"));
        }
    }
    EXPECT_EQ(TGoogleAnalyticsInvoker::Running(), 0);
    EXPECT_EQ(receiver.Count(), 0u);
}

TEST_F(AnalyticsTest, HitsReturnAtOnceAndRunOnThreadsOfTheirOwn)
{
    const IGoogleAnalyticsPtr c = client();
    // Hold keeps the receiver from answering. Both calls have already returned while their two
    // threads wait, and since either request may arrive first, the pages are sorted.
    receiver.Hold();
    c->PageView("Primeira", "Primeira");
    c->PageView("Segunda", "Segunda");
    // Both calls came back; both requests arrived while neither has been answered.
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(TGoogleAnalyticsInvoker::Running(), 2);
    receiver.Release();
    ASSERT_TRUE(waitIdle());
    QStringList pages;
    for (const auto& r : receiver.Requests())
        pages << r.Param("dl");
    pages.sort();
    EXPECT_EQ(pages, QStringList({"Primeira", "Segunda"}));
}

TEST_F(AnalyticsTest, EachNameAndValueIsEncodedOnItsOwn)
{
    // Names and values hold reserved characters and non-ASCII text. The name "k&=" must arrive as
    // one parameter. No raw '#', '+' or space may appear, so a space is sent as %20 and not as
    // '+'.
    const IGoogleAnalyticsPtr c = client(QStringLiteral("joão da silva"));
    const QString tricky = QStringLiteral("a&b=c#d+e%f g/?h");
    c->Event("busca", {{"termo", tricky}, {"cidade", QStringLiteral("São Paulo")}, {"k&=", "v"}});
    ASSERT_TRUE(receiver.WaitFor(1));
    const test::ReceivedRequest r = receiver.Requests().at(0);
    expectQuery(r, concat(common(c, 1, QStringLiteral("joão da silva"), ",,Brasil"),
                          {{"en", "busca"}, {"ep.termo", tricky}, {"ep.cidade", QStringLiteral("São Paulo")}, {"ep.k&=", "v"}}));
    EXPECT_FALSE(r.RawQuery().contains('#'));
    EXPECT_FALSE(r.RawQuery().contains('+'));
    EXPECT_FALSE(r.RawQuery().contains(' '));
}

TEST_F(AnalyticsTest, EachHitCarriesTheValuesOfWhenItWasMade)
{
    const IGoogleAnalyticsPtr c = client();
    // The user and app info are changed while the first hit is held. The hit still carries the
    // values from the moment it was made.
    receiver.Hold();
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    c->UserID("outro");
    c->AppInfo()->AppName("Outro")->AppVersion("9");
    receiver.Release();
    ASSERT_TRUE(receiver.WaitFor(1));
    const test::ReceivedRequest r = receiver.Requests().at(0);
    EXPECT_EQ(r.Param("uid"), "fulano");
    EXPECT_EQ(r.Param("an"), "VELD QUO-RV 8.0.0.1");
}

TEST_F(AnalyticsTest, ConcurrentHitsEachTakeTheirOwnNumber)
{
    const IGoogleAnalyticsPtr c = client();
    // All 24 hits are made without waiting. Sorted, their numbers must be exactly 1 to 24, with no
    // repeat and no gap.
    const int hits = 24;
    for (int i = 0; i < hits; ++i)
        c->PageView(QStringLiteral("P%1").arg(i), QString());
    ASSERT_TRUE(receiver.WaitFor(hits));
    ASSERT_TRUE(waitIdle());
    std::vector<int> segs;
    for (const auto& r : receiver.Requests())
        segs.push_back(r.Param("seg").toInt());
    std::sort(segs.begin(), segs.end());
    std::vector<int> expected(hits);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(segs, expected);
}

TEST_F(AnalyticsTest, AHitStillRunningWhenTheClientIsReleasedCompletes)
{
    IGoogleAnalyticsPtr c = client();
    const QString cid = c->ClienteID();
    receiver.Hold();
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    // The thread keeps what its hit needs: the request still arrives with the freed client's cid.
    c.reset();  // the last hold on the client: it is freed while its hit waits for an answer
    receiver.Release();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(receiver.Requests().at(0).Param("cid"), cid);
    // The next client is a new one, with a new identifier.
    EXPECT_NE(client()->ClienteID(), QString());
}

TEST_F(AnalyticsTest, RefusedOrSilentServersNeverHoldTheCallerAndEveryRequestEnds)
{
    // The two request bounds drop to 300 and 800 ms. A refused connection ends its thread, and a
    // held request ends through the bound while the receiver never answers.
    TGoogleAnalytics::SetRequestTimeouts(300, 800);
    const IGoogleAnalyticsPtr c = client();
    // A port nobody listens on.
    const int closedPort = test::LoopbackSocket(test::LoopbackSocket::Bound).port();
    ASSERT_NE(closedPort, 0);
    c->URL(QStringLiteral("http://127.0.0.1:%1/g/collect").arg(closedPort))->PageView("Recusado", "Recusado");
    ASSERT_TRUE(waitIdle());

    // A server that takes the request and never answers: the total time bound ends the worker.
    receiver.Hold();
    c->URL(receiver.Url())->PageView("Lento", "Lento");
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(receiver.Count(), 1u);
}

TEST_F(AnalyticsTest, FirstUseWritesTheSectionAndLaterRunsReadIt)
{
    const QString path = VeldIniPath();
    {
        // Making the first client writes the section with four keys in this order: an empty city
        // and state, country Brasil and first_open N. This is where the ",,Brasil" geoid of the
        // other tests comes from.
        const IGoogleAnalyticsPtr c = client();
        const ini::IniFile f(path);
        EXPECT_EQ(f.ReadSection("analytics"), QStringList({"cidade", "estado", "pais", "first_open"}));
        EXPECT_EQ(f.ReadString("analytics", "cidade", "?"), "");
        EXPECT_EQ(f.ReadString("analytics", "estado", "?"), "");
        EXPECT_EQ(f.ReadString("analytics", "pais", "?"), "Brasil");
        EXPECT_EQ(f.ReadString("analytics", "first_open", "?"), "N");
    }
    // A later run with the place filled in by hand (any letter case) keeps and sends it.
    writeFile(path, "[VELD]\nano=2024\n\n[Analytics]\nCidade=São Paulo\nESTADO=SP\npais=Brasil\nfirst_open=N\n");
    const IGoogleAnalyticsPtr c = client();
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_EQ(receiver.Requests().at(0).Param("geoid"), QStringLiteral("São Paulo,SP,Brasil"));
    EXPECT_TRUE(receiver.Requests().at(0).RawQuery().contains("S%C3%A3o%20Paulo"));
    const ini::IniFile f(path);
    EXPECT_EQ(f.ReadString("analytics", "cidade", "?"), QStringLiteral("São Paulo"));
    EXPECT_EQ(f.ReadString("VELD", "ano", "?"), "2024");
}

// The first use adds its keys and keeps every other byte of the suite's configuration file.
TEST_F(AnalyticsTest, FirstUseKeepsEveryOtherByteOfTheConfiguration)
{
    // The inputs include a byte-order mark, CRLF lines, a repeated key, backslashes, a line with
    // no '=', a '#' inside a value, 8-bit text, and UTF-16 in both byte orders with and without
    // the mark. Without the section, the whole section is appended after a blank line in the
    // file's own encoding and line ends.
    const QByteArray windows = "\xEF\xBB\xBF; VELD 8\r\n[VELD]\r\nano=2023\r\nano=2022\r\nDLL=fbclient\r\n"
                               "Caminho_Base_Dados=C:\\VELD_8\\ \\\r\n  DADOS\\\r\nlinha sem igual\r\n"
                               "TERMINAL_SERVICES=N # por m\xe1quina\r\n# fim\r\n";
    // saved by Notepad as "ANSI"
    const QByteArray ansi = "[VELD]\r\nCaminho_Base_Dados=C:\\VELD_8\\Cont\xe1" "bil\\\r\n";
    // saved by Notepad as "Unicode"
    const QString notepad =
        QString::fromUtf8("; VELD 8\r\n[VELD]\r\nano=2023\r\nCaminho_Base_Dados=C:\\VELD_8\\São José\\"
                          "\r\n\r\n[Analytics]\r\npais=Brasil\r\n");
    // When the section already holds pais, only these three keys are added, right after its last
    // entry and before the blank line and the next section.
    const QString added = "cidade=\r\nestado=\r\nfirst_open=N\r\n";
    const struct {
        QByteArray before, after;
    } cases[] = {
        {windows, windows + "\r\n[analytics]\r\ncidade=\r\nestado=\r\npais=Brasil\r\nfirst_open=N\r\n"},
        {ansi, ansi + "\r\n[analytics]\r\ncidade=\r\nestado=\r\npais=Brasil\r\nfirst_open=N\r\n"},
        {test::Utf16File(notepad), test::Utf16File(notepad + added)},
        {test::Utf16File(notepad, true), test::Utf16File(notepad + added, true)},
        // UTF-16 without its mark
        {test::Utf16File(notepad).mid(2), test::Utf16File(notepad + added).mid(2)},
        {test::Utf16File(notepad, true).mid(2), test::Utf16File(notepad + added, true).mid(2)},
        {"[VELD]\nano=2023\n\n[Analytics]\n  pais = Brasil\n\n; outro\n[outro]\nx=1",
         "[VELD]\nano=2023\n\n[Analytics]\n  pais = Brasil\ncidade=\nestado=\nfirst_open=N\n\n; outro\n[outro]\nx=1"},
    };
    for (const auto& c : cases) {
        writeFile(VeldIniPath(), c.before);
        // Making the client is enough to write the file; no hit is needed. Comparing as hex shows
        // where the bytes differ.
        const IGoogleAnalyticsPtr first = TGoogleAnalytics::New(kTid, "fulano");
        QFile f(VeldIniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toHex().toStdString(), c.after.toHex().toStdString());
    }
}

// Where the keys cannot be written (a file that would pass the size the program reads, one holding
// NUL bytes that is no UTF-16 text), the client goes on without them: the file stays as it was and the
// hits still go out.
TEST_F(AnalyticsTest, FirstUseGoesOnWhenItsKeysCannotBeWritten)
{
    QByteArray full = "[VELD]\nano=2024\n;";
    // The header and ';' take 17 bytes, the 'x' run brings the file to MaxSize minus one, and the
    // newline makes it exactly MaxSize bytes. Adding any key would go past the limit.
    full += QByteArray(int(ini::IniFile::MaxSize) - full.size() - 1, 'x') + '\n';
    // The explicit length keeps the bytes after the NUL, which the literal alone would cut off.
    const QByteArray nul("[VELD]\r\nano=2024\r\nDLL=fb\0client\r\n", 32);
    size_t hits = 0;
    for (const QByteArray& before : {full, nul}) {
        SCOPED_TRACE(before.size());
        writeFile(VeldIniPath(), before);
        const IGoogleAnalyticsPtr c = client();
        c->PageView("TFrmPrincipal", "TFrmPrincipal");
        ASSERT_TRUE(receiver.WaitFor(++hits));
        EXPECT_EQ(receiver.Requests().at(hits - 1).Param("en"), "page_view");
        // No place keys could be read, so city, state and country are all empty.
        EXPECT_EQ(receiver.Requests().at(hits - 1).Param("geoid"), ",,");
        QFile f(VeldIniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before);
    }
}

TEST_F(AnalyticsTest, AMalformedSectionNeverStopsTheClient)
{
    // The file holds an unclosed section header, a key with no '=', a line starting with '=',
    // control bytes and a repeated section. The hit still goes out, the VELD entry survives, and
    // pais reads as Brasil afterwards.
    writeFile(VeldIniPath(), "[VELD]\nano=2024\n[analytics\ncidade\n=Recife\n\x01\x02\xff lixo\n[analytics]\nestado\n");
    const IGoogleAnalyticsPtr c = client();
    c->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    EXPECT_EQ(receiver.Requests().at(0).Param("en"), "page_view");
    const ini::IniFile f(VeldIniPath());
    EXPECT_EQ(f.ReadString("VELD", "ano", "?"), "2024");
    EXPECT_EQ(f.ReadString("analytics", "pais", "?"), "Brasil");
}

// The page view the main window asks for when it is shown, through the accessor.
TEST_F(AnalyticsTest, StartingTheProgramWithoutASignedInUserSendsNothing)
{
    // SetUp cleared VELD_LOGIN, so the accessor's client has an empty user and sends nothing.
    Analytics()->URL(receiver.Url());
    Analytics()->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(receiver.Count(), 0u);
    EXPECT_EQ(Analytics()->UserID(), "");
    // The accessor made the client (and so recorded the first use).
    EXPECT_EQ(ini::IniFile(VeldIniPath()).ReadString("analytics", "first_open", "?"), "N");
}

// The real program: its main window shown on a database asks for the page view, and with no user
// signed in nothing leaves the machine.
TEST_F(AnalyticsTest, ShowingTheRealMainWindowSendsNothing)
{
    // The window runs on a full test installation. Finalize ends the program's objects at the end.
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    Analytics()->URL(receiver.Url());
    auto* principal = new TFrmPrincipal();
    new Tdm();
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(receiver.Count(), 0u);
    // the page view was asked for: the client's first use wrote its section
    EXPECT_EQ(ini::IniFile(VeldIniPath()).ReadString("analytics", "first_open", "?"), "N");
    Finalize(principal);
}

}  // namespace

// Windows on the form base class, one named like an excluded class and one differing from it only in
// letter case.
class TFrmFundo : public TForm<QWidget> {
    Q_OBJECT
};
class TFrmfundo : public TForm<QWidget> {
    Q_OBJECT
};

namespace {

// TFrmFundo shows, hides and shows again without sending anything. TFrmfundo differs only in
// letter case and sends one page view titled with its class name, so the exclusion compares class
// names case-sensitively.
TEST_F(AnalyticsTest, FormBaseClassAsksForOnePageViewUnlessTheClassIsExcluded)
{
    VELD_LOGIN = "fulano";
    Analytics()->URL(receiver.Url());
    {
        TFrmFundo excluded;
        excluded.show();
        excluded.hide();
        excluded.show();  // each show is a new page view for the others
    }
    TFrmfundo other;
    other.show();
    ASSERT_TRUE(receiver.WaitFor(1));
    ASSERT_TRUE(waitIdle());
    const auto requests = receiver.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("en"), "page_view");
    EXPECT_EQ(requests[0].Param("dt"), "TFrmfundo");
}

TEST_F(AnalyticsTest, TheAccessorKeepsOneClientAndGivesItTheProgramsNameVersionAndUser)
{
    // The accessor returns the same client each time. The login set after the first call still
    // reaches the hit. The property id is the program's own, not kTid.
    const IGoogleAnalyticsPtr first = Analytics();
    first->URL(receiver.Url());
    VELD_LOGIN = "fulano";
    const IGoogleAnalyticsPtr again = Analytics();
    EXPECT_EQ(again, first);
    again->PageView("TFrmPrincipal", "TFrmPrincipal");
    ASSERT_TRUE(receiver.WaitFor(1));
    const test::ReceivedRequest r = receiver.Requests().at(0);
    EXPECT_EQ(r.Param("tid"), "G-4TRW8KPL5N");
    EXPECT_EQ(r.Param("uid"), "fulano");
    EXPECT_EQ(r.Param("an"), "VELD QUO-RV 8.0.0.1");
    EXPECT_EQ(r.Param("cid"), first->ClienteID());
}

TEST(GANetworkList, ConnectedStateFollowsTheMachinesInterfaces)
{
    // The expected answer is "connected" when any interface is up, is not loopback and has at
    // least one address. SetConnectedStateQuery(nullptr) restores the default query, so
    // IsConnectedToInternet must give the same answer.
    bool expected = false;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && !(flags & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            expected = true;
    }
    EXPECT_EQ(InternetGetConnectedState(), std::optional<bool>(expected));
    SetConnectedStateQuery(nullptr);
    EXPECT_EQ(IsConnectedToInternet(), std::optional<bool>(expected));
}

}  // namespace

#include "AnalyticsTest.moc"
