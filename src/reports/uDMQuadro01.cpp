/*
 * Computes statement 01, the outstanding commitments by organ and resource source, into the
 * in-memory table CdsTemp and prints it through the report layout bound to that table. The
 * constructor pairs each client dataset with its query, defines CdsTemp's fields and loads the
 * layout. Imprimir hands ImprimeRestos a callback that runs gera_receita_Despesa, which derives
 * the period dates from _DT1 and _DT2 and calls RESTOS_NRP_RP. That method opens the organ list,
 * the organ types and six aggregate queries, appends one row per organ and source, then a TOTAL
 * row. Every amount is handled as a whole number of ten-thousandths inside Exato, which names its
 * column by the page caption.
 */
#include "reports/uDMQuadro01.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadros.h"

#include <QRegularExpression>
#include <map>
#include <string>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TdmQuadro01* dmQuadro01 = nullptr;

// Kept at file scope because the Qt resource macro cannot be used inside a namespace; it registers
// the reports resource so the ":/layouts/" path opened in the constructor resolves.
static void initLayouts() { Q_INIT_RESOURCE(reports); }

namespace {

// Every amount a row zeroes before its lookups and whose caption is fetched once per run;
// SALDO_TOTAL is here but not in kSomados, because each row's and the TOTAL's balance is
// recomputed from two balances instead of being summed.
const char* const kAmounts[] = {"RP_ANT",  "RP_EXER",  "RP_PAGO",       "RP_CANC",  "RP_APAGAR",  "RPN_ANT",
                                "RPN_EXER", "RPN_PAGO", "RPN_CANC", "RPN_APAGAR", "SALDO_TOTAL", "RPN_LIQUIDADO"};
// The amounts the TOTAL row sums (its SALDO_TOTAL is the sum of its two balances).
const char* const kSomados[] = {"RP_ANT",   "RP_EXER",  "RP_PAGO",  "RP_CANC",    "RP_APAGAR",    "RPN_ANT",
                                "RPN_EXER", "RPN_PAGO", "RPN_CANC", "RPN_APAGAR", "RPN_LIQUIDADO"};

// One branch of an aggregate query: head, value, source, modality and date conditions.
QStringList ramo(const QString& cabeca, const QString& valor, const QString& origem, const QString& modalidade,
                 const QString& data)
{
    // The pieces go in this order, so modalidade must not start with AND (it follows WHERE
    // directly) while data must start with AND or be empty, as it is for cdsRP_APAGAR. GROUP BY 1,
    // 2, 3, 4 groups on the four columns of cabeca, leaving VALOR as the only aggregate.
    return {cabeca, valor, QStringLiteral(" AS VALOR "), origem, QStringLiteral("WHERE     "), modalidade, data,
            QStringLiteral("AND (NOT DESPES.CODLO_ANT IS NULL) "), QStringLiteral("GROUP BY 1, 2, 3, 4 ")};
}

}  // namespace

