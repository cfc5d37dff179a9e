/*
 * Fills and previews a report of commitments carried over from earlier years, as three lists.
 * Imprimir passes gera_receita_Despesa to ImprimeRestos as a callback. That method derives the
 * dates and calls RESTOS_NRP_RP. RESTOS_NRP_RP resets the three work tables, runs the SqlLista
 * text for each list through its provider query, and copies the rows with copiaLista. The
 * constructor wires each client dataset to its query, gives the work tables one field layout,
 * loads the layout and binds those tables as the report's pipelines.
 */
#include "reports/uDMQuadro02.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "reports/uDMQuadros.h"

// Set by the constructor to the instance just built, and cleared by its destructor.
TDMQuadro02* dmQuadro02 = nullptr;

// Kept as a free function at global scope because Q_INIT_RESOURCE cannot be used inside a
// namespace; it registers the compiled resources so the ":/layouts/" path can be loaded.
static void initLayouts() { Q_INIT_RESOURCE(reports); }

namespace {

// Gives a work table the eight fields that copiaLista writes, in the same order as its campos
// array.
void criarLista(db::ClientDataSet& t)
{
    using db::FieldType;
    // Clearing first means the table ends up with exactly these eight definitions, whatever it had
    // before.
    t.FieldDefs().clear();
    t.AddFieldDef(QStringLiteral("UNIDADE"), FieldType::String, 6);
    t.AddFieldDef(QStringLiteral("FONTE_STN"), FieldType::String, 10);
    t.AddFieldDef(QStringLiteral("NEMPG"), FieldType::Integer, 0, true);
    t.AddFieldDef(QStringLiteral("DATAE"), FieldType::DateTime, 0, true);
    t.AddFieldDef(QStringLiteral("CFPRO_ANT"), FieldType::String, 21);
    t.AddFieldDef(QStringLiteral("NOMEFOR"), FieldType::String, 255);
    // Exact amounts, so the total lines are the exact sums of the rows.
    t.AddFieldDef(QStringLiteral("VALOR_RNPROC"), FieldType::Currency);
    t.AddFieldDef(QStringLiteral("VALOR_RPROC"), FieldType::Currency);
}

// Copies every row of a list query into its work table, in the query's order; the two amounts
// exactly, named in messages by their columns' captions `colunas`.
void copiaLista(db::ClientDataSet& de, db::ClientDataSet& para, const QString (&colunas)[2])
{
    // Each name must appear both as a column or alias of the SqlLista query and as a work-table
    // field; entries 0 to 5 are copied as they are, entries 6 and 7 are the amounts.
    static const char* const campos[] = {"UNIDADE",   "FONTE_STN", "NEMPG",        "DATAE",
                                         "CFPRO_ANT", "NOMEFOR",   "VALOR_RNPROC", "VALOR_RPROC"};
    // Fields are looked up once here, not once per row.
    db::Field* origem[8];
    db::Field* destino[8];
    for (int i = 0; i < 8; ++i) {
        origem[i] = de.FieldByName(QString::fromLatin1(campos[i]));
        destino[i] = para.FieldByName(QString::fromLatin1(campos[i]));
    }
    for (de.First(); !de.Eof(); de.Next()) {
        para.Append();
        // The key columns, date and supplier name are copied unchanged.
        for (int i = 0; i < 6; ++i)
            destino[i]->SetValue(origem[i]->Value());
        // Index 6 pairs with colunas[0] and index 7 with colunas[1]; for example, VALOR_RPROC at i
        // = 7 is reported under the caption colunas[1].
        for (int i = 6; i < 8; ++i) {
            // A null amount stays null rather than becoming zero.
            if (origem[i]->IsNull())
                destino[i]->Clear();
            else
                destino[i]->SetScaled(Exato(colunas[i - 6], [&] { return origem[i]->AsScaled(4); }), 4);
        }
        para.Post();
    }
    // Rewinds the table so the report starts from its first row.
    para.First();
}

}  // namespace

TDMQuadro02::TDMQuadro02(QObject* parent)
    : QObject(parent),
      sqlaux(&dm->Conexao, QStringLiteral("sqlaux")),
      sqlRP_ANT(&dm->Conexao, QStringLiteral("sqlRP_ANT")),
      sqlRP_PAGO(&dm->Conexao, QStringLiteral("sqlRP_PAGO")),
      sqlRP_CANC(&dm->Conexao, QStringLiteral("sqlRP_CANC")),
      Cdsaux(QStringLiteral("Cdsaux")),
      cdsRP_ANT(QStringLiteral("cdsRP_ANT")),
      cdsRP_PAGO(QStringLiteral("cdsRP_PAGO")),
      cdsRP_CANC(QStringLiteral("cdsRP_CANC")),
      CdsTemp(QStringLiteral("CdsTemp")),
      CdsTemp2(QStringLiteral("CdsTemp2")),
      CdsTemp3(QStringLiteral("CdsTemp3"))
{
    // The object name and the global pointer both identify this instance.
    setObjectName(QStringLiteral("dmQuadro02"));
    dmQuadro02 = this;
    // Each client dataset reads its rows from the query of the same suffix.
    Cdsaux.SetProviderDataSet(&sqlaux);
    cdsRP_ANT.SetProviderDataSet(&sqlRP_ANT);
    cdsRP_PAGO.SetProviderDataSet(&sqlRP_PAGO);
    cdsRP_CANC.SetProviderDataSet(&sqlRP_CANC);
    // All three lists share one field layout, because copiaLista fills each of them the same way.
    for (db::ClientDataSet* t : {&CdsTemp, &CdsTemp2, &CdsTemp3})
        criarLista(*t);
    // The resources must be registered before LoadFromFile opens a ":/" path.
    initLayouts();
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO02.json"));
    // The pipeline names must match the names the layout uses to refer to its data.
    Relatorio->SetPipeline(QStringLiteral("CdsTemp"), &CdsTemp);
    Relatorio->SetPipeline(QStringLiteral("CdsTemp2"), &CdsTemp2);
    Relatorio->SetPipeline(QStringLiteral("CdsTemp3"), &CdsTemp3);
}

