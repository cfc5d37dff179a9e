// The INI file: letter case ignored in sections, keys and file names; a write changes one line and
// keeps every other byte; only regular files of sane size are read.

#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A write that raised prints why (in a child process, where the test cannot see it otherwise).
bool written(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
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

// One key written into a file: the file before, the key and its value, and the file after.
struct WriteCase {
    const char* what;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Files as technicians and other programs leave them: one key written, every other byte kept.
TEST(IniFile, WritingOneKeyKeepsEveryOtherByte)
{
    const WriteCase cases[] = {
        {"byte-order mark and CRLF, value changed", "\xEF\xBB\xBF[VELD]\r\nano=2023\r\nDLL=\r\n", "VELD", "ano", "2024",
         "\xEF\xBB\xBF[VELD]\r\nano=2024\r\nDLL=\r\n"},
        {"byte-order mark and CRLF, section added", "\xEF\xBB\xBF[VELD]\r\nano=2023\r\n", "analytics", "pais", "Brasil",
         "\xEF\xBB\xBF[VELD]\r\nano=2023\r\n\r\n[analytics]\r\npais=Brasil\r\n"},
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
        {"Windows-1252 text, a key added in Windows-1252",
         "[VELD]\r\nCaminho_Base_Dados=/dados/Cont\xe1" "bil/VELD_8/\r\n", "analytics", "cidade", "São José",
         "[VELD]\r\nCaminho_Base_Dados=/dados/Cont\xe1" "bil/VELD_8/\r\n\r\n[analytics]\r\ncidade=S\xe3o Jos\xe9\r\n"},
        {"Windows-1252 text, a value changed after bytes Windows leaves undefined",
         "; \x80 \x81\x8d\x8f\x90\x9d \xff\n[Se\xe7\xe3o]\nobs = \x93x\x94 ; \xe1\n", "seção", "OBS", "“€ Š” \u0081",
         "; \x80 \x81\x8d\x8f\x90\x9d \xff\n[Se\xe7\xe3o]\nobs = \x93\x80 \x8a\x94 \x81\n"},
        {"UTF-8 text, a key added in UTF-8", "[VELD]\nCaminho=/dados/Contábil/\n", "VELD", "obs", "€ à",
         "[VELD]\nCaminho=/dados/Contábil/\nobs=€ à\n"},
        {"empty file", "", "analytics", "pais", "Brasil", "[analytics]\npais=Brasil\n"},
    };
    QTemporaryDir dir;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("VELD.INI");
        write(path, c.before);
        ini::IniFile(path).WriteString(c.section, c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(read(path), c.after);
        EXPECT_EQ(ini::IniFile(path).ReadString(c.section, c.key, "?"), QString::fromUtf8(c.value));
    }
    // a value starting with a zero-width no-break space (the byte-order mark's character) keeps it
    const QString marked = QChar(0xFEFF) + QStringLiteral("2024");
    write(dir.filePath("marca.ini"), "[VELD]\nano=2023\n");
    ini::IniFile(dir.filePath("marca.ini")).WriteString("VELD", "ano", marked);
    EXPECT_EQ(read(dir.filePath("marca.ini")), QByteArray("[VELD]\nano=\xEF\xBB\xBF" "2024\n"));
    EXPECT_EQ(ini::IniFile(dir.filePath("marca.ini")).ReadString("VELD", "ano", "?"), marked);
    // a value with a line break would make lines of its own, one with a NUL no text
    const QByteArray plain = "[VELD]\nano=2023\n";
    write(dir.filePath("plain.ini"), plain);
    for (const QString& value : {QStringLiteral("X\n[VELD]\nano=1"), QStringLiteral("fb") + QChar(0) + "client"}) {
        EXPECT_THROW(ini::IniFile(dir.filePath("plain.ini")).WriteString("analytics", "cidade", value), rtl::Exception);
        EXPECT_EQ(read(dir.filePath("plain.ini")), plain);
    }
}

// A file saved in Windows' 8-bit code page (Notepad's "ANSI") reads as Windows-1252 and is written in
// it.
TEST(IniFile, Windows1252FilesAreReadAndStayWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    // every byte from blank on, each read as Windows reads it
    QByteArray all;
    for (int b = 0x20; b <= 0xFF; ++b)
        all += char(b);
    const QByteArray before = "[VELD]\r\nCaminho_Base_Dados=/dados/Cont\xe1" "bil/VELD_8/\r\ntodos=" + all + "\r\n";
    write(path, before);
    {
        const ini::IniFile f(path);
        EXPECT_EQ(f.ReadString("VELD", "Caminho_Base_Dados", "?"), QString::fromUtf8("/dados/Contábil/VELD_8/"));
        const QString got = f.ReadString("VELD", "todos", "?");
        ASSERT_EQ(got.size(), all.size() - 1);  // the blank at its start is not the value's
        const struct {
            int byte;
            char16_t read;
        } some[] = {{0x21, u'!'}, {0x7E, u'~'}, {0x7F, 0x7F}, {0x80, u'€'}, {0x81, 0x81}, {0x82, u'‚'}, {0x83, u'ƒ'},
                    {0x8A, u'Š'}, {0x8C, u'Œ'}, {0x8D, 0x8D}, {0x8E, u'Ž'}, {0x8F, 0x8F}, {0x90, 0x90}, {0x91, u'‘'},
                    {0x92, u'’'}, {0x93, u'“'}, {0x94, u'”'}, {0x96, u'–'}, {0x97, u'—'}, {0x98, u'˜'}, {0x99, u'™'},
                    {0x9C, u'œ'}, {0x9D, 0x9D}, {0x9E, u'ž'}, {0x9F, u'Ÿ'}, {0xA0, 0xA0}, {0xE1, u'á'}, {0xFF, u'ÿ'}};
        for (const auto& s : some)
            EXPECT_EQ(got.at(s.byte - 0x21).unicode(), s.read) << std::hex << s.byte;
        // written back, every byte is the same one
        ini::IniFile(path).WriteString("VELD", "todos", got);
        EXPECT_EQ(read(path), before);
    }

    // What Windows-1252 cannot hold is not written: the file stays as it was, in one encoding.
    const struct {
        const char* what;
        QString section, key, value;
        const char* cause;
    } refused[] = {
        {"a value", "analytics", "cidade", QString::fromUtf8("Łódź"),
         "o valor \"Łódź\" de \"cidade\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do "
         "arquivo"},
        {"a character outside the first plane", "VELD", "Caminho_Base_Dados", QString::fromUtf8("/dados/𝄞/"),
         "o valor \"/dados/𝄞/\" de \"Caminho_Base_Dados\" tem caracteres que não existem em Windows-1252 (ANSI), a "
         "codificação do arquivo"},
        {"a control character Windows-1252 has no byte for", "VELD", "obs", QString(QChar(0x80)),
         "o valor \"\u0080\" de \"obs\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do "
         "arquivo"},
        {"a key's name", "VELD", QString::fromUtf8("Πόλη"), "x",
         "o nome \"Πόλη\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do arquivo"},
        {"a section's name", QString::fromUtf8("Ελλάδα"), "x", "x",
         "o nome \"Ελλάδα\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do arquivo"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        try {
            ini::IniFile(path).WriteString(r.section, r.key, r.value);
            ADD_FAILURE() << "written";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"") + path +
                                       "\" (" + QString::fromUtf8(r.cause) + ").");
        }
        EXPECT_EQ(read(path), before);
    }
    // nor a value whose bytes would make the file UTF-8, and read as another text
    write(path, "[VELD]\nobs=\xe9\n");
    EXPECT_THROW(ini::IniFile(path).WriteString("VELD", "obs", QString::fromUtf8("Ã©")), rtl::Exception);
    EXPECT_EQ(read(path), QByteArray("[VELD]\nobs=\xe9\n"));
    // ... while one that only leaves ASCII is written (the file is then UTF-8 and ASCII alike)
    ini::IniFile(path).WriteString("VELD", "obs", "e");
    EXPECT_EQ(read(path), QByteArray("[VELD]\nobs=e\n"));

    // The encoding is the file's at the moment of the write, whatever it was when the object read it.
    write(path, "[VELD]\nano=2023\n");
    ini::IniFile utf8(path);
    write(path, "[VELD]\nano=2023\nCaminho_Base_Dados=/dados/Cont\xe1" "bil/\n");  // another program, meanwhile
    ini::IniFile ansi(path);
    utf8.WriteString("analytics", "cidade", QString::fromUtf8("São José"));
    EXPECT_EQ(read(path), QByteArray("[VELD]\nano=2023\nCaminho_Base_Dados=/dados/Cont\xe1" "bil/\n\n[analytics]\n"
                                     "cidade=S\xe3o Jos\xe9\n"));
    EXPECT_EQ(utf8.ReadString("VELD", "Caminho_Base_Dados", "?"), QString::fromUtf8("/dados/Cont\u00e1bil/"));
    write(path, "[VELD]\nCaminho_Base_Dados=/dados/Contábil/\n");  // and back in UTF-8
    EXPECT_TRUE(ansi.WriteStringIfMissing("analytics", "cidade", QString::fromUtf8("São José")));
    EXPECT_EQ(read(path), QByteArray("[VELD]\nCaminho_Base_Dados=/dados/Contábil/\n\n[analytics]\ncidade=São José\n"));
    EXPECT_EQ(ansi.Data(), read(path));
}

// VELD.INI is written in Windows-1252 by the suite's Windows programs and edited in UTF-8 editors,
// which keep the old bytes and add their lines in UTF-8: each line reads in the encoding it is valid
// in, with the UTF-8 mark or without. A key goes in as Windows-1252 where a line is not UTF-8 and
// there is no mark, and as UTF-8 otherwise; every line not written keeps its bytes.
TEST(IniFile, AFileInTwoEncodingsReadsEachLineInItsOwn)
{
    const QByteArray mixed = "; caf\xe9\r\n[VELD]\r\nCaminho_Base_Dados=/dados/Contábil/VELD_8/\r\n"
                             "cidade=S\xe3o Jos\xe9\r\n";
    const QByteArray marked = "\xEF\xBB\xBF[VELD]\nCaminho_Base_Dados=/dados/Contábil/\n  Observa\xe7\xe3o = caf\xe9\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    for (const QByteArray& bytes : {mixed, marked}) {
        SCOPED_TRACE(bytes.toStdString());
        write(path, bytes);
        const ini::IniFile f(path);
        EXPECT_EQ(f.ReadString("VELD", "Caminho_Base_Dados", "?").left(15), QString::fromUtf8("/dados/Contábil"));
        EXPECT_EQ(f.ReadString("VELD", "cidade", "?"), bytes == mixed ? QString::fromUtf8("São José") : "?");
        EXPECT_EQ(f.ReadString("VELD", QString::fromUtf8("observação"), "?"),
                  bytes == marked ? QString::fromUtf8("café") : "?");
    }

    const WriteCase cases[] = {
        {"no mark: a key added in Windows-1252", mixed, "VELD", "obs", "Exercício € 2024",
         mixed + "obs=Exerc\xed" "cio \x80 2024\r\n"},
        {"no mark: a section added in Windows-1252", mixed, "Região", "ano", "2024",
         mixed + "\r\n[Regi\xe3o]\r\nano=2024\r\n"},
        {"no mark: a UTF-8 line written again goes in as Windows-1252, its key's name too",
         "; caf\xe9\n[VELD]\nObservação = x\nCaminho_Base_Dados=/dados/Contábil/\n", "veld", "OBSERVAÇÃO", "chá",
         "; caf\xe9\n[VELD]\nObserva\xe7\xe3o = ch\xe1\nCaminho_Base_Dados=/dados/Contábil/\n"},
        {"no mark: a section whose name Windows-1252 has not is kept as it is",
         "[Ελλάδα]\nx=1\n; caf\xe9\n", "Ελλάδα", "y", "é", "[Ελλάδα]\nx=1\ny=\xe9\n; caf\xe9\n"},
        {"no mark: the only Windows-1252 line written in ASCII leaves the file all UTF-8",
         "[VELD]\nCaminho_Base_Dados=/dados/Contábil/\nobs=caf\xe9\n", "VELD", "obs", "cafe",
         "[VELD]\nCaminho_Base_Dados=/dados/Contábil/\nobs=cafe\n"},
        {"the UTF-8 mark: a key added in UTF-8", marked, "VELD", "cidade", "São José", marked + "cidade=São José\n"},
        {"the UTF-8 mark: a Windows-1252 line written again goes in as UTF-8, its key's name too", marked, "VELD",
         "observação", "chá", "\xEF\xBB\xBF[VELD]\nCaminho_Base_Dados=/dados/Contábil/\n  Observação = chá\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        write(path, c.before);
        ini::IniFile(path).WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(read(path), c.after);
        EXPECT_EQ(ini::IniFile(path).ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "?"),
                  QString::fromUtf8(c.value));
    }

    // What Windows-1252 cannot hold is not written where the lines go in as Windows-1252: in the
    // value, or in the key's name as the file has it, in its line written again.
    const QByteArray greek = mixed + "Πόλη=Atenas\r\n";
    const struct {
        const char* what;
        const char* key;
        const char* value;
        const char* cause;
    } refused[] = {
        {"a value", "cidade", "Łódź",
         "o valor \"Łódź\" de \"cidade\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do "
         "arquivo"},
        {"the key's name", "πόλη", "Esparta",
         "o nome \"Πόλη\" tem caracteres que não existem em Windows-1252 (ANSI), a codificação do arquivo"},
        {"a value that would read as UTF-8", "cidade", "Ã©",
         "com o valor \"Ã©\" de \"cidade\", ele não seria mais lido na codificação em que está"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        write(path, greek);
        try {
            ini::IniFile(path).WriteString("VELD", QString::fromUtf8(r.key), QString::fromUtf8(r.value));
            ADD_FAILURE() << "written";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"") + path +
                                       "\" (" + QString::fromUtf8(r.cause) + ").");
        }
        EXPECT_EQ(read(path), greek);
    }
}

