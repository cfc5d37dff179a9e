// Statement 01's earlier computation: one small query per organ and per power instead of the six
// aggregate queries, power subtotals, and the intra-budget commitments in a block of their own.
// Nothing in the program calls it; it stays with the data module.

#include "reports/uDMQuadro01.h"

#include "data/BaseDados.h"
#include "platform/db/SqlConnection.h"
#include "reports/uDMQuadros.h"

#include <array>

namespace {

// The nine amounts restos writes.
const char* const kNove[] = {"RP_ANT",   "RP_EXER",  "RP_CANC",  "RP_PAGO",   "RP_APAGAR",
                             "RPN_EXER", "RPN_CANC", "RPN_PAGO", "RPN_APAGAR"};
// The indices follow kNove's order, so kNove[i] names the field that holds v[i].
enum { RP_ANT, RP_EXER, RP_CANC, RP_PAGO, RP_APAGAR, RPN_EXER, RPN_CANC, RPN_PAGO, RPN_APAGAR };

// Amounts are worked out as whole numbers of ten-thousandths (the work table's currency scale), so
// "equals exactly" and the balances are free of floating-point drift; a sum or difference that does
// not fit raises instead of wrapping round.
struct Valor {
    // The constructor is implicit, so query results in ten-thousandths and a plain 0 can be
    // assigned to a Valor directly.
    Valor(qint64 x = 0) : v(x) {}
    qint64 v;
    // Negation is computed as 0 minus v through SubtractScaled, so it goes through the same range
    // check as every other difference.
    Valor operator-() const { return db::SubtractScaled(0, v); }
    Valor operator+(Valor o) const { return db::AddScaled(v, o.v); }
    Valor operator-(Valor o) const { return db::SubtractScaled(v, o.v); }
    // The compound operators go through + and -, so they raise on the same sums that would not
    // fit.
    Valor& operator+=(Valor o) { return *this = *this + o; }
    Valor& operator-=(Valor o) { return *this = *this - o; }
    // Comparisons use the raw scaled numbers, which is exact because both sides share the
    // four-decimal scale.
    bool operator==(Valor o) const { return v == o.v; }
    bool operator<(Valor o) const { return v < o.v; }
};
using Nove = std::array<Valor, 9>;

// Adds b into a element by element; used both for the power subtotals and for the TOTAL row.
void soma(Nove& a, const Nove& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
}

}  // namespace

QString TdmQuadro01::SqlRestosLista(bool comOrgaos)
{
    // Powers come with GRUPO 1 and their own code in ORGAO, organs with GRUPO 2 and PODER||ORGAO.
    // ORDER BY 2 sorts by that code, and a power code sorts before every code it prefixes, so each
    // power row is followed by its organs; the subtotal pass in restos relies on this order.
    if (comOrgaos)
        return QStringLiteral(
            "SELECT DISTINCT CAST('1' AS INTEGER) AS GRUPO, CAST(TABPODER.PODER AS VARCHAR(7)) AS ORGAO, "
            "CAST(TABPODER.NOME AS VARCHAR(80)) AS NOME FROM TABPODER INNER JOIN DESPES ON DESPES.CODLO_ANT LIKE "
            "TABPODER.PODER||'%' UNION SELECT DISTINCT CAST('2' AS INTEGER),CAST(TABORGAO.PODER||TABORGAO.ORGAO AS "
            "VARCHAR(7)), CAST(TABORGAO.NOME AS VARCHAR(80)) FROM TABORGAO INNER JOIN DESPES ON DESPES.CODLO_ANT LIKE "
            "TABORGAO.PODER||TABORGAO.ORGAO||'%' ORDER BY 2,3 ASCENDING ");
    // Without organs, only the power rows are listed, for block II.
    return QStringLiteral(
        "SELECT DISTINCT CAST('1' AS INTEGER) AS GRUPO, CAST(TABPODER.PODER AS VARCHAR(7)) AS ORGAO, "
        "CAST(TABPODER.NOME AS VARCHAR(80)) AS NOME FROM TABPODER INNER JOIN DESPES ON DESPES.CODLO_ANT LIKE "
        "TABPODER.PODER||'%' ORDER BY 2,3 ASCENDING");
}

