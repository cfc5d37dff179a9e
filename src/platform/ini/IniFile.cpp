#include "platform/ini/IniFile.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Texts stay UTF-8 bytes: no wide-character conversion is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace ini {

struct IniFile::Impl {
    CSimpleIniA ini{true /*utf8*/, false /*multi key*/, false /*multi line*/};
};

namespace {
std::string u8(const QString& s) { return s.toUtf8().toStdString(); }
}  // namespace

IniFile::IniFile(const QString& fileName) : impl_(std::make_unique<Impl>()), fileName_(fileName)
{
    impl_->ini.SetSpaces(false);
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray data = f.readAll();
        loaded_ = impl_->ini.LoadData(data.constData(), size_t(data.size())) >= 0;
    }
}

IniFile::~IniFile() = default;

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const char* v = impl_->ini.GetValue(u8(section).c_str(), u8(key).c_str(), nullptr);
    return v ? QString::fromUtf8(v) : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int v = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const
{
    const QString v = ReadString(section, key, QString()).trimmed();
    if (v.isEmpty())
        return fallback;
    return v != QLatin1String("0");
}

bool IniFile::SectionExists(const QString& section) const
{
    return impl_->ini.GetSection(u8(section).c_str()) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return impl_->ini.GetValue(u8(section).c_str(), u8(key).c_str(), nullptr) != nullptr;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    CSimpleIniA::TNamesDepend keys;
    impl_->ini.GetAllKeys(u8(section).c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& k : keys)
        out << QString::fromUtf8(k.pItem);
    return out;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    impl_->ini.SetValue(u8(section).c_str(), u8(key).c_str(), u8(value).c_str());
    save();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    if (impl_->ini.Delete(u8(section).c_str(), u8(key).c_str()))
        save();
}

void IniFile::EraseSection(const QString& section)
{
    if (impl_->ini.Delete(u8(section).c_str(), nullptr))
        save();
}

void IniFile::save()
{
    std::string out;
    impl_->ini.Save(out);
    // Written to a temporary file and renamed, so a failed write never leaves half a file.
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.data(), qint64(out.size())) != qint64(out.size()) ||
        !f.commit())
        throw rtl::Exception(QStringLiteral("Unable to write to %1").arg(fileName_));
    loaded_ = true;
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
