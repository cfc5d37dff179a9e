#pragma once
// The SQL texts the program sends to the accounting and rules databases, written out for the
// exercise 2023 (period 01.01.2023 to 31.12.2023), so that the fixtures' schema and the sample data
// are checked against exactly what the statements, the data module and the catalogue run.

#include <QString>
#include <QStringList>

namespace sqltext {

// A named text; `params` lists the named parameters with their values ("name=value").
struct Sql {
    Sql(QString n, QString t, QStringList p = {}) : name(std::move(n)), text(std::move(t)), params(std::move(p)) {}
    QString name;
    QString text;
    QStringList params;
};

// Statement 01: the two prerequisite checks, the organ list, the organ types, the entity type of a
// power, and the six aggregate queries (in that order).
QList<Sql> Statement01(const QString& dtp = QStringLiteral("31.12.2023"), const QString& yp = QStringLiteral("2022"));
// Statement 02: inscribed, paid and cancelled lists.
QList<Sql> Statement02(const QString& yp = QStringLiteral("2022"));
// Statement 03: the bank balances, without and with the zero-balance filter.
QList<Sql> Statement03(const QString& d = QStringLiteral("31.12.2023"));
// Statement 04: advances, other values, outstanding commitments, deposits, treasury debts, other obligations.
QList<Sql> Statement04(const QString& year = QStringLiteral("2023"));
// Statement 05: blocks A, B, C and the budget law.
QList<Sql> Statement05();
// Statement 01's earlier computation: the two lists and the fourteen queries for organ or power `o`.
QList<Sql> Statement01Earlier(const QString& o, const QString& dtp = QStringLiteral("31.12.2023"),
                              const QString& yp = QStringLiteral("2022"), const QString& y = QStringLiteral("2023"));
// The entity record, the entity register, the dialogs, the account search and the catalogue's
// queries on the accounting database.
QList<Sql> ShellAndCatalogueAccounting();
// The catalogue's queries on the rules database.
QList<Sql> CatalogueRules();

}  // namespace sqltext
