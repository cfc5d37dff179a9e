#include "platform/rtl/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

bool writeAll(int fd, const char* data, qint64 len, int& error)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, data, size_t(len));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {  // nothing taken and no error: the device is full
            error = ENOSPC;
            return false;
        }
        data += n;
        len -= n;
    }
    return true;
}

}  // namespace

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

SafeFile::SafeFile(const QString& path) : path_(path) {}

SafeFile::~SafeFile()
{
    discard();
}

bool SafeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly)) {
        setErrorString(QStringLiteral("modo de abertura não suportado"));
        return false;
    }
    errno_ = 0;
    const QFileInfo info(path_);
    // A file without a name in the target's folder: a process killed while writing leaves nothing.
    // Where the file system makes none, a named one.
    int fd = ::open(QFile::encodeName(info.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray pattern = QFile::encodeName(temporaryPrefix() + QStringLiteral("XXXXXX"));
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            temp_ = QFile::decodeName(pattern);
            tell(temp_);
        }
    }
    if (fd < 0) {
        fail(errno);
        return false;
    }
    fd_ = fd;
    // The target's permission bits stay; a new file gets what any program would give it.
    struct stat st {};
    const QByteArray target = QFile::encodeName(path_);
    const mode_t mode_bits = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777)
                                                                                         : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode_bits) != 0) {
        fail(errno);
        discard();
        return false;
    }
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
            if (!writeAll(fd_, data, len, error)) {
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
    const bool ok = writeAll(fd_, buffer_.constData(), buffer_.size(), error);
    buffer_.clear();
    if (!ok)
        fail(error);
    return ok;
}

QString SafeFile::temporaryPrefix() const
{
    const QFileInfo info(path_);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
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
    if (fd_ < 0) {
        if (errno_ == 0)
            setErrorString(QStringLiteral("o arquivo não foi aberto"));
        return false;
    }
    bool ok = errno_ == 0 && flushBuffer();
    if (ok && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(errno);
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
    if (ok && std::rename(temp.constData(), QFile::encodeName(path_).constData()) != 0) {
        fail(errno);
        ok = false;
    }
    if (ok) {
        // the rename itself reaches the disk with the folder
        const int dir = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    } else if (!temp_.isEmpty()) {
        ::unlink(temp.constData());
    }
    if (!temp_.isEmpty()) {
        temp_.clear();
        tell(temp_);
    }
    QIODevice::close();
    return ok;
}

void SafeFile::cancelWriting()
{
    discard();
}

void SafeFile::fail(int error)
{
    if (errno_ == 0) {
        errno_ = error == 0 ? EIO : error;
        setErrorString(FileErrorText(errno_));
    }
}

void SafeFile::discard()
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
