#include "platform/rtl/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rtl {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;

TemporaryFileObserver g_observer = nullptr;

void tell(const QString& temporary)
{
    if (g_observer)
        g_observer(temporary);
}

// The process's umask without changing it (umask() would, for a moment, for every thread).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    return 022;
}

// The names of a file's extended attributes, through `list` (listxattr or flistxattr with the file bound);
// none where the filesystem has none, nothing when they cannot be read.
template <class List>
std::optional<QList<QByteArray>> attributeNames(List list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return QList<QByteArray>();
        if (size <= 0)
            return size == 0 ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
        QByteArray names(size, '\0');
        const ssize_t got = list(names.data(), size_t(size));
        if (got < 0 && errno == ERANGE)  // more names meanwhile
            continue;
        if (got < 0)
            return std::nullopt;
        QList<QByteArray> out;
        for (const QByteArray& name : names.left(got).split('\0'))
            if (!name.isEmpty())
                out << name;
        return out;
    }
}

// One attribute's value, through `get` (getxattr or fgetxattr with the file and the name bound).
template <class Get>
std::optional<QByteArray> attributeValue(Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t got = size == 0 ? 0 : get(value.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.truncate(got);
        return value;
    }
}

// Gives the temporary file `fd` the owner, group and extended attributes of `target` (described by
// `st`), as far as the user may. True when all of them are the same now and the target has no other
// name. The permission bits come after (a change of owner may clear some of them).
bool takeOwnerAndAttributes(int fd, const QByteArray& target, const struct stat& st)
{
    bool kept = st.st_nlink == 1;
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        kept = false;
        // at least the group, so that its members can still do what they did with the old file
        if (own.st_gid != st.st_gid)
            (void)::fchown(fd, uid_t(-1), st.st_gid);
    }
    const char* path = target.constData();
    const auto theirs = attributeNames([&](char* b, size_t n) { return ::listxattr(path, b, n); });
    const auto ours = attributeNames([&](char* b, size_t n) { return ::flistxattr(fd, b, n); });
    if (!theirs || !ours)
        return false;
    // what the folder gave the new file (a default access-control list) and the old one did not have
    for (const QByteArray& name : *ours)
        if (!theirs->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
            kept = false;
    for (const QByteArray& name : *theirs) {
        const auto value = attributeValue([&](char* b, size_t n) { return ::getxattr(path, name.constData(), b, n); });
        const auto mine = attributeValue([&](char* b, size_t n) { return ::fgetxattr(fd, name.constData(), b, n); });
        if (!value)
            kept = false;
        else if (mine != value && ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            kept = false;
    }
    return kept;
}

}  // namespace

bool WriteAll(int fd, const char* data, qint64 len, int& error, qint64 at)
{
    while (len > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size_t(len)) : ::pwrite(fd, data, size_t(len), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;  // nothing taken and no error: the device is full
            return false;
        }
        data += n;
        len -= n;
        if (at >= 0)
            at += n;
    }
    return true;
}

bool SyncFile(int fd, int& error)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    error = errno;
    return false;
}

