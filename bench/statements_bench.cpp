// The five statements on a large generated municipality: for each, the time from Imprimir to the
// written PDF and to the written spreadsheet, beside the time its SQL takes alone (the statement's
// own SQL builders, every row and value fetched), as ratios, with the peak memory of each.
//
//   statements_bench [--ini-dir DIR | --commitments N] [--runs 5] [--statements 1,2,3,4,5]
//   statements_bench --sql 1..5 [--exercise 2023]     a statement's SQL texts, for Firebird's isql
//
// DIR holds VELD.INI and the databases (sample-db's layout). Without it they are generated, once, in
// <temp>/veld-bench-N/VELD_8 (N commitments, default 200000: about 50 s).
//
// Every measurement runs in a process of its own (the program started on DIR as main() starts it),
// so its peak memory is its own and each meets the database the same way: the engine's cache cold,
// the files in the system's cache. The runs are interleaved (statement by statement, the SQL alone,
// the PDF and the spreadsheet in turn, the order rotating from run to run) and each figure is the
// median of the runs. Besides the time inside the process, the whole process is timed, start to exit.
// Last, the report engine alone: report_bench (beside this program) run as many times, its rows per
// second for the layout, the PDF/A and the spreadsheet as medians.

#include "SampleData.h"

#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro03.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"
#include "reports/uDMQuadros.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>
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
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// report_bench's rows per second (layout, PDF/A, spreadsheet), medians of `runs` runs of it; false
// when it is not beside this program or fails.
bool motor(int runs, double rowsPerSecond[3])
{
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report_bench"));
    if (!QFileInfo(programa).isExecutable())
        return false;
    std::vector<double> medidas[3];
    for (int run = 0; run < runs; ++run) {
        QProcess p;
        p.start(programa, {});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return false;
        int k = 0;
        for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
            const qsizetype fim = linha.indexOf(QLatin1String(" rows/s"));
            if (fim < 0 || k >= 3)
                continue;
            const qsizetype inicio = linha.lastIndexOf(u' ', fim - 1) + 1;
            medidas[k++].push_back(linha.mid(inicio, fim - inicio).toDouble());
        }
        if (k != 3)
            return false;
    }
    for (int k = 0; k < 3; ++k)
        rowsPerSecond[k] = median(medidas[k]);
    return true;
}

// ---- in the measuring process ----------------------------------------------------------------

struct Consulta {
    QString sql;
    QStringList params;  // name=value
};

// Opens the query and reads every value of every row; the values of column `coluna` when asked.
qint64 executa(const Consulta& c, QStringList* coluna = nullptr, const QString& nome = QString())
{
    db::SqlQuery q(&dm->Conexao);
    q.SetSQL(c.sql);
    for (const QString& p : c.params) {
        const int eq = int(p.indexOf(u'='));
        q.SetParam(p.left(eq), p.mid(eq + 1));
    }
    qint64 linhas = 0;
    for (q.Open(); !q.Eof(); q.Next()) {
        for (int i = 0; i < q.FieldCount(); ++i)
            q.RawValue(i);
        if (coluna)
            *coluna << q.FieldByName(nome)->AsString();
        ++linhas;
    }
    q.Close();
    return linhas;
}

// The SQL the statement runs, as it builds it, for the exercise `ano`. Statement 01 then asks, for
// each organ row, the entity type of the row's power (SqlTipoEntidade).
QList<Consulta> consultas(int quadro, const QString& ano)
{
    const QString anterior = QString::number(ano.toInt() - 1);
    const QString fim = QStringLiteral("31.12.") + ano;
    switch (quadro) {
    case 1: {
        QList<Consulta> l = {{SqlRestosPrerequisito(1), {}},
                             {SqlRestosPrerequisito(2), {}},
                             {TdmQuadro01::SqlOrgaos(), {}},
                             {TdmQuadro01::SqlTiposOrgao(), {}}};
        for (const char* a : {"cdsRP_ANT", "cdsRP_EXER", "cdsRP_CANC", "cdsRP_PAGO", "cdsRP_LIQ", "cdsRP_APAGAR"})
            l << Consulta{TdmQuadro01::SqlAgregado(QString::fromLatin1(a), anterior, fim), {}};
        return l;
    }
    case 2:
        return {{SqlRestosPrerequisito(1), {}},
                {SqlRestosPrerequisito(2), {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Inscritos, anterior), {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Pagos, anterior), {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Cancelados, anterior), {}}};
    case 3: return {{TDMQuadro03::Sql(fim, QStringLiteral(" "), false), {}}};
    case 4:
        return {{TDMQuadro04::SqlContas(QStringLiteral("1131")), {}},
                {TDMQuadro04::SqlContas(QStringLiteral("1138")), {}},
                {TDMQuadro04::SqlRPagar().replace(QStringLiteral("@filtroDD"), TDMQuadro04::FiltroEntidade(0)),
                 {QStringLiteral("inicio=01.01.") + ano, QStringLiteral("termino=") + fim}},
                {TDMQuadro04::SqlContas(QStringLiteral("2188")), {}},
                {TDMQuadro04::SqlDTesouraria(), {}},
                {TDMQuadro04::SqlContas(QStringLiteral("2189")), {}}};
    default:
        return {{TDMQuadro05::SqlQuadro5A(), {}},
                {TDMQuadro05::SqlQuadro5B(), {}},
                {TDMQuadro05::SqlQuadro5C(), {}},
                {TDMQuadro05::SqlLei(), {}}};
    }
}

