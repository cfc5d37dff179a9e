#pragma once
// A file written in full or not at all.
//
// The bytes go to a temporary file in the target's folder, one without a name where the file system
// makes such files (a process killed while writing then leaves nothing behind). commit() puts it in
// place only when every write, the final flush, the sync and the close succeeded; then it renames it
// over the target. The
// temporary file gets the previous file's permission bits, and its owner, group and extended attributes
// (the access-control lists among them) as far as the user may give them: root always, the owner its
// own groups. A new file gets what any program would give it (0666 less the umask). A name that is a
// symbolic link stands for the file the link names: that file is replaced, and the link stays.
// Only a regular file the user may write is ever replaced: a folder, a device, a pipe, a socket or a
// circle of links at the name, or a file the user may not write (read-only, or another user's), is
// refused at open() and again just before the rename, and stays as it was (nothing is ever opened
// there, so a pipe without a reader holds nothing).
// On any failure, and when the object goes away without a commit, the temporary file is removed and
// the previous file stays exactly as it was. errorString() then names the cause in the words a user
// reads ("disco cheio", "sem permissão", ...), without the file's name (a folder where no file can be
// made is named).
//
// Writes are buffered here and every system call's result is looked at: a short write, ENOSPC, EDQUOT
// or EFBIG (a file size limit, with SIGXFSZ ignored) make this write and every later one fail, and the
// commit fails too. A caller that writes through a QIODevice-based encoder (QPdfWriter, a recorder)
// therefore cannot end with a file cut short that reports success.

#include <QIODevice>
#include <QString>

namespace rtl {

// The cause of a failed file operation (an errno value) as a user reads it, in Portuguese.
QString FileErrorText(int error);

// Writes all `len` bytes to `fd` (at offset `at`, or where the file stands when `at` is negative),
// going on after interruptions; false with the errno in `error` otherwise (a write that takes nothing
// is a full device, ENOSPC).
bool WriteAll(int fd, const char* data, qint64 len, int& error, qint64 at = -1);
// fsync, where the file system has it (EINVAL and EROFS say it has not: nothing to wait for); false
// with the errno in `error` when it failed.
bool SyncFile(int fd, int& error);

// The file a name stands for: symbolic links followed as the system follows them, to the file they
// name, which may not exist yet. A link's target is read as it is written in the link and, when
// relative, taken from the folder the link really lies in (a ".." after a linked folder leaves the
// folder the link points to, not the one its name passes through). The result is absolute, its folder
// free of links and of "." and "..", wherever that folder exists: the name `readlink -f` gives. A
// circle of links (or a chain longer than the system follows) ends on a link.
QString FollowLinks(const QString& path);

// Whether `path` names no file: the part of its last name before the extension is blank ("", "   ",
// "   .pdf", "pasta/ ").
bool NamesNoFile(const QString& path);

// What stands at `path` when it is not something the user may write over, as a user reads it after
// "ele já existe e": "é uma pasta", "é um dispositivo", "é um pipe", "é um socket", "é um link", "é um
// círculo de links...", or, for a regular file the user may not write, "é somente leitura". Empty
// when nothing is there or a regular file the user may write is, and when the name cannot be looked
// at (the writer then says why). The name itself is looked at: a caller for whom a link stands for
// its file follows it first.
QString CannotReplace(const QString& path);
// The cause of a refusal of what CannotReplace found, without the file's name:
// "ele já existe e é um dispositivo; foi deixado como está".
QString CannotReplaceCause(const QString& what);

// Told the name of a temporary file when it gets one (at the commit, or when it is made where files
// cannot be made without a name), and an empty name once that name is gone (put in place or
// removed): a program that a signal ends at once removes it. One for the process, set before any
// file is written; none by default.
using TemporaryFileObserver = void (*)(const QString& temporary);
void SetTemporaryFileObserver(TemporaryFileObserver observer);

class SafeFile : public QIODevice {
public:
    explicit SafeFile(const QString& path);
    ~SafeFile() override;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Only QIODevice::WriteOnly (Truncate implied). False, with errorString(), when the temporary
    // file cannot be made.
    bool open(OpenMode mode) override;
    // Flushes, syncs and renames over the target. False, with errorString(), when anything failed; the
    // temporary file is gone either way and the object is closed.
    bool commit();
    // The same for a file that must not exist yet: fails with EEXIST, changing nothing, when one does.
    bool commitNew();
    // Whether the file put in place will be, to everyone but its content, the file it replaces: the same
    // owner, group, permission bits and extended attributes, and no other name (a hard link) left with
    // the old text. True for a new file. Known after open(); a caller to whom this matters writes in
    // some other way when it is false.
    bool keepsEverything() const { return keepsEverything_; }
    // Drops what was written; the target stays as it was. close() without a commit does the same.
    void cancelWriting();
    void close() override { cancelWriting(); }

    // The errno of the first failure, 0 while nothing failed.
    int error() const { return errno_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool flushBuffer();
    bool finish(bool replace);
    QString temporaryPrefix() const;
    bool nameTemporary();
    bool refuseUnreplaceable();
    QString folder() const;
    void fail(int error);

    QString path_;
    QString temp_;
    int fd_ = -1;
    int errno_ = 0;
    bool keepsEverything_ = false;
    QByteArray buffer_;
};

}  // namespace rtl