// Queries 1 to 7 take the commitments that are not intra-budget, 8 to 14 the intra-budget ones.
QString TdmQuadro01::SqlRestos(int n, const QString& O, const QString& Yp, const QString& Y, const QString& DTP)
{
    // O is matched as a prefix of CODLO_ANT with LIKE, so a power code sums over all its organs.
    // Yp is compared to an EXTRACT(YEAR) as text. Y is used only by query 13, and an n outside 1
    // to 14 gives an empty text.
    switch (n) {
    case 1:  // inscribed in years before the previous one
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE "
                            "((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL)) AND "
                            "EXTRACT(YEAR FROM DESPES.DATAE) < '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%' ")});
    // This is only the liquidated part of the commitments of year Yp; primeiras subtracts it from
    // query 3 to get the non-processed part.
    case 2:  // previous year, liquidated in that year
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) AS VALOR FROM VIEWLIQ INNER JOIN DESPES ON "
                            "DESPES.PKEMP = VIEWLIQ.PKEMP WHERE  ((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') "
                            "or (DESPES.CATEC_ANT IS NULL)) AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%' "),
             QStringLiteral("AND EXTRACT(YEAR FROM DESPES.DATAE) = '"), Yp, QStringLiteral("'")});
    case 3:  // previous year, all
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE "
                            "((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL)) AND "
                            "EXTRACT(YEAR FROM DESPES.DATAE) =  '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%'")});
    // Cancellations are stored as negative VADEM, which A.VADEM < 0 selects, so multiplying by -1
    // makes this a positive amount. The EXISTS keeps only cancellations whose referenced
    // commitment (PKEMPA) had a positive liquidation before the exercise year read from CADCLI.
    case 4:  // processed cancellations up to DTP of commitments liquidated before the exercise
        return Pecas(
            {QStringLiteral("SELECT (COALESCE(SUM(A.VADEM),0)  * -1) AS VALOR FROM DESPES A    INNER JOIN DESDIS D ON "
                            "D.FICHA=A.FICHA    WHERE     (D.EXTRA='S') AND (D.BALCO LIKE '3211%') AND (A.VADEM < 0 "
                            "AND A.DATAE <= '"),
             DTP, QStringLiteral("') "),
             QStringLiteral("AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) "),
             QStringLiteral("AND "), QStringLiteral("   EXISTS "), QStringLiteral("   (SELECT 1 FROM VIEWLIQ E "),
             QStringLiteral("    INNER JOIN DESPES K ON K.PKEMP=E.PKEMP "),
             QStringLiteral("    INNER JOIN DESDIS F ON F.FICHA=K.FICHA "),
             QStringLiteral("    WHERE F.BALCO LIKE '3211%' AND E.DATAE<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM "
                            "CADCLI) AND E.VADEM>0 AND E.PKEMP=A.PKEMPA) "),
             QStringLiteral("AND A.CODLO_ANT LIKE '"), O, QStringLiteral("%' ")});
    case 5:  // processed payments up to DTP (liquidations before the exercise)
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) AS VALOR    FROM RATEIO_PAGAMENTO A    INNER JOIN DESPES "
                            "ON DESPES.PKEMP = A.PKEMP    INNER JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND "
                            "A.NUMSUB=DESSUB.NUMSUB    INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP=DESSUB.PKEMP AND "
                            "VIEWLIQ.NUMSUB=DESSUB.NUMLIQ    INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA    WHERE   "
                            "      (DESDIS.EXTRA='S')     AND ((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or "
                            "(DESPES.CATEC_ANT IS NULL))     AND (A.DTLAN<= '"),
             DTP, QStringLiteral("') "),
             QStringLiteral("    AND ((VIEWLIQ.DATAE < '01.01.'||(SELECT MEXER FROM CADCLI))) "),
             QStringLiteral("    AND (DESDIS.BALCO LIKE '3211%') "), QStringLiteral("    AND (DESPES.CODLO_ANT LIKE '"),
             O, QStringLiteral("%')")});
    // The outer SELECT subtracts, from the subquery's total of all cancellations of O up to DTP,
    // the cancellations that pass the same EXISTS as query 4. With 500 of cancellations in all and
    // 200 under query 4, the result is 300.
    case 6:  // non-processed cancellations: all cancellations up to DTP minus those of query 4
        return Pecas(
            {QStringLiteral("SELECT ((SELECT (COALESCE(SUM(A.VADEM),0)  * -1) FROM DESPES A    INNER JOIN DESDIS D ON "
                            "D.FICHA=A.FICHA    WHERE      (D.EXTRA='S')  AND (D.BALCO LIKE '3211%')  AND (A.VADEM<0)  "
                            "AND (A.DATAE <= '"),
             DTP,
             QStringLiteral("') "),
             QStringLiteral(" AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) "),
             QStringLiteral(" AND (A.CODLO_ANT LIKE '"),
             O,
             QStringLiteral("%')) "),
             QStringLiteral("- "),
             QStringLiteral("(COALESCE(SUM(A.VADEM),0)  * -1)) AS VALOR "),
             QStringLiteral("FROM DESPES A "),
             QStringLiteral("   INNER JOIN DESDIS D ON D.FICHA=A.FICHA "),
             QStringLiteral("   WHERE "),
             QStringLiteral("        (D.EXTRA='S') "),
             QStringLiteral("    AND (D.BALCO LIKE '3211%') "),
             QStringLiteral("    AND (A.VADEM < 0) "),
             QStringLiteral("    AND (A.DATAE <= '"),
             DTP,
             QStringLiteral("') "),
             QStringLiteral("    AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) "),
             QStringLiteral("AND "),
             QStringLiteral("   EXISTS "),
             QStringLiteral("   (SELECT 1 FROM VIEWLIQ E "),
             QStringLiteral("    INNER JOIN DESPES K ON K.PKEMP=E.PKEMP "),
             QStringLiteral("    INNER JOIN DESDIS F ON F.FICHA=K.FICHA "),
             QStringLiteral("    WHERE F.BALCO LIKE '3211%' AND E.DATAE<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM "
                            "CADCLI) AND E.VADEM>0 AND E.PKEMP=A.PKEMPA) "),
             QStringLiteral("AND A.CODLO_ANT LIKE '"),
             O,
             QStringLiteral("%'")});
    // This query has the same form as query 5 but cuts on liquidations from the exercise year on
    // instead of before it.
    case 7:  // non-processed payments up to DTP (liquidations in the exercise)
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) AS VALOR  FROM RATEIO_PAGAMENTO A    INNER JOIN DESPES ON "
                            "DESPES.PKEMP = A.PKEMP    INNER JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND "
                            "A.NUMSUB=DESSUB.NUMSUB    INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP=DESSUB.PKEMP AND "
                            "VIEWLIQ.NUMSUB=DESSUB.NUMLIQ    INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA    WHERE   "
                            "        DESDIS.EXTRA='S'     AND ((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or "
                            "(DESPES.CATEC_ANT IS NULL))     AND ((VIEWLIQ.DATAE >= '01.01.'||(SELECT MEXER FROM "
                            "CADCLI)))     AND (DESDIS.BALCO LIKE '3211%')     AND (DESPES.CODLO_ANT LIKE '"),
             O, QStringLiteral("%') "), QStringLiteral("    AND (A.DTLAN<= '"), DTP, QStringLiteral("')")});
    case 8:  // intra-budget, years before the previous one
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE "
                            "SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91' AND EXTRACT(YEAR FROM DESPES.DATAE) < '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%' ")});
    case 9:  // intra-budget, previous year, liquidated
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) AS VALOR FROM VIEWLIQ INNER JOIN DESPES ON "
                            "DESPES.PKEMP = VIEWLIQ.PKEMP WHERE SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91' AND "
                            "EXTRACT(YEAR FROM VIEWLIQ.DATAE) = '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%' "),
             QStringLiteral("AND EXTRACT(YEAR FROM DESPES.DATAE) = '"), Yp, QStringLiteral("'")});
    // Besides the intra-budget condition, this query keeps only allocations whose BALCO starts
    // with "3211".
    case 10:  // intra-budget, previous year, allocations "3211"
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES INNER JOIN DESDIS ON "
                            "DESDIS.FICHA = DESPES.FICHA WHERE SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91' AND "
                            "SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3211' AND EXTRACT(YEAR FROM DESPES.DATAE) =  '"),
             Yp, QStringLiteral("' "), QStringLiteral("AND DESPES.CODLO_ANT like '"), O, QStringLiteral("%'")});
    // Its EXISTS accepts either a commitment line with SUBEM = 0 liquidated before the exercise,
    // or a DESSUB liquidation before it.
    case 11:  // cancellations of commitments liquidated before the exercise (this query has no modality condition)
        return Pecas(
            {QStringLiteral("SELECT (COALESCE(SUM(A.VADEM),0) * (-1)) AS VALOR FROM DESPES A    INNER JOIN DESDIS D ON "
                            "D.FICHA=A.FICHA    WHERE D.EXTRA='S' AND A.VADEM<0 AND (EXISTS    (SELECT 1 FROM DESPES B "
                            "    INNER JOIN DESDIS C ON C.FICHA=B.FICHA     WHERE C.BALCO LIKE '3211%' AND B.SUBEM=0 "
                            "AND B.DTLIQ<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM CADCLI) AND B.PKEMP=A.PKEMPA)   "
                            "  OR    EXISTS    (SELECT 1 FROM DESSUB E     INNER JOIN DESPES K ON K.PKEMP=E.PKEMP     "
                            "INNER JOIN DESDIS F ON F.FICHA=K.FICHA     WHERE F.BALCO LIKE '3211%' AND "
                            "E.DATAE<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM CADCLI) AND E.VADEM>0 AND "
                            "E.PKEMP=A.PKEMPA)) AND A.CODLO_ANT LIKE '"),
             O, QStringLiteral("%' ")});
    case 12:  // intra-budget processed payments
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) AS VALOR    FROM RATEIO_PAGAMENTO A    INNER JOIN DESPES "
                            "ON DESPES.PKEMP = A.PKEMP    INNER JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND "
                            "A.NUMSUB=DESSUB.NUMSUB    INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP=DESSUB.PKEMP AND "
                            "VIEWLIQ.NUMSUB=DESSUB.NUMLIQ    INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA    WHERE   "
                            "      (DESDIS.EXTRA='S')     AND (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91')     "
                            "AND (A.DTLAN<= '"),
             DTP, QStringLiteral("') "),
             QStringLiteral("    AND ((VIEWLIQ.DATAE < '01.01.'||(SELECT MEXER FROM CADCLI))) "),
             QStringLiteral("    AND (DESDIS.BALCO LIKE '3211%') "), QStringLiteral("    AND (DESPES.CODLO_ANT LIKE '"),
             O, QStringLiteral("%')")});
    // Unlike queries 4, 6 and 11, this cuts on January 1 of Y, the year of dtp, rather than on the
    // exercise read from CADCLI. The SUM is negated before COALESCE, so an empty sum still gives
    // 0.
    case 13:  // intra-budget non-processed cancellations
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(A.VADEM) * (-1),0) AS VALOR FROM DESPES A INNER JOIN DESDIS D ON "
                            "D.FICHA = A.FICHA AND D.BALCO LIKE '3211%' WHERE SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) = "
                            "'91' AND A.VADEM < 0 AND A.DATAE <= '"),
             DTP,
             QStringLiteral("' "),
             QStringLiteral("AND "),
             QStringLiteral("(EXISTS "),
             QStringLiteral("(SELECT 1 FROM DESPES B "),
             QStringLiteral("INNER JOIN DESDIS C ON C.FICHA = B.FICHA "),
             QStringLiteral("WHERE SUBSTRING(B.CATEC_ANT FROM 5 FOR 2) = '91' "),
             QStringLiteral("AND C.BALCO LIKE '3211%' "),
             QStringLiteral("AND B.SUBEM = 0 AND (B.DTLIQ >= '"),
             QStringLiteral("01.01."),
             Y,
             QStringLiteral("' "),
             QStringLiteral("OR B.DTLIQ IS NULL) AND B.PKEMP = A.PKEMPA) "),
             QStringLiteral("OR "),
             QStringLiteral("NOT EXISTS "),
             QStringLiteral("(SELECT 1 FROM DESSUB E "),
             QStringLiteral("INNER JOIN DESPES K ON K.PKEMP = E.PKEMP "),
             QStringLiteral("INNER JOIN DESDIS F ON F.FICHA = K.FICHA "),
             QStringLiteral("WHERE SUBSTRING(K.CATEC_ANT FROM 5 FOR 2) = '91' "),
             QStringLiteral("AND F.BALCO LIKE '3211%' "),
             QStringLiteral("AND E.DATAE < '"),
             QStringLiteral("01.01."),
             Y,
             QStringLiteral("' "),
             QStringLiteral("AND E.VADEM > 0 AND E.PKEMP = A.PKEMPA)) "),
             QStringLiteral("AND A.CODLO_ANT LIKE '"),
             O,
             QStringLiteral("%'")});
    case 14:  // intra-budget payments of liquidations in the exercise
        return Pecas(
            {QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) AS VALOR  FROM RATEIO_PAGAMENTO A    INNER JOIN DESPES ON "
                            "DESPES.PKEMP = A.PKEMP    INNER JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND "
                            "A.NUMSUB=DESSUB.NUMSUB    INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP=DESSUB.PKEMP AND "
                            "VIEWLIQ.NUMSUB=DESSUB.NUMLIQ    INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA    WHERE   "
                            "        DESDIS.EXTRA='S'     AND (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91')     "
                            "AND ((VIEWLIQ.DATAE >= '01.01.'||(SELECT MEXER FROM CADCLI)))     AND (DESDIS.BALCO LIKE "
                            "'3211%')     AND (DESPES.CODLO_ANT LIKE '"),
             O, QStringLiteral("%') "), QStringLiteral("    AND (A.DTLAN<= '"), DTP, QStringLiteral("')")});
    default: return QString();
    }
}