// Runs the statement's SQL, as the print does in one read-only snapshot; the rows read.
qint64 sqlDoQuadro(int quadro, const QString& ano)
{
    db::ReadSnapshot leitura(dm->Conexao);
    qint64 linhas = 0;
    QStringList poderes;
    for (const Consulta& c : consultas(quadro, ano)) {
        const bool orgaos = quadro == 1 && c.sql == TdmQuadro01::SqlOrgaos();
        linhas += executa(c, orgaos ? &poderes : nullptr, QStringLiteral("PODER"));
    }
    for (const QString& p : poderes)
        linhas += executa({TdmQuadro01::SqlTipoEntidade(p), {}});
    leitura.Commit();
    return linhas;
}

// Prints the statement's SQL texts for Firebird's isql, the parameters written in as text.
void imprimeSql(int quadro, const QString& ano)
{
    for (const Consulta& c : consultas(quadro, ano)) {
        QString sql = c.sql;
        for (const QString& p : c.params) {
            const int eq = int(p.indexOf(u'='));
            sql.replace(u':' + p.left(eq), u'\'' + p.mid(eq + 1) + u'\'');
        }
        std::printf("%s;\n", qPrintable(sql));
    }
    if (quadro == 1)
        std::printf("-- then, for each organ row: %s<the row's power>;\n",
                    qPrintable(TdmQuadro01::SqlTipoEntidade(QString())));
}

// Prints the statement as its dialog does (the preview redirected to `arquivo`).
void imprime(int quadro, const QString& ano, const QString& arquivo)
{
    report::RedirectScreenToFile(arquivo);
    // statements 01 and 02 are handed the period and the month as their dialogs hand them
    auto restos = [&](auto&& m) {
        m._DT1 = QStringLiteral("01/01/") + ano;
        m._DT2 = QStringLiteral("31/12/") + ano;
        m._CbMes = QStringLiteral("12 - Dezembro");
        m.Imprimir();
    };
    switch (quadro) {
    case 1: restos(TdmQuadro01()); break;
    case 2: restos(TDMQuadro02()); break;
    case 3: TDMQuadro03().Imprimir(0, QStringLiteral("31/12/") + ano, false); break;
    case 4: TDMQuadro04().Imprimir(0); break;
    default: TDMQuadro05().Imprimir(); break;
    }
    report::RedirectScreenToFile(QString());
}