// A value holding half of a UTF-16 pair is no text in any encoding: it is refused, and the file stays
// as it was.
TEST(IniFile, HalfOfAUtf16PairIsRefusedInEveryEncoding)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* encoding;
    } files[] = {
        {"UTF-8", "[VELD]\nobs=x\n", "UTF-8"},
        {"Windows-1252", "[VELD]\nobs=caf\xe9\n", "Windows-1252 (ANSI)"},
        {"UTF-8 with its mark and a Windows-1252 line", "\xEF\xBB\xBF[VELD]\nobs=caf\xe9\n", "UTF-8"},
        {"UTF-16", test::Utf16File("[VELD]\r\nobs=x\r\n"), "UTF-16"},
        {"UTF-16 without its mark", test::Utf16File("[VELD]\r\nobs=x\r\n", true).mid(2), "UTF-16"},
    };
    const QString values[] = {QStringLiteral("a") + QChar(0xD800) + "b", QStringLiteral("a") + QChar(0xDBFF),
                              QChar(0xDC00) + QStringLiteral("b"), QString(QChar(0xDC00)) + QChar(0xD800)};
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    for (const auto& f : files) {
        for (const QString& value : values) {
            SCOPED_TRACE(std::string(f.what) + " " + QByteArray::number(value.at(0).unicode(), 16).toStdString());
            // the key's line written again, and a key added
            for (const bool added : {false, true}) {
                const QString key = added ? QStringLiteral("nova") : QStringLiteral("obs");
                write(path, f.bytes);
                try {
                    if (added)
                        ini::IniFile(path).WriteStringIfMissing("VELD", key, value);
                    else
                        ini::IniFile(path).WriteString("VELD", key, value);
                    ADD_FAILURE() << "written";
                } catch (const rtl::Exception& e) {
                    EXPECT_EQ(e.Message(),
                              QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"%1\" (o valor \"%2\" "
                                                "de \"%3\" tem caracteres que não existem em %4, a codificação do arquivo).")
                                  .arg(path, value, key, QString::fromLatin1(f.encoding)));
                }
                EXPECT_EQ(read(path), f.bytes);
            }
        }
    }
    // a pair whole is a character
    write(path, "[VELD]\nobs=x\n");
    ini::IniFile(path).WriteString("VELD", "obs", QString::fromUtf8("𝄞"));
    EXPECT_EQ(read(path), QByteArray("[VELD]\nobs=𝄞\n"));
}

