#include "platform/ini/IniFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

// Windows-1252 ("ANSI" of the suite's Windows machines) at 0x80-0x9F; the other bytes are the code
// points of the same number. The five bytes Windows leaves undefined read, as on Windows, as the
// control characters of their number, and go back to the same byte.
const char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t fromWindows1252(uchar b)
{
    return b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : char16_t(b);
}

// The text of a file that is not UTF-16: each line in the encoding it is valid in, UTF-8, or else
// Windows-1252 (a file edited both on Windows and in a UTF-8 editor holds lines of both). A UTF-8
// mark is no line's; line ends are the same bytes in both.
QByteArray lineByLineText(const QByteArray& data)
{
    if (QByteArrayView(data).isValidUtf8())
        return data;
    const char* d = data.constData();
    const qsizetype n = data.size();
    qsizetype pos = data.startsWith(kBom) ? 3 : 0;
    QByteArray text(d, pos);
    text.reserve(n + n / 2);
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && d[end] != '\n' && d[end] != '\r')
            ++end;
        const QByteArrayView line(d + pos, end - pos);
        if (line.isValidUtf8()) {
            text += line;
        } else {
            QString chars(line.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < line.size(); ++i)
                chars[i] = QChar(fromWindows1252(uchar(line.at(i))));
            text += chars.toUtf8();
        }
        while (end < n && (d[end] == '\n' || d[end] == '\r'))
            text += d[end++];
        pos = end;
    }
    return text;
}

// The byte of `c` in Windows-1252, or -1 when it has none.
int toWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kWindows1252[i] == c)
            return 0x80 + i;
    return -1;
}

