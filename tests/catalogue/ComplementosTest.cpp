// Source complements offered for a national source code, in a string list, a grid's pick list or
// a combo box.

#include "CatalogoTeste.h"
#include "catalogue/uTPCASP_Componentes.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace teste;

namespace {

// A grid whose columns are bound to these fields.
struct Grade {
    // One row and one column per field; each field name sits on the horizontal header under
    // FieldNameRole, which is how a column is bound to a field here.
    QStandardItemModel modelo;
    QTableView view;
    explicit Grade(const QStringList& campos) : modelo(1, int(campos.size()))
    {
        for (int c = 0; c < campos.size(); ++c)
            modelo.setHeaderData(c, Qt::Horizontal, campos[c], catalogue::FieldNameRole);
        view.setModel(&modelo);
    }
    QStringList pickList(int coluna) const
    {
        // A column without a TPickListDelegate reports "<sem lista>", a text no caption list can
        // equal, so a missing delegate can be checked with EXPECT_EQ.
        auto* d = qobject_cast<catalogue::TPickListDelegate*>(view.itemDelegateForColumn(coluna));
        return d ? d->PickList : QStringList{QStringLiteral("<sem lista>")};
    }
};

// One call of GetComplementoFonteSTN: year, "D" or "R", source, function, revenue code and type,
// then the codes expected in order and the expected return value.
struct Caso {
    const char* ano;
    const char* dr;
    const char* fonte;
    const char* funcao;
    const char* codre;
    int tipo;
    QStringList codigos;
    bool resultado;
};

// Latin-1 is enough here because every code is plain ASCII.
QStringList L(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QString::fromLatin1(s);
    return out;
}

}  // namespace

