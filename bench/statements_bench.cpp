// Statements 02, 04 and 05 on a large generated municipality: for each, the time from Imprimir to
// the written PDF (or, with --xlsx, spreadsheet) beside the time its SQL takes alone (every row
// fetched), as a ratio, and the peak memory of the process that printed it.
//
//   statements_bench [--xlsx] [folder] [commitments]
//   statements_bench --sql 2|4|5 [exercise]   the statement's SQL texts, for Firebird's isql
//
// folder holds VELD.INI and the databases (sample-db's layout); when it has no VELD.INI they are
// generated there first (default: <temp>/veld-bench-<commitments>/VELD_8, 200000 commitments).
// Each statement runs in a process of its own, so its peak memory is its own; in it the SQL runs
// once to warm the server's cache, then once timed, then the statement prints.

#include "SampleData.h"

#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Consulta {
    QString sql;
    QStringList params;  // name=value
};

// The SQL each statement runs, as it runs it, for the exercise `ano`.
QList<Consulta> consultas(int quadro, const QString& ano)
{
    const QString anterior = QString::number(ano.toInt() - 1);
    const QString verificacao = QStringLiteral(
        "SELECT DESPES.* FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA INNER JOIN DESFOR ON "
        "DESFOR.CODIF=DESPES.CODIF WHERE DESDIS.BALCO LIKE '3211%' AND VADEM>=0 AND ");
    switch (quadro) {
    case 2:
        return {{verificacao + QStringLiteral("(DESPES.CODLO_ANT IS NULL OR SUBSTRING(DESPES.CODLO_ANT FROM 5 FOR 2) = "
                                              "'') "),
                 {}},
                {verificacao + QStringLiteral("(DESPES.CATEC_ANT IS NULL OR SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = "
                                              "'') "),
                 {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Inscritos, anterior), {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Pagos, anterior), {}},
                {TDMQuadro02::SqlLista(TDMQuadro02::Cancelados, anterior), {}}};
    case 4:
        return {{TDMQuadro04::SqlContas(QStringLiteral("1131")), {}},
                {TDMQuadro04::SqlContas(QStringLiteral("1138")), {}},
                {TDMQuadro04::SqlRPagar().replace(QStringLiteral("@filtroDD"), TDMQuadro04::FiltroEntidade(0)),
                 {QStringLiteral("inicio=01.01.") + ano, QStringLiteral("termino=31.12.") + ano}},
                {TDMQuadro04::SqlContas(QStringLiteral("2188")), {}},
                {TDMQuadro04::SqlDTesouraria(), {}},
                {TDMQuadro04::SqlContas(QStringLiteral("2189")), {}}};
    default:
        return {{TDMQuadro05::SqlQuadro5A(), {}},
                {TDMQuadro05::SqlQuadro5B(), {}},
                {TDMQuadro05::SqlQuadro5C(), {}},
                {QStringLiteral("SELECT LEI FROM PARAMORC"), {}}};
    }
}

// Runs every query, reading every row; the rows read.
qint64 executa(const QList<Consulta>& l)
{
    qint64 linhas = 0;
    for (const Consulta& c : l) {
        db::SqlQuery q(&dm->Conexao);
        q.SetSQL(c.sql);
        for (const QString& p : c.params) {
            const int eq = int(p.indexOf(u'='));
            q.SetParam(p.left(eq), p.mid(eq + 1));
        }
        q.Open();
        for (; !q.Eof(); q.Next())
            ++linhas;
        q.Close();
    }
    return linhas;
}

