// The INI file: letter case ignored in sections, keys and file names; writes keep the rest.

#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    const QByteArray text = read(path);
    EXPECT_TRUE(text.contains("; configuração da instalação"));
    EXPECT_TRUE(text.contains("chave=valor"));
    EXPECT_TRUE(text.contains("Ano=2024"));
    ini::IniFile again(path);
    EXPECT_EQ(again.ReadString("ANALYTICS", "cidade", ""), QString::fromUtf8("São Paulo"));
    EXPECT_EQ(again.ReadSection("veld"), QStringList({"Ano", "DLL"}));
}

TEST(IniFile, MissingFileReadsEmptyAndUnwritableFileRaises)
{
    QTemporaryDir dir;
    ini::IniFile f(dir.filePath("nao_existe/VELD.INI"));
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.ReadString("VELD", "ano", "padrão"), QString::fromUtf8("padrão"));
    EXPECT_THROW(f.WriteString("VELD", "ano", "2023"), rtl::Exception);
    EXPECT_EQ(ini::FindFileNoCase(dir.path() + "/", "VELD.INI"), dir.path() + "/VELD.INI");
}

}  // namespace
