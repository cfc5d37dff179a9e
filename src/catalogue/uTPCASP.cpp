/*
 * Builds the rule object of one entity. The constructor reads the entity register through the
 * data-access object, picks the source expression for Minas Gerais, and works out which state's
 * revenue, expense and plan tables apply; later calls only read those fields. FiltraDB adds the
 * entity-number condition to each register query. Assign copies the settled fields into another
 * object, and the current-account field methods pass a context built from the same fields to the
 * catalogue functions.
 */
#include "catalogue/uTPCASP.h"

#include "catalogue/CamposContaCorrente.h"
#include "catalogue/uTPCASP_p.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

using catalogue::detail::QuotedStr;
using catalogue::detail::Resposta;

// Read only by the constructor of an "MG" entity; while empty it never matches, because the
// isEmpty check comes first.
QString CGCFonteAgrupadaMG;

const QStringList& UFStrings()
{
    // Built once, on the first call; its order matches TPCASPUF, so a position in the list
    // converts straight to the enum.
    static const QStringList list = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return list;
}

std::optional<TPCASPUF> StringToUF(const QString& code)
{
    // ASCII letters only: Unicode upper-casing makes "ı" (dotless i) an I and "ſ" (long s) an S.
    QString upper = code;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    // Exact match after upper-casing: "mg" becomes "MG" at index 10, UfMG; " MG" with a space
    // finds nothing and gives no value.
    const int i = int(UFStrings().indexOf(upper));
    if (i < 0)
        return std::nullopt;
    return TPCASPUF(i);
}

TPCASP::TPCASP() = default;

TPCASP::TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess,
               int _DB)
    : FDataAccess(std::move(DataAccess)),
      FExercicio(Exercicio),
      FDB(_DB),
      _CdsNMSC(std::make_unique<db::ClientDataSet>(QStringLiteral("_CdsNMSC"))),
      FEstado(Estado),
      FCunsultaUtilizaPcasp(true)
{
    // Members release themselves when a step raises: the constructor leaves nothing behind.
    if (FDB < 0) {
        // Only when no entity number was given: two or more rows in cadcli leave the entity
        // undecided, so it raises; with zero or one row the queries below run with no DB
        // condition.
        Resposta r(FDataAccess->getDataVELD(QStringLiteral("select count(CGC) from cadcli ")));
        if (r.cds().Fields(0)->AsInteger() >= 2)
            throw rtl::Exception(QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }
    {
        Resposta r(FDataAccess->getDataVELD(QStringLiteral("select pcasp from cadcli ") +
                                            FiltraDB(QString(), QStringLiteral("WHERE"))));
        // Only the text "S" in the first field turns PCASP on; any other value, including an empty
        // one, leaves it off.
        FPCASPAtivo = r.texto(0) == QLatin1String("S");
    }
    if (FEstado == QLatin1String("MG")) {
        Resposta r(FDataAccess->getDataVELD(QStringLiteral("select cgc from cadcli ") +
                                            FiltraDB(QString(), QStringLiteral("WHERE"))));
        const QString cgc = r.texto(QStringLiteral("CGC"));
        // The joined group-and-code expression goes only to the entity whose CGC equals the
        // configured one, up to 2017; another MG entity in 2017 falls to the 2022-or-earlier
        // expression instead. For any state but MG, FFiltroFonte stays empty.
        if (!CGCFonteAgrupadaMG.isEmpty() && cgc == CGCFonteAgrupadaMG && Ano() <= 2017)
            FFiltroFonte = QStringLiteral(" CONDIA_ZUQ.fongrupo || CONDIA_ZUQ.foncodigo ");
        else if (Ano() <= 2022)
            FFiltroFonte = QStringLiteral("SUBSTRING(LPAD(nullif(CONDIA_ZUQ.foncodigo, ''), 2, '0') from 2 for 1) || "
                                          "SUBSTRING(LPAD(nullif(CONDIA_ZUQ.vingrupo, ''), 3, '0') from 2 for 2)");
        else
            FFiltroFonte = QStringLiteral(" CONDIA_ZUQ.fonINDUSO||CONDIA_ZUQ.fonGRUPO||CONDIA_ZUQ.foncodigo ");
    }
    // Runs last because it needs FEstado and FExercicio already set; a non-numeric exercise raises
    // here through Ano.
    _getEstadoPadrao();
}

TPCASP::~TPCASP()
{
    // Drops only this object's reference; an object filled by Assign holds its own reference to
    // the same data access.
    FDataAccess.reset();
    if (_CdsNMSC)
        _CdsNMSC->Close();
}

int TPCASP::Ano() const
{
    return rtl::StrToInt(FExercicio);
}

void TPCASP::_getEstadoPadrao()
{
    Resposta r(FDataAccess->getData(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                       "where uf = ") +
        QuotedStr(FEstado)));
    const int y = Ano();
    const QString SP = QStringLiteral("SP");
    // The rules of the three targets, top to bottom; the flag rule and the fallback follow.
    auto regra = [&](bool paraPlano, QString& alvo, bool& padrao, const QString& flag) {
        padrao = false;
        if (FEstado == QLatin1String("MA")) {
            alvo = y >= 2020 ? QStringLiteral("MA") : SP;
            padrao = y < 2020;
        } else if (FEstado == QLatin1String("RJ")) {
            alvo = y < 2025 ? SP : QStringLiteral("RJ");
            padrao = y < 2025;
        } else if ((FEstado == QLatin1String("RR") || FEstado == QLatin1String("PI") ||
                    FEstado == QLatin1String("PB")) && y < 2014) {
            alvo = SP;
            padrao = true;
        } else if (paraPlano && FEstado == QLatin1String("PE") && y < 2014) {
            alvo = SP;
            padrao = true;
        } else if (r.texto(flag) == QLatin1String("S")) {
            alvo = SP;
            padrao = true;
        } else {
            alvo = FEstado;
        }
    };
    // The padrao outcomes for revenue and expense are written into this throwaway; only the plan's
    // outcome is kept, in FUtilizaPlanoPadrao.
    bool ignorado = false;
    regra(false, F_UF_RECEITA, ignorado, QStringLiteral("UTILIZA_RECEITA_PADRAO"));
    regra(false, F_UF_DESPESA, ignorado, QStringLiteral("UTILIZA_DESPESA_PADRAO"));
    regra(true, F_UF_PLANO, FUtilizaPlanoPadrao, QStringLiteral("UTILIZA_PLANO_PADRAO"));
}