// A file saved as UTF-16 with its byte-order mark (Notepad's "Unicode"), in either byte order, reads
// as Windows reads it, and stays UTF-16 with its mark and line ends when a key is written.
TEST(IniFile, Utf16FilesAreReadAndStayUtf16)
{
    const QString before = QString::fromUtf8("; instalação\r\n[VELD]\r\nano=2023\r\n"
                                             "Caminho_Base_Dados=C:\\VELD_8\\São José\\\r\n");
    const QString city = QString::fromUtf8("São José 𝄞");  // a character outside the first plane too
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        write(path, test::Utf16File(before, big));
        {
            ini::IniFile f(path);
            EXPECT_TRUE(f.SectionExists("VELD"));
            EXPECT_EQ(f.ReadString("veld", "ANO", "?"), "2023");
            EXPECT_EQ(f.ReadString("VELD", "Caminho_Base_Dados", "?"), QString::fromUtf8("C:\\VELD_8\\São José\\"));
            EXPECT_FALSE(f.Blank());
            f.WriteString("VELD", "ano", "2024");
            EXPECT_TRUE(f.WriteStringIfMissing("analytics", "cidade", city));
            EXPECT_FALSE(f.WriteStringIfMissing("analytics", "cidade", "Recife"));
            EXPECT_EQ(f.Data(), read(path));
        }
        QString after = before;
        after.replace("ano=2023", "ano=2024");
        after += "\r\n[analytics]\r\ncidade=" + city + "\r\n";
        EXPECT_EQ(read(path).toHex().toStdString(), test::Utf16File(after, big).toHex().toStdString());
        EXPECT_EQ(ini::IniFile(path).ReadString("analytics", "cidade", "?"), city);
    }
    // the mark alone is an empty file
    write(path, test::Utf16File(QString()));
    EXPECT_TRUE(ini::IniFile(path).Blank());
    ini::IniFile(path).WriteString("VELD", "ano", "2023");
    EXPECT_EQ(read(path), test::Utf16File("[VELD]\nano=2023\n"));

    // What is not UTF-16 (half a character, a surrogate without its pair) is read as far as it
    // goes but never rewritten: the file stays byte for byte as it was.
    const QByteArray broken[] = {
        test::Utf16File("[VELD]\r\nano=2023\r\n") + 'x',
        test::Utf16File("[VELD]\r\nano=2023\r\nDLL=") + QByteArray("\x00\xD8", 2) + test::Utf16File("\r\n").mid(2),
    };
    for (const QByteArray& b : broken) {
        SCOPED_TRACE(b.toHex().toStdString());
        write(path, b);
        ini::IniFile f(path);
        EXPECT_EQ(f.ReadString("VELD", "ano", "?"), "2023");
        try {
            f.WriteString("analytics", "pais", "Brasil");
            ADD_FAILURE() << "written";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(),
                      QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"") + path +
                          QString::fromUtf8("\" (ele está em UTF-16, mas nem todos os seus bytes formam "
                                            "texto UTF-16 válido)."));
        }
        EXPECT_EQ(read(path), b);
    }
}

