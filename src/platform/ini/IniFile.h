#pragma once
// Windows-style INI file: sections, keys and values matched without regard to letter case.
//
// The file is read once, when the object is made, so callers create one for each use and nothing
// of the file is kept between uses. Only a regular file of at most MaxSize bytes is read; anything
// else (a folder, a pipe, a device, a larger file) is left unread and Error() says why. A reader
// waits (a few seconds at most) while another copy of the program changes the file.
//
// Reading follows the Windows rules: a line "[name]" opens a section, "key=value" gives a key
// (blanks around both trimmed), lines starting with ";" or "#" are comments, and of a key written
// twice in a section the first one counts. Any other line is kept and ignored.
//
// A file is UTF-16 in either byte order when it starts with its byte-order mark (what Windows' own
// INI routines read, and what Notepad writes as "Unicode"); a file holding NUL bytes is UTF-16
// without its mark when they fall as in UTF-16 text of Latin characters; any other holding NUL bytes
// is no text, and is neither read nor written (Error() says so). In any other file, with the UTF-8
// mark or without, each line is read in the encoding it is valid in: UTF-8 (plain ASCII too), or
// else Windows-1252, the 8-bit code page of the suite's Windows machines (Notepad's "ANSI"). The
// file is shared with the suite's Windows programs and edited in UTF-8 editors too, which keep the
// old lines and add theirs in UTF-8. A key is written in the file's encoding at that moment: UTF-16
// stays UTF-16 (with its mark or without); in any other file the lines written (the key's own, a
// section's added) go in as Windows-1252 when a line is not UTF-8 and the file has no UTF-8 mark,
// which is how the Windows programs read it, and as UTF-8 otherwise. A key whose characters that
// encoding has not (or that holds half of a UTF-16 pair) is not written.
//
// Writing one key writes that key's line again, or adds one to its section (or the section at the
// end of the file), and keeps every other byte of the file as it was: line ends, a byte-order mark,
// comments, unknown lines, order, duplicates. A UTF-16 file whose bytes are not all valid UTF-16 (a
// half character, an unpaired surrogate) is read but never rewritten. The file is read again for
// each write, under a lock that the program's other copies respect, so that no writer drops the
// keys of another; the object then holds the file as written. The file stays the same file to
// everyone: where a new file can have its owner, group, permission bits and access-control lists
// and it has no other name (hard link), the new content replaces it atomically (temporary file and
// rename in the same folder); otherwise (a file of another user, a folder without write
// permission) the file is changed in place, the old bytes kept in memory and put back when any
// step fails. A file that exists but could not be read is never rewritten, and neither is one the
// write would take past MaxSize.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ini {

class IniFile {
public:
    static constexpr qint64 MaxSize = 1024 * 1024;

    explicit IniFile(const QString& fileName);
    IniFile(IniFile&&) = default;
    IniFile& operator=(IniFile&&) = default;

    const QString& FileName() const { return fileName_; }
    // True when the file existed and was read.
    bool Loaded() const { return loaded_; }
    // Why a file that exists was not read (Portuguese, names the file); empty when it was read or
    // does not exist.
    const QString& Error() const { return error_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // True when the file holds nothing but blank lines (a byte-order mark alone included).
    bool Blank() const;
    QStringList ReadSection(const QString& section) const;  // the keys of a section, in file order

    // Raises rtl::Exception (Portuguese, naming the file and the cause) when the file was not read
    // (Error()) or cannot be written, for a value holding a line break (it would make lines of its
    // own) or a NUL, for a section or key name that would not read back as the same name: empty,
    // holding a line break, a NUL, "]" or "=", with blanks at its ends, or starting with ";", "#" or
    // "[", and for a name or value that the file's encoding cannot hold (none holds half of a UTF-16
    // pair).
    void WriteString(const QString& section, const QString& key, const QString& value);
    // The same, only when the file (as it is under the lock) has no such key; false, and the object
    // holds the file as it is, when it has one.
    bool WriteStringIfMissing(const QString& section, const QString& key, const QString& value);

    // The bytes as read (or as last written), in the file's own encoding.
    const QByteArray& Data() const { return data_; }

private:
    enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE, NotText };
    static Encoding encodingOf(const QByteArray& data);
    // A file's text as UTF-8 (a UTF-16 mark as a UTF-8 mark); for a file that is not UTF-16, whose
    // encoding is that of the lines written into it, each line in the one it is valid in.
    static QByteArray toText(const QByteArray& data, Encoding encoding);
    // Text in an encoding; nothing when it has a character the encoding has not.
    static std::optional<QByteArray> fromText(const QByteArray& text, Encoding encoding);
    enum class Kind { Other, Blank, Comment, Section, Key };
    struct Line {
        int begin = 0;       // first byte of the line
        int end = 0;         // end of its text, before the line break
        int next = 0;        // start of the next line (after the break)
        Kind kind = Kind::Other;
        QString name;        // section or key, trimmed
        int valueBegin = 0;  // a key's value: from the first non-blank after "="
    };
    static std::vector<Line> parse(const QByteArray& data);
    // Index of the key's line (the first in the section), or -1.
    static int findKey(const std::vector<Line>& lines, const QString& section, const QString& key);
    // A change of a text: its bytes from `from` to `to` (where lines start or end, or its end)
    // become `text`, the lines written.
    struct Edit {
        int from = 0;
        int to = 0;
        QByteArray text;
    };
    // The change of `data` (parsed as `lines`) that writes the key.
    static Edit edit(const QByteArray& data, const std::vector<Line>& lines, const QString& section,
                     const QString& key, const QByteArray& value);
    bool write(const QString& section, const QString& key, const QString& value, bool onlyIfMissing);
    void adopt(const QByteArray& data, Encoding encoding);

    QString fileName_;
    QByteArray data_;  // the file's bytes
    QByteArray text_;  // what the lines index: the file's text as UTF-8 (data_ itself when all UTF-8)
    std::vector<Line> lines_;
    bool loaded_ = false;
    QString error_;
};

// The path of `name` inside `folder`, found without regard to letter case; when no such file
// exists, `folder` + `name` as given. `folder` may end with a separator or not.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace ini