TEST(Complementos, RevenueAndExpenseByRule)
{
    // Codes are compared in order: from 2022 "0" comes first, while in the 2021 group cases it
    // comes last.
    const Caso casos[] = {
        // Expense from 2022: education and health by function, pension groups for type 8.
        {"2023", "D", "1.500.0000", "12.361", "", 8, L({"0", "1001", "1111", "1121", "2111", "2121"}), true},
        {"2023", "D", "1.500", "10.301", "", 1, L({"0", "1002"}), true},
        {"2022", "D", "1.999", "", "", 1, L({"0", "3110", "3120"}), true},
        {"2023", "D", "1.999", "", "", 1, L({"0", "3110", "3120", "3210", "3220"}), true},
        {"2023", "D", "1.718", "12.361", "", 1, L({"0", "1001"}), true},
        {"2023", "D", "1.711", "04.122", "", 1, L({"0", "1001", "1002", "3110", "3120", "3210", "3220"}), true},
        {"2023", "D", "1.543", "", "", 1, L({"0", "1070"}), true},  // 543 is in both source lists
        {"2023", "D", "1.800", "", "", 1, L({"0", "1111", "1121"}), true},
        {"2023", "D", "1.501", "04.122", "", 1, L({"0"}), false},
        // Revenue from 2022.
        {"2022", "R", "1.540", "", "1.7.1.5.50.0.1", 1, L({"0", "1070"}), true},
        {"2022", "R", "1.540", "", "1.7.5.1.50.0.1", 1, L({"0", "1070"}), true},
        {"2022", "R", "1.999", "", "1.7.1.5.50.0.1", 1, L({"0", "3110", "3120"}), true},
        {"2023", "R", "1.999", "", "1.7.2.5.50.0.1", 1, L({"0", "3210", "3220"}), true},
        {"2022", "R", "1.999", "", "1.7.2.5.50.0.1", 1, L({"0"}), false},
        {"2022", "R", "1.700", "", "1.3.2.1.00.1.1", 1, L({"0", "3110", "3120"}), true},
        {"2023", "R", "1.621", "", "2.4.1.1.51.9.1", 1, L({"0", "3110", "3120", "3210", "3220"}), true},
        {"2022", "R", "1.621", "", "2.4.1.1.51.9.1", 1, L({"0"}), false},
        {"2023", "R", "1.706", "", "1.3.2.1.02.0.1", 1, L({"0", "3110", "3120", "3210", "3220"}), true},
        {"2023", "R", "1.660", "", "1.3.2.1.01.0.1", 1, L({"0", "3110", "3120"}), true},
        {"2023", "R", "1.710", "", "1.3.2.1.02.0.1", 1, L({"0", "3210", "3220"}), true},
        {"2023", "R", "1.500", "", "1.1.1.2.50.0.1", 1, L({"0", "1001", "1002"}), true},
        {"2023", "R", "1.502", "", "9.5.0.0.00.0.0", 1, L({"0", "1001", "1002"}), true},
        {"2023", "R", "1.718", "", "1.7.1.9.61.0.1", 1, L({"0", "1001"}), true},
        {"2023", "R", "1.500", "", "1.7.1.9.62.0.1", 1, L({"0", "1001", "1002"}), true},
        {"2023", "R", "1.500", "", "1.2.1.8.01.1.1", 8, L({"0", "1111", "1121", "2111", "2121"}), true},
        {"2023", "R", "1.801", "", "1.2.1.8.01.1.1", 1, L({"0", "2111", "2121"}), true},
        {"2023", "X", "1.999", "", "", 1, L({"0"}), false},
        // Before 2022.
        {"2021", "D", "1.410.0000", "", "", 1, L({"1111", "1121", "1123", "0"}), true},
        {"2021", "R", "1.420", "", "", 1, L({"2111", "2121", "2123", "0"}), true},
        {"2021", "D", "1.550", "", "", 1, L({"3110"}), true},
        {"2021", "D", "1.940", "", "", 1, L({"0", "3110", "3120"}), true},
        {"2021", "D", "1.970", "", "", 1, L({}), false},
        {"2021", "D", "1.001", "", "", 1, L({"0", "3110", "3120"}), true},
    };
    for (const auto& c : casos) {
        // A new rule object for each case, because the year is fixed at creation.
        auto p = Cria(QStringLiteral("SC"), QLatin1String(c.ano));
        // Prefilled so each case shows the list is replaced even when false is returned: 2023 "D"
        // "1.501" ends with just "0", and 2021 "D" "1.970" with an empty list.
        QStringList codigos{QStringLiteral("antigo")};
        const bool r = p->GetComplementoFonteSTN(&codigos, QLatin1String(c.fonte), QLatin1String(c.dr),
                                                 QLatin1String(c.funcao), QLatin1String(c.codre), c.tipo);
        // The message names the year, kind, source and revenue code of a failing case.
        EXPECT_EQ(codigos, c.codigos) << c.ano << c.dr << c.fonte << " " << c.codre;
        EXPECT_EQ(r, c.resultado) << c.ano << c.dr << c.fonte << " " << c.codre;
    }
    // Rio Grande do Sul before 2022: sources of group 2 take the default set.
    QStringList codigos;
    // The same call made for RS in 2020 with a group-2 source.
    EXPECT_TRUE(Cria(QStringLiteral("RS"), QStringLiteral("2020"))
                    ->GetComplementoFonteSTN(&codigos, QStringLiteral("1.297"), QStringLiteral("D"), {}, {}, 1));
    EXPECT_EQ(codigos, L({"0", "3110", "3120"}));
}

TEST(Complementos, EmptySourceLeavesTheControlAlone)
{
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    // An empty source, only dots and a blank all return false and leave both the list and the
    // combo untouched, unlike a known source with no complements, which replaces the list.
    for (const char* fonte : {"", "...", " "}) {
        QStringList codigos{QStringLiteral("antigo")};
        EXPECT_FALSE(p->GetComplementoFonteSTN(&codigos, QLatin1String(fonte), QStringLiteral("D"), {}, {}, 1));
        EXPECT_EQ(codigos, QStringList{QStringLiteral("antigo")});
        QComboBox combo;
        combo.addItem(QStringLiteral("antigo"));
        EXPECT_FALSE(p->GetComplementoFonteSTNCC(&combo, QLatin1String(fonte), 1));
        EXPECT_EQ(combo.count(), 1);
    }
}

