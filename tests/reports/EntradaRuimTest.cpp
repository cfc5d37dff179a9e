// Statements 02, 04 and 05 and statement 01's earlier computation on bad input: a database without
// the tables or columns they read, an exercise that is not a year, a database without rows. Each
// either raises a clear error to its caller (the application-wide handler, through the dialog)
// and writes no file, or prints an empty, correct statement.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "platform/db/DbErrors.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

enum class Quadro { Q02, Q04, Q05, Q01Restos };

const char* nome(Quadro q)
{
    switch (q) {
    case Quadro::Q02: return "02";
    case Quadro::Q04: return "04";
    case Quadro::Q05: return "05";
    default: return "01 restos";
    }
}

class EntradaRuim : public rep::NoMunicipio {
protected:
    // Prints (or, for restos, computes) one statement; the message of the error it raised, if any.
    QString imprime(Quadro q, const QString& pdf)
    {
        try {
            switch (q) {
            case Quadro::Q02: {
                TDMQuadro02 m;
                m._DT1 = "01/01/2023";
                m._DT2 = "31/12/2023";
                m.Imprimir();
                break;
            }
            case Quadro::Q04: TDMQuadro04().Imprimir(0); break;
            case Quadro::Q05: TDMQuadro05().Imprimir(); break;
            case Quadro::Q01Restos: {
                TdmQuadro01 m;
                m.restos("31.12.2022", "31.12.2023");
                linhasRestos = m.CdsTemp.RecordCount();
                break;
            }
            }
        } catch (const rtl::Exception& e) {
            EXPECT_FALSE(QFileInfo::exists(pdf)) << nome(q);
            return e.Message();
        }
        return QString();
    }
    int linhasRestos = -1;
};

const Quadro kTodos[] = {Quadro::Q02, Quadro::Q04, Quadro::Q05, Quadro::Q01Restos};

TEST_F(EntradaRuim, MissingTablesRaiseTheServersMessage)
{
    // only the entity tables the program starts on
    test::Installation inst({QStringLiteral("shell-minimal.sql")});
    rep::Programa programa(inst.programFolder());
    programa.start();
    const QString pdf = inst.programFolder() + "q.pdf";
    report::RedirectScreenToFile(pdf);
    for (Quadro q : kTodos) {
        const QString erro = imprime(q, pdf);
        EXPECT_TRUE(erro.contains("Table unknown")) << nome(q) << ": " << erro.toStdString();
    }
}

TEST_F(EntradaRuim, MissingColumnsRaiseTheServersMessage)
{
    struct Caso {
        Quadro quadro;
        const char* ddl;
        const char* falta;
    };
    const Caso casos[] = {
        {Quadro::Q02, "ALTER TABLE DESPES DROP CFPRO_ANT", "CFPRO_ANT"},
        {Quadro::Q04, "ALTER TABLE EXTRA DROP RPROC", "RPROC"},
        {Quadro::Q05, "DROP TABLE PARAMORC", "PARAMORC"},
        {Quadro::Q01Restos, "ALTER TABLE TABORGAO DROP NOME", "TABORGAO.NOME"},
    };
    QString ddl;
    for (const Caso& c : casos)
        ddl += QString::fromLatin1(c.ddl) + ";\n";
    Abrir({}, {ddl});
    for (const Caso& c : casos) {
        const QString erro = imprime(c.quadro, Pdf("q.pdf"));
        EXPECT_TRUE(erro.contains(QString::fromLatin1(c.falta))) << nome(c.quadro) << ": " << erro.toStdString();
    }
}

