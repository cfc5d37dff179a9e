#pragma once
// Windows-style INI file: sections, keys and values matched without regard to letter case.
//
// The file is read once, when the object is made, so callers create one for each use and nothing
// of the file is kept between uses. Only a regular file of at most MaxSize bytes is read; anything
// else (a folder, a pipe, a device, a larger file) is left unread and Error() says why.
//
// Reading follows the Windows rules: a line "[name]" opens a section, "key=value" gives a key
// (blanks around both trimmed), lines starting with ";" or "#" are comments, and of a key written
// twice in a section the first one counts. Any other line is kept and ignored.
//
// Writing one key changes that key's line, or adds one to its section (or the section at the end
// of the file), and keeps every other byte of the file as it was: line ends, a byte-order mark,
// comments, unknown lines, order, duplicates. The new content replaces the file atomically
// (temporary file and rename in the same folder). A file that exists but could not be read is
// never rewritten.

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    QStringList ReadSection(const QString& section) const;  // the keys of a section, in file order

    // Raises rtl::Exception when the file was not read (Error()) or cannot be written, and for a
    // value holding a line break (it would make lines of its own).
    void WriteString(const QString& section, const QString& key, const QString& value);

    // The bytes as read (or as last written).
    const QByteArray& Data() const { return data_; }

private:
    enum class Kind { Other, Blank, Comment, Section, Key };
    struct Line {
        int begin = 0;       // first byte of the line
        int end = 0;         // end of its text, before the line break
        int next = 0;        // start of the next line (after the break)
        Kind kind = Kind::Other;
        QString name;        // section or key, trimmed
        int valueBegin = 0;  // a key's value: from the first non-blank after "="
    };
    void parse();
    // Index of the key's line (the first in the section), or -1.
    int findKey(const QString& section, const QString& key) const;
    QByteArray lineBreak() const;
    void save(const QByteArray& data);

    QString fileName_;
    QByteArray data_;
    std::vector<Line> lines_;
    bool loaded_ = false;
    QString error_;
};

// The path of `name` inside `folder`, found without regard to letter case; when no such file
// exists, `folder` + `name` as given. `folder` may end with a separator or not.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace ini