TEST(Complementos, GridPickListReceivesTheCaptions)
{
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    // The lower-case "desc_compfr_stn" in column 1 receives the captions; "COMPFR_STN" in column 2
    // gets none because only the first bound column is filled.
    Grade g({QStringLiteral("FICHA"), QStringLiteral("desc_compfr_stn"), QStringLiteral("COMPFR_STN")});
    EXPECT_TRUE(p->GetComplementoFonteSTN(&g.view, QStringLiteral("1.500"), QStringLiteral("D"), QStringLiteral("12"),
                                          {}, 8));
    // Each caption is the code padded to four digits, a hyphen and its description, so "0" shows
    // as "0000".
    EXPECT_EQ(g.pickList(1),
              (QStringList{
                  QStringLiteral("0000-Não se Aplica"),
                  QStringLiteral("1001-Identificação das despesas com manutenção e desenvolvimento do ensino"),
                  QStringLiteral("1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano "
                                 "Previdenciário)"),
                  QStringLiteral("1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano "
                                 "Previdenciário)"),
                  QStringLiteral("2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano "
                                 "Financeiro)"),
                  QStringLiteral("2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano "
                                 "Financeiro)"),
              }));
    EXPECT_EQ(g.pickList(2), QStringList{QStringLiteral("<sem lista>")});  // only the first bound column

    // The list is replaced, not added to; the grid's own editor stays.
    auto* editor = g.view.itemDelegateForColumn(1);
    p->GetComplementoFonteSTN(&g.view, QStringLiteral("1.999"), QStringLiteral("D"), {}, {}, 1);
    EXPECT_EQ(g.view.itemDelegateForColumn(1), editor);
    // Five captions: 0000, 3110, 3120, 3210 and 3220, as in the table's 2023 expense case for
    // "1.999".
    EXPECT_EQ(g.pickList(1).size(), 5);
    EXPECT_EQ(g.pickList(1).last(), QStringLiteral("3220-Transf.Estados Emenda Parlam. bancada"));

    // Before 2022 the old pension captions.
    Grade antiga({QStringLiteral("COMPFR_STN")});
    // In 2021, "1.410" gives the old pension captions with 0000 last, matching the order of the
    // table's 2021 case.
    Cria(QStringLiteral("SC"), QStringLiteral("2021"))
        ->GetComplementoFonteSTN(&antiga.view, QStringLiteral("1.410"), QStringLiteral("D"), {}, {}, 1);
    EXPECT_EQ(antiga.pickList(0),
              (QStringList{QStringLiteral("1111-Plano Previdênciario - Poder Executivo"),
                           QStringLiteral("1121-Plano Previdênciario - Poder Legislativo"),
                           QStringLiteral("1123-Plano Previdênciario - Tribunal de Contas dos Municípios"),
                           QStringLiteral("0000-Não se Aplica")}));

    // A grid without such a column is left alone.
    Grade outra({QStringLiteral("FICHA")});
    // Returns true even though no column receives a list.
    EXPECT_TRUE(p->GetComplementoFonteSTN(&outra.view, QStringLiteral("1.999"), QStringLiteral("D"), {}, {}, 1));
    EXPECT_EQ(outra.pickList(0), QStringList{QStringLiteral("<sem lista>")});

    // The editor offers the list.
    QWidget pai;
    // pai is declared before w, so the editor is deleted by its unique_ptr before the parent goes
    // away.
    std::unique_ptr<QWidget> w(g.view.itemDelegateForColumn(1)->createEditor(&pai, {}, g.modelo.index(0, 1)));
    auto* combo = qobject_cast<QComboBox*>(w.get());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 5);
    combo->setCurrentText(QStringLiteral("3110-Transf.União Emenda Parlam. individual"));
    // setModelData writes the combo's whole current caption into the cell, not just its four-digit
    // code.
    g.view.itemDelegateForColumn(1)->setModelData(combo, &g.modelo, g.modelo.index(0, 1));
    EXPECT_EQ(g.modelo.index(0, 1).data().toString(), QStringLiteral("3110-Transf.União Emenda Parlam. individual"));
}