// An exercise that is not four digits stops, before any SQL is built from it, the statements that
// write it into their SQL, with a message that says so; statement 05 does not read it beyond its
// header.
TEST_F(EntradaRuim, ExerciseThatIsNotFourDigits)
{
    for (const char* valor : {"20X3", "'||'", "23", "$7E7", " 202", ""}) {
        const QString v = QString::fromLatin1(valor);
        SCOPED_TRACE(valor);
        Abrir({"quadro02.sql", "quadro04.sql", "quadro01-restos.sql"},
              {"UPDATE CADCLI SET MEXER = '" + QString(v).replace("'", "''") + "'"});
        ASSERT_EQ(mexer, v);
        const QString mensagem = "O exercício da entidade (\"" + v + "\") não é um ano de quatro dígitos.";
        for (Quadro q : {Quadro::Q02, Quadro::Q04, Quadro::Q01Restos}) {
            linhasRestos = -1;
            const QString erro = imprime(q, Pdf("q.pdf"));
            EXPECT_TRUE(erro.startsWith(mensagem)) << nome(q) << ": " << erro.toStdString();
            EXPECT_EQ(linhasRestos, -1) << nome(q);
        }
        const QString pdf = Pdf("q05.pdf");
        EXPECT_EQ(imprime(Quadro::Q05, pdf), QString());
        EXPECT_TRUE(rep::Linhas(Texto(pdf), "EXERCÍCIO:").value(0).startsWith(("EXERCÍCIO: " + v).simplified()));
    }
}

// A database with its tables and no rows: every statement prints, empty and with zero totals.
TEST_F(EntradaRuim, EmptyDatabasePrintsEmptyStatements)
{
    Abrir();
    for (Quadro q : kTodos) {
        const QString pdf = Pdf(QStringLiteral("q%1.pdf").arg(int(q)));
        EXPECT_EQ(imprime(q, pdf), QString()) << nome(q);
        if (q == Quadro::Q01Restos) {
            EXPECT_EQ(linhasRestos, 1);  // the total alone
            continue;
        }
        ASSERT_TRUE(QFileInfo::exists(pdf)) << nome(q);
        const QString t = Texto(pdf);
        EXPECT_TRUE(t.contains("MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE")) << nome(q);
        if (q == Quadro::Q02) {
            EXPECT_EQ(rep::Linhas(t, "TOTAL DOS RECUROS").size(), 3);
            for (const QString& l : rep::Linhas(t, "TOTAL DOS RECUROS"))
                EXPECT_TRUE(l.endsWith(" 0,00 0,00")) << l.toStdString();
        } else if (q == Quadro::Q04) {
            EXPECT_TRUE(t.contains("OUTRAS OBRIGAÇÕES"));
            EXPECT_EQ(rep::Linhas(t, "EXERCÍCIO:"), QStringList{"EXERCÍCIO: 2023"});  // the header's, no year group
        } else {
            // no budget law, no budget: the title ends in "Nº " and every item is zero
            EXPECT_TRUE(rep::Linhas(t, "ANUAL Nº").value(0).endsWith("ANUAL Nº"));
            EXPECT_EQ(rep::Linhas(t, "(1) Orçamento Inicial - LOA"), QStringList{"(1) Orçamento Inicial - LOA 0,00"});
            EXPECT_EQ(rep::Linhas(t, "(4) ORÇAMENTO FINAL"), QStringList{"(4) ORÇAMENTO FINAL APURADO (1+2-3) 0,00"});
            EXPECT_EQ(rep::Linhas(t, "TOTAL - R$"), QStringList{"TOTAL - R$ 0,00 0,00 0,00 0,00"});
        }
    }
}

}  // namespace

// A figure too large to print exactly is named by what the reader sees: every running sum of the
// five layouts, and every amount statement 01 computes, carries the caption of its column.
TEST(Layouts, EveryTotalNamesItsColumn)
{
    Q_INIT_RESOURCE(reports);
    for (int n = 1; n <= 5; ++n) {
        QFile f(QStringLiteral(":/layouts/TDMQUADRO0%1.json").arg(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        int totals = 0;
        std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
            if (v.isArray())
                for (const QJsonValue& x : v.toArray())
                    walk(x);
            if (!v.isObject())
                return;
            const QJsonObject o = v.toObject();
            const QString type = o.value("type").toString();
            if (type == "dbcalc" || (n == 1 && type == "dbtext" && o.contains("displayFormat"))) {
                EXPECT_FALSE(o.value("column").toString().trimmed().isEmpty())
                    << n << " " << o.value("field").toString().toStdString();
                ++totals;
            }
            for (const QJsonValue& x : o)
                walk(x);
        };
        walk(QJsonDocument::fromJson(f.readAll()).object());
        EXPECT_GT(totals, 0) << n;
    }
}
