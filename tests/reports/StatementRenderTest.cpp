// The command-line renderer on generated municipalities: the statements it writes, and how it ends
// when a statement stops or the installation is unusable.

#include "ReportsSupport.h"

#include "SampleData.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Zip.h"
#include "support/Spreadsheet.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Saida = test::Exit;

Saida render(const QStringList& args)
{
    // as from a session that names no runtime folder (a service, su, a container)
    return test::Execute(QStringLiteral(STATEMENT_RENDER_PROGRAM), args, {QStringLiteral("XDG_RUNTIME_DIR")});
}

// The same with a file size limit of `bytes`, the signal it raises ignored: a write past it fails as
// on a disk that fills up.
Saida renderWithin(qint64 bytes, const QStringList& args)
{
    return test::Execute(QStringLiteral("bash"),
                         QStringList{"-c", "trap '' XFSZ; ulimit -f " + QString::number(bytes / 1024) + "; exec \"$0\" \"$@\"",
                                     QStringLiteral(STATEMENT_RENDER_PROGRAM)}
                             + args,
                         {QStringLiteral("XDG_RUNTIME_DIR")});
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class StatementRender : public testing::Test {
protected:
    void SetUp() override
    {
        sample::Options o;
        o.outDir = dir.path();
        o.scale = sample::Scale::Small;
        sample::Generate(o);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The municipality's name with a character no font of the statements has.
    void nameWithACharacterTheFontsLack(const QString& database) const
    {
        db::SqlConnection conn;
        test::Connect(conn, database);
        db::SqlQuery q(&conn);
        q.SetSQL("UPDATE CADCLI SET CLNT1 = 'Prefeitura Municipal de Santa' || ASCII_CHAR(127) || ' Aurora'");
        ASSERT_EQ(q.ExecSQL(), 1);
    }
    // The entity's exercise is lost (NULL): the program says so as it starts, and goes on.
    void entityWithoutExercise() const
    {
        db::SqlConnection conn;
        test::Connect(conn, sample::LayoutFor(dir.path(), 2023).yearDb);
        db::SqlQuery q(&conn);
        q.SetSQL("UPDATE CADCLI SET MEXER = NULL");
        ASSERT_EQ(q.ExecSQL(), 1);
    }
    // One outstanding commitment loses its organ: statement 01 stops with its message.
    void orphanOneCommitment() const
    {
        db::SqlConnection conn;
        test::Connect(conn, sample::LayoutFor(dir.path(), 2023).yearDb);
        db::SqlQuery q(&conn);
        q.SetSQL("UPDATE DESPES SET CODLO_ANT = NULL WHERE PKEMP = (SELECT FIRST 1 E.PKEMP FROM DESPES E "
                 "JOIN DESDIS D ON D.FICHA = E.FICHA JOIN DESFOR F ON F.CODIF = E.CODIF "
                 "WHERE D.BALCO LIKE '3211%' AND E.VADEM > 0)");
        ASSERT_EQ(q.ExecSQL(), 1);
    }
    QTemporaryDir dir;
};

TEST_F(StatementRender, WritesStatements01And03)
{
    struct Caso {
        QStringList args;
        const char* file;
        const char* title;  // null: not a PDF
    };
    const Caso casos[] = {
        {{"--quadro", "1"}, "q1.pdf", "QUADRO Nº 01 - DEMONSTRATIVO DE RESTOS A PAGAR - CONSOLIDADO"},
        {{"--quadro", "3"}, "q3.pdf", "QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX"},
        {{"--quadro", "3", "--hide-zero"}, "q3-saldo.pdf", "QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX"},
        {{"--quadro", "3"}, "q3.xlsx", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.file);
        const Saida s = render(QStringList{"--ini-dir", dir.path(), "--out", path(c.file)} + c.args);
        EXPECT_EQ(s.code, 0) << s.err.toStdString();
        EXPECT_EQ(s.err, "") << "nothing that reads as a fault";
        ASSERT_TRUE(QFileInfo(path(c.file)).size() > 0);
        if (c.title) {
            const QString words = rep::PdfWords(path(c.file));
            EXPECT_TRUE(words.contains(QString::fromUtf8(c.title)));
            EXPECT_TRUE(words.contains("EXERCÍCIO: 2023"));
            // the shared print settings: the author, PDF/A metadata
            const QString info = rep::PdfInfo(path(c.file));
            EXPECT_TRUE(info.contains(QRegularExpression("Author: +Tarquend Sociedade Civil Ltda. - Software")));
            EXPECT_TRUE(info.contains(QRegularExpression("Metadata Stream: +yes")));
        }
    }
    // hiding zero balances leaves lines out of the generated municipality's statement
    EXPECT_LT(rep::PdfText(path("q3-saldo.pdf")).count('\n'), rep::PdfText(path("q3.pdf")).count('\n'));
}

// The five statements of one generated municipality, each written once as PDF and as XLSX for the
// spreadsheet tests.
class StatementFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        sample::Options o;
        o.outDir = dir->path();
        o.scale = sample::Scale::Small;
        sample::Generate(o);
        for (int quadro = 1; quadro <= 5; ++quadro)
            for (const QString& out : {pdf(quadro), xlsx(quadro)}) {
                const Saida s = render({"--ini-dir", dir->path(), "--quadro", QString::number(quadro), "--out", out});
                failures += s.code == 0 ? QString() : s.err;
            }
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(failures.isEmpty()) << failures.toStdString(); }
    static QString pdf(int quadro) { return dir->filePath(QStringLiteral("q%1.pdf").arg(quadro)); }
    static QString xlsx(int quadro) { return dir->filePath(QStringLiteral("q%1.xlsx").arg(quadro)); }
    static QTemporaryDir* dir;
    static QString failures;
};