// How long a reader or a writer waits for another copy of the program to finish its change.
constexpr std::chrono::milliseconds kLockWait(10000);

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Takes a lock on `fd` (LOCK_SH or LOCK_EX), waiting kLockWait at most. False when another program
// held it all that time; where the filesystem has no locks there is nothing to wait for.
bool lock(int fd, int operation)
{
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    std::chrono::milliseconds pause(1);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// Reads the open file into `data` when it is a regular file of at most MaxSize bytes, with a shared
// lock when `shared` (a reader; a writer holds its own). The reason, naming the file, when it cannot.
QString readAll(int fd, const QString& fileName, bool shared, QByteArray& data)
{
    const auto unread = [&](int error) {
        return QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido (%2).").arg(fileName, systemError(error));
    };
    const auto tooLarge = [&] {
        return QStringLiteral("O arquivo de configuração \"%1\" tem mais de 1 MB e não foi lido.").arg(fileName);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unread(errno);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("O arquivo de configuração \"%1\" não é um arquivo comum e não foi lido.").arg(fileName);
    if (st.st_size > IniFile::MaxSize)
        return tooLarge();
    // A writer that keeps the lock too long is not waited for: the file is read as it is.
    if (shared)
        lock(fd, LOCK_SH);
    // At most one byte past the limit: a file that grows while it is read is refused too.
    data.resize(IniFile::MaxSize + 1);
    qint64 got = 0;
    while (got < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(data.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            data.clear();
            return unread(errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(int(got));
    if (got > IniFile::MaxSize) {
        data.clear();
        return tooLarge();
    }
    return QString();
}

QString notText(const QString& fileName)
{
    return QStringLiteral("O arquivo de configuração \"%1\" tem bytes nulos sem ser texto UTF-16 e não foi lido.")
        .arg(fileName);
}

// Code unit `i` of UTF-16 text in the byte order given.
char16_t unitAt(const uchar* b, qsizetype i, bool big)
{
    return big ? char16_t(b[2 * i] << 8 | b[2 * i + 1]) : char16_t(b[2 * i + 1] << 8 | b[2 * i]);
}

QString writeFailure(const QString& fileName, const QString& cause)
{
    return QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\" (%2).").arg(fileName, cause);
}

// A section or key name is written only where it reads back as the same name.
void checkName(const QString& name, const QString& what)
{
    const bool readsBack = !name.isEmpty() && name == name.trimmed() && !name.contains(u'\n') && !name.contains(u'\r') &&
                           !name.contains(QChar(0)) && !name.contains(u']') && !name.contains(u'=') &&
                           !name.startsWith(u';') && !name.startsWith(u'#') && !name.startsWith(u'[') &&
                           QString::fromUtf8(name.toUtf8()) == name;
    if (!readsBack)
        throw rtl::Exception(QStringLiteral("\"%1\" não serve como nome de %2 do arquivo de configuração: o nome não pode "
                                            "ser vazio, ter \"]\", \"=\", quebra de linha, caractere nulo ou espaço "
                                            "nas pontas, nem começar com \";\", \"#\" ou \"[\".")
                                 .arg(name, what));
}

bool truncateTo(int fd, qint64 size, int& error)
{
    while (::ftruncate(fd, off_t(size)) != 0) {
        if (errno != EINTR) {
            error = errno;
            return false;
        }
    }
    return true;
}

// The configuration file opened for one change: locked against the program's other readers and
// writers and read again under the lock. A file made here and never written is removed again.
class Change {
public:
    explicit Change(const QString& fileName) : fileName_(fileName), path_(QFile::encodeName(fileName)) {}
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    void open();
    const QByteArray& data() const { return data_; }
    void write(const QByteArray& out);

private:
    bool isNamed() const;
    void writeInPlace(const QByteArray& out);

    QString fileName_;
    QByteArray path_;
    QByteArray data_;
    int fd_ = -1;
    bool created_ = false;
    bool written_ = false;
};

Change::~Change()
{
    if (fd_ < 0)
        return;
    // Removed while still locked: a writer waiting for it sees that and starts again.
    if (created_ && !written_ && isNamed())
        ::unlink(path_.constData());
    ::close(fd_);
}

// Whether the locked file is still the one the name gives: another writer may have replaced it (by
// a rename) or removed it while this one waited, and a change of that file would be lost.
bool Change::isNamed() const
{
    struct stat mine {};
    struct stat named {};
    return ::fstat(fd_, &mine) == 0 && mine.st_nlink > 0 && ::stat(path_.constData(), &named) == 0 &&
           named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
}

void Change::open()
{
    for (int attempt = 1;; ++attempt) {
        const bool lastAttempt = attempt == 100;
        created_ = false;
        fd_ = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0 && errno == ENOENT) {
            fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            created_ = fd_ >= 0;
            if (fd_ < 0 && errno == EEXIST && !lastAttempt)
                continue;  // made by another copy meanwhile
        }
        if (fd_ < 0)
            throw rtl::Exception(writeFailure(fileName_, rtl::FileErrorText(errno)));
        if (!lock(fd_, LOCK_EX))
            throw rtl::Exception(writeFailure(fileName_, rtl::FileErrorText(EBUSY)));
        if (isNamed())
            break;
        ::close(fd_);
        fd_ = -1;
        if (lastAttempt)
            throw rtl::Exception(writeFailure(fileName_, rtl::FileErrorText(EBUSY)));
    }
    const QString error = readAll(fd_, fileName_, false, data_);
    if (!error.isEmpty())
        throw rtl::Exception(error);
}

void Change::write(const QByteArray& out)
{
    // A rename is all or nothing even when the program dies half-way: it is used wherever the new
    // file is the old one to everyone. A symbolic link stays one: its target is written.
    const QString target = QFileInfo(fileName_).canonicalFilePath();
    rtl::SafeFile file(target.isEmpty() ? fileName_ : target);
    if (file.open(QIODevice::WriteOnly) && file.keepsEverything()) {
        if (file.write(out) != out.size() || !file.commit())
            throw rtl::Exception(writeFailure(fileName_, file.errorString()));
    } else {
        file.cancelWriting();
        writeInPlace(out);
    }
    written_ = true;
}

// The readers wait for the lock, so none of them sees the file half changed; a failure at any
// step puts back the old bytes from the first one that changes, and the old length.
void Change::writeInPlace(const QByteArray& out)
{
    const QByteArray& old = data_;
    const qint64 oldSize = old.size();
    const qint64 newSize = out.size();
    qint64 from = 0;
    while (from < oldSize && from < newSize && old.at(from) == out.at(from))
        ++from;
    int error = 0;
    // The room first: where the filesystem can, a full disk fails here, before any byte changes.
    if (newSize > oldSize && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, off_t(oldSize), off_t(newSize - oldSize)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL && errno != EINTR)
        throw rtl::Exception(writeFailure(fileName_, rtl::FileErrorText(errno)));
    // What goes past the old end before what changes inside it: a failure there leaves the old
    // bytes untouched.
    const bool ok = (newSize <= oldSize || rtl::WriteAll(fd_, out.constData() + oldSize, newSize - oldSize, error, oldSize)) &&
                    rtl::WriteAll(fd_, out.constData() + from, std::min(oldSize, newSize) - from, error, from) &&
                    (newSize >= oldSize || truncateTo(fd_, newSize, error)) && rtl::SyncFile(fd_, error);
    if (ok)
        return;
    int again = 0;
    const bool restored = rtl::WriteAll(fd_, old.constData() + from, oldSize - from, again, from) &&
                          truncateTo(fd_, oldSize, again) && rtl::SyncFile(fd_, again);
    if (restored)
        throw rtl::Exception(writeFailure(fileName_, rtl::FileErrorText(error)));
    throw rtl::Exception(
        QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\" (%2), nem devolver o que ele tinha (%3): "
                       "confira o arquivo.")
            .arg(fileName_, rtl::FileErrorText(error), rtl::FileErrorText(again)));
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName)
{
    // Opened without waiting (a pipe would otherwise block here until someone writes to it), and
    // looked at before anything is read: only a regular file of sane size is read.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            error_ = QStringLiteral("O arquivo de configuração \"%1\" não pôde ser aberto (%2).")
                         .arg(fileName, systemError(errno));
        return;
    }
    QByteArray data;
    error_ = readAll(fd, fileName, true, data);
    ::close(fd);
    if (!error_.isEmpty())
        return;
    const Encoding encoding = encodingOf(data);
    if (encoding == Encoding::NotText)
        error_ = notText(fileName);
    else
        adopt(data, encoding);
}

IniFile::Encoding IniFile::encodingOf(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (data.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    // Text in UTF-8 or Windows-1252 has no NUL byte. UTF-16 without its mark has them in the pattern
    // of its code units: the first character Latin (one byte of it zero, which tells the order), no
    // NUL character, surrogates in pairs, and most characters Latin, as the names, "=", brackets and
    // line ends of any INI file are. Nothing else is guessed at (a file filled with zeros after a
    // crash, a binary file): it is no text.
    if (data.contains('\0')) {
        const auto* b = reinterpret_cast<const uchar*>(data.constData());
        if (data.size() % 2 != 0 || (b[0] == 0) == (b[1] == 0))
            return Encoding::NotText;
        const bool big = b[0] == 0;
        const qsizetype units = data.size() / 2;
        qsizetype latin = 0;
        bool highBefore = false;
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t u = unitAt(b, i, big);
            if (u == 0 || QChar::isLowSurrogate(u) != highBefore)
                return Encoding::NotText;
            highBefore = QChar::isHighSurrogate(u);
            if (u < 0x100)
                ++latin;
        }
        if (highBefore || latin * 2 < units)
            return Encoding::NotText;
        return big ? Encoding::Utf16BE : Encoding::Utf16LE;
    }
    // Each line reads in the encoding it is valid in (lineByLineText). Lines are written in
    // Windows-1252, which the suite's Windows modules read, where a line is not UTF-8 and no UTF-8
    // mark says the file is UTF-8; in UTF-8 otherwise.
    if (data.startsWith(kBom) || QByteArrayView(data).isValidUtf8())
        return Encoding::Utf8;
    return Encoding::Windows1252;
}

QByteArray IniFile::toText(const QByteArray& data, Encoding encoding)
{
    if (encoding == Encoding::NotText)
        return data;
    if (encoding == Encoding::Utf8 || encoding == Encoding::Windows1252)
        return lineByLineText(data);
    // code unit by code unit: the mark stays a character, and what is not UTF-16 becomes
    // replacement characters (so such a file does not come back the same, see write)
    const bool big = encoding == Encoding::Utf16BE;
    QString text;
    text.reserve(data.size() / 2 + 1);
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype i = 0; i < data.size() / 2; ++i)
        text += QChar(unitAt(b, i, big));
    if (data.size() % 2)
        text += QChar::ReplacementCharacter;
    return text.toUtf8();
}

