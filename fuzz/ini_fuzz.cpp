// The configuration file: any bytes load without harm, and writing one key (as the analytics
// client does on first use) keeps every key of the section the program reads.

#include "FuzzSupport.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString g_path;

struct Section {
    QStringList keys;
    QStringList values;
};

Section read(const ini::IniFile& f, const QString& section)
{
    Section s;
    s.keys = f.ReadSection(section);
    for (const QString& k : s.keys)
        s.values << f.ReadString(section, k, QStringLiteral("(none)"));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseBrazilianSettings();
    // Every write syncs the file to disk: in memory where the machine has such a folder.
    const QDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    g_path = dir.filePath(QStringLiteral("veld-fuzz-%1.ini").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Section before;
    {
        ini::IniFile f(g_path);
        before = read(f, QStringLiteral("VELD"));
        for (const char* key : {"ano", "DLL", "Servidor", "SO_Servidor", "Caminho_Base_Dados", "TERMINAL_SERVICES"})
            f.ReadString(QStringLiteral("veld"), QString::fromLatin1(key), QString());
        f.SectionExists(QStringLiteral("analytics"));
        f.WriteString(QStringLiteral("analytics"), QStringLiteral("first_open"), QStringLiteral("1"));
    }
    const ini::IniFile again(g_path);
    const Section after = read(again, QStringLiteral("VELD"));
    FUZZ_CHECK(after.keys == before.keys);
    FUZZ_CHECK(after.values == before.values);
    FUZZ_CHECK(again.ReadString(QStringLiteral("analytics"), QStringLiteral("first_open"), QString()) == QLatin1String("1"));
    QFile::remove(g_path);
    return 0;
}
