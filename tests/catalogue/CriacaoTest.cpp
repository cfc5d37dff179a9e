// Creation of the rule object: the entity's register, the state defaults, the MG source
// expression, the entity-number condition, Assign, and the hand-over to the field tables.

#include "catalogue/CamposContaCorrente.h"
#include "CatalogoTeste.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace teste;

namespace {

// Tests for creating the rule object and for what it keeps. Construction reads the entity register
// on the 'V' database (a count of CGC unless an entity number is given, then the PCASP flag) and
// then the state row on 'R'. From these and the exercise it picks the revenue, expense and plan
// states. FakeDados records every query, so each test checks the order, the exact text and that a
// failed construction releases the data access. Further tests cover FiltraDB, Peganumero, Assign
// into an empty, a same-kind or a foreign target, and the context passed to the field tables. The
// constant below is the state-row query without its quoted state.
const QString kSqlEstado = QStringLiteral(
    "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = ");

}  // namespace

// With no entity number, construction sends exactly three queries in this order: the CGC count and
// the PCASP flag on 'V', then the state row on 'R'.
TEST(CriacaoPCASP, ReadsTheRegisterThenTheStateRow)
{
    auto dados = std::make_shared<FakeDados>();
    Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
    const QList<QPair<char, QString>> esperado = {
        {'V', QStringLiteral("select count(CGC) from cadcli ")},
        {'V', QStringLiteral("select pcasp from cadcli ")},
        {'R', kSqlEstado + QStringLiteral("'SC'")},
    };
    EXPECT_EQ(dados->log, esperado);
}

// Given entity number 3, the count is skipped and the register query carries FiltraDB's WHERE
// form. The N answer turns PCASP off.
TEST(CriacaoPCASP, WithAnEntityNumberFiltersTheRegisterAndSkipsTheCount)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('V', QStringLiteral("select pcasp"), Pacote({QStringLiteral("PCASP")}, {{QStringLiteral("N")}}));
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados, 3);
    EXPECT_EQ(dados->Sqls('V'), QStringList{QStringLiteral("select pcasp from cadcli   WHERE DB = 3 ")});
    EXPECT_FALSE(p->pcaspAtivo());
}

// Only an uppercase "S" turns PCASP on. Lowercase, N, a null value and a missing row all leave it
// off.
TEST(CriacaoPCASP, PcaspFlagNeedsExactlyS)
{
    const struct {
        QList<QVariantList> linhas;
        bool ativo;
    } casos[] = {
        {{{QStringLiteral("S")}}, true},
        {{{QStringLiteral("s")}}, false},
        {{{QStringLiteral("N")}}, false},
        {{{QVariant()}}, false},
        {{}, false},
    };
    for (const auto& c : casos) {
        auto dados = std::make_shared<FakeDados>();
        dados->Responde('V', QStringLiteral("select pcasp"), Pacote({QStringLiteral("PCASP")}, c.linhas));
        EXPECT_EQ(Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados)->pcaspAtivo(), c.ativo);
    }
}

// A count of 2 with no entity number throws before any further query, so the log holds only the
// count. use_count 1 shows that the partly built object released its shared data access.
TEST(CriacaoPCASP, SeveralEntitiesWithoutNumberFailAndLeaveNothingBehind)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('V', QStringLiteral("count(CGC)"), Pacote({QStringLiteral("COUNT")}, {{2}}));
    try {
        Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados);
        FAIL() << "sem erro";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }
    EXPECT_EQ(dados.use_count(), 1);  // the object's reference is gone
    EXPECT_EQ(dados->log.size(), 1);  // nothing asked after the count

    // With the entity's number the same database is fine.
    EXPECT_NO_THROW(Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados, 0));
}

// A failing state-row query propagates unchanged and no reference to the data access is left
// behind. An exercise that is not plain digits, including an empty one or one with a leading
// blank, fails the number conversion with EConvertError.
TEST(CriacaoPCASP, DatabaseErrorsAndBadExercisesPropagate)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Falha('R', QStringLiteral("ESTADOS_PCASP"), QStringLiteral("Table unknown\nESTADOS_PCASP"));
    EXPECT_THROW(Cria(QStringLiteral("SC"), QStringLiteral("2023"), dados), rtl::Exception);
    EXPECT_EQ(dados.use_count(), 1);

    for (const char* ano : {"2023x", "", " 2023", "dois mil"})
        EXPECT_THROW(Cria(QStringLiteral("SC"), QString::fromLatin1(ano)), rtl::EConvertError) << ano;
}