// Each query runs on dm->Conexao, so that connection has to exist before this module is built.
TdmQuadro01::TdmQuadro01(QObject* parent)
    : QObject(parent),
      sqlaux(&dm->Conexao, QStringLiteral("sqlaux")),
      sqlaux3(&dm->Conexao, QStringLiteral("sqlaux3")),
      sqlRP_ANT(&dm->Conexao, QStringLiteral("sqlRP_ANT")),
      sqlRP_EXER(&dm->Conexao, QStringLiteral("sqlRP_EXER")),
      sqlRP_CANC(&dm->Conexao, QStringLiteral("sqlRP_CANC")),
      sqlRP_PAGO(&dm->Conexao, QStringLiteral("sqlRP_PAGO")),
      sqlRP_LIQ(&dm->Conexao, QStringLiteral("sqlRP_LIQ")),
      sqlRP_APAGAR(&dm->Conexao, QStringLiteral("sqlRP_APAGAR")),
      Cdsaux(QStringLiteral("Cdsaux")),
      cdsaux3(QStringLiteral("cdsaux3")),
      cdsRP_ANT(QStringLiteral("cdsRP_ANT")),
      cdsRP_EXER(QStringLiteral("cdsRP_EXER")),
      cdsRP_CANC(QStringLiteral("cdsRP_CANC")),
      cdsRP_PAGO(QStringLiteral("cdsRP_PAGO")),
      cdsRP_LIQ(QStringLiteral("cdsRP_LIQ")),
      cdsRP_APAGAR(QStringLiteral("cdsRP_APAGAR")),
      sqlaux2(&dm->Conexao, QStringLiteral("sqlaux2")),
      Cdsaux2(QStringLiteral("Cdsaux2")),
      qrSQL(&dm->Conexao, QStringLiteral("qrSQL")),
      CdsTemp(QStringLiteral("CdsTemp"))
{
    setObjectName(QStringLiteral("dmQuadro01"));
    dmQuadro01 = this;
    // Only the datasets opened later through CommandText are paired with a query here; CdsTemp is
    // built from its own field definitions, and qrSQL is run directly through SetSQL.
    Cdsaux.SetProviderDataSet(&sqlaux);
    cdsaux3.SetProviderDataSet(&sqlaux3);
    Cdsaux2.SetProviderDataSet(&sqlaux2);
    cdsRP_ANT.SetProviderDataSet(&sqlRP_ANT);
    cdsRP_EXER.SetProviderDataSet(&sqlRP_EXER);
    cdsRP_CANC.SetProviderDataSet(&sqlRP_CANC);
    cdsRP_PAGO.SetProviderDataSet(&sqlRP_PAGO);
    cdsRP_LIQ.SetProviderDataSet(&sqlRP_LIQ);
    cdsRP_APAGAR.SetProviderDataSet(&sqlRP_APAGAR);
    // The field definitions must be in place before RESTOS_NRP_RP calls CreateDataSet on the work
    // table.
    criarTabelaTrabalho();
    initLayouts();
    // The layout is loaded only after initLayouts has registered the resource, and the "CdsTemp"
    // pipeline ties its data fields to the work table.
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO01.json"));
    Relatorio->SetPipeline(QStringLiteral("CdsTemp"), &CdsTemp);
    // All eleven texts, ppDBText4 to ppDBText14, share one handler, and each print of any of them
    // resets the format of all eleven.
    for (int i = 4; i <= 14; ++i)
        Relatorio->Get<report::DBText>(QStringLiteral("ppDBText%1").arg(i)).OnPrint = [this] { ppDBText4Print(); };
}

void TdmQuadro01::ppDBText4Print()
{
    // A nonzero _gUnidade shows whole numbers; zero shows two decimals.
    const QString fmt = _gUnidade != 0 ? QStringLiteral("#,0;-#,0") : QStringLiteral("#,0.00;-#,0.00");
    for (int i = 4; i <= 14; ++i)
        Relatorio->Get<report::DBText>(QStringLiteral("ppDBText%1").arg(i)).DisplayFormat = fmt;
}

// Scans ppDBText4..14 for the first one whose DataField equals campo, ignoring case, and has a
// Column caption. For example, if ppDBText4 has DataField "RP_ANT", then coluna("RP_ANT") gives
// DaColuna of ppDBText4's caption, while a field that no text shows, such as SALDO_TOTAL, gives
// DaColuna("SALDO_TOTAL").
QString TdmQuadro01::coluna(const char* campo) const
{
    // as the page heads it; a field the page does not show by its name
    QString titulo = QString::fromLatin1(campo);
    for (int i = 4; i <= 14; ++i) {
        const auto& t = Relatorio->Get<report::DBText>(QStringLiteral("ppDBText%1").arg(i));
        if (t.DataField.compare(titulo, Qt::CaseInsensitive) == 0 && !t.Column.isEmpty()) {
            titulo = t.Column;
            break;
        }
    }
    return DaColuna(titulo);
}

void TdmQuadro01::SetCabecalhoAno(const QString& texto)
{
    // Both labels carry the same text, "Em 31 de Dezembro " followed by the year before the
    // period.
    Relatorio->Get<report::Label>(QStringLiteral("ppLabel2")).Caption = texto;
    Relatorio->Get<report::Label>(QStringLiteral("ppLabel23")).Caption = texto;
}

