// Statements 01 and 03 on a large generated municipality: the time from Imprimir to the written PDF,
// beside the time the same SQL takes alone (every row fetched), as a ratio, and the peak memory.
//
//   sample-db --out DIR --scale 200000            (200 000 commitments, about 1 000 000 cash movements)
//   statements13_bench --ini-dir DIR [--runs 3] [--out FOLDER]
//
// Each figure is the median of the runs; the first run of each statement warms the database's cache
// as the SQL alone does for itself.

#include "StatementSql.h"
#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro03.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU seconds of the whole process (the embedded database engine runs in it).
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Pair {
    double statement, sql;          // wall clock
    double statementCpu, sqlCpu;    // process CPU time
};

// Runs the statement and its SQL alone `runs` times each, in turn, after one warm-up run of each
// (so that both meet the same cache and the same load); the medians in seconds.
Pair timed(int runs, const std::function<void()>& statement, const std::function<void()>& sql)
{
    statement();
    sql();
    std::vector<double> a, b, ac, bc;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer c;
        c.start();
        double cpu = cpuSeconds();
        statement();
        a.push_back(c.nsecsElapsed() / 1e9);
        ac.push_back(cpuSeconds() - cpu);
        c.restart();
        cpu = cpuSeconds();
        sql();
        b.push_back(c.nsecsElapsed() / 1e9);
        bc.push_back(cpuSeconds() - cpu);
    }
    return {median(a), median(b), median(ac), median(bc)};
}

// Opens the query and reads every value of every row; the row count.
int fetchAll(const QString& sql)
{
    db::SqlQuery q(&dm->Conexao);
    q.SetSQL(sql);
    int rows = 0;
    for (q.Open(); !q.Eof(); q.Next()) {
        for (int c = 0; c < q.FieldCount(); ++c)
            q.RawValue(c);
        ++rows;
    }
    q.Close();
    return rows;
}