// The rows show the rules. MA before 2020, RJ up to 2024, and RR, PB and PI in 2013 take SP for
// all three parts whatever the flags say. PE in 2013 keeps its own revenue and expense but uses SP
// for the plan. A flag of exactly "S" moves its part to SP, and getEstadoUtilizaPlanoPadrao
// follows the plan part. For MA 2020 and RJ 2025, the flags are ignored.
TEST(CriacaoPCASP, StateDefaults)
{
    const QString N = QStringLiteral("N"), S = QStringLiteral("S");
    const struct {
        const char* estado;
        const char* ano;
        QStringList flags;  // receita, despesa, plano; empty = no row for the state
        const char* receita;
        const char* despesa;
        const char* plano;
        bool padrao;
    } casos[] = {
        {"MA", "2019", {}, "SP", "SP", "SP", true},
        {"MA", "2020", {}, "MA", "MA", "MA", false},
        {"MA", "2020", {S, S, S}, "MA", "MA", "MA", false},
        {"RJ", "2024", {}, "SP", "SP", "SP", true},
        {"RJ", "2025", {S, S, S}, "RJ", "RJ", "RJ", false},
        {"RR", "2013", {}, "SP", "SP", "SP", true},
        {"PI", "2013", {N, N, N}, "SP", "SP", "SP", true},
        {"PB", "2013", {}, "SP", "SP", "SP", true},
        {"PB", "2014", {}, "PB", "PB", "PB", false},
        {"PE", "2013", {}, "PE", "PE", "SP", true},
        {"PE", "2013", {S, N, N}, "SP", "PE", "SP", true},
        {"PE", "2014", {}, "PE", "PE", "PE", false},
        {"SP", "2023", {S, S, S}, "SP", "SP", "SP", true},
        {"SP", "2023", {N, N, N}, "SP", "SP", "SP", false},
        {"SC", "2023", {}, "SC", "SC", "SC", false},
        {"SC", "2023", {N, S, N}, "SC", "SP", "SC", false},
        {"GO", "2023", {S, N, S}, "SP", "GO", "SP", true},
        {"GO", "2023", {QStringLiteral("s"), N, N}, "GO", "GO", "GO", false},
        // State codes compare exactly: "ma" is not MA.
        {"ma", "2019", {}, "ma", "ma", "ma", false},
    };
    for (const auto& c : casos) {
        auto dados = std::make_shared<FakeDados>();
        if (!c.flags.isEmpty())
            dados->Responde('R', QStringLiteral("ESTADOS_PCASP"), EstadoPcasp(c.flags[0], c.flags[1], c.flags[2]));
        auto p = Cria(QString::fromLatin1(c.estado), QString::fromLatin1(c.ano), dados);
        const QString caso = QStringLiteral("%1 %2").arg(QLatin1String(c.estado), QLatin1String(c.ano));
        EXPECT_EQ(p->getReceitaUFPadrao(), QLatin1String(c.receita)) << qPrintable(caso);
        EXPECT_EQ(p->getDespesaUFPadrao(), QLatin1String(c.despesa)) << qPrintable(caso);
        EXPECT_EQ(p->getPlanoUFPadrao(), QLatin1String(c.plano)) << qPrintable(caso);
        EXPECT_EQ(p->getEstadoUtilizaPlanoPadrao(), c.padrao) << qPrintable(caso);
    }
}

// The state is quoted with its quote doubled, giving 'S''P' in the state-row query.
TEST(CriacaoPCASP, StateWithAQuoteIsDoubledInTheQuery)
{
    auto dados = std::make_shared<FakeDados>();
    Cria(QStringLiteral("S'P"), QStringLiteral("2023"), dados);
    EXPECT_EQ(dados->Sqls('R'), QStringList{kSqlEstado + QStringLiteral("'S''P'")});
}

