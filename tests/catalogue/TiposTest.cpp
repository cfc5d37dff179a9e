// State codes, captions of the standard expense filters and the two answer objects.

#include "catalogue/VELD.Types.h"
#include "catalogue/uTPCASP.h"

#include <gtest/gtest.h>

TEST(StringToUF, FindsEveryCodeIgnoringCaseAndRejectsOthers)
{
    const struct {
        const char* codigo;
        std::optional<TPCASPUF> uf;
    } casos[] = {
        {"AC", UfAC}, {"TO", UfTO}, {"sp", UfSP}, {"mg", UfMG}, {"Rs", UfRS}, {"PE", UfPE},
        {"XX", std::nullopt}, {"", std::nullopt}, {" SP", std::nullopt}, {"SPX", std::nullopt},
        {"Sp", UfSP}, {"pı", std::nullopt}, {"ſp", std::nullopt},  // only ASCII letters change case
    };
    // A match needs exactly the two letters. A leading space, a third letter or an empty string
    // gives nullopt, and "Sp" and "sp" match like "SP".
    for (const auto& c : casos)
        EXPECT_EQ(StringToUF(QString::fromUtf8(c.codigo)), c.uf) << c.codigo;
    // UfTO is the last of the 27 codes at value 26, so each code's value equals its position in
    // UFStrings. The TPCASPUF(i) cast in the loop relies on that.
    EXPECT_EQ(int(UfTO), 26);
    ASSERT_EQ(UFStrings().size(), 27);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(StringToUF(UFStrings()[i]), TPCASPUF(i));
    // UFStrings is in alphabetical order, the same order as the enumeration.
    EXPECT_EQ(UFStrings().join(QLatin1Char(',')),
              QStringLiteral("AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,RN,RO,RR,RS,SC,SE,SP,TO"));
}

TEST(TypeFiltrosPadraoHelper, CaptionsAreTheSystemsOwn)
{
    const QString esperadas[] = {
        QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"),
        QStringLiteral("Ensino Infantil - Pré-Escola (R.Próprios-25%)"),
        QStringLiteral("Ensino Fundamental (R.Próprios-25%)"),
        QStringLiteral("Ensino Vinculado (100%)"),
        QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Creche"),
        QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Prof .Educação Básica - Fundamental"),
        QStringLiteral("Fundeb Outros - Infantil - Creche"),
        QStringLiteral("Fundeb Outros - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Outros - Fundamental"),
        QStringLiteral("COVID-19"),
        QStringLiteral("Saúde (R.Próprios-15%)"),
        QStringLiteral("Saúde Vínculado(100%)"),
        QStringLiteral("Recurso não Vinculado"),
        QStringLiteral("Transf.União Emenda Parlam. individual"),
        QStringLiteral("Transf.União Emenda Parlam. bancada"),
        QString(),
        QString(),
    };
    // The loop runs from 0 to TpLista inclusive, which is 18 values. The last two have an empty
    // caption.
    for (int i = 0; i <= TpLista; ++i)
        EXPECT_EQ(TypeFiltrosPadraoHelper::ToString(TypeFiltrosPadrao(i)), esperadas[i]) << i;
}

TEST(Enumerations, KeepTheirOrder)
{
    // These fixed ordinals and the one-byte size of both enumerations hold the enumerators'
    // values, so a new enumerator must not shift existing ones.
    EXPECT_EQ(int(TpLista), 17);
    EXPECT_EQ(int(TpListaCC), 9);
    EXPECT_EQ(int(TpListaRec), 4);
    EXPECT_EQ(int(Tp14), 14);
    EXPECT_EQ(int(TpDezembro), 12);
    EXPECT_EQ(sizeof(TypeFiltrosPadrao), 1u);
    EXPECT_EQ(sizeof(TPCASPUF), 1u);
}

TEST(ResultObjects, StartEmptyAndKeepWhatIsSet)
{
    TPCASPDespesaResult d;
    EXPECT_TRUE(d.contaDebito().isEmpty() && d.filtroDebito().isEmpty() && d.contaCredito().isEmpty() &&
                d.filtroCredito().isEmpty());
    d.setContaDebito(QStringLiteral("1"));
    d.setFiltroDebito(QStringLiteral("2"));
    d.setContaCredito(QStringLiteral("3"));
    d.setFiltroCredito(QStringLiteral("4"));
    // Each setter feeds only its own getter. Concatenating in getter order and comparing with
    // "1234" would catch two swapped fields.
    EXPECT_EQ(d.contaDebito() + d.filtroDebito() + d.contaCredito() + d.filtroCredito(), QStringLiteral("1234"));

    TPCASPReceitaResult r;
    EXPECT_TRUE(r.CONTA_BALCO_PATRIM_V().isEmpty() && r.CONTA_BALCO_PATRIM_C().isEmpty() &&
                r.FILTRO_BALCO_PATRIM_V().isEmpty() && r.FILTRO_BALCO_PATRIM_C().isEmpty());
    r.setContaBALCO_PATRIM_V(QStringLiteral("a"));
    r.setContaBALCO_PATRIM_C(QStringLiteral("b"));
    r.setFiltroBALCO_PATRIM_V(QStringLiteral("c"));
    r.setFiltroBALCO_PATRIM_C(QStringLiteral("d"));
    // Same check for the revenue object: "abcd" fails if any two of the four accounts or filters
    // are swapped.
    EXPECT_EQ(r.CONTA_BALCO_PATRIM_V() + r.CONTA_BALCO_PATRIM_C() + r.FILTRO_BALCO_PATRIM_V() +
                  r.FILTRO_BALCO_PATRIM_C(),
              QStringLiteral("abcd"));
}