// One measurement: "sql", "pdf", "xlsx" or "info". Prints one line the parent reads:
// "seconds rows-or-bytes peakKb startKb", or for "info" the exercise and the table sizes.
int mede(ui::Application& app, const QString& pasta, const QString& tipo, int quadro, const QString& saida)
{
    QStringList mostradas;
    ui::SetMessagePresenter([&](const ui::MessageRequest& r) {
        mostradas << r.text;
        return int(ui::mrOk);
    });
    SetProgramFolder(pasta);
    PrepareApplication(app);
    report::AllowOpeningFiles(false);
    new Tdm();
    if (app.Terminated() || !dm->qrCliente.Active() || !mostradas.isEmpty()) {
        std::fprintf(stderr, "the data module could not start on %s: %s\n", qPrintable(pasta),
                     qPrintable(mostradas.join(u'\n')));
        return 1;
    }
    mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    dm->qrCliente.Close();
    const long inicio = peakKb();
    int rc = 0;
    try {
        if (tipo == QLatin1String("info")) {
            auto conta = [](const char* tabela) {
                db::SqlQuery q(&dm->Conexao);
                q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela));
                q.Open();
                return q.RawValue(0).toLongLong();
            };
            std::printf("%s %lld %lld\n", qPrintable(mexer), conta("DESPES"), conta("ORDCAI"));
        } else {
            QElapsedTimer relogio;
            relogio.start();
            qint64 quanto = 0;
            if (tipo == QLatin1String("sql")) {
                quanto = sqlDoQuadro(quadro, mexer);
            } else {
                imprime(quadro, mexer, saida);
                quanto = QFileInfo(saida).size();
            }
            const double segundos = relogio.nsecsElapsed() / 1e9;
            if (tipo != QLatin1String("sql") && !QFileInfo::exists(saida))
                throw rtl::Exception(QStringLiteral("no file was written"));
            const rtl::CNumericScope ponto;  // the parent reads the figures back
            std::printf("%.4f %lld %ld %ld\n", segundos, quanto, peakKb(), inicio);
        }
    } catch (const std::exception& e) {
        mostradas << QString::fromUtf8(e.what());
    }
    if (!mostradas.isEmpty()) {
        std::fprintf(stderr, "statement %d, %s: %s\n", quadro, qPrintable(tipo), qPrintable(mostradas.join(u'\n')));
        rc = 1;
    }
    Finalize(nullptr);
    return rc;
}

// ---- in the parent -----------------------------------------------------------------------------

struct Medida {
    std::vector<double> segundos, processo;
    qint64 quanto = 0;  // rows or bytes of the last run
    long picoKb = 0, inicioKb = 0;
    bool falhou = false;
};

// Runs one measuring process; false when it failed (its error output passes through).
bool filho(const QStringList& args, Medida& m)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer relogio;
    relogio.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    const double processo = relogio.nsecsElapsed() / 1e9;
    const QStringList r = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u' ');
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || r.size() < 4) {
        m.falhou = true;
        return false;
    }
    m.segundos.push_back(r[0].toDouble());
    m.processo.push_back(processo);
    m.quanto = r[1].toLongLong();
    m.picoKb = std::max(m.picoKb, r[2].toLong());
    m.inicioKb = r[3].toLong();
    return true;
}