QTemporaryDir* StatementFiles::dir = nullptr;
QString StatementFiles::failures;

// Every number a sheet holds, as written in its XML: cell values, column widths, row heights.
QStringList SheetNumbers(const QString& xlsx)
{
    QFile f(xlsx);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    QStringList numbers;
    for (int sheet = 1;; ++sheet) {
        const QString xml = QString::fromUtf8(report::ZipEntry(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
        if (xml.isEmpty())
            break;
        static const QRegularExpression value(QStringLiteral("<v>([^<]*)</v>")), width(QStringLiteral(" width=\"([^\"]*)\"")),
            height(QStringLiteral(" ht=\"([^\"]*)\""));
        for (const QRegularExpression* re : {&value, &width, &height})
            for (auto m = re->globalMatch(xml); m.hasNext();)
                numbers << m.next().captured(1);
    }
    return numbers;
}

TEST_F(StatementFiles, SpreadsheetNumbersAreTheAmountsOfThePdfUnderBrazilianSettings)
{
    // the test runs under pt_BR (decimal comma): a number in the sheet's XML must still be written
    // with a dot, or a spreadsheet program drops its cents
    ASSERT_EQ(qEnvironmentVariable("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    static const QRegularExpression xmlNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression pdfAmount(QStringLiteral("-?\\d{1,3}(\\.\\d{3})*,\\d\\d\\b"));
    for (int quadro = 1; quadro <= 5; ++quadro) {
        SCOPED_TRACE(quadro);
        const QStringList numbers = SheetNumbers(xlsx(quadro));
        ASSERT_FALSE(numbers.isEmpty());
        for (const QString& n : numbers)
            ASSERT_TRUE(xmlNumber.match(n).hasMatch()) << n.toStdString();
        // the amounts are the numbers that are not dates (a day's serial is no amount)
        const test::Sheet sheet = test::ReadSheet(xlsx(quadro));
        ASSERT_TRUE(sheet.ok);
        QSet<QString> sheetAmounts;
        for (const test::SheetCell& c : sheet.cells)
            if (c.number && !c.IsDate())
                sheetAmounts.insert(rep::Money(c.raw.toDouble()));
        // every amount of the PDF, cents included, is a number of the sheet
        const QString text = rep::PdfText(pdf(quadro));
        int amounts = 0;
        for (auto m = pdfAmount.globalMatch(text); m.hasNext(); ++amounts) {
            const QString amount = m.next().captured(0);
            EXPECT_TRUE(sheetAmounts.contains(amount)) << amount.toStdString();
        }
        EXPECT_GT(amounts, 0);
    }
}

TEST_F(StatementFiles, SpreadsheetShowsEveryValueOfThePdfWholeAndTheTitleOnce)
{
    struct Caso {
        const char* title;
        const char* head;  // a column head
        int tables;        // how many tables print it (once each, however many pages they take)
    };
    const Caso casos[] = {
        {"QUADRO Nº 01 - DEMONSTRATIVO DE RESTOS A PAGAR - CONSOLIDADO", "PODER / ORGÃO", 1},
        {"QUADRO Nº 02 - RELAÇÃO CONSOLIDADE RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS NO EXERCÍCIO", "CREDOR", 3},
        {"QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX", "SALDO TOTAL", 1},
        {"QUADRO Nº 04 - DEMONSTRAÇÃO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO", "Títulos", 1},
        {"QUADRO Nº 05 - DEMONSTRATIVO DE CRÉDITOS ADICIONAIS", "TIPO DE CRÉDITO", 1},
    };
    static const QRegularExpression pdfDate(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4}\\b"));
    for (int quadro = 1; quadro <= 5; ++quadro) {
        SCOPED_TRACE(quadro);
        const Caso& caso = casos[quadro - 1];
        const test::Sheet sheet = test::ReadSheet(xlsx(quadro));
        ASSERT_TRUE(sheet.ok);
        EXPECT_EQ(sheet.name, QStringLiteral("Quadro 0%1").arg(quadro));

        int titles = 0, heads = 0;
        QSet<QString> dates;
        for (const test::SheetCell& c : sheet.cells) {
            titles += c.text == QString::fromUtf8(caso.title);
            heads += c.text == QString::fromUtf8(caso.head);
            if (c.IsDate())
                dates.insert(test::Shown(c));
        }
        // every text and number wholly visible
        EXPECT_EQ(test::CutCells(sheet), QStringList());
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(heads, caso.tables);
        // every date of the PDF is a date cell
        const QString text = rep::PdfText(pdf(quadro));
        for (auto m = pdfDate.globalMatch(text); m.hasNext();) {
            const QString date = m.next().captured(0);
            EXPECT_TRUE(dates.contains(date)) << date.toStdString();
        }
        if (quadro == 2 || quadro == 5) {
            EXPECT_FALSE(dates.isEmpty());
        }
    }
}

TEST_F(StatementRender, StopsWithTheMessageWhenAStatementCannotBePrinted)
{
    ASSERT_NO_FATAL_FAILURE(orphanOneCommitment());
    Saida s = render({"--ini-dir", dir.path(), "--quadro", "1", "--out", path("q1.pdf")});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.err.contains(QString::fromUtf8("Operação Cancelada!\nExistem Registros de Restos a Pagar sem Poder e "
                                                 "Orgão Definidos,")))
        << s.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("q1.pdf")));

    // statement 03 does not read commitments
    s = render({"--ini-dir", dir.path(), "--quadro", "3", "--out", path("q3.pdf")});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();

    // a folder without an installation
    QTemporaryDir vazio;
    s = render({"--ini-dir", vazio.path(), "--quadro", "3", "--out", path("nada.pdf")});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.err.contains(QString::fromUtf8("Base de Dados do sistema não encontrada"))) << s.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("nada.pdf")));
}