void TdmQuadro01::Imprimir()
{
    // Segunda is cleared before every computation the print routine asks for; the callback is what
    // fills CdsTemp.
    ImprimeRestos(Cdsaux, *Relatorio, [this] {
        Segunda = false;
        gera_receita_Despesa();
    });
}

TdmQuadro01::~TdmQuadro01()
{
    // The check keeps a newer instance's pointer from being wiped when an older one is destroyed.
    if (dmQuadro01 == this)
        dmQuadro01 = nullptr;
}

void TdmQuadro01::criarTabelaTrabalho()
{
    using db::FieldType;
    auto& d = CdsTemp.FieldDefs();
    // The definitions are cleared first, so building them again does not duplicate fields.
    d.clear();
    CdsTemp.AddFieldDef(QStringLiteral("ORDEM"), FieldType::Integer);
    CdsTemp.AddFieldDef(QStringLiteral("GRUPO"), FieldType::Integer);
    CdsTemp.AddFieldDef(QStringLiteral("PODER"), FieldType::String, 2);
    CdsTemp.AddFieldDef(QStringLiteral("ORGAO"), FieldType::String, 7);
    CdsTemp.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 255);
    CdsTemp.AddFieldDef(QStringLiteral("FONTE_STN"), FieldType::String, 20);
    // Amounts are kept exact (four decimals) so the TOTAL row is the exact sum of the rows.
    for (const char* a : {"RP_ANT", "RP_EXER", "RP_CANC", "RP_PAGO", "RP_APAGAR", "RPN_ANT", "RPN_EXER",
                          "RPN_LIQUIDADO", "RPN_PAGO", "RPN_CANC", "RPN_APAGAR"})
        CdsTemp.AddFieldDef(QString::fromLatin1(a), FieldType::Currency);
    // NOME holds 255 characters, more than the 80 the queries cast names to plus the two-space
    // indent.
    CdsTemp.AddFieldDef(QStringLiteral("LINHAMA"), FieldType::Integer);
    CdsTemp.AddFieldDef(QStringLiteral("BIM"), FieldType::String, 2);
    CdsTemp.AddFieldDef(QStringLiteral("UNIDADE"), FieldType::Integer);
    CdsTemp.AddFieldDef(QStringLiteral("TIPOENTIDADE"), FieldType::String, 1);
    CdsTemp.AddFieldDef(QStringLiteral("EXPORTAR"), FieldType::String, 10);
    CdsTemp.AddFieldDef(QStringLiteral("SIGAPLRF_RO"), FieldType::String, 30);
    CdsTemp.AddFieldDef(QStringLiteral("SIGAPLRF_RO_NPROC"), FieldType::String, 30);
    CdsTemp.AddFieldDef(QStringLiteral("SALDO_TOTAL"), FieldType::Currency);
}

QString TdmQuadro01::SqlOrgaos()
{
    // Returns one row per organ and resource source: DISTINCT over the join makes an organ with
    // three sources come out as three rows. ORGAO is PODER||ORGAO, matched against the first four
    // characters of CODLO_ANT. GRUPO is always 2 here, so RESTOS_NRP_RP indents every name.
    return QStringLiteral("SELECT DISTINCT   CAST('1' AS INTEGER) AS ORDEM,   CAST('2' AS INTEGER) AS GRUPO,   "
                          "CAST(TABORGAO.PODER AS VARCHAR(2)) AS \"PODER\",   CAST(TABORGAO.PODER||TABORGAO.ORGAO "
                          "AS VARCHAR(7)) AS \"ORGAO\",   CAST(TABORGAO.NOME AS VARCHAR(80)) AS \"NOME\", "
                          "DESPES.FONTE_STN FROM TABORGAO INNER JOIN DESPES ON SUBSTRING(DESPES.CODLO_ANT FROM 1 "
                          "FOR 4) = (TABORGAO.PODER||TABORGAO.ORGAO) ORDER BY 1, 3, 4, 5 ASCENDING");
}