QString FileErrorText(int error)
{
    switch (error) {
    case 0:
        return QStringLiteral("erro desconhecido");
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EDQUOT:
        return QStringLiteral("cota de disco do usuário esgotada");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("o caminho passa por algo que não é uma pasta");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    case ENAMETOOLONG:
        return QStringLiteral("nome de arquivo longo demais");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("o arquivo está em uso");
    default:
        return QStringLiteral("erro %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void SetTemporaryFileObserver(TemporaryFileObserver observer)
{
    g_observer = observer;
}

namespace {

// The folder part of a name as the system reads it, with nothing taken away ("a/../b" stays so):
// "." for a bare name, "/" for a name at the root.
QByteArray folderText(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The folder with every link, "." and ".." in it resolved by the system; as it stands when it does
// not exist.
QByteArray realFolder(const QByteArray& folder)
{
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return folder;
    QByteArray out(real);
    std::free(real);
    return out;
}

// The text of the link at `link`; empty when it is none or cannot be read.
QByteArray linkText(const QByteArray& link)
{
    QByteArray target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return QByteArray();
        if (n < target.size()) {
            target.truncate(n);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The name absolute, its folder resolved where it exists; a last part "." or ".." is a folder and
// resolved with it.
QByteArray resolvedName(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray last = slash < 0 ? path : path.mid(slash + 1);
    if (last == "." || last == ".." || last.isEmpty())
        return realFolder(path.isEmpty() ? QByteArrayLiteral(".") : path);
    const QByteArray folder = realFolder(folderText(path));
    return (folder.endsWith('/') ? folder : folder + '/') + last;
}

}  // namespace

QString FollowLinks(const QString& path)
{
    QByteArray file = QFile::encodeName(path);
    if (file.isEmpty())
        return path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return QFile::decodeName(resolvedName(file));
        const QByteArray target = linkText(file);
        if (target.isEmpty())
            break;
        // a relative target starts from the folder the link really lies in
        file = target.startsWith('/') ? target : realFolder(folderText(file)) + '/' + target;
    }
    return QFile::decodeName(resolvedName(file));
}

bool NamesNoFile(const QString& path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.left(dot)).trimmed().isEmpty();
}

namespace {

// CannotReplace, with the errno a writer refused so fails with: EACCES for a file the user may not
// write, ELOOP for a link, EINVAL for anything else that is not a file.
QString unreplaceable(const QString& path, int& error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return QString();
    error = EINVAL;
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        // the user's own right to write it (root may write any); a folder that is read-only is the
        // writer's to name
        error = EACCES;
        if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
            return QStringLiteral("é somente leitura");
        return QString();
    case S_IFDIR: return QStringLiteral("é uma pasta");
    case S_IFCHR:
    case S_IFBLK: return QStringLiteral("é um dispositivo");
    case S_IFIFO: return QStringLiteral("é um pipe");
    case S_IFSOCK: return QStringLiteral("é um socket");
    case S_IFLNK:
        error = ELOOP;
        return QFileInfo(FollowLinks(path)).isSymLink()
                   ? QStringLiteral("é um círculo de links, que não leva a nenhum arquivo")
                   : QStringLiteral("é um link");
    default: return QStringLiteral("não é um arquivo comum");
    }
}

}  // namespace

QString CannotReplace(const QString& path)
{
    int error = 0;
    return unreplaceable(path, error);
}

QString CannotReplaceCause(const QString& what)
{
    return QStringLiteral("ele já existe e %1; foi deixado como está").arg(what);
}

SafeFile::SafeFile(const QString& path) : path_(FollowLinks(path)) {}

SafeFile::~SafeFile()
{
    cancelWriting();
}

bool SafeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly)) {
        setErrorString(QStringLiteral("modo de abertura não suportado"));
        return false;
    }
    errno_ = 0;
    if (refuseUnreplaceable())
        return false;
    // A file without a name in the target's folder: a process killed while writing leaves nothing.
    // Where the file system makes none, a named one.
    int fd = ::open(QFile::encodeName(folder()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray pattern = QFile::encodeName(temporaryPrefix() + QStringLiteral("XXXXXX"));
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            temp_ = QFile::decodeName(pattern);
            tell(temp_);
        }
    }
    if (fd < 0) {
        const int error = errno;
        fail(error);
        if (error == EACCES || error == EPERM)  // the file may well be writable: the folder is not
            setErrorString(QStringLiteral("sem permissão para criar arquivos na pasta \"%1\"")
                               .arg(QDir::toNativeSeparators(folder())));
        return false;
    }
    fd_ = fd;
    // The target's owner, group, attributes and permission bits stay; a new file gets what any program
    // would give it.
    struct stat st {};
    const QByteArray target = QFile::encodeName(path_);
    const bool replacing = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode);
    keepsEverything_ = !replacing || takeOwnerAndAttributes(fd_, target, st);
    const mode_t mode_bits = replacing ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode_bits) != 0) {
        fail(errno);
        cancelWriting();
        return false;
    }
    struct stat made {};
    if (replacing && (::fstat(fd_, &made) != 0 || (made.st_mode & 07777) != mode_bits))
        keepsEverything_ = false;  // a set-group-ID bit the user may not give, for one
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    QIODevice::open(mode | Unbuffered);
    return true;
}