std::optional<QByteArray> IniFile::fromText(const QByteArray& text, Encoding encoding)
{
    if (encoding == Encoding::Utf8 || encoding == Encoding::NotText)
        return text;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString units = decode(text);
    if (encoding == Encoding::Windows1252) {
        QByteArray data(units.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < units.size(); ++i) {
            const int b = toWindows1252(units.at(i).unicode());
            if (b < 0)
                return std::nullopt;
            data[i] = char(b);
        }
        return data;
    }
    const bool big = encoding == Encoding::Utf16BE;
    QByteArray data(units.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t u = units.at(i).unicode();
        data[2 * i + (big ? 0 : 1)] = char(u >> 8);
        data[2 * i + (big ? 1 : 0)] = char(u & 0xFF);
    }
    return data;
}

void IniFile::adopt(const QByteArray& data, Encoding encoding)
{
    data_ = data;
    text_ = toText(data_, encoding);
    lines_ = parse(text_);
    loaded_ = true;
}

std::vector<IniFile::Line> IniFile::parse(const QByteArray& data)
{
    std::vector<Line> lines;
    const char* d = data.constData();
    const int n = int(data.size());
    int pos = data.startsWith(kBom) ? 3 : 0;
    while (pos < n) {
        Line l;
        l.begin = pos;
        int i = pos;
        while (i < n && d[i] != '\n' && d[i] != '\r')
            ++i;
        l.end = i;
        if (i < n && d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            l.next = i + 2;
        else
            l.next = i < n ? i + 1 : n;
        int b = l.begin;
        int e = l.end;
        while (b < e && isBlank(d[b]))
            ++b;
        while (e > b && isBlank(d[e - 1]))
            --e;
        if (b == e) {
            l.kind = Kind::Blank;
        } else if (d[b] == ';' || d[b] == '#') {
            l.kind = Kind::Comment;
        } else if (d[b] == '[') {
            const char* close = static_cast<const char*>(std::memchr(d + b, ']', size_t(e - b)));
            if (close) {
                l.kind = Kind::Section;
                l.name = QString::fromUtf8(d + b + 1, int(close - d - b - 1)).trimmed();
            }
        } else if (const char* eq = static_cast<const char*>(std::memchr(d + b, '=', size_t(e - b)))) {
            int keyEnd = int(eq - d);
            while (keyEnd > b && isBlank(d[keyEnd - 1]))
                --keyEnd;
            if (keyEnd > b) {
                l.kind = Kind::Key;
                l.name = QString::fromUtf8(d + b, keyEnd - b);
                l.valueBegin = int(eq - d) + 1;
                while (l.valueBegin < l.end && isBlank(d[l.valueBegin]))
                    ++l.valueBegin;
            }
        }
        lines.push_back(std::move(l));
        pos = lines.back().next;
    }
    return lines;
}

int IniFile::findKey(const std::vector<Line>& lines, const QString& section, const QString& key)
{
    // Lines before the first section belong to the section without a name.
    bool inSection = section.isEmpty();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.kind == Kind::Section)
            inSection = l.name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Kind::Key && l.name.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const int at = findKey(lines_, section, key);
    if (at < 0)
        return fallback;
    const Line& l = lines_[size_t(at)];
    int e = l.end;
    while (e > l.valueBegin && isBlank(text_.at(e - 1)))
        --e;
    // as written, a leading U+FEFF too (QString::fromUtf8 would take it for a byte-order mark)
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(text_.constData() + l.valueBegin, e - l.valueBegin));
}