// NUL bytes are no text in UTF-8 or Windows-1252. Falling as in UTF-16 text (saved without its mark,
// as iconv does) they are read as that and stay so; any other file holding them is refused by name,
// never read and never written.
TEST(IniFile, NulBytesAreUtf16WithoutItsMarkOrRefused)
{
    const QString before = QString::fromUtf8("; instalação\r\n[VELD]\r\nano=2023\r\n"
                                             "Caminho_Base_Dados=/dados/Contábil/VELD_8/\r\nobs=€ 𝄞\r\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        write(path, test::Utf16File(before, big).mid(2));
        {
            ini::IniFile f(path);
            EXPECT_EQ(f.ReadString("veld", "ANO", "?"), "2023");
            EXPECT_EQ(f.ReadString("VELD", "Caminho_Base_Dados", "?"), QString::fromUtf8("/dados/Contábil/VELD_8/"));
            EXPECT_EQ(f.ReadString("VELD", "obs", "?"), QString::fromUtf8("€ 𝄞"));
            f.WriteString("VELD", "ano", "2024");
            EXPECT_TRUE(f.WriteStringIfMissing("analytics", "cidade", QString::fromUtf8("São José")));
        }
        QString after = before;
        after.replace("ano=2023", "ano=2024");
        after += QString::fromUtf8("\r\n[analytics]\r\ncidade=São José\r\n");
        EXPECT_EQ(read(path).toHex().toStdString(), test::Utf16File(after, big).mid(2).toHex().toStdString());
        // a key that would leave too few Latin characters to tell it UTF-16 is not written
        const QByteArray small = test::Utf16File("[VELD]\r\n", big).mid(2);
        write(path, small);
        EXPECT_THROW(ini::IniFile(path).WriteString("VELD", "obs", QString(40, QChar(0x4E2D))), rtl::Exception);
        EXPECT_EQ(read(path), small);
    }

    const QByteArray text = "[VELD]\r\nano=2023\r\nTERMINAL_SERVICES=S\r\n";
    const QByteArray utf16 = test::Utf16File(QString::fromLatin1(text)).mid(2);
    QByteArray utf32;
    for (const char c : text)
        utf32 += QByteArray(1, c) + QByteArray(3, '\0');
    QByteArray mostlyCjk("[\0", 2);
    for (int i = 0; i < 20; ++i)
        mostlyCjk += "\x2d\x4e";
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"a NUL in a value", QByteArray("[VELD]\nDLL=fb\0client\nTERMINAL_SERVICES=S\n", 40)},
        {"zeros after the text, as a crash leaves them", text + QByteArray(64, '\0')},
        {"zeros only", QByteArray(4096, '\0')},
        {"one NUL", QByteArray(1, '\0')},
        {"the UTF-8 mark and a NUL", QByteArray("\xEF\xBB\xBF[VELD]\nano=2023\0\n", 21)},
        {"UTF-16 without its mark and half a character", utf16 + 'x'},
        {"UTF-16 without its mark and a surrogate without its pair", utf16 + QByteArray("\x00\xD8\r\0\n\0", 6)},
        {"UTF-16 without its mark and a NUL character", utf16 + QByteArray(2, '\0')},
        {"UTF-16 without its mark, starting with a character that is not Latin", "\x2d\x4e" + utf16},
        {"mostly characters that are not Latin", mostlyCjk},
        {"UTF-32", utf32},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        write(path, r.bytes);
        const QString error =
            QString::fromUtf8("O arquivo de configuração \"%1\" tem bytes nulos sem ser texto UTF-16 e não foi lido.")
                .arg(path);
        ini::IniFile f(path);
        EXPECT_FALSE(f.Loaded());
        EXPECT_EQ(f.Error(), error);
        EXPECT_EQ(f.ReadString("VELD", "TERMINAL_SERVICES", "N"), "N");
        try {
            f.WriteString("analytics", "pais", "Brasil");
            ADD_FAILURE() << "written";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), error);
        }
        EXPECT_EQ(read(path), r.bytes);
        // nor when the file gets them after it was read
        write(path, text);
        ini::IniFile earlier(path);
        write(path, r.bytes);
        EXPECT_THROW(earlier.WriteString("analytics", "pais", "Brasil"), rtl::Exception);
        EXPECT_THROW(earlier.WriteStringIfMissing("VELD", "ano", "2024"), rtl::Exception);
        EXPECT_EQ(read(path), r.bytes);
    }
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