QString TdmQuadro01::SqlTiposOrgao()
{
    // The organ type is 'I' when CATEC_ANT matches the LIKE pattern, 'L' when the company type is
    // 2, and 'E' otherwise. Because of the LEFT JOIN, an organ with no DESPES row still gets 'L'
    // or 'E'. DISTINCT is taken over organ and type, so an organ can appear under more than one
    // type.
    return QStringLiteral("SELECT DISTINCT (A.PODER||A.ORGAO) AS ORGAO,   CASE   WHEN C.CATEC_ANT LIKE "
                          "'_._.91%' THEN 'I'   WHEN D.TIPO = 2 THEN 'L'   ELSE 'E' END AS TIPO FROM TABORGAO A  "
                          "INNER JOIN DESDIS B ON B.PODER = A.PODER AND B.ORGAO = A.ORGAO  INNER JOIN TABEMPRESA "
                          "D ON D.EMPRESA = B.EMPRESA LEFT JOIN DESPES C ON C.FICHA = B.FICHA");
}

QString TdmQuadro01::SqlTipoEntidade(const QString& poder)
{
    // The power code is appended without quotes, which is why RESTOS_NRP_RP calls this only after
    // it has matched the code as all digits. FIRST 1 takes a single company of that power: "02"
    // for type 2, "01" for any other; a power with no company returns no row.
    return Pecas(
        {QStringLiteral("SELECT FIRST 1   CASE TABEMPRESA.TIPO     WHEN 2 THEN '02'     ELSE '01'   END AS "
                        "TIPO from TABEMPRESA INNER JOIN DESDIS ON DESDIS.EMPRESA = TABEMPRESA.EMPRESA WHERE     "
                        "DESDIS.PODER = "),
         poder});
}