bool IniFile::SectionExists(const QString& section) const
{
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && l.name.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(lines_, section, key) >= 0;
}

bool IniFile::Blank() const
{
    return std::all_of(lines_.cbegin(), lines_.cend(), [](const Line& l) { return l.kind == Kind::Blank; });
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList out;
    bool inSection = section.isEmpty();
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section)
            inSection = l.name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Kind::Key &&
                 !std::any_of(out.cbegin(), out.cend(),
                              [&](const QString& k) { return k.compare(l.name, Qt::CaseInsensitive) == 0; }))
            out << l.name;
    }
    return out;
}

IniFile::Edit IniFile::edit(const QByteArray& data, const std::vector<Line>& lines, const QString& section,
                            const QString& key, const QByteArray& value)
{
    const int n = int(data.size());
    // The file's own line end (that of its first line); a new file gets the system's.
    QByteArray br = QByteArrayLiteral("\n");
    for (const Line& l : lines)
        if (l.next > l.end) {
            br = data.mid(l.end, l.next - l.end);
            break;
        }
    if (const int at = findKey(lines, section, key); at >= 0) {
        // The line is written again: it keeps everything up to its value, and its line end.
        const Line& l = lines[size_t(at)];
        return {l.begin, l.end, data.mid(l.begin, l.valueBegin - l.begin) + value};
    }
    const QByteArray entry = key.toUtf8() + '=' + value;
    int header = -1;
    for (size_t i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].kind == Kind::Section && lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
            header = int(i);
    if (header >= 0) {
        // After the section's last line that is not blank or a comment: comments and blank
        // lines before the next section stay with it.
        size_t last = size_t(header);
        for (size_t i = last + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i)
            if (lines[i].kind != Kind::Blank && lines[i].kind != Kind::Comment)
                last = i;
        const Line& l = lines[last];
        if (l.next == l.end)  // the file's last line, without a line end
            return {n, n, br + entry};
        return {l.next, l.next, entry + br};
    }
    QByteArray added;
    if (!lines.empty()) {
        const Line& l = lines.back();
        if (l.next == l.end && l.end > l.begin)
            added += br;
        if (l.kind != Kind::Blank)
            added += br;
    }
    return {n, n, added + '[' + section.toUtf8() + ']' + br + entry + br};
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    write(section, key, value, false);
}