// A writer works on the file as it is, not as it was read: keys another program wrote meanwhile stay,
// and a key to be written only when missing is left as the other program wrote it.
TEST(IniFile, AWriteWorksOnTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    write(path, "[VELD]\nano=2023\n");
    ini::IniFile mine(path);
    ini::IniFile(path).WriteString("analytics", "cidade", "Recife");  // another program, meanwhile
    EXPECT_FALSE(mine.WriteStringIfMissing("analytics", "cidade", ""));
    EXPECT_EQ(mine.ReadString("analytics", "cidade", "?"), "Recife");
    mine.WriteString("analytics", "pais", "Brasil");
    EXPECT_TRUE(mine.WriteStringIfMissing("analytics", "first_open", "N"));
    EXPECT_EQ(read(path), QByteArray("[VELD]\nano=2023\n\n[analytics]\ncidade=Recife\npais=Brasil\nfirst_open=N\n"));
    EXPECT_EQ(mine.Data(), read(path));
}

// A file at the read limit is written; a write that would take it past the limit is refused, and the
// file stays readable.
TEST(IniFile, AWriteThatWouldPassTheReadLimitIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    QByteArray text = "[VELD]\nano=2023\n;";
    text += QByteArray(int(ini::IniFile::MaxSize) - text.size() - 1 - 4, 'x') + '\n';  // room for "x=1\n"
    write(path, text);
    ini::IniFile f(path);
    f.WriteString("VELD", "x", "1");
    const QByteArray full = read(path);
    EXPECT_EQ(full.size(), ini::IniFile::MaxSize);
    EXPECT_EQ(ini::IniFile(path).ReadString("VELD", "x", "?"), "1");
    try {
        f.WriteString("analytics", "first_open", "N");
        ADD_FAILURE() << "written";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"") + path +
                                   QString::fromUtf8("\" (o arquivo passaria de 1 MB e não seria mais lido)."));
    }
    EXPECT_EQ(read(path), full);
    EXPECT_TRUE(ini::IniFile(path).Loaded());
}