// CGCFonteAgrupadaMG is a shared setting, so the test sets it here and clears it at the end to
// keep other tests unaffected. For MG, the joined expression is used only for the configured CGC
// in 2017. 2018 to 2022, and any other CGC, use the substring form. From 2023 the three-part form
// is used. Only MG sends the CGC query, and other states get an empty expression.
TEST(CriacaoPCASP, SourceExpressionOfMinasGerais)
{
    const QString agrupada = QStringLiteral(" CONDIA_ZUQ.fongrupo || CONDIA_ZUQ.foncodigo ");
    const QString ate2022 = QStringLiteral(
        "SUBSTRING(LPAD(nullif(CONDIA_ZUQ.foncodigo, ''), 2, '0') from 2 for 1) || "
        "SUBSTRING(LPAD(nullif(CONDIA_ZUQ.vingrupo, ''), 3, '0') from 2 for 2)");
    const QString desde2023 = QStringLiteral(" CONDIA_ZUQ.fonINDUSO||CONDIA_ZUQ.fonGRUPO||CONDIA_ZUQ.foncodigo ");
    const QString cgcEspecial = QStringLiteral("12345678/0001-90");
    CGCFonteAgrupadaMG = cgcEspecial;
    const struct {
        const char* estado;
        const char* ano;
        QString cgc;
        QString esperado;
    } casos[] = {
        {"MG", "2017", cgcEspecial, agrupada},
        {"MG", "2018", cgcEspecial, ate2022},
        {"MG", "2017", QStringLiteral("11111111/0001-11"), ate2022},
        {"MG", "2022", QStringLiteral("11111111/0001-11"), ate2022},
        {"MG", "2023", cgcEspecial, desde2023},
        {"SP", "2017", cgcEspecial, QString()},
    };
    for (const auto& c : casos) {
        auto dados = std::make_shared<FakeDados>();
        dados->Responde('V', QStringLiteral("select cgc from cadcli"), Pacote({QStringLiteral("CGC")}, {{c.cgc}}));
        auto p = Cria(QString::fromLatin1(c.estado), QString::fromLatin1(c.ano), dados);
        EXPECT_EQ(p->filtroFonte(), c.esperado) << c.estado << " " << c.ano;
        EXPECT_EQ(dados->Sqls('V').contains(QStringLiteral("select cgc from cadcli ")),
                  QLatin1String(c.estado) == QLatin1String("MG"));
    }
    // Without a configured tax number no entity gets the joined expression, not even one without CGC.
    CGCFonteAgrupadaMG.clear();
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('V', QStringLiteral("select cgc from cadcli"), Pacote({QStringLiteral("CGC")}, {{QString()}}));
    EXPECT_EQ(Cria(QStringLiteral("MG"), QStringLiteral("2016"), dados)->filtroFonte(), ate2022);
}