// One statement, in this process: prints "quadro sqlSeconds rows printSeconds pages peakKb startKb".
int umQuadro(ui::Application& app, const QString& pasta, int quadro, const QString& pdf)
{
    ui::SetMessagePresenter([](const ui::MessageRequest& r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return int(ui::mrOk);
    });
    SetProgramFolder(pasta);
    PrepareApplication(app);
    report::AllowOpeningFiles(false);
    report::RedirectScreenToFile(pdf);
    new Tdm();
    if (app.Terminated() || !dm->qrCliente.Active()) {
        std::fprintf(stderr, "the data module could not start on %s\n", qPrintable(pasta));
        return 1;
    }
    mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    dm->qrCliente.Close();
    const long inicio = peakKb();

    const QList<Consulta> l = consultas(quadro, mexer);
    executa(l);  // warms the server's cache as the statement will find it
    QElapsedTimer relogio;
    relogio.start();
    const qint64 linhas = executa(l);
    const double sqlSegundos = relogio.nsecsElapsed() / 1e9;

    relogio.restart();
    switch (quadro) {
    case 2: {
        TDMQuadro02 q;
        q._DT1 = QStringLiteral("01/01/") + mexer;
        q._DT2 = QStringLiteral("31/12/") + mexer;
        q._CbMes = QStringLiteral("12 - Dezembro");
        q.Imprimir();
        break;
    }
    case 4: TDMQuadro04().Imprimir(0); break;
    default: TDMQuadro05().Imprimir(); break;
    }
    const double imprimeSegundos = relogio.nsecsElapsed() / 1e9;
    if (!QFileInfo::exists(pdf)) {
        std::fprintf(stderr, "statement %d wrote no file\n", quadro);
        return 1;
    }
    int paginas = 0;
    if (pdf.endsWith(QLatin1String(".pdf"))) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        for (const QString& linha : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (linha.startsWith(QLatin1String("Pages:")))
                paginas = linha.mid(6).trimmed().toInt();
    }
    const rtl::CNumericScope cNumbers;  // read back by the parent with a dot
    std::printf("%d %.3f %lld %.3f %d %ld %ld %lld\n", quadro, sqlSegundos, linhas, imprimeSegundos, paginas, peakKb(),
                inicio, QFileInfo(pdf).size());
    Finalize(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QStringList args = app.arguments().mid(1);

    // the child: statements_bench --one N folder file
    if (args.value(0) == QLatin1String("--one"))
        return umQuadro(app, args.value(2), args.value(1).toInt(), args.value(3));
    if (args.value(0) == QLatin1String("--sql")) {
        for (const Consulta& c : consultas(args.value(1).toInt(), args.value(2, QStringLiteral("2023")))) {
            QString sql = c.sql;
            for (const QString& p : c.params) {
                const int eq = int(p.indexOf(u'='));
                sql.replace(u':' + p.left(eq), u'\'' + p.mid(eq + 1) + u'\'');
            }
            std::printf("%s;\n", qPrintable(sql));
        }
        return 0;
    }
    const bool xlsx = args.removeAll(QStringLiteral("--xlsx")) > 0;
    const QString extensao = xlsx ? QStringLiteral("xlsx") : QStringLiteral("pdf");

    const int empenhos = args.size() > 1 ? args[1].toInt() : 200000;
    const QString pasta = !args.isEmpty() ? QDir(args[0]).absolutePath()
                                          : QDir::temp().filePath(QStringLiteral("veld-bench-%1/VELD_8").arg(empenhos));
    if (!QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("VELD.INI")))) {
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

    QTemporaryDir saida;
    std::printf("statements_bench: %s\n", qPrintable(pasta));
    std::printf("  statement  SQL alone (rows)         Imprimir -> %-4s (pages, size)  ratio   peak memory\n",
                xlsx ? "XLSX" : "PDF");
    int rc = 0;
    for (int quadro : {2, 4, 5}) {
        QProcess filho;
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString pdf = QDir(saida.path()).filePath(QStringLiteral("q%1.%2").arg(quadro).arg(extensao));
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--one"), QString::number(quadro), pasta, pdf});
        filho.waitForFinished(-1);
        const QStringList r = QString::fromUtf8(filho.readAllStandardOutput()).trimmed().split(u' ');
        if (filho.exitCode() != 0 || r.size() < 8) {
            std::printf("  %02d         failed\n", quadro);
            rc = 1;
            continue;
        }
        const double sql = r[1].toDouble(), imprime = r[3].toDouble();
        std::printf("  %02d         %7.2f s (%8lld rows)    %7.2f s (%4d pages, %5.1f MB)   %5.2f   %5.0f MB (%.0f MB "
                    "before)\n",
                    quadro, sql, r[2].toLongLong(), imprime, r[4].toInt(), r[7].toDouble() / 1e6, imprime / sql,
                    r[5].toDouble() / 1024.0, r[6].toDouble() / 1024.0);
    }
    return rc;
}