// A command line that cannot be used is the one failure of a kind of its own: status 2, what is wrong
// and the usage, with nothing read or written. --help shows the usage and ends well.
TEST(StatementRenderUsage, AnUnusableCommandLineEndsWithStatus2AndTheUsage)
{
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name); };
    Saida s = render({"--help"});
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.out.startsWith("Uso: statement-render --ini-dir PASTA --quadro 1..5 --out ARQUIVO"))
        << s.out.toStdString();
    EXPECT_EQ(s.err, "");
    const struct {
        QStringList args;
        const char* why;
    } usos[] = {
        {{"--ini-dir", dir.path(), "--quadro", "6", "--out", path("q6.pdf")}, "o quadro vai de 1 a 5, não \"6\""},
        {{"--ini-dir", dir.path(), "--quadro", "3"}, "informe --out"},
        {{"--ini-dir", dir.path(), "--quadro", "3", "--out"}, "falta o valor de --out"},
        {{"--ini-dir", dir.path(), "--quadro=3", "--out", path("q3.pdf"), "--zero"}, "opção desconhecida: --zero"},
    };
    for (const auto& u : usos) {
        SCOPED_TRACE(u.why);
        s = render(u.args);
        EXPECT_EQ(s.code, 2);
        EXPECT_TRUE(s.err.startsWith(QString::fromUtf8("statement-render: %1\n").arg(QString::fromUtf8(u.why))))
            << s.err.toStdString();
        EXPECT_TRUE(s.err.contains("Uso: statement-render --ini-dir PASTA --quadro 1..5 --out ARQUIVO"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A message the program shows and then goes on after (the exercise lost from the entity's register,
// shown while it starts) stops the statement before its file is made: the earlier statement stays
// byte for byte, nothing is left beside it, and the message is the only one.
TEST_F(StatementRender, AMessageTheProgramGoesOnAfterKeepsTheEarlierStatement)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("saida"));
    const QString saida = dir.filePath("saida");
    const struct {
        const char* quadro;
        const char* file;
    } casos[] = {{"5", "q5.pdf"}, {"5", "q5.xlsx"}, {"1", "q1.pdf"}};
    QList<QByteArray> earlier;
    for (const auto& c : casos) {
        const Saida s = render({"--ini-dir", dir.path(), "--quadro", c.quadro, "--out", saida + "/" + c.file});
        ASSERT_EQ(s.code, 0) << s.err.toStdString();
        earlier << contents(saida + "/" + c.file);
    }
    ASSERT_NO_FATAL_FAILURE(entityWithoutExercise());
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].file);
        const QString out = saida + "/" + casos[i].file;
        const Saida s = render({"--ini-dir", dir.path(), "--quadro", casos[i].quadro, "--out", out});
        EXPECT_EQ(s.code, 1);
        EXPECT_EQ(s.err,
                  QString::fromUtf8("Atenção: Data ou Número Inválido.\n Verifique se os dados digitados estão dentro "
                                    "da faixa permitida! O seguinte Erro Ocorreu:'' is not a valid integer value\n"));
        EXPECT_TRUE(contents(out) == earlier[i]) << "the earlier statement changed";
    }
    EXPECT_EQ(QDir(saida).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"q1.pdf", "q5.pdf", "q5.xlsx"}));
}

