#include "ReportsSupport.h"

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "forms/UAguardeVista.h"
#include "forms/UImg.h"
#include "forms/aguarde.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

namespace rep {

QString Script(const QString& name)
{
    return test::ReadText(QStringLiteral(VELD_SOURCE_DIR "/tests/reports/") + name);
}

Programa::Programa(const QString& programFolder)
{
    SetProgramFolder(programFolder);
}

Programa::~Programa()
{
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
    if (principal)
        principal->showMaximized();
}

Municipio::Municipio(const QString& script, const QStringList& extraSql)
    : inst({"accounting.sql"}), programa(inst.programFolder())
{
    exec(QStringList{Script(script)} + extraSql);
}

void Municipio::exec(const QStringList& sql) const
{
    db::SqlConnection conn;
    test::Connect(conn, inst.accountingDatabase());
    for (const QString& s : sql)
        db::ExecuteScript(conn, s);
    conn.Close();
}

QString Municipio::file(const QString& name) const
{
    return inst.programFolder() + name;
}

namespace {
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

QString PdfText(const QString& path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString PdfWords(const QString& path)
{
    QString t = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return t.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString PdfInfo(const QString& path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

QString Fingerprint(const QString& database)
{
    db::SqlConnection conn;
    test::Connect(conn, database);
    db::SqlQuery tables(&conn);
    tables.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList names;
    for (tables.Open(); !tables.Eof(); tables.Next())
        names << tables.RawValue(0).toString();
    tables.Close();
    QString out;
    for (const QString& t : names) {
        db::SqlQuery q(&conn);
        q.SetSQL(QStringLiteral("SELECT * FROM ") + t);
        const db::DataPacket p = q.FetchAll();
        QStringList rows;
        if (p.rows)
            for (const db::Row& r : *p.rows) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                rows << cells.join(u'|');
            }
        rows.sort();
        out += t + QStringLiteral(": ") + QString::number(rows.size()) + u'\n' + rows.join(u'\n') + u'\n';
    }
    conn.Close();
    return out;
}

QString Money(double v)
{
    return rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), v);
}

QStringList AmountsOnLine(const QString& pageText, const QStringList& marks)
{
    static const QRegularExpression amount(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d\\d"));
    for (const QString& line : pageText.split(u'\n')) {
        bool all = true;
        for (const QString& m : marks)
            all = all && line.contains(m);
        if (!all)
            continue;
        QStringList out;
        for (auto it = amount.globalMatch(line); it.hasNext();)
            out << it.next().captured();
        return out;
    }
    return {};
}

bool WaitBoxAlive()
{
    if (frmAguardeVista || frmaguarde)
        return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmAguardeVista*>(w) || qobject_cast<Tfrmaguarde*>(w))
            return true;
    return false;
}

}  // namespace rep