void TdmQuadro01::restos(const QString& data, const QString& dtp)
{
    // Every query below reads through this one snapshot, which is committed only after the table
    // is complete.
    db::ReadSnapshot leitura(dm->Conexao);
    // Its queries read the exercise of the entity's register themselves.
    ExercicioCabecalho();
    // Both years are taken from characters 6 to 9 of their "dd.mm.yyyy" texts.
    const QString Yp = data.mid(6, 4);
    const QString Y = dtp.mid(6, 4);
    const int milhares = _gUnidade == 1 ? 3 : 0;  // an amount in thousands: three more decimals to drop

    // Rebuilding the table from its definitions drops the rows of an earlier run.
    CdsTemp.Close();
    CdsTemp.CreateDataSet();
    CdsTemp.EmptyDataSet();

    // The codes go into the SQL texts; an organ code is only digits, so a quote cannot reach them.
    auto consulta = [&](int n, const QString& O) -> Valor {
        // Any quote in the code is doubled before it is put in the SQL text.
        QString codigo = O;
        codigo.replace(u'\'', QStringLiteral("''"));
        Cdsaux2.Close();
        Cdsaux2.CommandText = SqlRestos(n, codigo, Yp, Y, dtp);
        Cdsaux2.Open();
        // An empty result counts as 0; otherwise VALOR is read in ten-thousandths and divided by
        // 1000 when milhares is 3. Cdsaux2 is reused by each call, so its value is taken before
        // the next call runs.
        return Cdsaux2.IsEmpty()
                   ? 0
                   : db::RescaleScaled(Cdsaux2.FieldByName(QStringLiteral("VALOR"))->AsScaled(4), 4 + milhares, 4);
    };
    auto campo = [&](const char* nome) { return CdsTemp.FieldByName(QString::fromLatin1(nome)); };
    // Writes the nine amounts and SALDO_TOTAL = RP_APAGAR + RPN_APAGAR; the addition goes through
    // Valor, so a balance that does not fit raises.
    auto escreve = [&](const Nove& v) {
        for (int i = 0; i < 9; ++i)
            campo(kNove[i])->SetScaled(v[i].v, 4);
        campo("SALDO_TOTAL")->SetScaled((v[RP_APAGAR] + v[RPN_APAGAR]).v, 4);
    };
    // Reads the current record's nine amounts back, so the subtotal and total passes can add them.
    auto le = [&]() {
        Nove v{};
        for (int i = 0; i < 9; ++i)
            v[i] = campo(kNove[i])->AsScaled(4);
        return v;
    };

    // The first six queries of a block (1 or 8 on), which both blocks read alike.
    auto primeiras = [&](int n, const QString& O) {
        // The queries run in the order n to n + 5, and v starts at all zeros.
        Nove v{};
        v[RP_ANT] = consulta(n, O);
        v[RP_EXER] = consulta(n + 1, O);
        // Query n + 2 returns all commitments of the year and n + 1 only the liquidated ones: with
        // 1000 in all and 600 liquidated, RP_EXER is 600 and RPN_EXER is 400.
        v[RPN_EXER] = consulta(n + 2, O) - v[RP_EXER];
        v[RP_CANC] = consulta(n + 3, O);
        v[RP_PAGO] = consulta(n + 4, O);
        // For example, 500 + 600 - 50 - 700 gives a processed balance of 350. RPN_APAGAR is left
        // for each block to compute once its RPN_PAGO is known.
        v[RP_APAGAR] = v[RP_ANT] + v[RP_EXER] - v[RP_CANC] - v[RP_PAGO];
        v[RPN_CANC] = consulta(n + 5, O);
        return v;
    };

    // Block I: each power followed by its organs.
    Cdsaux.Close();
    Cdsaux.CommandText = SqlRestosLista(true);
    Cdsaux.Open();
    for (Cdsaux.First(); !Cdsaux.Eof(); Cdsaux.Next()) {
        const int grupo = Cdsaux.FieldByName(QStringLiteral("GRUPO"))->AsInteger();
        const QString O = Cdsaux.FieldByName(QStringLiteral("ORGAO"))->AsString();
        const QString nome = Cdsaux.FieldByName(QStringLiteral("NOME"))->AsString();
        CdsTemp.Append();
        campo("GRUPO")->SetValue(grupo);
        campo("ORGAO")->SetValue(O);
        campo("LINHAMA")->SetValue(0);
        Nove v{};
        // A power row gets only its name and zeros here; its amounts are filled in by the subtotal
        // pass below.
        if (grupo == 1) {
            campo("NOME")->SetValue(nome + QStringLiteral("(exceto Intra-Orçam.)-(I)"));
        } else {
            campo("NOME")->SetValue(QStringLiteral("  ") + nome);
            v = primeiras(1, O);
            v[RPN_PAGO] = consulta(7, O);
            // This is the non-processed balance: non-processed commitments less their
            // cancellations and payments.
            v[RPN_APAGAR] = v[RPN_EXER] - v[RPN_CANC] - v[RPN_PAGO];
            // Payments beyond one balance were made from the other.
            if (v[RP_APAGAR] < 0) {
                const Valor e = -v[RP_APAGAR];
                v[RP_PAGO] -= e;
                v[RP_APAGAR] = 0;
                v[RPN_PAGO] += e;
                v[RPN_APAGAR] -= e;
            }
            // This applies the same move in the other direction and runs after the first one, so
            // it sees the balances that move left behind.
            if (v[RPN_APAGAR] < 0) {
                const Valor e = -v[RPN_APAGAR];
                v[RPN_PAGO] -= e;
                v[RPN_APAGAR] = 0;
                v[RP_PAGO] += e;
                v[RP_APAGAR] -= e;
            }
        }
        escreve(v);
        CdsTemp.Post();
    }

    // Power subtotals: each power row takes the sums of the organ rows that follow it.
    {
        Nove somas{};
        // RecNo is used as a position starting at 1, so 0 can mean that no power row has been seen
        // yet.
        int poder = 0;  // RecNo of the last power row seen, 0 for none
        // Writes the sums into the remembered power row and returns to the record the scan was on,
        // so the scan's Next continues from the same place.
        auto fecha = [&]() {
            if (poder == 0)
                return;
            // At Eof, after the last call, there is no record to return to, so the cursor is left
            // on the power row; the append of block II follows.
            const int aqui = CdsTemp.Eof() ? 0 : CdsTemp.RecNo();
            CdsTemp.SetRecNo(poder);
            CdsTemp.Edit();
            escreve(somas);
            CdsTemp.Post();
            if (aqui)
                CdsTemp.SetRecNo(aqui);
        };
        for (CdsTemp.First(); !CdsTemp.Eof(); CdsTemp.Next()) {
            // Each power row closes the previous power and starts new sums; every other row (GRUPO
            // 2) is added to the current power.
            if (campo("GRUPO")->AsInteger() == 1) {
                fecha();
                somas = Nove{};
                poder = CdsTemp.RecNo();
            } else {
                soma(somas, le());
            }
        }
        // Closes the last power, which no later power row would close.
        fecha();
    }

    // Block II: the intra-budget commitments of each power.
    Cdsaux.Close();
    // Each power gets one intra-budget row, appended after the subtotal pass so that pass never
    // changes it.
    Cdsaux.CommandText = SqlRestosLista(false);
    Cdsaux.Open();
    for (Cdsaux.First(); !Cdsaux.Eof(); Cdsaux.Next()) {
        const QString O = Cdsaux.FieldByName(QStringLiteral("ORGAO"))->AsString();
        Nove v = primeiras(8, O);
        // Query 14 gives all payments of liquidations in the exercise, and the processed payments
        // are subtracted from it.
        v[RPN_PAGO] = consulta(14, O) - v[RP_PAGO];
        v[RPN_APAGAR] = v[RPN_EXER] - v[RPN_CANC] - v[RPN_PAGO];
        // When the processed payments equal the year's liquidated amount, the processed
        // cancellation and balance are written as 0 instead of as computed.
        if (v[RP_PAGO] == v[RP_EXER]) {
            v[RP_CANC] = 0;
            v[RP_APAGAR] = 0;
        }
        CdsTemp.Append();
        // GRUPO 1 marks these rows as power rows, so the TOTAL counts them.
        campo("GRUPO")->SetValue(1);
        campo("ORGAO")->SetValue(O);
        campo("NOME")->SetValue(Cdsaux.FieldByName(QStringLiteral("NOME"))->AsString() +
                                QStringLiteral("(Intra-Orçam.)-(II)"));
        campo("LINHAMA")->SetValue(0);
        escreve(v);
        CdsTemp.Post();
    }

    // TOTAL (III): the power rows of both blocks.
    Nove total{};
    for (CdsTemp.First(); !CdsTemp.Eof(); CdsTemp.Next())
        if (campo("GRUPO")->AsInteger() == 1)
            soma(total, le());
    CdsTemp.Append();
    // GRUPO 3 keeps the TOTAL row apart from the power rows, and it is appended after the summing
    // loop.
    campo("GRUPO")->SetValue(3);
    campo("LINHAMA")->SetValue(0);
    campo("NOME")->SetValue(QStringLiteral("TOTAL (III) = (I+II)"));
    escreve(total);
    CdsTemp.Post();
    CdsTemp.First();
    // The snapshot is committed only after the whole table, TOTAL included, has been written.
    leitura.Commit();
}