// A character no font of the statement has (in a WIN1252 column, on the statement's one page): the
// statement is written all the same, complete, through the painter's engine.
TEST_F(StatementRender, ACharacterTheFontsLackIsWrittenAsThePainterDrawsIt)
{
    Saida s = render({"--ini-dir", dir.path(), "--quadro", "1", "--out", path("antes.pdf")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    ASSERT_NO_FATAL_FAILURE(nameWithACharacterTheFontsLack(sample::LayoutFor(dir.path(), 2023).yearDb));
    s = render({"--ini-dir", dir.path(), "--quadro", "1", "--out", path("q1.pdf")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(s.err, "");
    const QString info = rep::PdfInfo(path("q1.pdf"));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author: +Tarquend Sociedade Civil Ltda. - Software")));
    const QString words = rep::PdfWords(path("q1.pdf"));
    EXPECT_TRUE(words.contains("MUNICIPIO: Prefeitura Municipal de Santa")) << words.toStdString();
    EXPECT_TRUE(words.contains("Aurora EXERCÍCIO: 2023"));
    // the rows and the total as without the character
    const QString before = rep::PdfText(path("antes.pdf")), after = rep::PdfText(path("q1.pdf"));
    for (const char* row : {"0101 ", "0210 ", "TOTAL"}) {
        SCOPED_TRACE(row);
        const QStringList expected = rep::Linhas(before, row);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(rep::Linhas(after, row), expected);
    }
}

// The disk fills while the statement is written (a write limit on the renderer, which reads its
// databases through a server so that the statement is all it writes): the earlier FILE stays as it
// was, nothing is left beside it, and the renderer fails with the cause. Through the PDF written
// while laid out, the spreadsheet and the painter's PDF engine.
TEST_F(StatementRender, AFullDiskKeepsTheEarlierStatementAndSaysWhy)
{
    test::PrivateServer server;
    ASSERT_TRUE(server.start()) << server.output().toStdString();
    {
        ini::IniFile ini(path("VELD.INI"));
        ini.WriteString("VELD", "Servidor", QStringLiteral("localhost/%1").arg(server.port()));
    }
    const struct {
        const char* quadro;
        const char* file;
        bool lackingCharacter;
    } cases[] = {{"1", "q1.pdf", false}, {"2", "q2.xlsx", false}, {"1", "q1-pintado.pdf", true}};
    QStringList written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.lackingCharacter) {
            ASSERT_NO_FATAL_FAILURE(nameWithACharacterTheFontsLack(server.database(sample::LayoutFor(dir.path(), 2023).yearDb)));
        }
        const QStringList args{"--ini-dir", dir.path(), "--quadro", c.quadro, "--out", path(c.file)};
        Saida s = render(args);
        ASSERT_EQ(s.code, 0) << s.err.toStdString();
        const QByteArray earlier = contents(path(c.file));
        written << c.file;

        s = renderWithin(earlier.size() * 3 / 4, args);
        EXPECT_EQ(s.code, 1);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": o arquivo passou do tamanho "
                                                     "máximo permitido")
                                       .arg(path(c.file))))
            << s.err.toStdString();
        EXPECT_TRUE(contents(path(c.file)) == earlier) << "the earlier statement changed";
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("VELD.INI");
        written.sort();
        EXPECT_EQ(left, written);
    }
}

