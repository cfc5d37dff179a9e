// The INI file: letter case ignored in sections, keys and file names; a write changes one line and
// keeps every other byte; only regular files of sane size are read.

#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(IniFile, CaseInsensitiveAndWritesKeepTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Veld.ini");
    write(path, "; configuração da instalação\n[VELD]\nAno=2023\nDLL=\n\n[Outra]\nchave=valor\n");
    const QString found = ini::FindFileNoCase(dir.path(), "VELD.INI");
    EXPECT_EQ(found, path);
    {
        ini::IniFile f(found);
        EXPECT_TRUE(f.Loaded());
        EXPECT_EQ(f.ReadString("veld", "ANO", "x"), "2023");
        EXPECT_EQ(f.ReadString("VELD", "dll", "x"), "");         // present but empty: not the default
        EXPECT_EQ(f.ReadString("VELD", "Servidor", "nada"), "nada");
        EXPECT_TRUE(f.SectionExists("outra"));
        f.WriteString("analytics", "Cidade", QString::fromUtf8("São Paulo"));
        f.WriteString("vElD", "ano", "2024");
    }
    EXPECT_EQ(read(path), QByteArray("; configuração da instalação\n[VELD]\nAno=2024\nDLL=\n\n[Outra]\nchave=valor\n"
                                     "\n[analytics]\nCidade=São Paulo\n"));
    ini::IniFile again(path);
    EXPECT_EQ(again.ReadString("ANALYTICS", "cidade", ""), QString::fromUtf8("São Paulo"));
    EXPECT_EQ(again.ReadSection("veld"), QStringList({"Ano", "DLL"}));
}

