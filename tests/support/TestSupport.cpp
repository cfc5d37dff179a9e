/*
 * Helpers the tests share to set up what the program meets when users run it: locale and time
 * zone, Firebird databases built from fixture scripts, a private server run by a script, sockets
 * in chosen states, and an installation folder with its VELD.INI. Child programs are started
 * through Execute, which Run, the PDF helpers and PrivateServer use; Installation derives every
 * path from its temporary folder and year. Several classes change process-wide state in their
 * constructor and restore it in their destructor, so their objects must live as long as the change
 * should.
 */
#include "support/TestSupport.h"

#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/ini/IniFile.h"

#include <QDir>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <clocale>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include <arpa/inet.h>
#include <grp.h>
#include <pwd.h>
#include <cstdlib>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

void UseBrazilianSettings()
{
    // As the municipal users run: the C library (set from the environment when the application object
    // is made) and the programs the tests start get these too.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("LANG", "pt_BR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Records whether TZ was set as well as its value, so the destructor can unset it rather than
// leave it empty; tzset makes the C library take up the new zone.
LocalTimeZone::LocalTimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

LocalTimeZone::~LocalTimeZone()
{
    if (had_)
        qputenv("TZ", old_);
    else
        qunsetenv("TZ");
    tzset();
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(VELD_SOURCE_DIR "/tests/fixtures/") + name;
}

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

void CreateDatabase(const QString& path, const QStringList& fixtureScripts)
{
    db::CreateDatabase(path, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    // With no scripts the database is only created and no connection is opened.
    if (fixtureScripts.isEmpty())
        return;
    db::SqlConnection conn;
    Connect(conn, path);
    for (const QString& s : fixtureScripts)
        db::ExecuteScript(conn, ReadText(FixturePath(s)));
    conn.Close();
}

void Connect(db::SqlConnection& conn, const QString& database)
{
    conn.SetParam(QStringLiteral("Database"), database);
    conn.SetParam(QStringLiteral("User_Name"), QString::fromLatin1(kUser));
    conn.SetParam(QStringLiteral("Password"), QString::fromLatin1(kPassword));
    conn.Open();
}

int ServerPort()
{
    bool ok = false;
    const int p = qEnvironmentVariable("FB_TEST_PORT").toInt(&ok);
    // An unset, non-numeric or non-positive FB_TEST_PORT gives the default port 3050.
    return ok && p > 0 ? p : 3050;
}

bool ServerRunning()
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(ServerPort()));
    return s.waitForConnected(1000);
}

QString ServerDatabase(const QString& path)
{
    const int port = ServerPort();
    // The default port is left out of the connection string: port 3050 gives localhost:path, port
    // 3051 gives localhost/3051:path.
    if (port == 3050)
        return QStringLiteral("localhost:") + path;
    return QStringLiteral("localhost/%1:").arg(port) + path;
}

QString ServerScript()
{
    return QStringLiteral(VELD_SOURCE_DIR "/scripts/firebird-server");
}

namespace {
int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
}  // namespace

PrivateServer::PrivateServer() : port_(freePort())
{
    // Passed to every run of the script, start and stop alike, so both act on this server.
    env_ = {QStringLiteral("FB_TEST_PORT=%1").arg(port_), "FB_TEST_ROOT=" + root_.path()};
}

PrivateServer::~PrivateServer()
{
    stop();
}

bool PrivateServer::start()
{
    return Run("bash", {ServerScript(), "start"}, &out_, env_) == 0;
}

bool PrivateServer::stop()
{
    return Run("bash", {ServerScript(), "stop"}, &out_, env_) == 0;
}

QString PrivateServer::database(const QString& path) const
{
    return QStringLiteral("localhost/%1:").arg(port_) + path;
}

LoopbackSocket::LoopbackSocket(Kind kind) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Bound only binds; Full listens with a backlog of 0 and any other kind with 8. Any failing
    // step returns before port_ is set.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (kind != Bound && ::listen(fd_, kind == Full ? 0 : 8) != 0))
        return;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // With a backlog of 0 the queue holds one connection: the first filler takes that place, the
    // second one's SYN is already dropped.
    for (int i = 0; kind == Full && i < 2; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        fillers_.push_back(c);
        if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS)
            return;
        pollfd p{c, POLLOUT, 0};
        // Only the first filler waits, up to 5 seconds, for its connection to complete; the second
        // is left pending.
        if (i == 0 && ::poll(&p, 1, 5000) != 1)
            return;
    }
    port_ = ntohs(a.sin_port);
}