// A section or key is written only under a name that reads back as the same name.
TEST(IniFile, NamesThatWouldNotReadBackAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    const QByteArray before = "[VELD]\nano=2023\n";
    write(path, before);
    const struct {
        QString section, key;
    } refused[] = {
        {"analytics]\n[VELD", "ano"}, {"a]b", "k"}, {"a=b", "k"}, {" VELD", "ano"}, {"VELD\t", "ano"},
        {"", "k"}, {"linha\r", "k"}, {"VELD", "a=b"}, {"VELD", "a]b"}, {"VELD", ";ano"},
        {"VELD", "#ano"}, {"VELD", "[ano"}, {"VELD", " ano"}, {"VELD", "ano\t"}, {"VELD", "an\no"},
        {"VELD", ""}, {"VELD", QString(QChar(0xD800))}, {"VELD", QChar(0xFEFF) + QStringLiteral("ano")},
        {"VELD", QStringLiteral("a") + QChar(0) + "b"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE((r.section + " / " + r.key).toStdString());
        EXPECT_THROW(ini::IniFile(path).WriteString(r.section, r.key, "2024"), rtl::Exception);
        EXPECT_THROW(ini::IniFile(path).WriteStringIfMissing(r.section, r.key, "2024"), rtl::Exception);
        EXPECT_EQ(read(path), before);
    }
    // the same characters inside a name, where they read back, are fine
    const struct {
        QString section, key;
    } accepted[] = {{"a[b", "k;#["}, {"VELD", "Caminho Base"}, {QString::fromUtf8("Seção"), QString::fromUtf8("chave=")}};
    for (const auto& a : accepted) {
        SCOPED_TRACE((a.section + " / " + a.key).toStdString());
        if (a.key.endsWith(u'=')) {
            EXPECT_THROW(ini::IniFile(path).WriteString(a.section, a.key, "v"), rtl::Exception);
            continue;
        }
        ini::IniFile(path).WriteString(a.section, a.key, "v");
        EXPECT_EQ(ini::IniFile(path).ReadString(a.section, a.key, "?"), "v");
    }
}

// The installation's VELD.INI belongs to user 1001 and group 2000 (mode 0660), and user 1005 reads it
// through its access-control list. Whoever writes a key (root, its owner, a member of its group, in a
// folder they may write or not), the file stays the same file to everyone.
TEST(IniFileWriters, TheFileKeepsItsOwnerGroupModeAndAccessList)
{
    const struct {
        const char* who;
        uid_t uid;
        std::vector<gid_t> groups;
        mode_t folder;
    } writers[] = {
        {"root", 0, {}, 0755},
        {"its owner, a member of its group", 1001, {2000}, 0777},
        {"its owner, not a member of its group", 1001, {}, 0777},
        {"a member of its group", 1002, {2000}, 0777},
        {"a member of its group, in a folder it may not write", 1002, {2000}, 0755},
    };
    const QByteArray acl = test::AccessList(6, 6, 0, {1005});
    const QByteArray before = "[VELD]\nano=2023\n";
    for (const auto& w : writers) {
        SCOPED_TRACE(w.who);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), w.folder), 0);
        const QString path = dir.filePath("VELD.INI");
        const QByteArray name = QFile::encodeName(path);
        write(path, before);
        ASSERT_EQ(::chown(name.constData(), 1001, 2000), 0);
        ASSERT_EQ(::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
        ASSERT_EQ(statOf(path).st_mode & 07777, 0660u);

        const int status = test::InChild([&] { test::BecomeUser(w.uid, w.uid, w.groups); },
                                         [&] { return written([&] { ini::IniFile(path).WriteString("analytics", "first_open", "N"); }); });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read(path), before + "\n[analytics]\nfirst_open=N\n");
        const struct stat st = statOf(path);
        EXPECT_EQ(st.st_uid, 1001u);
        EXPECT_EQ(st.st_gid, 2000u);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        QByteArray now(256, '\0');
        now.truncate(int(::getxattr(name.constData(), "system.posix_acl_access", now.data(), size_t(now.size()))));
        EXPECT_EQ(now.toHex().toStdString(), acl.toHex().toStdString());
        EXPECT_EQ(filesIn(dir), QStringList{"VELD.INI"});
        // the others still read it: another member of the group, and the user of the access list
        for (const uid_t reader : {1003u, 1005u}) {
            const int read = test::InChild(
                [&] { test::BecomeUser(reader, reader, reader == 1003u ? std::vector<gid_t>{2000} : std::vector<gid_t>{}); },
                [&] {
                    const ini::IniFile f(path);
                    return f.ReadString("VELD", "ano", "?") == "2023" && f.ReadString("analytics", "first_open", "?") == "N";
                });
            EXPECT_EQ(read, 0) << "user " << reader;
        }
    }
}

