// Balance-matrix natures: whether a nature exists in the national table, and the condition that
// reports it to its nearest national ancestor. Both read the natures cache, loaded once.

#include "catalogue/uTPCASP.h"
#include "catalogue/uTPCASP_p.h"
#include "platform/db/ClientDataSet.h"

using catalogue::detail::SemAspas;

namespace {

// Index order for FindKey: a key lists the five parts of a nature and then its type, in this
// order.
const QString kIndiceNaturezas = QStringLiteral("C;G;M;E;D;TIPO;");

// Splits a nature code once its dots are removed. For example, 3.3.90.39.01 becomes P 33903901, C
// 3, G 3, M 90, E 39 and D 01. A shorter code leaves its trailing parts empty.
struct Natureza {
    QString P, C, G, M, E, D;
    explicit Natureza(const QString& N)
    {
        P = N;
        P.remove(u'.');
        C = P.mid(0, 1);
        G = P.mid(1, 1);
        M = P.mid(2, 2);
        E = P.mid(4, 2);
        D = P.mid(6, 2);
    }
};

// Switches the cache's filter off on every way out.
struct FiltroTemporario {
    db::ClientDataSet& cds;
    ~FiltroTemporario()
    {
        cds.SetFiltered(false);
        cds.SetFilter(QString());
    }
};

}  // namespace

// Fills the cache only while it is closed, with the national rows (uf ZZ) of the current exercise.
// The exercise is escaped with SemAspas because the query quotes it.
void TPCASP::carregaNaturezas()
{
    if (_CdsNMSC->Active())
        return;
    // A failed load leaves the cache closed; the next call tries again.
    _CdsNMSC->SetData(FDataAccess->getData(
        QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf "
                       "= 'ZZ' and ano = '") +
        SemAspas(FExercicio) + QStringLiteral("' ")));
}

// An analytic nature must exist with type A. Otherwise a synthetic (S) row is tried first, then an
// analytic one. An empty cache answers false.
bool TPCASP::ValidaNaturezaMSC(const QString& N, bool Analitica)
{
    carregaNaturezas();
    db::ClientDataSet& cds = *_CdsNMSC;
    if (cds.IsEmpty())
        return false;
    const Natureza n(N);
    cds.SetIndexFieldNames(kIndiceNaturezas);
    auto existe = [&](const char* tipo) {
        return cds.FindKey({n.C, n.G, n.M, n.E, n.D, QString::fromLatin1(tipo)});
    };
    if (Analitica)
        return existe("A");
    return existe("S") || existe("A");
}

// Builds an SQL condition that matches catalogue codes by the longest prefix of the nature found
// in the national table. For example, for 3.3.90.39.01, when 339039 has no rows but 3390 has, the
// result is a LIKE on 3390%.
QString TPCASP::FiltroNaturezaMSC(const QString& N, const QString& DEMP)
{
    carregaNaturezas();
    db::ClientDataSet& cds = *_CdsNMSC;
    if (cds.IsEmpty())
        return QString();
    Natureza n(N);
    // With a DEMP given, Q is the first six digits followed by DEMP instead of the nature's own
    // last part. Q feeds only the checks from 2021 on.
    const QString Q = !DEMP.trimmed().isEmpty() ? n.C + n.G + n.M + n.E + DEMP : n.P;
    cds.SetIndexFieldNames(kIndiceNaturezas);
    const FiltroTemporario guarda{cds};
    if (FEstado == QLatin1String("GO")) {
        const QString k = n.C + n.G + n.M + n.E;
        if (k == QLatin1String("339094") || k == QLatin1String("339001") || k == QLatin1String("339003"))
            n.G = QStringLiteral("1");
        else if (k == QLatin1String("319034"))
            n.G = QStringLiteral("3");
    }
    // Each attempt replaces the filter and leaves filtering on; the guard clears it when the
    // method returns.
    auto achou = [&](const QString& filtro) {
        cds.SetFilter(filtro);
        cds.SetFiltered(true);
        return !cds.IsEmpty();
    };
    const QString pc = QStringLiteral(" C = '") + n.C + QStringLiteral("' ");
    const QString pg = QStringLiteral("AND G = '") + n.G + QStringLiteral("' ");
    const QString pm = QStringLiteral("AND M = '") + n.M + QStringLiteral("' ");
    const QString pe = QStringLiteral("AND E = '") + n.E + QStringLiteral("' ");
    auto like = [](const QString& prefixo) {
        return QStringLiteral(" TABCATEC.CATEC LIKE '") + prefixo + QStringLiteral("%' ");
    };
    QString r;
    // The attempts narrow from four parts to the category alone. Category 7 with no match falls
    // back to the 99999999 row when the table has it; otherwise it gets the -1 prefix.
    if (achou(pc + pg + pm + pe))
        r = like(n.C + n.G + n.M + n.E);
    else if (achou(pc + pg + pm))
        r = like(n.C + n.G + n.M);
    else if (achou(pc + pg))
        r = like(n.C + n.G);
    else if (achou(pc))
        r = like(n.C);
    else if (n.C == QLatin1String("7"))
        r = achou(QStringLiteral(" C = '9' AND G='9' AND M='99' AND E = '99' AND D = '99' "))
                ? like(QStringLiteral("99999999"))
                : like(QStringLiteral("-1"));
    else
        r = like(QStringLiteral("-1"));

    // From 2021, some combinations of F_UF_DESPESA and code prefix also accept codes starting with
    // 339098 or 339198; for SP only 339098 is added. The condition found above is kept as the
    // first alternative.
    if (Ano() >= 2021) {
        const QString uf = F_UF_DESPESA;
        const QString q8 = Q.left(8), q6 = Q.left(6);
        const QString alternativas =
            QStringLiteral(" ((") + r + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        bool geral = false;
        for (const char* s : {"AC", "AM", "CE", "PB", "RN", "RS", "RO"})
            geral = geral || uf == QLatin1String(s);
        if (geral && (q8 == QLatin1String("33200101") || q8 == QLatin1String("33200301")))
            r = alternativas;
        else if (uf == QLatin1String("AL") && (q6 == QLatin1String("332001") || q6 == QLatin1String("332003")))
            r = alternativas;
        else if (uf == QLatin1String("RR") && q8 == QLatin1String("33200101"))
            r = alternativas;
        else if (uf == QLatin1String("SP") && q8 == QLatin1String("33909398"))
            r = QStringLiteral(" ((") + r + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    return r;
}