// Without an entity number, FiltraDB gives an empty text. With one, the alias and the keyword are
// trimmed, the alias gets a dot before DB, and an empty keyword leaves only the condition. The
// number 0 is written out like any other.
TEST(CriacaoPCASP, FiltraDB)
{
    auto semNumero = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    EXPECT_EQ(semNumero->FiltraDB(QStringLiteral("c"), QStringLiteral("AND")), QString());

    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"), nullptr, 3);
    const struct {
        const char* alias;
        const char* tipo;
        const char* esperado;
    } casos[] = {
        {"", "WHERE", "  WHERE DB = 3 "},
        {"c", "AND", "  AND c.DB = 3 "},
        {" c ", " AND ", "  AND c.DB = 3 "},
        {"c", "", " c.DB = 3 "},
        {"", "", " DB = 3 "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(p->FiltraDB(QString::fromLatin1(c.alias), QString::fromLatin1(c.tipo)), QLatin1String(c.esperado));
    EXPECT_EQ(Cria(QStringLiteral("SC"), QStringLiteral("2023"), nullptr, 0)->FiltraDB(QString(), QStringLiteral("WHERE")),
              QStringLiteral("  WHERE DB = 0 "));
}

// Peganumero keeps only ASCII digits in their order and drops everything else, so digits from
// other scripts are dropped too.
TEST(CriacaoPCASP, Peganumero)
{
    EXPECT_EQ(PCASPTeste::Peganumero(QStringLiteral("1.2-3a")), QStringLiteral("123"));
    EXPECT_EQ(PCASPTeste::Peganumero(QStringLiteral("abc")), QString());
    EXPECT_EQ(PCASPTeste::Peganumero(QStringLiteral("٣4")), QStringLiteral("4"));  // only 0 to 9
}

// GO 2023 with the flags S, N, S gives SP revenue, GO expense and an SP plan. ValidaNaturezaMSC
// loads the nature cache from tabcatec on first use.
TEST(CriacaoPCASP, AssignIntoEmptyMakesACopyWithAFreshCache)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('R', QStringLiteral("ESTADOS_PCASP"), EstadoPcasp(QStringLiteral("S"), QStringLiteral("N"),
                                                                      QStringLiteral("S")));
    dados->Responde('R', QStringLiteral("from tabcatec"),
                    Pacote({QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("M"), QStringLiteral("E"),
                            QStringLiteral("D"), QStringLiteral("TIPO")},
                           {{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("90"), QStringLiteral("11"),
                             QStringLiteral("00"), QStringLiteral("A")}}));
    auto origem = Cria(QStringLiteral("GO"), QStringLiteral("2023"), dados);
    EXPECT_TRUE(origem->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), true));
    ASSERT_TRUE(origem->cacheCarregado());
    dados->LimpaLog();

    // Assigning into an empty pointer creates a new TPCASP with the same states and the same data
    // access. Its cache is unloaded and its lookup is pending, and nothing is read while copying.
    std::shared_ptr<IPCASP> alvo;
    origem->Assign(alvo);
    ASSERT_TRUE(alvo);
    const auto& copia = dynamic_cast<const TPCASP&>(*alvo);
    EXPECT_EQ(alvo->getReceitaUFPadrao(), QStringLiteral("SP"));
    EXPECT_EQ(alvo->getDespesaUFPadrao(), QStringLiteral("GO"));
    EXPECT_EQ(alvo->getPlanoUFPadrao(), QStringLiteral("SP"));
    EXPECT_TRUE(alvo->getEstadoUtilizaPlanoPadrao());
    EXPECT_TRUE(PCASPTeste::consultaPendente(copia));
    EXPECT_FALSE(PCASPTeste::cacheCarregado(copia));
    EXPECT_EQ(PCASPTeste::dados(copia), origem->dados());
    EXPECT_TRUE(dados->log.isEmpty());  // nothing read to copy

    // The copy loads its own cache on first use.
    EXPECT_TRUE(alvo->ValidaNaturezaMSC(QStringLiteral("3.1.90.11.00"), false));
    EXPECT_EQ(dados->log.size(), 1);
}

// The target was built for MA 2019, which takes the SP defaults with the standard plan. After
// Assign it reports RJ and no standard plan, so its state is replaced rather than merged.
TEST(CriacaoPCASP, AssignIntoAnotherObjectReplacesItsStateAndCache)
{
    auto origem = Cria(QStringLiteral("RJ"), QStringLiteral("2025"));
    std::shared_ptr<IPCASP> alvo = Cria(QStringLiteral("MA"), QStringLiteral("2019"));
    origem->Assign(alvo);
    EXPECT_EQ(alvo->getPlanoUFPadrao(), QStringLiteral("RJ"));
    EXPECT_FALSE(alvo->getEstadoUtilizaPlanoPadrao());
    EXPECT_EQ(alvo->GetMascaraFonteSTN(), QStringLiteral("9.999;1;"));  // the exercise came along

}

namespace {
// Another implementation of the interface: Assign cannot fill it.
struct OutroIPCASP : IPCASP {
    int GetVersaoEvento() override { return 0; }
    bool GetValidaVersaoEvento(int) override { return false; }
    std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString&) override { return nullptr; }
    std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString&) override { return nullptr; }
    bool getEstadoUtilizaPcasp() override { return false; }
    bool getEstadoUtilizaSubdesdobro() override { return false; }
    bool getEstadoUtilizaPlanoPadrao() override { return false; }
    QString getReceitaUFPadrao() override { return {}; }
    QString getDespesaUFPadrao() override { return {}; }
    // This returns a distinctive value so the test can see that a failed Assign left this object
    // unchanged.
    QString getPlanoUFPadrao() override { return QStringLiteral("outro"); }
    bool getNovoEmentarioReceita() override { return false; }
    int GetNivelReceita() override { return 0; }
    QString GetMascaraReceita() override { return {}; }
    QString GetMascaraFonteSTN() override { return {}; }
    uint32_t getSubdesdobroLength(const QString&) override { return 0; }
    QString getPlanoRP_Virada(const QString&) override { return {}; }
    QVariant getCampos_ContaCorrente(int, const QString&) override { return {}; }
    QVariant getCampos_Matriz(int, const QString&) override { return {}; }
    QVariant GetCampos_ContaCorrenteAL(int, const QString&) override { return {}; }
    QVariant getArqAux(const QString&) override { return {}; }
    QString getFonteOrdinario(const QString&) override { return {}; }
    bool ValidaNaturezaMSC(const QString&, bool) override { return false; }
    QString FiltroNaturezaMSC(const QString&, const QString&) override { return {}; }
    QString GetFiltrosPadraoReceita(const QString&, TypeFiltrosPadraoRec, TComponente) override { return {}; }
    QString GetFiltrosPadraoCC(const QString&, TypeFiltrosPadraoCC, TComponente) override { return {}; }
    QString GetFiltrosPadraoDespesa(const QString&, const QString&, TypeFiltrosPadrao, TComponente) override
    {
        return {};
    }
    bool GetObrigaMovimentoDiario(TypeMeses, const QString&) override { return false; }
    bool GetComplementoFonteSTN(TComponente, const QString&, const QString&, const QString&, const QString&,
                                int) override
    {
        return false;
    }
    bool GetComplementoFonteSTNCC(TComponente, const QString&, int) override { return false; }
    db::DataPacket GetTabCatecMatriz() override { return {}; }
    bool GetControlaEstoqueConsumoImediato(const QString&) override { return false; }
    bool GetContaControleRenuncia() override { return false; }
    void Assign(std::shared_ptr<IPCASP>&) override {}
};
}  // namespace