bool IniFile::WriteStringIfMissing(const QString& section, const QString& key, const QString& value)
{
    return write(section, key, value, true);
}

bool IniFile::write(const QString& section, const QString& key, const QString& value, bool onlyIfMissing)
{
    if (!error_.isEmpty())
        throw rtl::Exception(error_);
    checkName(section, QStringLiteral("seção"));
    checkName(key, QStringLiteral("chave"));
    // A NUL would make the file no text to the next reader.
    if (value.contains(u'\n') || value.contains(u'\r') || value.contains(QChar(0)))
        throw rtl::Exception(
            QStringLiteral("O valor de \"%1\" não pode ter quebra de linha nem caractere nulo.").arg(key));
    // The file as it is now, not as it was when this object read it: another program may have
    // written keys of its own since.
    Change change(fileName_);
    change.open();
    const QByteArray& now = change.data();
    // Its encoding too: the file is written in the one it has now.
    const Encoding encoding = encodingOf(now);
    if (encoding == Encoding::NotText)
        throw rtl::Exception(notText(fileName_));
    const QByteArray text = toText(now, encoding);
    const std::vector<Line> lines = parse(text);
    if (onlyIfMissing && findKey(lines, section, key) >= 0) {
        adopt(now, encoding);
        return false;
    }
    // A UTF-16 file is written whole: only one whose every byte comes back as it was.
    const bool utf16 = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
    if (utf16 && fromText(text, encoding) != now)
        throw rtl::Exception(writeFailure(
            fileName_, QStringLiteral("ele está em UTF-16, mas nem todos os seus bytes formam texto UTF-16 válido")));
    const Edit splice = edit(text, lines, section, key, value.toUtf8());
    const QByteArray newText = text.left(splice.from) + splice.text + text.mid(splice.to);
    // The lines written go in the file's encoding; in a file that is not UTF-16 every other line
    // keeps its bytes, whatever encoding it is in. Half of a UTF-16 pair is no character of any.
    std::optional<QByteArray> encoded;
    if (value.isValidUtf16()) {
        if (utf16) {
            encoded = fromText(newText, encoding);
        } else if (const std::optional<QByteArray> written = fromText(splice.text, encoding)) {
            // the same lines, where they are in the bytes
            const std::vector<Line> bytes = parse(now);
            const auto byteAt = [&](int at) {
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i].begin == at)
                        return bytes[i].begin;
                    if (lines[i].end == at)
                        return bytes[i].end;
                }
                return int(now.size());
            };
            encoded = now.left(byteAt(splice.from)) + *written + now.mid(byteAt(splice.to));
        }
    }
    if (!encoded) {
        const auto fits = [&](const QString& s) {
            return s.isValidUtf16() && fromText(s.toUtf8(), encoding).has_value();
        };
        // the key's name as the file has it, where its line is written again
        const int at = findKey(lines, section, key);
        const QString written = at >= 0 ? lines[size_t(at)].name : key;
        const QString what = !fits(value) ? QStringLiteral("o valor \"%1\" de \"%2\"").arg(value, key)
                                          : QStringLiteral("o nome \"%1\"").arg(fits(written) ? section : written);
        const QString name = encoding == Encoding::Windows1252 ? QStringLiteral("Windows-1252 (ANSI)")
                             : utf16                           ? QStringLiteral("UTF-16")
                                                               : QStringLiteral("UTF-8");
        const QString cause = QStringLiteral(" tem caracteres que não existem em %1, a codificação do arquivo");
        throw rtl::Exception(writeFailure(fileName_, what + cause.arg(name)));
    }
    const QByteArray& out = *encoded;
    // Nor is a file written that would then read as another text: a line written in Windows-1252
    // whose bytes are also UTF-8 reads as UTF-8.
    const Encoding readAs = encodingOf(out);
    if (readAs == Encoding::NotText || toText(out, readAs) != newText) {
        const QString cause =
            QStringLiteral("com o valor \"%1\" de \"%2\", ele não seria mais lido na codificação em que está");
        throw rtl::Exception(writeFailure(fileName_, cause.arg(value, key)));
    }
    if (out.size() > MaxSize)
        throw rtl::Exception(writeFailure(fileName_, QStringLiteral("o arquivo passaria de 1 MB e não seria mais lido")));
    if (out != now)
        change.write(out);
    adopt(out, encoding);
    return true;
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    if (QFileInfo::exists(dir + name))
        return dir + name;
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + e;
    return dir + name;
}

}  // namespace ini