QString TdmQuadro01::SqlAgregado(const QString& nome, const QString& Yp, const QString& DTP)
{
    // Each entry describes one aggregate query: its summed value, its FROM and joins, its date
    // condition (which starts with AND) and its ORDER BY.
    struct Agregado {
        const char* nome;
        QString valor, origem, data, fecho;
    };
    const QString vadem = QStringLiteral("COALESCE(SUM(DESPES.VADEM),0)");
    const QString despes = QStringLiteral("FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA ");
    // RP_ANT and RP_EXER split by whether the DATAE year is before or equal to Yp; CANC, PAGO and
    // LIQ cut at DTP on their own dates; APAGAR has no date condition because CALCULA_APAGAR is
    // given DTP itself.
    const Agregado agregados[] = {
        {"cdsRP_ANT", vadem, despes,
         Pecas({QStringLiteral("AND (EXTRACT(YEAR FROM DESPES.DATAE) < '"), Yp, QStringLiteral("') ")}),
         QStringLiteral("ORDER BY 1, 2 ")},
        {"cdsRP_EXER", vadem, despes,
         Pecas({QStringLiteral("AND (EXTRACT(YEAR FROM DESPES.DATAE) = '"), Yp, QStringLiteral("') ")}),
         QStringLiteral("ORDER BY 1, 2 ")},
        {"cdsRP_CANC", vadem, despes,
         Pecas({QStringLiteral("AND (DESPES.VADEM < 0) AND (DESPES.DATAE <= '"), DTP, QStringLiteral("') ")}),
         QStringLiteral("ORDER BY 1, 2 ")},
        {"cdsRP_PAGO", QStringLiteral("COALESCE(SUM(VIEWVAPAG.VAPAG),0)"),
         QStringLiteral("FROM VIEWVAPAG     INNER JOIN DESPES ON DESPES.PKEMP = VIEWVAPAG.PKEMP     INNER JOIN DESDIS "
                        "ON DESDIS.FICHA = DESPES.FICHA "),
         Pecas({QStringLiteral("AND (VIEWVAPAG.DTPAG <= '"), DTP, QStringLiteral("') ")}),
         QStringLiteral("ORDER BY 1, 2")},
        {"cdsRP_LIQ", QStringLiteral("COALESCE(SUM(VIEWLIQ.VADEM),0)"),
         QStringLiteral("FROM VIEWLIQ     INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP     INNER JOIN DESDIS ON "
                        "DESDIS.FICHA = DESPES.FICHA "),
         Pecas({QStringLiteral("AND (VIEWLIQ.DATAE <= '"), DTP, QStringLiteral("') ")}),
         QStringLiteral("ORDER BY 1, 2")},
        {"cdsRP_APAGAR", QStringLiteral("COALESCE(SUM(CALCULA_APAGAR.APAGAR),0)"),
         Pecas({QStringLiteral("FROM CALCULA_APAGAR('"), DTP, QStringLiteral("') "),
                QStringLiteral("    INNER JOIN DESPES ON DESPES.PKEMP = CALCULA_APAGAR.PKEMP "),
                QStringLiteral("    INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA ")}),
         QString(), QStringLiteral("ORDER BY 1, 2")},
    };
    // naoIntra and intra are complementary: a null CATEC_ANT falls under naoIntra, so every
    // commitment row lands in exactly one of them.
    const QString naoIntra =
        QStringLiteral("((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL)) ");
    const QString intra = QStringLiteral("(SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91') ");
    // The first entry whose name equals nome is used; nome is the client dataset's Name().
    for (const Agregado& a : agregados) {
        if (nome != QLatin1String(a.nome))
            continue;
        // by power, by organ, intra-budget by power
        return Pecas(
            ramo(QStringLiteral("SELECT '0' AS \"GRUPO\", DESDIS.RPROC AS \"PROC\", SUBSTRING(DESPES.CODLO_ANT "
                                "FROM 1 FOR 2) AS \"PODER\", DESPES.FONTE_STN, "),
                 a.valor, a.origem, naoIntra, a.data) +
            QStringList{QStringLiteral("UNION ")} +
            ramo(QStringLiteral("SELECT '0' AS \"GRUPO\", DESDIS.RPROC, SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR "
                                "4), DESPES.FONTE_STN, "),
                 a.valor, a.origem, naoIntra, a.data) +
            QStringList{QStringLiteral("UNION ")} +
            ramo(QStringLiteral("SELECT '9' AS \"GRUPO\", DESDIS.RPROC, SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR "
                                "2), DESPES.FONTE_STN, "),
                 a.valor, a.origem, intra, a.data) +
            QStringList{a.fecho});
    }
    // A name that matches no entry yields an empty text.
    return QString();
}

void TdmQuadro01::gera_receita_Despesa()
{
    // Besides ANO, the period text DATA, the cut-off DTP, the year before (anterior) and the two
    // ends fimAnterior and fim all come from PreparaDatasRestos.
    const DatasRestos d = PreparaDatasRestos(_DT1, _DT2);
    ANO = d.ANO;
    SetCabecalhoAno(QStringLiteral("Em 31 de Dezembro ") + QString::number(d.anterior));
    RESTOS_NRP_RP(d.DATA, d.DTP);
    // DATAI and DATAF are set only after the computation, which does not read them.
    DATAI = d.fimAnterior;
    DATAF = d.fim;
}