qint64 SafeFile::writeData(const char* data, qint64 len)
{
    if (fd_ < 0 || errno_ != 0)
        return -1;
    if (buffer_.size() + len > kBufferSize) {
        if (!flushBuffer())
            return -1;
        if (len >= kBufferSize) {
            int error = 0;
            if (!WriteAll(fd_, data, len, error)) {
                fail(error);
                return -1;
            }
            return len;
        }
    }
    buffer_.append(data, len);
    return len;
}

bool SafeFile::flushBuffer()
{
    if (buffer_.isEmpty())
        return true;
    int error = 0;
    const bool ok = WriteAll(fd_, buffer_.constData(), buffer_.size(), error);
    buffer_.clear();
    if (!ok)
        fail(error);
    return ok;
}

// The target's folder as the system reads the name (FollowLinks resolved it where it exists): a
// folder that does not exist is not made to exist by taking ".." away as text.
QString SafeFile::folder() const
{
    return QFile::decodeName(folderText(QFile::encodeName(path_)));
}

QString SafeFile::temporaryPrefix() const
{
    return folder() + QStringLiteral("/.") + path_.section(u'/', -1) + u'.';
}

bool SafeFile::nameTemporary()
{
    const QByteArray file = "/proc/self/fd/" + QByteArray::number(fd_);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = temporaryPrefix();
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        if (::linkat(AT_FDCWD, file.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            tell(temp_);
            return true;
        }
        if (errno != EEXIST) {
            fail(errno);
            return false;
        }
    }
    fail(EEXIST);
    return false;
}

bool SafeFile::commit()
{
    return finish(true);
}

bool SafeFile::commitNew()
{
    return finish(false);
}

bool SafeFile::finish(bool replace)
{
    if (fd_ < 0) {
        if (errno_ == 0)
            setErrorString(QStringLiteral("o arquivo não foi aberto"));
        return false;
    }
    bool ok = errno_ == 0 && flushBuffer();
    int error = 0;
    if (ok && !SyncFile(fd_, error)) {
        fail(error);
        ok = false;
    }
    // a file without a name gets one beside the target, which the rename then moves over it
    if (ok && temp_.isEmpty())
        ok = nameTemporary();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && ok && errno != EINTR) {
        fail(errno);
        ok = false;
    }
    const QByteArray temp = QFile::encodeName(temp_);
    const QByteArray target = QFile::encodeName(path_);
    bool linked = false;  // put in place under a second name: the temporary one is still there
    // what was put at the name since open() is not replaced either
    if (ok && replace && refuseUnreplaceable())
        ok = false;
    if (ok && replace && std::rename(temp.constData(), target.constData()) != 0) {
        fail(errno);
        ok = false;
    }
    if (ok && !replace && ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        // a filesystem that cannot rename so: a second name given and the first one taken away does the same
        linked = (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) &&
                 ::link(temp.constData(), target.constData()) == 0;
        if (!linked) {
            fail(errno);
            ok = false;
        }
    }
    if ((!ok || linked) && !temp_.isEmpty())
        ::unlink(temp.constData());
    if (ok) {
        // the rename itself reaches the disk with the folder
        const int dir = ::open(QFile::encodeName(folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!temp_.isEmpty()) {
        temp_.clear();
        tell(temp_);
    }
    QIODevice::close();
    return ok;
}

bool SafeFile::refuseUnreplaceable()
{
    int error = 0;
    const QString what = unreplaceable(path_, error);
    if (what.isEmpty())
        return false;
    fail(error);
    setErrorString(CannotReplaceCause(what));
    return true;
}

void SafeFile::fail(int error)
{
    if (errno_ == 0) {
        errno_ = error == 0 ? EIO : error;
        setErrorString(FileErrorText(errno_));
    }
}

void SafeFile::cancelWriting()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
        tell(temp_);
    }
    buffer_.clear();
    if (isOpen())
        QIODevice::close();
}

}  // namespace rtl
