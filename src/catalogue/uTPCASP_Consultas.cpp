// The rule object's lookups: state flags, event version, accounting rules of natures and revenue
// codes, year-end counterpart accounts, auxiliary files, daily journal, ordinary sources.

#include "catalogue/uTPCASP.h"
#include "catalogue/uTPCASP_p.h"
#include "platform/rtl/Convert.h"

using catalogue::detail::QuotedStr;
using catalogue::detail::Resposta;
using catalogue::detail::SemAspas;

// Works out once whether the state uses PCASP in the current exercise, then caches it.
// FCunsultaUtilizaPcasp gates the work, and FUtilizaPcasp holds the answer. Later calls return the
// stored answer without touching the database until FCunsultaUtilizaPcasp is set again.
bool TPCASP::getEstadoUtilizaPcasp()
{
    // The flag is cleared only after a successful answer. If getData throws, the flag stays set
    // and the next call queries again.
    if (FCunsultaUtilizaPcasp) {
        // The 2014 PA case answers true without a query, but only when FPCASPAtivo is set. With
        // FPCASPAtivo false, 2014 PA goes through the table like any other state.
        if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) {
            FUtilizaPcasp = true;
        } else {
            // The state's first PCASP exercise is compared as text with FExercicio. For example,
            // exerc_inicial "2013" against "2014" compares below zero, so the answer is true.
            // "2015" against "2014" compares above zero, so the answer is false.
            Resposta r(FDataAccess->getData(QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ") +
                                            QuotedStr(FEstado)));
            // Ordinal text order, as the exercise is stored; no row reads as "" and so as in use.
            FUtilizaPcasp = r.texto(0).compare(FExercicio) <= 0;
        }
        // Cleared here so that the query above runs at most once per setting of the flag.
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

// True only when the state uses PCASP and is one of the seven listed states. getEstadoUtilizaPcasp
// runs first, so this may trigger its one-time query.
bool TPCASP::getEstadoUtilizaSubdesdobro()
{
    if (!getEstadoUtilizaPcasp())
        return false;
    for (const char* uf : {"PR", "TO", "RO", "MT", "AL", "RS", "PA"})
        if (FEstado == QLatin1String(uf))
            return true;
    return false;
}

// Reads NROVERSAOEVENTO from the first row of VERSAO only. COALESCE turns a null version into 0.
int TPCASP::GetVersaoEvento()
{
    Resposta r(FDataAccess->getData(QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO")));
    return r.cds().FieldByName(QStringLiteral("VERSAO"))->AsInteger();
}

// True when the stored event version is at least FVersao. With a stored 7, FVersao 7 gives true
// and 8 gives false. Any exception from the query or the field read also yields false, so a failed
// lookup reads as too old a version.
bool TPCASP::GetValidaVersaoEvento(int FVersao)
{
    try {
        return GetVersaoEvento() >= FVersao;
    } catch (...) {
        return false;
    }
}

namespace {

QString comBalco(QString regra)
{
    return regra.replace(QLatin1String("/*CONTA*/"), QLatin1String("BALCO"));
}

// Fills a despesa result from the current row of r. The two commitment filters pass through
// comBalco, while the variation and competence accounts are copied as read. It is a template so
// the same reader serves whichever result type the caller holds.
template <typename Resultado>
void lerRegraDespesa(Resposta& r, Resultado& res)
{
    res.setFiltroDebito(comBalco(r.texto(QStringLiteral("EMPENHO_DEBITO"))));
    res.setFiltroCredito(comBalco(r.texto(QStringLiteral("EMPENHO_CREDITO"))));
    res.setContaDebito(r.texto(QStringLiteral("CONTA_VARIACAO")));
    res.setContaCredito(r.texto(QStringLiteral("CONTA_COMPETEN")));
}

}  // namespace

// Looks up the TABCATEC rule for a nature. The key is built from FEstado's UF and FExercicio,
// while the uf column is matched against F_UF_DESPESA, which may differ from FEstado.
std::shared_ptr<IPCASPDespesaResult> TPCASP::getFiltroDespesa(const QString& Catec)
{
    auto res = std::make_shared<TPCASPDespesaResult>();
    const TCatec catec(Catec);
    const std::optional<TPCASPUF> uf = StringToUF(FEstado);
    const QString k = catec.ToString(uf, FExercicio);
    Resposta r(FDataAccess->getData(QStringLiteral("select * from TABCATEC where CATEC = ") + QuotedStr(k) +
                                    QStringLiteral(" and uf = ") + QuotedStr(F_UF_DESPESA) +
                                    QStringLiteral(" and ano = ") + QuotedStr(FExercicio) + u' '));
    // Only for RS, and only when TABCATEC has no row, the rule comes from tabcatec_sub instead. If
    // FEstado maps to no UF, uf is empty and this branch is never taken.
    if (uf == UfRS && r.vazia()) {
        // The sub-rule is searched by Catec exactly as received, not by the formatted key k. It
        // goes through getDataVELD and takes only rows marked valido 'S' and importado 'N'.
        Resposta sub(FDataAccess->getDataVELD(QStringLiteral("select * from tabcatec_sub where catecsub = ") +
                                              QuotedStr(Catec) +
                                              QStringLiteral(" and valido = 'S' and importado = 'N' ")));
        // With no sub-rule either, the result is returned with none of its filters or accounts
        // set.
        if (!sub.vazia())
            lerRegraDespesa(sub, *res);
        return res;
    }
    lerRegraDespesa(r, *res);
    return res;
}

// Looks up the tabreceita rule for a revenue code by the formatted key, F_UF_RECEITA and the
// exercise. Unlike the despesa lookup, it has no fallback table.
std::shared_ptr<IPCASPReceitaResult> TPCASP::getFiltroReceita(const QString& Codre)
{
    auto res = std::make_shared<TPCASPReceitaResult>();
    const TCodre codre(Codre);
    QString k = codre.ToString(StringToUF(FEstado), FExercicio);
    // The key is matched without dots; for example, "1.1.2" becomes "112".
    k.remove(u'.');
    Resposta r(FDataAccess->getData(QStringLiteral("select * from tabreceita where codre = ") + QuotedStr(k) +
                                    QStringLiteral(" and uf = ") + QuotedStr(F_UF_RECEITA) +
                                    QStringLiteral(" and ano = ") + QuotedStr(FExercicio) + u' '));
    res->setFiltroBALCO_PATRIM_V(comBalco(r.texto(QStringLiteral("FILTRO_VARIACAO"))));
    res->setFiltroBALCO_PATRIM_C(comBalco(r.texto(QStringLiteral("FILTRO_COMPETEN"))));
    res->setContaBALCO_PATRIM_V(r.texto(QStringLiteral("CONTA_VARIACAO")));
    res->setContaBALCO_PATRIM_C(r.texto(QStringLiteral("CONTA_COMPETEN")));
    return res;
}

// Finds the counterpart account for Balco in the previous year's plan. Among the event '8.13-22'
// rows whose CONTA starts with 2, ordered by GRUPO, it locates the row holding Balco. It then
// answers the CONTA of the following row, but only when the matched row is a debit. For example,
// Ano() 2024 searches ANO '2023'.
QString TPCASP::getPlanoRP_Virada(const QString& Balco)
{
    Resposta r(FDataAccess->getData(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=") +
        QuotedStr(QString::number(Ano() - 1)) + QStringLiteral(" AND UF = ") + QuotedStr(F_UF_PLANO) +
        QStringLiteral(" ORDER BY GRUPO")));
    db::ClientDataSet& cds = r.cds();
    // The field is fetched once and then read at each cursor position, so after Next() it yields
    // the following row's CONTA.
    db::Field* conta = cds.FieldByName(QStringLiteral("CONTA"));
    for (cds.First(); !cds.Eof(); cds.Next()) {
        if (conta->AsString() != Balco)
            continue;
        // A credit (or any non-'D') match ends the search with an empty answer, rather than
        // looking for a later match.
        if (cds.FieldByName(QStringLiteral("D_C"))->AsString() != QLatin1String("D"))
            return QString();
        cds.Next();  // on the last row the cursor stays there
        // Because the cursor does not move past the last row, a debit match on the last row
        // returns Balco itself.
        return conta->AsString();
    }
    return QString();
}

// The file name is upper-cased before matching. When no row is found the result is an invalid
// QVariant; otherwise it is the dados value of the first row.
QVariant TPCASP::getArqAux(const QString& Arquivo)
{
    Resposta r(FDataAccess->getData(QStringLiteral("select codigo,dados from arq_aux where nomearq = ") +
                                    QuotedStr(Arquivo.toUpper())));
    if (r.vazia())
        return QVariant();
    return r.cds().FieldByName(QStringLiteral("dados"))->Value();
}

// The nature rows of the pseudo-UF 'ZZ' for the exercise, returned as the raw packet without a
// Resposta wrapper.
db::DataPacket TPCASP::GetTabCatecMatriz()
{
    return FDataAccess->getData(QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = ") +
                                QuotedStr(FExercicio) + u' ');
}

// Tells whether a period has activity that requires the daily journal. Tp13 and Tp14 never do. The
// opening period checks companies, and any other period runs five movement queries for its month,
// each optionally limited to one company _UG.
bool TPCASP::GetObrigaMovimentoDiario(TypeMeses _Ref, const QString& _UG)
{
    if (_Ref == Tp13 || _Ref == Tp14)
        return false;
    // A blank _UG gives no company filter. Otherwise f is "and empresa  = '<UG>' ", and fx
    // rewrites the column name per query; fx("b.empresa") gives "and b.empresa  = '<UG>' ".
    const QString f = _UG.trimmed().isEmpty()
                          ? QString()
                          : QStringLiteral("and empresa  = ") + QuotedStr(_UG) + u' ';
    auto fx = [&](const char* coluna) {
        QString s = f;
        return s.replace(QLatin1String("empresa"), QLatin1String(coluna));
    };
    // The exercise goes through SemAspas before being placed inside the date literals
    // '01.01.<exercise>'.
    const QString exerc = SemAspas(FExercicio);
    // True as soon as the query returns at least one row. All these queries use getDataVELD.
    auto temLinha = [&](const QString& sql) { return Resposta(FDataAccess->getDataVELD(sql)).vazia() == false; };
    // For the opening period: some company has abertura_diario 'S' (null counts as 'S'), and its
    // data_ext and data_inicio bounds include 1 January of the exercise.
    if (_Ref == TpAbertura)
        return temLinha(QStringLiteral("select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, "
                                       "'S') = 'S'  and (cast(a.data_ext as date) >= '01.01.") +
                        exerc + QStringLiteral("' or a.data_ext is null) ") +
                        QStringLiteral("and (cast(a.data_inicio as date) <= '01.01.") + exerc +
                        QStringLiteral("' or a.data_inicio is null)") + fx("a.empresa"));
    // int(_Ref) padded to two digits, e.g. 3 becomes "03". It is compared with extract(month ...)
    // as quoted text.
    const QString m = QStringLiteral("%1").arg(int(_Ref), 2, 10, QLatin1Char('0'));
    // One query per kind of movement in the month: ordcai entries with a positive debit or credit,
    // then despes, viewliq, desald and recalp rows with a positive value whose distribution has
    // extra 'N'.
    const QString consultas[] = {
        QStringLiteral("select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and "
                       "b.contad = a.contad inner join descon c on c.conta = a.conta where a.dtlan > '01.01.") +
            exerc + QStringLiteral("' ") + fx("c.empresa") +
            QStringLiteral("and (cast(a.debit as numeric(14,2)) > 0  or ") +
            QStringLiteral("cast(a.credi as numeric(14,2)) > 0) ") +
            QStringLiteral("and extract(month from a.dtlan) = '") + m + u'\'',
        QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra "
                       "= 'N' and cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = '") +
            m + QStringLiteral("' ") + fx("b.empresa"),
        QStringLiteral("select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join "
                       "desdis b on b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and "
                       "extract(month from v.datae) = '") +
            m + QStringLiteral("' ") + fx("b.empresa"),
        QStringLiteral("select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra "
                       "= 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '") +
            m + QStringLiteral("' ") + fx("b.empresa"),
        QStringLiteral("select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra "
                       "= 'N' and cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '") +
            m + QStringLiteral("' ") + fx("b.empresa"),
    };
    // The queries run in order, and the first one with a row ends the check, so later ones are
    // skipped.
    for (const QString& sql : consultas)
        if (temLinha(sql))
            return true;
    return false;
}

// Builds the state's condition for "ordinary" sources over the columns of table alias Tabela.
// States not listed get the empty text.
QString TPCASP::getFonteOrdinario(const QString& Tabela)
{
    const QString& T = Tabela;
    // Tests FEstado against a list of state codes.
    auto uf = [&](std::initializer_list<const char*> l) {
        for (const char* s : l)
            if (FEstado == QLatin1String(s))
                return true;
        return false;
    };
    // With Tabela "F" and state BA the result is " ( CAST(F.FONCODIGO AS INTEGER) IN (0,01) ) ".
    // After the cast, 01 and 1 are the same number.
    if (uf({"BA"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (0,01) ) ";
    if (uf({"CE"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (1) ) ";
    // GO accepts either of two forms: codes 0, 5, 16, 17 or 89, or codes 90 to 93 with VINGRUPO
    // '024', '028' or '032'.
    if (uf({"GO"}))
        return " ((CAST(" + T + ".FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR " " (CAST(" + T +
               ".FONCODIGO AS INTEGER) IN (90,91,92,93) AND " + T + ".VINGRUPO IN ('024','028','032'))) ";
    if (uf({"MT", "MS"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (0,1) ) ";
    // PA, PI, RR and SP test FONGRUPO, and MG tests VINGRUPO. All the other listed states test
    // FONCODIGO.
    if (uf({"PA"}))
        return " ( CAST(" + T + ".FONGRUPO AS INTEGER) IN (1,3) ) ";
    if (uf({"PI", "RR"}))
        return " ( CAST(" + T + ".FONGRUPO AS INTEGER) IN (1,901) ) ";
    if (uf({"SP"}))
        return " ( CAST(" + T + ".FONGRUPO AS INTEGER) IN (1,4,91,94) ) ";
    if (uf({"RS"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (0001,0020) ) ";
    if (uf({"MG"}))
        return " ( CAST(" + T + ".VINGRUPO AS INTEGER) IN (000,001) ) ";
    if (uf({"AM"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (010) ) ";
    if (uf({"AP", "MA", "RO"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (00,01) ) ";
    if (uf({"RN"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (00,000) ) ";
    if (uf({"PB"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (00,001,111) ) ";
    if (uf({"RJ"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (0,00,11) ) ";
    if (uf({"TO"}))
        return " ( CAST(" + T + ".FONCODIGO AS INTEGER) IN (00) ) ";
    return QString();
}

// Reads the modality from characters 3–4 and the element from characters 5–6 of the code once the
// dots are removed. For example, "3.3.90.30.00" becomes "33903000", giving modality "90" and
// element "30", so the answer is true. Any code with modality "71" is false.
bool TPCASP::GetControlaEstoqueConsumoImediato(const QString& ACatec)
{
    QString d = ACatec;
    d.remove(u'.');
    const QString modalidade = d.mid(2, 2);
    const QString elemento = d.mid(4, 2);
    if (modalidade == QLatin1String("71"))
        return false;
    if (elemento == QLatin1String("30"))
        return true;
    // Element "32" counts only for MT, and only from 2020 on.
    return elemento == QLatin1String("32") && FEstado == QLatin1String("MT") && Ano() >= 2020;
}

// From 2022 on, true for the listed states. The state is taken from F_UF_PLANO, not FEstado.
bool TPCASP::GetContaControleRenuncia()
{
    if (Ano() < 2022)
        return false;
    for (const char* uf : {"AL", "CE", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PI", "PR", "RJ", "RO", "RR",
                           "RS", "SP", "TO"})
        if (F_UF_PLANO == QLatin1String(uf))
            return true;
    return false;
}
