// The configuration file: any bytes load without harm, and writing one key under any section and key
// name either changes that key alone (every other key of the sections looked at keeps its value, and
// the key reads back as written) or is refused and leaves the file byte for byte as it was.
//
// Input: three bytes giving the lengths of a section name, a key name and a value, those texts, then
// the file. An input too short for its lengths is all file, written as the analytics client does on
// first use ([analytics] first_open=1).

#include "FuzzSupport.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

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

QByteArray fileBytes()
{
    QFile f(g_path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A value as it reads back: without the blanks at its ends.
QString trimmedValue(QString v)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!v.isEmpty() && blank(v.back()))
        v.chop(1);
    while (!v.isEmpty() && blank(v.front()))
        v.remove(0, 1);
    return v;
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
    QString section = QStringLiteral("analytics");
    QString key = QStringLiteral("first_open");
    QString value = QStringLiteral("1");
    if (size >= 3 && size_t(3 + data[0] + data[1] + data[2]) <= size) {
        const uint8_t* at = data + 3;
        section = fuzz::Text(at, data[0]);
        at += data[0];
        key = fuzz::Text(at, data[1]);
        at += data[1];
        value = fuzz::Text(at, data[2]);
        at += data[2];
        size -= size_t(at - data);
        data = at;
    }
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString looked[] = {QStringLiteral("VELD"), QStringLiteral("analytics"), section};
    std::vector<Section> before;
    const QByteArray bytesBefore = fileBytes();
    bool existed = false;
    bool written = false;
    {
        ini::IniFile f(g_path);
        for (const QString& s : looked)
            before.push_back(read(f, s));
        for (const char* k : {"ano", "DLL", "Servidor", "SO_Servidor", "Caminho_Base_Dados", "TERMINAL_SERVICES"})
            f.ReadString(QStringLiteral("veld"), QString::fromLatin1(k), QString());
        existed = f.ValueExists(section, key);
        try {
            f.WriteString(section, key, value);
            written = true;
        } catch (const rtl::Exception&) {
        }
    }
    if (!written) {
        FUZZ_CHECK(fileBytes() == bytesBefore);
        QFile::remove(g_path);
        return 0;
    }
    ini::IniFile again(g_path);
    FUZZ_CHECK(again.ReadString(section, key, QStringLiteral("(none)")) == trimmedValue(value));
    for (size_t i = 0; i < before.size(); ++i) {
        const bool same = looked[i].compare(section, Qt::CaseInsensitive) == 0;
        Section after = read(again, looked[i]);
        qsizetype at = -1;
        for (qsizetype k = 0; same && k < after.keys.size() && at < 0; ++k)
            if (after.keys[k].compare(key, Qt::CaseInsensitive) == 0)
                at = k;
        if (same && !existed) {
            // the new key, wherever its section's first header is
            FUZZ_CHECK(at >= 0);
            after.keys.removeAt(at);
            after.values.removeAt(at);
        } else if (at >= 0) {
            after.values[at] = before[i].values.value(at);
        }
        FUZZ_CHECK(after.keys == before[i].keys);
        FUZZ_CHECK(after.values == before[i].values);
    }
    // once there, a key written only when missing is left alone
    const QByteArray bytesAfter = fileBytes();
    FUZZ_CHECK(!ini::IniFile(g_path).WriteStringIfMissing(section, key, QStringLiteral("outro")));
    FUZZ_CHECK(fileBytes() == bytesAfter);
    QFile::remove(g_path);
    return 0;
}