LoopbackSocket::~LoopbackSocket()
{
    for (int c : fillers_)
        ::close(c);
    ::close(fd_);
}

QString ProgramIn(const QString& folder, const QString& program, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    // The old file goes first since link fails on an existing name; when a hard link cannot be
    // made the program is copied, and an empty string means both failed.
    QFile::remove(path);
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(path).constData()) != 0 &&
        !QFile::copy(program, path))
        return QString();
    return path;
}

QString SlowStatementSql(int ms)
{
    // Replaces the procedure's body with a loop that spins until ms milliseconds have passed since
    // it began, taking a value from G_LEITURA on each call.
    return QStringLiteral(
               "CREATE SEQUENCE G_LEITURA;\n"
               "SET TERM ^ ;\n"
               "ALTER PROCEDURE CALCULA_APAGAR (DATA DATE)\n"
               "RETURNS (PKEMP INTEGER, APAGAR NUMERIC(15,2), PROCESSADO NUMERIC(15,2), NPROCESSADO NUMERIC(15,2))\n"
               "AS\n"
               "  DECLARE VARIABLE INICIO TIMESTAMP;\n"
               "  DECLARE VARIABLE N BIGINT;\n"
               "BEGIN\n"
               "  N = GEN_ID(G_LEITURA, 1);\n"
               "  INICIO = CAST('NOW' AS TIMESTAMP);\n"
               "  WHILE (DATEDIFF(MILLISECOND FROM INICIO TO CAST('NOW' AS TIMESTAMP)) < %1) DO\n"
               "    N = N + 1;\n"
               "  IF (N < 0) THEN SUSPEND;\n"
               "END^\n"
               "SET TERM ; ^\n")
        .arg(ms);
}

Exit Execute(const QString& program, const QStringList& args, const QStringList& extraEnv, int timeoutMs, bool merged)
{
    QProcess p;
    if (merged)
        p.setProcessChannelMode(QProcess::MergedChannels);
    // An entry NAME=value sets a variable and a bare NAME removes it; with no entries the child
    // inherits the environment unchanged.
    if (!extraEnv.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& v : extraEnv) {
            const qsizetype eq = v.indexOf(u'=');
            if (eq < 0)
                env.remove(v);
            else
                env.insert(v.left(eq), v.mid(eq + 1));
        }
        p.setProcessEnvironment(env);
    }
    Exit e;
    p.start(program, args);
    // When the program cannot start, times out (it is then killed) or ends by a crash, e keeps its
    // default code; output is read in every case but the first.
    if (!p.waitForStarted(10000))
        return e;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        e.code = p.exitCode();
    }
    e.out = QString::fromUtf8(p.readAllStandardOutput());
    e.err = QString::fromUtf8(p.readAllStandardError());
    return e;
}

int Run(const QString& program, const QStringList& args, QString* output, const QStringList& extraEnv, int timeoutMs)
{
    // Merged channels put standard error into out, so output holds both streams.
    const Exit e = Execute(program, args, extraEnv, timeoutMs, true);
    if (output)
        *output = e.out;
    return e.code;
}

QString PdfText(const QString& path)
{
    return Execute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).out;
}

QString PdfWords(const QString& path)
{
    // Every run of whitespace, line breaks included, becomes one space, so a phrase can be matched
    // across lines.
    QString t = Execute(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}).out;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return t.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString PdfInfo(const QString& path)
{
    return Execute(QStringLiteral("pdfinfo"), {path}).out;
}

Installation::Installation(const QStringList& accountingScripts, const QString& year, bool withRules) : year_(year)
{
    QDir root(dir_.path());
    root.mkpath("VELD_8/DADOS/ARQ" + year);
    root.mkpath("VELD_8/TABDEF");
    if (!accountingScripts.isEmpty())
        CreateDatabase(accountingDatabase(), accountingScripts);
    // The rule object is created at start-up and reads the rules database's tables and rows.
    if (withRules)
        CreateDatabase(rulesDatabase(), QFile::exists(FixturePath("rules.sql"))
                                            ? QStringList{"rules.sql", "rules-data.sql"}
                                            : QStringList{});
    ini::IniFile ini(iniPath());
    ini.WriteString("VELD", "ano", year);
    ini.WriteString("VELD", "DLL", "");
    ini.WriteString("VELD", "Servidor", "");
    ini.WriteString("VELD", "SO_Servidor", "LINUX");
    ini.WriteString("VELD", "Caminho_Base_Dados", dir_.path() + "/VELD_8/DADOS/");
    ini.WriteString("VELD", "TERMINAL_SERVICES", "N");
}