// Files as technicians and other programs leave them: one key written, every other byte kept.
TEST(IniFile, WritingOneKeyKeepsEveryOtherByte)
{
    struct Case {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    const QByteArray nul("[VELD]\nDLL=fb\0client\nTERMINAL_SERVICES=S\n", 41);
    const Case cases[] = {
        {"byte-order mark and CRLF, value changed", "\xEF\xBB\xBF[VELD]\r\nano=2023\r\nDLL=\r\n", "VELD", "ano", "2024",
         "\xEF\xBB\xBF[VELD]\r\nano=2024\r\nDLL=\r\n"},
        {"byte-order mark and CRLF, section added", "\xEF\xBB\xBF[VELD]\r\nano=2023\r\n", "analytics", "pais", "Brasil",
         "\xEF\xBB\xBF[VELD]\r\nano=2023\r\n\r\n[analytics]\r\npais=Brasil\r\n"},
        {"NUL byte in a value, later keys", nul, "analytics", "pais", "Brasil", nul + "\n[analytics]\npais=Brasil\n"},
        {"duplicate key: the first one is the key", "[VELD]\nano=2023\nano=2022\n", "veld", "ANO", "2024",
         "[VELD]\nano=2024\nano=2022\n"},
        {"line without =, continuation lines, key added after them",
         "[VELD]\nCaminho_Base_Dados=C:\\VELD_8\\ \\\n    DADOS\\\nlinha sem igual\n\n; região\n[analytics]\ncidade=X\n",
         "VELD", "DLL", "",
         "[VELD]\nCaminho_Base_Dados=C:\\VELD_8\\ \\\n    DADOS\\\nlinha sem igual\nDLL=\n\n; região\n[analytics]\n"
         "cidade=X\n"},
        {"comments after a value and at the end", "[VELD]\nano = 2023   # exercício\n# fim\n", "VELD", "ano", "2024",
         "[VELD]\nano = 2024\n# fim\n"},
        {"blanks in and around a key", "[ VELD ]\n  Caminho Base\t=  x  \n", "veld", "caminho base", "y",
         "[ VELD ]\n  Caminho Base\t=  y\n"},
        {"no line end at the end, key added", "[VELD]\nano=2023", "VELD", "DLL", "x", "[VELD]\nano=2023\nDLL=x"},
        {"no line end at the end, section added", "[VELD]\nano=2023", "analytics", "pais", "Brasil",
         "[VELD]\nano=2023\n\n[analytics]\npais=Brasil\n"},
        {"carriage returns alone", "[VELD]\rano=2023\r", "VELD", "DLL", "x", "[VELD]\rano=2023\rDLL=x\r"},
        {"Windows-1252 text and an unterminated section line", "[VELD]\nCaminho=C:\\S\xe3o Jos\xe9\\\n[analytics\n",
         "VELD", "ano", "2023", "[VELD]\nCaminho=C:\\S\xe3o Jos\xe9\\\n[analytics\nano=2023\n"},
        {"empty file", "", "analytics", "pais", "Brasil", "[analytics]\npais=Brasil\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("VELD.INI");
        write(path, c.before);
        ini::IniFile(path).WriteString(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(read(path), c.after);
        EXPECT_EQ(ini::IniFile(path).ReadString(c.section, c.key, "?"), QString::fromUtf8(c.value));
    }
    // what the NUL byte used to hide
    write(dir.filePath("nul.ini"), nul);
    EXPECT_EQ(ini::IniFile(dir.filePath("nul.ini")).ReadString("VELD", "TERMINAL_SERVICES", "N"), "S");
    // a value with a line break would make lines of its own
    EXPECT_THROW(ini::IniFile(dir.filePath("nul.ini")).WriteString("analytics", "cidade", "X\n[VELD]\nano=1"),
                 rtl::Exception);
    EXPECT_EQ(read(dir.filePath("nul.ini")), nul);
}

TEST(IniFile, MissingFileReadsEmptyAndUnwritableFileRaises)
{
    QTemporaryDir dir;
    ini::IniFile f(dir.filePath("nao_existe/VELD.INI"));
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(f.Error().isEmpty());
    EXPECT_EQ(f.ReadString("VELD", "ano", "padrão"), QString::fromUtf8("padrão"));
    EXPECT_THROW(f.WriteString("VELD", "ano", "2023"), rtl::Exception);
    EXPECT_EQ(ini::FindFileNoCase(dir.path() + "/", "VELD.INI"), dir.path() + "/VELD.INI");
}

// What is not a regular file of sane size is neither read nor rewritten, and never waited for.
TEST(IniFile, OnlyRegularFilesOfSaneSizeAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString folder = dir.filePath("pasta.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString big = dir.filePath("grande.ini");
    QByteArray bigText = "[VELD]\nano=2023\n;" + QByteArray(int(ini::IniFile::MaxSize), 'x') + '\n';
    write(big, bigText);
    const QString limit = dir.filePath("limite.ini");
    QByteArray limitText = "[VELD]\nano=2023\n;";
    limitText += QByteArray(int(ini::IniFile::MaxSize) - limitText.size() - 1, 'x') + '\n';
    write(limit, limitText);

    const struct {
        QString path;
        const char* error;
    } refused[] = {
        {fifo, "não é um arquivo comum"},
        {zero, "não é um arquivo comum"},
        {folder, "não é um arquivo comum"},
        {big, "tem mais de 1 MB"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        // read on a thread of its own: a read that waits for a writer fails the test, not the run
        auto done = std::make_shared<std::promise<QString>>();
        std::future<QString> error = done->get_future();
        std::thread([path = r.path, done] { done->set_value(ini::IniFile(path).Error()); }).detach();
        if (error.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waited";
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
            continue;
        }
        const QString e = error.get();
        EXPECT_TRUE(e.contains(QString::fromUtf8(r.error))) << e.toStdString();
        EXPECT_TRUE(e.contains(r.path)) << e.toStdString();
        ini::IniFile f(r.path);
        EXPECT_FALSE(f.Loaded());
        EXPECT_EQ(f.ReadString("VELD", "ano", "?"), "?");
        EXPECT_THROW(f.WriteString("analytics", "pais", "Brasil"), rtl::Exception);
    }
    EXPECT_EQ(read(big), bigText);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ini::IniFile atLimit(limit);
    EXPECT_TRUE(atLimit.Loaded());
    EXPECT_EQ(atLimit.ReadString("VELD", "ano", "?"), "2023");
}

}  // namespace
