/*
 * Sets up and tears down the statement-test fixture. Abrir builds a test installation, runs the
 * test's SQL on its accounting database, can switch that database to read-only with gfix, then
 * points the program folder at the installation and creates the data module. Pdf sends preview
 * output to a file in that folder, Texto reads it back with pdftotext, and Linhas filters the
 * text. TearDown undoes the redirection and the program folder.
 */
#include "Municipio.h"

#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QRegularExpression>

namespace stmts {

QString Entidade(const QString& exercicio)
{
    // The exercise goes into CADCLI.MEXER, so Entidade("2022") writes '2022' there.
    return QStringLiteral(
               "INSERT INTO CADCLI (EMPRESA, CLNT1, ENDERE, CID, EST, CGC, MEXER) VALUES (1, 'PREFEITURA MUNICIPAL DE "
               "VALE VERDE', 'Rua Direita, 10', 'Vale Verde', 'SP', '12.345.678/0001-90', '%1');\n"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, TIPO) VALUES (1, 'PREFEITURA MUNICIPAL DE VALE VERDE', "
               "'T', 1);\n"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL DE VALE VERDE', "
               "'N', 2);\n")
        .arg(exercicio);
}

void Municipio::Abrir(const QString& sql, const QStringList& scripts, bool somenteLeitura)
{
    inst = std::make_unique<test::Installation>(scripts);
    if (!sql.isEmpty()) {
        db::SqlConnection conn;
        test::Connect(conn, inst->accountingDatabase());
        db::ExecuteScript(conn, sql);
        // The connection is closed before gfix and the data module open the same database.
        conn.Close();
    }
    if (somenteLeitura) {
        QString out;
        // On failure ASSERT_EQ returns from Abrir, so no data module is created, and the tool's
        // output is printed with the failure.
        ASSERT_EQ(test::Run(QStringLiteral("gfix"),
                            {QStringLiteral("-user"), QString::fromLatin1(test::kUser), QStringLiteral("-password"),
                             QString::fromLatin1(test::kPassword), QStringLiteral("-mode"), QStringLiteral("read_only"),
                             inst->accountingDatabase()},
                            &out),
                  0)
            << out.toStdString();
    }
    SetProgramFolder(inst->programFolder());
    report::AllowOpeningFiles(false);
    // The module is not kept here. It is reached through the global dm, which the checks below
    // need running and with qrCliente open.
    new Tdm();
    ASSERT_FALSE(ui::Application::Instance()->Terminated());
    ASSERT_TRUE(dm->qrCliente.Active());
    // As the main window does when it shows: the exercise of the entity record.
    mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    dm->qrCliente.Close();
}

void Municipio::TearDown()
{
    report::RedirectScreenToFile(QString());
    Finalize(nullptr);
    SetProgramFolder(QString());
}

QString Municipio::Pdf(const QString& nome)
{
    const QString path = QDir(inst->programFolder()).filePath(nome);
    // A file left by an earlier run is removed, so a test can tell whether the print wrote one.
    QFile::remove(path);
    report::RedirectScreenToFile(path);
    return path;
}

QString Municipio::Texto(const QString& pdf)
{
    QString out;
    EXPECT_EQ(test::Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out), 0)
        << out.toStdString();
    return out;
}

QStringList Municipio::Linhas(const QString& texto, const QString& parte)
{
    QStringList l;
    // For example, "  a   b " with parte "a b" matches and is returned as "a b".
    for (const QString& linha : texto.split(u'\n'))
        if (linha.simplified().contains(parte))
            l << linha.simplified();
    return l;
}

}  // namespace stmts