void TdmQuadro01::RESTOS_NRP_RP(const QString& DATA, const QString& DTP)
{
    // Takes the year from a "dd.mm.yyyy" text, characters 6 to 9, so "dd.mm.yyyy" gives "yyyy".
    const QString Yp = DATA.mid(6, 4);
    // Rebuilding the table from its definitions on every run drops the rows of an earlier run.
    CdsTemp.Close();
    CdsTemp.CreateDataSet();
    CdsTemp.EmptyDataSet();
    // With milhares 3, a value read with four decimals is treated as having seven and brought back
    // to four, dividing it by 1000: 1,234,567.89 becomes about 1,234.57.
    const int milhares = _gUnidade == 1 ? 3 : 0;  // an amount in thousands: three more decimals to drop

    Cdsaux.Close();
    Cdsaux.CommandText = SqlOrgaos();
    Cdsaux.Open();

    cdsaux3.Close();
    cdsaux3.CommandText = SqlTiposOrgao();
    cdsaux3.Open();
    // The index on ORGAO is what lets FindKey fetch each organ's type inside the row loop.
    cdsaux3.SetIndexFieldNames(QStringLiteral("ORGAO"));

    struct Agregado {
        db::ClientDataSet* cds;
        const char* proc;     // kind "S": processed
        const char* naoProc;  // kind "N": not processed
    };
    // cdsRP_LIQ has no processed field, so it fills only RPN_LIQUIDADO.
    const Agregado agregados[] = {
        {&cdsRP_ANT, "RP_ANT", "RPN_ANT"},       {&cdsRP_EXER, "RP_EXER", "RPN_EXER"},
        {&cdsRP_CANC, "RP_CANC", "RPN_CANC"},    {&cdsRP_PAGO, "RP_PAGO", "RPN_PAGO"},
        {&cdsRP_LIQ, nullptr, "RPN_LIQUIDADO"}, {&cdsRP_APAGAR, "RP_APAGAR", "RPN_APAGAR"},
    };
    for (const Agregado& a : agregados) {
        a.cds->Close();
        // Each dataset's Name() must equal an entry name in SqlAgregado, or it gets an empty
        // command.
        a.cds->CommandText = SqlAgregado(a.cds->Name(), Yp, DTP);
        a.cds->Open();
    }

    // Running sums across the organ rows, in ten-thousandths; a std::map entry starts at 0 on its
    // first access.
    std::map<std::string, qint64> totais;
    std::map<std::string, QString> colunas;  // how the messages name each amount
    // The captions are looked up once per run, not once per row.
    for (const char* f : kAmounts)
        colunas[f] = coluna(f);
    auto valor = [&](const char* campo) { return CdsTemp.FieldByName(QString::fromLatin1(campo)); };
    // Static, so the pattern is compiled only once.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));

    for (Cdsaux.First(); !Cdsaux.Eof(); Cdsaux.Next()) {
        const QString orgao = Cdsaux.FieldByName(QStringLiteral("ORGAO"))->AsString();
        const QString poder = Cdsaux.FieldByName(QStringLiteral("PODER"))->AsString();
        const QVariant fonte = Cdsaux.FieldByName(QStringLiteral("FONTE_STN"))->Value();
        const int grupo = Cdsaux.FieldByName(QStringLiteral("GRUPO"))->AsInteger();
        CdsTemp.Append();
        auto set = [&](const char* f, const QVariant& v) { CdsTemp.FieldByName(QString::fromLatin1(f))->SetValue(v); };
        set("ORDEM", Cdsaux.FieldByName(QStringLiteral("ORDEM"))->Value());
        set("GRUPO", grupo);
        set("PODER", poder);
        set("ORGAO", orgao);
        set("FONTE_STN", fonte);
        set("LINHAMA", 0);
        set("UNIDADE", _gUnidade != 0 ? 1000 : 1);
        set("BIM", _CbMes.left(1));
        // An organ missing from cdsaux3 leaves TIPOENTIDADE unset.
        if (cdsaux3.FindKey({orgao}))
            set("TIPOENTIDADE", cdsaux3.FieldByName(QStringLiteral("TIPO"))->AsString());
        const QString nome = Cdsaux.FieldByName(QStringLiteral("NOME"))->AsString();
        const QString nomeLinha = (grupo == 1 || grupo == 9) ? nome : QStringLiteral("  ") + nome;
        set("NOME", nomeLinha);
        // The LEGIS check comes second, so a name containing both words gets 20.
        if (nomeLinha.toUpper().contains(QLatin1String("EXEC")))
            set("LINHAMA", 18);
        if (nomeLinha.toUpper().contains(QLatin1String("LEGIS")))
            set("LINHAMA", 20);
        // The power code goes into the text as a number; anything else cannot name a power.
        QString T;
        // T stays empty when the power code is not all digits or when the power has no company.
        if (digits.match(poder).hasMatch()) {
            qrSQL.Close();
            qrSQL.SetSQL(SqlTipoEntidade(poder));
            qrSQL.Open();
            if (!qrSQL.Eof())
                T = qrSQL.FieldByName(QStringLiteral("TIPO"))->AsString();
            qrSQL.Close();
        }
        // An organ code of at most two characters is replaced by "0000" in both codes, which are
        // built as prefix + T + chave.
        const QString chave = orgao.size() > 2 ? orgao : QStringLiteral("0000");
        set("SIGAPLRF_RO", QStringLiteral("0109010101") + T + chave);
        set("SIGAPLRF_RO_NPROC", QStringLiteral("0109010201") + T + chave);
        // Every amount starts at zero, so an aggregate with no matching row leaves 0 in the field,
        // and 0 is what the sums read.
        for (const char* f : kAmounts)
            set(f, 0);
        // amounts are copied and added as scaled whole numbers (four decimals): exact to the cent
        for (const Agregado& a : agregados) {
            // Kind "S" fills the processed field and "N" the non-processed one; an entry without a
            // field for a kind is skipped.
            for (const char* kind : {"S", "N"}) {
                const char* campo = QLatin1String(kind) == QLatin1String("S") ? a.proc : a.naoProc;
                if (!campo)
                    continue;
                // GRUPO "0" together with the four-character organ code matches only rows of the
                // branch grouped by organ. When no row matches, the field keeps its 0.
                if (a.cds->Locate(QStringLiteral("GRUPO;PROC;PODER;FONTE_STN"),
                                  {QStringLiteral("0"), QString::fromLatin1(kind), orgao, fonte})) {
                    // The value is read inside Exato, which names the column by the caption looked
                    // up before the loop.
                    const qint64 v =
                        Exato(colunas[campo], [&] { return a.cds->FieldByName(QStringLiteral("VALOR"))->AsScaled(4); });
                    // Only the copied organ value is scaled to thousands; the sums below add
                    // values that are already scaled.
                    valor(campo)->SetScaled(db::RescaleScaled(v, 4 + milhares, 4), 4);
                }
            }
        }
        // The row's balance is its processed plus its non-processed amount still to pay, both
        // already scaled.
        const qint64 saldo = Exato(colunas["SALDO_TOTAL"], [&] {
            return db::AddScaled(valor("RP_APAGAR")->AsScaled(4), valor("RPN_APAGAR")->AsScaled(4));
        });
        valor("SALDO_TOTAL")->SetScaled(saldo, 4);
        // Each summed amount is added in ten-thousandths, so the TOTAL row is the exact sum of the
        // printed rows.
        for (const char* s : kSomados)
            totais[s] = Exato(colunas[s], [&] { return db::AddScaled(totais[s], valor(s)->AsScaled(4)); });
        CdsTemp.Post();
    }

    // The closing row has ORDEM 1, GRUPO 0 and PODER "00"; its source and type are left unset.
    CdsTemp.Append();
    auto set = [&](const char* f, const QVariant& v) { CdsTemp.FieldByName(QString::fromLatin1(f))->SetValue(v); };
    set("ORDEM", 1);
    set("PODER", QStringLiteral("00"));
    set("GRUPO", 0);
    set("LINHAMA", 0);
    set("NOME", QStringLiteral("TOTAL"));
    set("EXPORTAR", QStringLiteral("ORCAM"));
    // The totals were summed from scaled values, so they are written back without a second
    // rescale.
    for (const char* s : kSomados)
        valor(s)->SetScaled(totais[s], 4);
    set("SIGAPLRF_RO", QStringLiteral("0109010101000000"));
    set("SIGAPLRF_RO_NPROC", QStringLiteral("0109010201000000"));
    // As on each row, the TOTAL's balance is its two summed balances added, not a sum of the rows'
    // SALDO_TOTAL.
    const qint64 saldo =
        Exato(colunas["SALDO_TOTAL"], [&] { return db::AddScaled(totais["RP_APAGAR"], totais["RPN_APAGAR"]); });
    valor("SALDO_TOTAL")->SetScaled(saldo, 4);
    CdsTemp.Post();
    // The cursor is left on the first row for the report.
    CdsTemp.First();
}
