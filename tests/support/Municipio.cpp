/*
 * Runs the program on a test installation as main() runs it, and builds the municipality the
 * statement tests print from. Programa points the program at a folder on construction and undoes
 * that in its destructor after the program's shutdown; start() then creates the modules. Municipio
 * fills the accounting database through its Installation member, which is built before programa
 * and gives it the folder, then runs extra statements and may make the database read-only.
 */
#include "support/Municipio.h"

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "forms/UImg.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace test {

Programa::Programa(const QString& programFolder)
{
    SetProgramFolder(programFolder);
    report::AllowOpeningFiles(false);
}

Programa::~Programa()
{
    // Ends any redirection set by Municipio::pdf before the program is finalized.
    report::RedirectScreenToFile(QString());
    Finalize(principal);
    SetProgramFolder(QString());
}

void Programa::start(bool mainWindow)
{
    PrepareApplication(*ui::Application::Instance());
    if (mainWindow)
        principal = new TFrmPrincipal();
    new Tdm();
    new TDMImg();
    if (principal) {
        principal->showMaximized();
    } else if (dm->qrCliente.Active()) {
        // Without a main window, an open client query is read here and then closed.
        mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
        dm->qrCliente.Close();
    }
}

Municipio::Municipio(const QStringList& scripts, const QStringList& sql, bool somenteLeitura)
    : inst(QStringList{QStringLiteral("accounting.sql"), QStringLiteral("municipio.sql")} + scripts),
      programa(inst.programFolder())
{
    exec(sql);
    if (somenteLeitura) {
        QString out;
        // Runs after the statements of sql, so those writes still succeed; a non-zero exit throws
        // with gfix's output.
        if (Run(QStringLiteral("gfix"),
                {QStringLiteral("-user"), QString::fromLatin1(kUser), QStringLiteral("-password"),
                 QString::fromLatin1(kPassword), QStringLiteral("-mode"), QStringLiteral("read_only"),
                 inst.accountingDatabase()},
                &out) != 0)
            throw std::runtime_error("gfix: " + out.toStdString());
    }
}

void Municipio::exec(const QStringList& sql) const
{
    if (sql.isEmpty())
        return;
    db::SqlConnection conn;
    Connect(conn, inst.accountingDatabase());
    for (const QString& s : sql)
        db::ExecuteScript(conn, s);
    conn.Close();
}

QString Municipio::file(const QString& name) const
{
    return inst.programFolder() + name;
}

QString Municipio::pdf(const QString& name) const
{
    const QString path = file(name);
    QFile::remove(path);
    report::RedirectScreenToFile(path);
    return path;
}

}  // namespace test