TEST(Complementos, CurrentAccountsFillACombo)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("antigo"));
    // A failing year clears the combo's old item and returns false, unlike an empty source, which
    // leaves it alone.
    EXPECT_FALSE(Cria(QStringLiteral("SC"), QStringLiteral("2021"))->GetComplementoFonteSTNCC(&combo, QStringLiteral("1.500"), 8));
    EXPECT_EQ(combo.count(), 0);

    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    // The same combo is reused; the 23 items replace whatever it held.
    EXPECT_TRUE(p->GetComplementoFonteSTNCC(&combo, QStringLiteral("1.500"), 8));
    QStringList codigos;
    // Only the first four characters are kept, the code part of each caption.
    for (int i = 0; i < combo.count(); ++i)
        codigos << combo.itemText(i).left(4);
    EXPECT_EQ(codigos, L({"0000", "1001", "1002", "1111", "1121", "1122", "1123", "1124", "1125", "1131", "1132",
                          "1141", "1151", "2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132", "2141",
                          "2151"}));
    // Index 12 is the thirteenth code in the list above, 1151.
    EXPECT_EQ(combo.itemText(12),
              QStringLiteral("1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano "
                             "Previdenciário)"));

    // The combo from above is reused across all cases, so each expected list also shows that the
    // previous one was replaced.
    const struct {
        const char* ano;
        const char* fonte;
        QStringList codigos;
        bool resultado;
    } casos[] = {
        {"2023", "1.718", L({"0000", "1001"}), true},
        {"2023", "1.541", L({"0000", "1070"}), true},
        {"2022", "1.999", L({"0000", "3110", "3120"}), true},
        {"2023", "1.999", L({"0000", "3110", "3120", "3210", "3220"}), true},
        {"2023", "1.501", L({"0000"}), false},
        {"2023", "1.801", L({"0000", "2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132", "2141", "2151"}),
         true},
    };
    // Every case uses type 1; "1.501" returns false yet leaves "0000" in the combo.
    for (const auto& c : casos) {
        EXPECT_EQ(Cria(QStringLiteral("SC"), QLatin1String(c.ano))
                      ->GetComplementoFonteSTNCC(&combo, QLatin1String(c.fonte), 1),
                  c.resultado)
            << c.fonte;
        QStringList l;
        for (int i = 0; i < combo.count(); ++i)
            l << combo.itemText(i).left(4);
        EXPECT_EQ(l, c.codigos) << c.fonte;
    }

    // A grid: only a column bound to COMPFR_STN.
    Grade g({QStringLiteral("DESC_COMPFR_STN"), QStringLiteral("compfr_stn")});
    p->GetComplementoFonteSTNCC(&g.view, QStringLiteral("1.718"), 1);
    EXPECT_EQ(g.pickList(0), QStringList{QStringLiteral("<sem lista>")});
    // Two captions, 0000 and 1001, as in the combo case for "1.718".
    EXPECT_EQ(g.pickList(1).size(), 2);

    // A string list is not a control of this operation.
    QStringList textos{QStringLiteral("antigo")};
    // A string list returns true but is left exactly as it was.
    EXPECT_TRUE(p->GetComplementoFonteSTNCC(&textos, QStringLiteral("1.718"), 1));
    EXPECT_EQ(textos, QStringList{QStringLiteral("antigo")});
}