TDMQuadro02::~TDMQuadro02()
{
    // Only the current instance clears the pointer, so destroying an older instance leaves a newer
    // one reachable.
    if (dmQuadro02 == this)
        dmQuadro02 = nullptr;
}

void TDMQuadro02::Imprimir()
{
    // The computation is passed as a callback, so when it runs depends on ImprimeRestos.
    ImprimeRestos(Cdsaux, *Relatorio, [this] { gera_receita_Despesa(); });
}

void TDMQuadro02::gera_receita_Despesa()
{
    // Only d.DATA reaches the list queries; DATAI and DATAF are set after the tables are filled.
    const DatasRestos d = PreparaDatasRestos(_DT1, _DT2);
    ANO = d.ANO;
    RESTOS_NRP_RP(d.DATA, d.DTP);
    DATAI = d.fimAnterior;
    DATAF = d.fim;
}

QString TDMQuadro02::SqlLista(Lista lista, const QString& Yp)
{
    // Indexed by Lista: Inscritos keeps every carried-over commitment, Pagos those whose paid
    // value equals the committed value and are not fully cancelled, and Cancelados those whose
    // cancelled value equals the committed value.
    const QString condicao[] = {
        QStringLiteral("AND (NOT DESPES.CODLO_ANT IS NULL) "),
        QStringLiteral("AND (NOT DESPES.CODLO_ANT IS NULL) AND DESPES.VAPAG = DESPES.VADEM AND DESPES.ANULA <> "
                       "DESPES.VADEM "),
        QStringLiteral("AND (NOT DESPES.CODLO_ANT IS NULL) AND DESPES.ANULA = DESPES.VADEM "),
    };
    // Builds one branch for the category condition it is given. Rows are grouped by the first six
    // columns, and DESDIS.RPROC sends each amount to the processed ('S') or non-processed ('N')
    // sum. For Yp = Y, only commitments dated in year Y-1 or earlier are kept.
    auto ramo = [&](const QString& modalidade) {
        return QStringList{
            QStringLiteral("SELECT SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 6) AS \"UNIDADE\", DESPES.FONTE_STN, "
                           "DESPES.NEMPG, DESPES.DATAE, "),
            QStringLiteral("DESPES.CFPRO_ANT, DESFOR.NOMEFOR, COALESCE(SUM(IIF(DESDIS.RPROC = 'N', DESPES.VADEM, "
                           "0)),0) AS VALOR_RNPROC, "),
            QStringLiteral("COALESCE(SUM(IIF(DESDIS.RPROC = 'S', DESPES.VADEM, 0)),0) AS VALOR_RPROC "),
            QStringLiteral("FROM DESPES "),
            QStringLiteral("INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "),
            QStringLiteral("INNER JOIN DESFOR ON DESFOR.CODIF = DESPES.CODIF "),
            QStringLiteral("INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA "),
            QStringLiteral("WHERE "),
            modalidade,
            QStringLiteral("AND (EXTRACT(YEAR FROM DESPES.DATAE) < "),
            Yp,
            QStringLiteral(") "),
            condicao[lista],
            QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6 "),
        };
    };
    // A commitment without a category is not intra-budget: the first branch lists it, the second
    // does not, so every commitment is listed once.
    return Pecas(ramo(QStringLiteral("    ((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or "
                                     "(DESPES.CATEC_ANT IS NULL)) ")) +
                 QStringList{QStringLiteral("UNION ALL ")} +
                 ramo(QStringLiteral("    (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91') ")) +
                 QStringList{QStringLiteral("ORDER BY 1, 5, 4")});
}

void TDMQuadro02::RESTOS_NRP_RP(const QString& DATA, const QString& DTP)
{
    Q_UNUSED(DTP);
    // For DATA in dd.mm.yyyy form, characters 6 to 9 are the four year digits.
    const QString Yp = DATA.mid(6, 4);
    // Closing, recreating and emptying each table drops the rows of any earlier run before the new
    // lists are copied in.
    for (db::ClientDataSet* t : {&CdsTemp, &CdsTemp2, &CdsTemp3}) {
        t->Close();
        t->CreateDataSet();
        t->EmptyDataSet();
    }
    // The year goes into the text unquoted: it must be a number.
    rtl::StrToInt(Yp);
    // Pairs each query with its list kind and its work table, in the order inscribed, paid,
    // cancelled.
    struct {
        db::ClientDataSet* consulta;
        Lista lista;
        db::ClientDataSet* tabela;
    } const listas[] = {
        {&cdsRP_ANT, Inscritos, &CdsTemp}, {&cdsRP_PAGO, Pagos, &CdsTemp2}, {&cdsRP_CANC, Cancelados, &CdsTemp3}};
    // the amounts' columns as the page heads them (the totals of every list are headed alike)
    const QString colunas[2] = {DaColuna(Relatorio->Get<report::DBCalc>(QStringLiteral("ppDBCalc12")).Column),
                                DaColuna(Relatorio->Get<report::DBCalc>(QStringLiteral("ppDBCalc11")).Column)};
    for (const auto& l : listas) {
        l.consulta->Close();
        // The text is replaced while the query is closed, and Open then runs the new text.
        l.consulta->CommandText = SqlLista(l.lista, Yp);
        l.consulta->Open();
        copiaLista(*l.consulta, *l.tabela, colunas);
        // The rows now live in the work table.
        l.consulta->Close();
    }
}