int paginas(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    for (const QString& linha : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (linha.startsWith(QLatin1String("Pages:")))
            return linha.mid(6).trimmed().toInt();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // The statements are read with the regional settings of Brazil, as the program runs there.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("ini-dir"), QStringLiteral("Folder with VELD.INI."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("commitments"), QStringLiteral("Generate a municipality of this size."),
                      QStringLiteral("n"), QStringLiteral("200000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Interleaved runs (median)."), QStringLiteral("n"),
                      QStringLiteral("5")});
    parser.addOption({QStringLiteral("statements"), QStringLiteral("Statements to measure."), QStringLiteral("list"),
                      QStringLiteral("1,2,3,4,5")});
    parser.addOption({QStringLiteral("sql"), QStringLiteral("Print a statement's SQL texts for isql and end."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("exercise"), QStringLiteral("The exercise of --sql."), QStringLiteral("year"),
                      QStringLiteral("2023")});
    // a measuring process: --child KIND,STATEMENT DIR OUTPUT
    parser.addOption({QStringLiteral("child"), QStringLiteral("(internal)"), QStringLiteral("kind,n")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("sql"))) {
        imprimeSql(parser.value(QStringLiteral("sql")).toInt(), parser.value(QStringLiteral("exercise")));
        return 0;
    }
    if (parser.isSet(QStringLiteral("child"))) {
        const QStringList c = parser.value(QStringLiteral("child")).split(u',');
        return mede(app, parser.positionalArguments().value(0), c.value(0), c.value(1).toInt(),
                    parser.positionalArguments().value(1));
    }

    // Figures with a decimal point, whatever the regional settings.
    const rtl::CNumericScope ponto;
    const int empenhos = parser.value(QStringLiteral("commitments")).toInt();
    const QString pasta = parser.isSet(QStringLiteral("ini-dir"))
        ? QDir(parser.value(QStringLiteral("ini-dir"))).absolutePath()
        : QDir::temp().filePath(QStringLiteral("veld-bench-%1/VELD_8").arg(empenhos));
    if (!QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("VELD.INI")))) {
        if (parser.isSet(QStringLiteral("ini-dir"))) {
            std::fprintf(stderr, "statements_bench: no VELD.INI in %s\n", qPrintable(pasta));
            return 2;
        }
        std::printf("generating %d commitments in %s ...\n", empenhos, qPrintable(pasta));
        std::fflush(stdout);
        sample::Options o;
        o.outDir = pasta;
        o.scale = sample::Scale::Large;
        o.commitments = empenhos;
        try {
            sample::Generate(o, [](const QString& s) { std::printf("  %s\n", qPrintable(s)); });
        } catch (const rtl::Exception& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            return 1;
        }
    }
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    std::vector<int> quadros;
    for (const QString& q : parser.value(QStringLiteral("statements")).split(u','))
        if (q.toInt() >= 1 && q.toInt() <= 5)
            quadros.push_back(q.toInt());

    QTemporaryDir saida;
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("info,0"), pasta});
        p.waitForFinished(-1);
        const QStringList r = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u' ');
        if (p.exitCode() != 0 || r.size() < 3)
            return 1;
        std::printf("statements_bench: %s, exercise %s: %lld commitment rows, %lld cash movements\n", qPrintable(pasta),
                    qPrintable(r[0]), r[1].toLongLong(), r[2].toLongLong());
    }
    std::printf("medians of %d interleaved runs, each measurement a process of its own; time from Imprimir to the "
                "written file, the SQL alone from the statement's own builders\n",
                runs);
    std::fflush(stdout);

    const QStringList tipos = {QStringLiteral("sql"), QStringLiteral("pdf"), QStringLiteral("xlsx")};
    std::map<std::pair<int, int>, Medida> medidas;  // (statement, kind)
    for (int run = 0; run < runs; ++run)
        for (int q : quadros)
            for (int k = 0; k < 3; ++k) {
                const int t = (k + run) % 3;
                const QString arquivo = QDir(saida.path()).filePath(QStringLiteral("quadro%1.%2").arg(q).arg(tipos[t]));
                QFile::remove(arquivo);
                filho({QStringLiteral("--child"), tipos[t] + u',' + QString::number(q), pasta, arquivo},
                      medidas[{q, t}]);
            }

    std::printf("\n  statement  SQL alone (rows)     Imprimir -> PDF (ratio, pages)   Imprimir -> XLSX (ratio)   "
                "peak memory SQL / PDF / XLSX (at start)\n");
    int rc = 0;
    for (int q : quadros) {
        const Medida& s = medidas[{q, 0}];
        const Medida& p = medidas[{q, 1}];
        const Medida& x = medidas[{q, 2}];
        if (s.falhou || p.falhou || x.falhou) {
            std::printf("  %02d         failed\n", q);
            rc = 1;
            continue;
        }
        const double ts = median(s.segundos), tp = median(p.segundos), tx = median(x.segundos);
        std::printf(
            "  %02d         %7.3f s (%8lld)  %7.3f s (%5.2f, %4d pages)   %7.3f s (%5.2f)          %4.0f / %4.0f / "
            "%4.0f MiB (%.0f)\n",
            q, ts, s.quanto, tp, tp / ts, paginas(QDir(saida.path()).filePath(QStringLiteral("quadro%1.pdf").arg(q))),
            tx, tx / ts, s.picoKb / 1024.0, p.picoKb / 1024.0, x.picoKb / 1024.0, s.inicioKb / 1024.0);
    }
    std::printf("\n  whole processes, start to exit (the same runs)\n  statement  SQL alone   PDF (ratio)         "
                "XLSX (ratio)\n");
    for (int q : quadros) {
        const Medida& s = medidas[{q, 0}];
        const Medida& p = medidas[{q, 1}];
        const Medida& x = medidas[{q, 2}];
        if (s.falhou || p.falhou || x.falhou)
            continue;
        const double ts = median(s.processo), tp = median(p.processo), tx = median(x.processo);
        std::printf("  %02d         %7.3f s   %7.3f s (%5.2f)   %7.3f s (%5.2f)\n", q, ts, tp, tp / ts, tx, tx / ts);
    }
    double linhas[3] = {};
    if (motor(runs, linhas))
        std::printf("\n  report engine alone (report_bench, 100 000 rows, medians of %d runs): layout %.0f rows/s, PDF/A "
                    "%.0f rows/s, XLSX %.0f rows/s\n",
                    runs, linhas[0], linhas[1], linhas[2]);
    else
        std::printf("\n  report engine alone: report_bench did not run (it is built beside this program)\n");
    return rc;
}
