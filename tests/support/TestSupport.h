#pragma once
// Helpers shared by the tests: regional settings, temporary folders, fixture databases and the
// local Firebird server started by scripts/firebird-server.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace db {
class SqlConnection;
}

namespace test {

// pt_BR as the default locale (decimal comma, dd/MM/yyyy) and in the environment; call it before the
// application object is made.
void UseBrazilianSettings();

// Local time in another zone (TZ, as the C library and Qt read it) while it lives; the zone before
// is put back when it goes. "America/Sao_Paulo": clocks went from 23:59:59 to 01:00 on the first
// Sunday of November 2018 (and on 15 October 2017), so those midnights do not exist in local time.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};

// A fixture file of tests/fixtures.
QString FixturePath(const QString& name);
QString ReadText(const QString& path);

// The database user every test database is owned by.
inline const char* const kUser = "ECVETAL5";
inline const char* const kPassword = "qvxz";

// Creates a database (embedded engine) at `path` and runs the given fixture scripts in it.
void CreateDatabase(const QString& path, const QStringList& fixtureScripts = {});
// Opens `conn` on `database` with the test user's parameters.
void Connect(db::SqlConnection& conn, const QString& database);

// The local server: its port (FB_TEST_PORT, default 3050), whether it accepts connections, and
// the database string that reaches `path` through it ("localhost:path" on the default port).
int ServerPort();
bool ServerRunning();
QString ServerDatabase(const QString& path);
// The server script of the source tree.
QString ServerScript();

// A Firebird server of the test's own, on a free port and from a private root (the repository's
// script), which the test may stop and start again; stopped when it goes.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    bool start();
    bool stop();
    int port() const { return port_; }
    // The database string that reaches `path` through this server.
    QString database(const QString& path) const;
    // The script's output of the last start or stop.
    const QString& output() const { return out_; }

private:
    QTemporaryDir root_;
    int port_;
    QStringList env_;
    QString out_;
};

// A TCP socket on a free port of 127.0.0.1, closed when it goes. A listening one has the kernel
// take connections that nobody ever answers; a full one (a listener whose queue of connections not
// yet accepted is full) has the kernel drop every new connection's SYN, as a firewall that drops
// packets does: a connect to it waits for the kernel's SYN retries, over two minutes.
class LoopbackSocket {
public:
    enum Kind { Bound, Listening, Full };
    explicit LoopbackSocket(Kind kind);
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
    std::vector<int> fillers_;
};

// Puts `program` into `folder` under `name` (a hard link, or a copy), as a program installed there
// would be: it then finds VELD.INI in that folder. Returns its path; empty when it could not.
QString ProgramIn(const QString& folder, const QString& program, const QString& name = QStringLiteral("quorvex23"));

// A script for an accounting database (db::ExecuteScript) that makes statement 01's reading of what
// each commitment still owes (the procedure CALCULA_APAGAR) take `ms` milliseconds and return no
// rows, counting its runs in the sequence G_LEITURA, which other connections see at once: a long
// query of a print, to look at while it runs.
QString SlowStatementSql(int ms);

// What a program did: its exit code (-1 when it could not start, crashed or ran out of time) and
// what it wrote to its standard output and error.
struct Exit {
    int code = -1;
    QString out, err;
};
// Runs a program with `extraEnv` added to the environment ("NAME=value"; a bare "NAME" removes the
// variable) and waits for it; one that runs longer than `timeoutMs` is killed. With `merged`, what it
// writes to standard error comes in `out` too, in the order written.
Exit Execute(const QString& program, const QStringList& args, const QStringList& extraEnv = {},
             int timeoutMs = 120000, bool merged = false);
// The same, for callers that want the exit code and both outputs together in *output.
int Run(const QString& program, const QStringList& args, QString* output = nullptr,
        const QStringList& extraEnv = {}, int timeoutMs = 120000);

// The text of a written PDF: as laid out (pdftotext -layout), or in reading order with every run of
// blanks and line breaks made one blank (so a head wrapped over two lines reads as one text); and
// what pdfinfo says of the file.
QString PdfText(const QString& path);
QString PdfWords(const QString& path);
QString PdfInfo(const QString& path);

// Runs `body` in a child process, after `prepare` (also in the child: a user to become, a limit to
// set), and returns the child's status: 0 when body returned true, 128 + the signal that ended it.
template <class Prepare, class Body>
int InChild(Prepare prepare, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Limits the size of the files this process writes to `bytes` (RLIMIT_FSIZE), standing for a disk
// that fills: a write past it fails with EFBIG (SIGXFSZ ignored), or, when `killed`, the signal ends
// the process.
void LimitWrites(rlim_t bytes, bool killed = false);

// The same for a while, in this process: lifted when it goes.
class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes);
    ~WriteLimit();
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    void (*signal_)(int);
    rlimit old_{};
};

// In a child process of root: becomes user `uid` with group `gid` and the further `groups`; the
// child ends with status 2 when it cannot.
void BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {});

// While it lives, this process (all its threads) is the user "nobody", without further groups, when
// it runs as root, so that the kernel's permission checks apply as to an ordinary user; itself
// otherwise. Files and
// folders the test makes for that user are given to `uid()` / `gid()`.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    // The user and group acted as, to be known before the object is made.
    static uid_t uid();
    static gid_t gid();

private:
    bool switched_ = false;
    std::vector<gid_t> groups_;
};

// `text` as a file saved as UTF-16 (Notepad's "Unicode"): the byte-order mark, then the text, in
// little- or big-endian order.
QByteArray Utf16File(const QString& text, bool bigEndian = false);

// An access-control list as the kernel keeps it (the value of "system.posix_acl_access"): the
// permissions (0 to 7) of the owner, the group and the others, and read permission for `readers`.
QByteArray AccessList(int owner, int group, int other, const std::vector<uid_t>& readers);

}  // namespace test

namespace test {

// A program folder with VELD.INI and the databases it names, laid out as an installation:
// <root>/VELD_8/ holds VELD.INI (the program's folder for the test), DADOS/ARQ<year>/VELD<year>.FDB
// and TABDEF/ZUQ_PCASP.FDB. The accounting database is made from the given fixture scripts.
class Installation {
public:
    explicit Installation(const QStringList& accountingScripts = {"shell-minimal.sql"}, const QString& year = "2023",
                          bool withRules = true);
    QString programFolder() const;   // ends with "/"
    QString accountingDatabase() const;
    QString rulesDatabase() const;
    QString iniPath() const;
    // Rewrites one key of section VELD.
    void setKey(const QString& key, const QString& value);

private:
    QTemporaryDir dir_;
    QString year_;
};

}  // namespace test