void line(const char* what, Pair t, const QString& pdf, long peak)
{
    std::printf("  %s\n    Imprimir -> PDF %7.2f s (CPU %6.2f s)   SQL alone %7.2f s (CPU %6.2f s)   ratio %4.2f "
                "(CPU %4.2f)   PDF %3.0f kB   peak %3.0f MB\n",
                what, t.statement, t.statementCpu, t.sql, t.sqlCpu, t.statement / t.sql, t.statementCpu / t.sqlCpu,
                QFileInfo(pdf).size() / 1024.0, peak / 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("ini-dir"), QStringLiteral("Folder with VELD.INI."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs (median)."), QStringLiteral("n"), "3"});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PDFs."), QStringLiteral("dir")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("ini-dir"))) {
        std::fprintf(stderr, "usage: statements13_bench --ini-dir DIR [--runs 3] [--out FOLDER]\n");
        return 2;
    }
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    QTemporaryDir temp;
    const QString out = parser.isSet(QStringLiteral("out")) ? parser.value(QStringLiteral("out")) : temp.path();
    QDir().mkpath(out);

    // A statement that stops shows a message: the benchmark then has nothing to measure.
    QStringList shown;
    ui::SetMessagePresenter([&](const ui::MessageRequest& r) {
        shown << r.caption + QStringLiteral(": ") + r.text;
        return int(ui::mrOk);
    });
    SetProgramFolder(parser.value(QStringLiteral("ini-dir")));
    PrepareApplication(app);
    report::AllowOpeningFiles(false);
    new Tdm();
    if (app.Terminated() || !dm->qrCliente.Active() || !shown.isEmpty()) {
        std::fprintf(stderr, "statements13_bench: the data module could not start: %s\n", qPrintable(shown.join('\n')));
        return 1;
    }
    const QString ano = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    const QString fim = QStringLiteral("31.12.") + ano;
    const QString anterior = QString::number(ano.toInt() - 1);
    const long start = peakKb();

    db::SqlQuery count(&dm->Conexao);
    auto rowsOf = [&](const char* table) {
        count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
        count.Open();
        const qint64 n = count.RawValue(0).toLongLong();
        count.Close();
        return n;
    };
    std::printf("statements13_bench: %s, exercise %s: %lld commitment rows, %lld cash movements, "
                "%lld bank sub-accounts\n",
                qPrintable(dm->Conexao.Param(QStringLiteral("DataBase"))), qPrintable(ano), rowsOf("DESPES"),
                rowsOf("ORDCAI"), rowsOf("DESCON_DETALHE"));

    // Statement 01: the module as the dialog drives it. Beside it the same SQL alone: the two checks,
    // the organ list, the organ types, one entity-type query per organ row, the six aggregates.
    const QString pdf01 = QDir(out).filePath(QStringLiteral("quadro01.pdf"));
    QStringList poderes, enviados;
    const auto statement01 = [&] {
        report::RedirectScreenToFile(pdf01);
        TdmQuadro01 m;
        m._DT1 = QStringLiteral("01/01/") + ano;
        m._DT2 = QStringLiteral("31/12/") + ano;
        m._CbMes = QStringLiteral("12 - Dezembro");
        m.Imprimir();
        poderes.clear();
        for (m.CdsTemp.First(); !m.CdsTemp.Eof(); m.CdsTemp.Next())
            poderes << m.CdsTemp.FieldByName(QStringLiteral("PODER"))->AsString();
        poderes.removeLast();  // the TOTAL row
        enviados = QStringList{m.Cdsaux.CommandText, m.cdsaux3.CommandText, m.cdsRP_ANT.CommandText,
                               m.cdsRP_EXER.CommandText, m.cdsRP_CANC.CommandText, m.cdsRP_PAGO.CommandText,
                               m.cdsRP_LIQ.CommandText, m.cdsRP_APAGAR.CommandText};
    };
    const QList<sqltext::Sql> sql01 = sqltext::Statement01(fim, anterior);
    const auto alone01 = [&] {
        for (const sqltext::Sql& s : sql01) {
            if (s.name == QStringLiteral("01 tipo de entidade do poder")) {
                const QString prefix = s.text.left(s.text.lastIndexOf(u'=') + 2);
                for (const QString& poder : poderes)
                    fetchAll(prefix + poder);
            } else {
                fetchAll(s.text);
            }
        }
    };
    const Pair t01 = timed(runs, statement01, alone01);
    const long peak01 = peakKb();
    if (!shown.isEmpty()) {
        std::fprintf(stderr, "statements13_bench: statement 01 stopped: %s\n", qPrintable(shown.join('\n')));
        return 1;
    }
    for (const QString& e : enviados)
        if (std::none_of(sql01.begin(), sql01.end(), [&](const sqltext::Sql& s) { return s.text == e; }))
            std::printf("  warning: statement 01 sent SQL the benchmark does not time alone: %s\n",
                        qPrintable(e.left(80)));

    // Statement 03: one module, as one opening of its dialog, printing with and without zero balances.
    TDMQuadro03 m3;
    const QList<sqltext::Sql> sql03 = sqltext::Statement03(fim);
    Pair t03[2];
    QString pdf03[2];
    int rows03[2] = {0, 0};
    for (int oculta = 0; oculta < 2; ++oculta) {
        pdf03[oculta] =
            QDir(out).filePath(oculta ? QStringLiteral("quadro03-saldo.pdf") : QStringLiteral("quadro03.pdf"));
        t03[oculta] = timed(
            runs,
            [&] {
                report::RedirectScreenToFile(pdf03[oculta]);
                m3.Imprimir(0, QStringLiteral("31/12/") + ano, oculta == 1);
            },
            [&] { fetchAll(sql03[oculta].text); });
        rows03[oculta] = m3.CdsRel.RecordCount();
        if (m3.CdsRel.CommandText != sql03[oculta].text)
            std::printf("  warning: statement 03 sent SQL other than the one timed alone\n");
    }
    const long peak03 = peakKb();
    report::RedirectScreenToFile(QString());

    std::printf("  medians of %d runs after one warm-up, statement and SQL alone in turn; peak = the process's peak "
                "resident memory so far (%.0f MB once the data module was up)\n",
                runs, start / 1024.0);
    line(qPrintable(QStringLiteral("01 (%1 organ rows)").arg(poderes.size())), t01, pdf01, peak01);
    line(qPrintable(QStringLiteral("03 (%1 rows)").arg(rows03[0])), t03[0], pdf03[0], peak03);
    line(qPrintable(QStringLiteral("03, zero balances hidden (%1 rows)").arg(rows03[1])), t03[1], pdf03[1], peak03);
    std::printf("  peak memory at the end: %.0f MB\n", peakKb() / 1024.0);
    Finalize(nullptr);
    return 0;
}