// A second name (hard link) sees the change too; a symbolic link stays a link to the file it names.
TEST(IniFileWriters, LinksStayLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD.INI");
    const QString second = dir.filePath("copia.ini");
    const QString shortcut = dir.filePath("atalho.ini");
    write(path, "[VELD]\nano=2023\n");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_EQ(::symlink("VELD.INI", QFile::encodeName(shortcut).constData()), 0);
    ini::IniFile(path).WriteString("analytics", "pais", "Brasil");
    ini::IniFile(shortcut).WriteString("analytics", "cidade", "Recife");
    const QByteArray after = "[VELD]\nano=2023\n\n[analytics]\npais=Brasil\ncidade=Recife\n";
    EXPECT_EQ(read(path), after);
    EXPECT_EQ(read(second), after);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(QFileInfo(shortcut).symLinkTarget(), path);
    EXPECT_EQ(filesIn(dir), QStringList({"VELD.INI", "atalho.ini", "copia.ini"}));
}

// Two copies of the program write keys of their own at the same moment while a third reads: no key
// is lost and no read sees a file half written. [VELD] comes after the section written, so that every
// change moves it. Replaced by rename, and changed in place (the file has a second name).
TEST(IniFileWriters, ProgramsWritingAtOnceKeepEachOthersKeys)
{
    constexpr int rounds = 100;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "by rename");
        QTemporaryDir dir;
        const QString path = dir.filePath("VELD.INI");
        write(path, "[analytics]\n\n[VELD]\nano=2023\nDLL=fbclient\n");
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("copia.ini")).constData()), 0);
        }
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        // every child waits until all of them are made, then they start together
        const auto start = [&](const std::function<bool()>& body) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1);
                ::_exit(body() ? 0 : 1);
            }
            return pid;
        };
        std::vector<pid_t> children;
        for (const char* prefix : {"a", "b"})
            children.push_back(start([&, prefix] {
                return written([&] {
                    for (int i = 0; i < rounds; ++i)
                        ini::IniFile(path).WriteString("analytics", prefix + QString::number(i), QString::number(i));
                });
            }));
        children.push_back(start([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            qsizetype seen = 0;
            while (seen < 2 * rounds && std::chrono::steady_clock::now() < until) {
                const ini::IniFile f(path);
                const QStringList keys = f.ReadSection("analytics");
                bool whole = f.Loaded() && f.Data().endsWith("\n\n[VELD]\nano=2023\nDLL=fbclient\n") && keys.size() >= seen;
                for (const QString& key : keys)
                    whole = whole && f.ReadString("analytics", key, "?") == key.mid(1);
                if (!whole) {
                    std::fprintf(stderr, "read:\n%s\n", f.Data().constData());
                    return false;
                }
                seen = keys.size();
            }
            return seen == 2 * rounds;
        }));
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid;
        }
        const ini::IniFile f(path);
        for (int i = 0; i < rounds; ++i)
            for (const char* prefix : {"a", "b"})
                EXPECT_EQ(f.ReadString("analytics", prefix + QString::number(i), "?"), QString::number(i));
        EXPECT_EQ(f.ReadSection("analytics").size(), 2 * rounds);
        EXPECT_EQ(f.ReadString("VELD", "DLL", "?"), "fbclient");
        if (linked) {
            EXPECT_EQ(read(dir.filePath("copia.ini")), f.Data());
        }
        EXPECT_EQ(filesIn(dir).size(), linked ? 2 : 1);
    }
}