// Assign into an object of another IPCASP kind throws "Invalid class typecast", and the target
// keeps its own answers.
TEST(CriacaoPCASP, AssignIntoAnotherKindOfObjectIsAnInvalidCast)
{
    std::shared_ptr<IPCASP> alvo = std::make_shared<OutroIPCASP>();
    try {
        Cria(QStringLiteral("SC"), QStringLiteral("2023"))->Assign(alvo);
        FAIL() << "sem erro";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid class typecast"));
    }
    EXPECT_EQ(alvo->getPlanoUFPadrao(), QStringLiteral("outro"));
}

// MG 2023 with the plan flag S and an empty CGC. The context is built by hand from the values the
// object should have derived, and each getter must match the free catalogue function called with
// that context.
TEST(CriacaoPCASP, FieldTablesReceiveTheObjectsContext)
{
    auto dados = std::make_shared<FakeDados>();
    dados->Responde('V', QStringLiteral("select cgc from cadcli"), Pacote({QStringLiteral("CGC")}, {{QString()}}));
    dados->Responde('R', QStringLiteral("ESTADOS_PCASP"),
                    EstadoPcasp(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S")));
    auto p = Cria(QStringLiteral("MG"), QStringLiteral("2023"), dados);

    // The object hands the field tables its chart state, exercise, source expression, revenue
    // state, own state and revenue level: its answers are the tables' answers for that context.
    catalogue::CamposContexto ctx;
    ctx.ufPlano = QStringLiteral("SP");
    ctx.exercicio = QStringLiteral("2023");
    ctx.filtroFonte = QStringLiteral(" CONDIA_ZUQ.fonINDUSO||CONDIA_ZUQ.fonGRUPO||CONDIA_ZUQ.foncodigo ");
    // The revenue state is taken from the object itself rather than written here.
    ctx.ufReceita = p->getReceitaUFPadrao();
    ctx.estado = QStringLiteral("MG");
    // The revenue level is passed as a callable that gives 8, the value GetNivelReceita returns
    // for this object.
    ctx.nivelReceita = [] { return 8; };
    EXPECT_EQ(p->GetNivelReceita(), 8);
    for (int caso : {0, 1, 6, 7, 101}) {
        for (const char* tipo : {"A", "S", "G", "L"}) {
            const QString t = QString::fromLatin1(tipo);
            EXPECT_EQ(p->getCampos_ContaCorrente(caso, t), catalogue::GetCampos_ContaCorrente(ctx, caso, t)) << caso << tipo;
            EXPECT_EQ(p->getCampos_Matriz(caso, t), catalogue::GetCampos_Matriz(ctx, caso, t)) << caso << tipo;
            EXPECT_EQ(p->GetCampos_ContaCorrenteAL(caso, t), catalogue::GetCampos_ContaCorrenteAL(ctx, caso, t))
                << caso << tipo;
        }
    }
    // Checks that at least one combination gives a value, so the equality loop above is not
    // comparing only invalid variants.
    EXPECT_TRUE(p->getCampos_Matriz(6, QStringLiteral("L")).isValid());
}