// The file named by --out is replaced only by a complete statement, and only when it is a file.
TEST_F(StatementRender, OutIsReplacedOnlyByACompleteStatementAndOnlyWhenItIsAFile)
{
    // what a render leaves beside the statements: nothing but them
    auto others = [&](const QStringList& expected) {
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeIf([](const QString& n) { return n.endsWith(".INI", Qt::CaseInsensitive); });
        for (const QString& e : expected)
            left.removeAll(e);
        return left;
    };

    // an earlier statement, readable by the group only, is replaced by a complete one with its permissions
    QFile previous(path("q1.pdf"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("earlier statement");
    previous.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path("q1.pdf")).constData(), 0640), 0);
    Saida s = render({"--ini-dir", dir.path(), "--quadro", "1", "--out", path("q1.pdf")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(contents(path("q1.pdf")).startsWith("%PDF"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("q1.pdf")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(others({"q1.pdf"}), QStringList());

    // a statement that stops leaves the earlier file as it was
    previous.open(QIODevice::WriteOnly);
    previous.write("earlier statement");
    previous.close();
    ASSERT_NO_FATAL_FAILURE(orphanOneCommitment());
    s = render({"--ini-dir", dir.path(), "--quadro", "1", "--out", path("q1.pdf")});
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(contents(path("q1.pdf")), "earlier statement");
    EXPECT_EQ(others({"q1.pdf"}), QStringList());

    // what is not a regular file is refused and left alone, with the same kind of failure as any
    // other: a folder, a device (one like /dev/null, made here when the user may), a pipe (opening
    // it would wait for a reader), a link, one to nowhere
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    const bool device = ::mknod(QFile::encodeName(path("device.pdf")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("q1.pdf"), path("link.pdf")));
    ASSERT_TRUE(QFile::link(path("nowhere.pdf"), path("dangling.pdf")));
    const struct {
        const char* name;
        const char* what;
    } recusados[] = {{"folder.pdf", "é uma pasta"},
                     {"device.pdf", "é um dispositivo"},
                     {"pipe.pdf", "é um pipe"},
                     {"link.pdf", "é um link"},
                     {"dangling.pdf", "é um link"}};
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.name);
        if (!device && QLatin1String(r.name) == QLatin1String("device.pdf"))
            continue;
        s = render({"--ini-dir", dir.path(), "--quadro", "3", "--out", path(r.name)});
        EXPECT_EQ(s.code, 1);
        EXPECT_EQ(s.err,
                  QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": ele já existe e %2; foi deixado "
                                    "como está.\n")
                      .arg(path(r.name), QString::fromUtf8(r.what)));
    }
    if (device) {
        struct stat dev;
        ASSERT_EQ(::lstat(QFile::encodeName(path("device.pdf")).constData(), &dev), 0);
        EXPECT_TRUE(S_ISCHR(dev.st_mode));
        EXPECT_EQ(dev.st_rdev, makedev(1, 3));
    }
    struct stat pipe;
    ASSERT_EQ(::lstat(QFile::encodeName(path("pipe.pdf")).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_TRUE(QFileInfo(path("folder.pdf")).isDir());
    EXPECT_EQ(QFileInfo(path("link.pdf")).symLinkTarget(), path("q1.pdf"));
    EXPECT_EQ(contents(path("q1.pdf")), "earlier statement");
    EXPECT_FALSE(QFileInfo::exists(path("nowhere.pdf")));
    EXPECT_EQ(others({"q1.pdf", "device.pdf", "pipe.pdf", "link.pdf", "dangling.pdf"}), QStringList());

    // a name whose part before the extension is blank names no file: the command line is refused
    // before anything is read, and nothing is written
    for (const QString& blank : {path("   .pdf"), path("  .xlsx"), dir.path() + "/"}) {
        SCOPED_TRACE(blank.toStdString());
        s = render({"--ini-dir", dir.path(), "--quadro", "3", "--out", blank});
        EXPECT_EQ(s.code, 2);
        EXPECT_TRUE(s.err.startsWith(QString::fromUtf8("statement-render: falta o nome do arquivo em --out"))) << s.err.toStdString();
    }
    EXPECT_EQ(others({"q1.pdf", "device.pdf", "pipe.pdf", "link.pdf", "dangling.pdf"}), QStringList());

    // a file the user may not write (here another user's, read-only) is refused as such, in a folder
    // where the user could put another in its place, and stays as it was, its mode included; run as
    // an ordinary user, since root may write any file
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString readOnly = shared.filePath("somente-leitura.pdf");
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("earlier statement");
    kept.close();
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QStringList args{"--ini-dir", dir.path(), "--quadro", "1", "--out", readOnly};
    s = ::geteuid() != 0 ? render(args)
                         : test::Execute(QStringLiteral("setpriv"),
                                         QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                     QStringLiteral(STATEMENT_RENDER_PROGRAM)} + args,
                                         {QStringLiteral("XDG_RUNTIME_DIR")});
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.err, QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": ele já existe e é somente leitura; "
                                       "foi deixado como está.\n").arg(readOnly));
    EXPECT_EQ(contents(readOnly), "earlier statement");
    struct stat ro;
    ASSERT_EQ(::stat(QFile::encodeName(readOnly).constData(), &ro), 0);
    EXPECT_EQ(ro.st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"somente-leitura.pdf"});
}

}  // namespace
