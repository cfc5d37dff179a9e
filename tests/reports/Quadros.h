#pragma once
// The rows of the hand-made municipality, one text per statement (after stmts::Entidade()). Their
// keys do not overlap, so a test may load several.

#include <QString>

namespace stmts {

// Outstanding commitments carried over (statement 02): fichas 10-13, commitments 1-9.
extern const QString kQuadro02;
// Extra-budget accounts, the court's chart, units and the commitments of statement 04: fichas
// 30-33, commitments 31-37.
extern const QString kQuadro04;
// Budget, decrees and allocation movements (statement 05): fichas 50-55, decrees 10-12; PARAMORC
// stays empty.
extern const QString kQuadro05;
// Powers, organs and commitments of statement 01's earlier computation: fichas 70-73,
// commitments 71-76.
extern const QString kQuadro01Restos;

}  // namespace stmts
