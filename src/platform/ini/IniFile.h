#pragma once
// Windows-style INI file: sections, keys and values matched without regard to letter case.
// The file is read when the object is made and written through on every change, so callers
// create one for each use and nothing of the file is cached between uses.

#include <QString>
#include <QStringList>
#include <memory>

namespace ini {

class IniFile {
public:
    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& FileName() const { return fileName_; }
    // True when the file existed and could be read.
    bool Loaded() const { return loaded_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;  // the keys of a section

    // Each write saves the whole file, keeping the other sections, keys and comments.
    // Raises rtl::Exception when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

private:
    void save();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString fileName_;
    bool loaded_ = false;
};

// The path of `name` inside `folder`, found without regard to letter case; when no such file
// exists, `folder` + `name` as given. `folder` may end with a separator or not.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace ini