// A write limit (RLIMIT_FSIZE, SIGXFSZ ignored) stands for a full disk: replaced by rename or changed
// in place, the file stays byte for byte as it was, nothing is left beside it, and the cause is named.
TEST(IniFileWriters, AWriteLimitLeavesTheOldFileAsItWas)
{
    QByteArray before = "[VELD]\nano=2023\n";
    for (int i = 0; before.size() < 40 * 1024; ++i)
        before += "; linha de comentário " + QByteArray::number(i) + "\n";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "by rename");
        QTemporaryDir dir;
        const QString path = dir.filePath("VELD.INI");
        write(path, before);
        if (linked) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("copia.ini")).constData()), 0);
        }
        const int status = test::InChild(
            [] { test::LimitWrites(48 * 1024); },
            [&] {
                try {
                    // a key near the top: every byte after it moves
                    ini::IniFile(path).WriteString("VELD", "Caminho_Base_Dados", QString(20 * 1024, u'x'));
                    return false;
                } catch (const rtl::Exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    return e.Message() == QString::fromUtf8("Não foi possível gravar o arquivo de configuração \"") + path +
                                              QString::fromUtf8("\" (o arquivo passou do tamanho máximo permitido).");
                }
            });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(read(path) == before);
        EXPECT_EQ(statOf(path).st_size, before.size());
        EXPECT_EQ(filesIn(dir).size(), linked ? 2 : 1);
        EXPECT_EQ(statOf(path).st_nlink, linked ? 2u : 1u);
    }
}

}  // namespace