void LimitWrites(rlim_t bytes, bool killed)
{
    // With SIGXFSZ ignored a write past the limit fails with an error instead of ending the
    // process; killed keeps the default action, which ends it. Only the soft limit is lowered.
    std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

WriteLimit::WriteLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &old_);
    LimitWrites(bytes);
}

WriteLimit::~WriteLimit()
{
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
}

void BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups)
{
    // Groups and group id are set before the user id, because once the user id is no longer root
    // the other two calls would be refused; any failure ends the process with status 2.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(2);
}

uid_t AsOrdinaryUser::uid()
{
    if (::getuid() != 0)
        return ::getuid();
    const passwd* nobody = ::getpwnam("nobody");
    // Root runs as nobody, or as id 65534 when no such account is found.
    return nobody ? nobody->pw_uid : 65534;
}

gid_t AsOrdinaryUser::gid()
{
    if (::getuid() != 0)
        return ::getgid();
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

AsOrdinaryUser::AsOrdinaryUser()
{
    // Only a process whose effective id is root switches; otherwise the object does nothing and
    // the destructor restores nothing.
    if (::geteuid() != 0)
        return;
    // The first call gives the count of supplementary groups, the second fills them; a failure
    // leaves the list empty.
    groups_.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
    groups_.resize(size_t(std::max(0, ::getgroups(int(groups_.size()), groups_.data()))));
    // real and effective ids both (access() looks at the real one); the saved ones stay root's, which
    // take the process back
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid(), gid(), gid_t(-1)) != 0 ||
        ::setresuid(uid(), uid(), uid_t(-1)) != 0)
        std::abort();
    switched_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    // The user id is taken back first, since restoring the group ids and the supplementary groups
    // needs root.
    if (switched_ && (::setresuid(0, 0, uid_t(-1)) != 0 || ::setresgid(0, 0, gid_t(-1)) != 0 ||
                      ::setgroups(groups_.size(), groups_.data()) != 0))
        std::abort();
}

QByteArray Utf16File(const QString& text, bool bigEndian)
{
    QByteArray out;
    // A byte-order mark goes first: "A" big-endian gives FE FF 00 41, little-endian FF FE 41 00.
    for (const QChar c : QChar(0xFEFF) + text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

QByteArray AccessList(int owner, int group, int other, const std::vector<uid_t>& readers)
{
    // version 2, then entries of (tag, permissions, id) in little-endian order, sorted by tag and id
    QByteArray out;
    const auto put = [&out](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
    };
    const auto entry = [&put](quint16 tag, int permissions, quint32 id) {
        put(tag, 2);
        put(quint32(permissions), 2);
        put(id, 4);
    };
    const quint32 none = 0xffffffffu;
    put(2, 4);
    entry(0x01, owner, none);
    for (const uid_t reader : readers)
        entry(0x02, 4, reader);
    entry(0x04, group, none);
    // Size: 4 bytes of version and 8 per entry, so no readers gives 28 bytes and one reader 44,
    // counting its entry and the mask.
    if (!readers.empty())
        entry(0x10, group | 4, none);  // the mask
    entry(0x20, other, none);
    return out;
}

QString Installation::programFolder() const
{
    return dir_.path() + "/VELD_8/";
}

QString Installation::accountingDatabase() const
{
    return dir_.path() + "/VELD_8/DADOS/ARQ" + year_ + "/VELD" + year_ + ".FDB";
}

QString Installation::rulesDatabase() const
{
    return dir_.path() + "/VELD_8/TABDEF/ZUQ_PCASP.FDB";
}

QString Installation::iniPath() const
{
    return programFolder() + "VELD.INI";
}

void Installation::setKey(const QString& key, const QString& value)
{
    ini::IniFile(iniPath()).WriteString("VELD", key, value);
}

}  // namespace test