QString TPCASP::FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const
{
    // Only a negative number suppresses the condition; FDB 0 still gives "DB = 0".
    if (FDB < 0)
        return QString();
    QString prefixo;
    if (!TPFILTRO.trimmed().isEmpty())
        prefixo = u' ' + TPFILTRO.trimmed() + u' ';
    if (!ALIAS.trimmed().isEmpty())
        prefixo += ALIAS.trimmed() + u'.';
    // With ALIAS "c", TPFILTRO "and" and FDB 3 the result is "  and c.DB = 3 ". The spaces on both
    // sides let it be appended straight after a table name.
    return u' ' + prefixo + QStringLiteral("DB = ") + QString::number(FDB) + u' ';
}

QString TPCASP::Peganumero(const QString& X)
{
    // the catalogue serves the suite's other modules too, so it keeps its own small loop rather than
    // reach up for the program's helpers
    QString digits;
    // Keeps ASCII digits only: "1.2.3-4" gives "1234"; other Unicode digits are dropped.
    for (const QChar c : X)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

void TPCASP::Assign(std::shared_ptr<IPCASP>& pObj)
{
    // A null target gets a fresh empty object; a target of another IPCASP class raises; assigning
    // to itself changes nothing.
    if (!pObj)
        pObj = std::shared_ptr<IPCASP>(new TPCASP());
    auto* alvo = dynamic_cast<TPCASP*>(pObj.get());
    if (!alvo)
        throw rtl::Exception(QStringLiteral("Invalid class typecast"));
    if (alvo == this)
        return;
    alvo->FDataAccess = FDataAccess;
    alvo->FPCASPAtivo = FPCASPAtivo;
    alvo->FExercicio = FExercicio;
    alvo->FDB = FDB;
    // The target gets a new cache dataset of its own rather than sharing this one; the data
    // access, by contrast, is shared.
    alvo->_CdsNMSC = std::make_unique<db::ClientDataSet>(QStringLiteral("_CdsNMSC"));
    alvo->FEstado = FEstado;
    alvo->FFiltroFonte = FFiltroFonte;
    alvo->FUtilizaPcasp = FUtilizaPcasp;
    alvo->FUtilizaPlanoPadrao = FUtilizaPlanoPadrao;
    alvo->FCunsultaUtilizaPcasp = FCunsultaUtilizaPcasp;
    alvo->F_UF_RECEITA = F_UF_RECEITA;
    alvo->F_UF_DESPESA = F_UF_DESPESA;
    alvo->F_UF_PLANO = F_UF_PLANO;
}

catalogue::CamposContexto TPCASP::camposContexto()
{
    catalogue::CamposContexto c;
    c.ufPlano = F_UF_PLANO;
    c.exercicio = FExercicio;
    c.filtroFonte = FFiltroFonte;
    c.ufReceita = F_UF_RECEITA;
    c.estado = FEstado;
    // Captures this, so the context must not be used after this object is gone; GetNivelReceita
    // runs only when the catalogue calls it.
    c.nivelReceita = [this] { return GetNivelReceita(); };
    return c;
}

QVariant TPCASP::getCampos_ContaCorrente(int ContaCorrente, const QString& Tipo)
{
    // A fresh context is built on each call, so the field tables always see the current state,
    // plan and source expression.
    return catalogue::GetCampos_ContaCorrente(camposContexto(), ContaCorrente,
                                              Tipo);
}

QVariant TPCASP::getCampos_Matriz(int ContaCorrente, const QString& Tipo)
{
    return catalogue::GetCampos_Matriz(camposContexto(), ContaCorrente, Tipo);
}

QVariant TPCASP::GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo)
{
    return catalogue::GetCampos_ContaCorrenteAL(camposContexto(), ContaCorrente,
                                                Tipo);
}
