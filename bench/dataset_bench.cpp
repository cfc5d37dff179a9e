// The memory the client datasets hold: small sets of many columns, and a large set whose rows are
// edited and posted again pass after pass. Prints the heap in use after each step (glibc's count of
// the bytes handed out, mapped blocks included) and the time of the passes; asserts nothing.
//
//   dataset_bench [rows] [passes]      (default 20 000 rows, 10 passes)

#include "platform/db/ClientDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int passes = argc > 2 ? std::atoi(argv[2]) : 10;
    using db::FieldType;

    // 20 work tables of 300 columns (amounts and short texts), one row each
    const double start = heapMb();
    std::vector<std::unique_ptr<db::ClientDataSet>> small;
    for (int s = 0; s < 20; ++s) {
        auto t = std::make_unique<db::ClientDataSet>(QStringLiteral("t%1").arg(s));
        for (int c = 0; c < 300; ++c)
            t->AddFieldDef(QStringLiteral("C%1").arg(c), c % 3 == 0 ? FieldType::String : FieldType::Currency, 20);
        t->CreateDataSet();
        t->Append();
        for (int c = 0; c < 300; ++c)
            t->Fields(c)->SetValue(c % 3 == 0 ? QVariant(QStringLiteral("texto %1").arg(c)) : QVariant(c * 1.25));
        t->Post();
        small.push_back(std::move(t));
    }
    std::printf("20 one-row sets of 300 columns: %.2f MB\n", heapMb() - start);
    small.clear();

    // a set of `rows` rows: a name of its own, a group shared by many, amounts
    db::ClientDataSet t(QStringLiteral("grande"));
    t.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 80);
    t.AddFieldDef(QStringLiteral("GRUPO"), FieldType::String, 20);
    t.AddFieldDef(QStringLiteral("VALOR"), FieldType::Currency);
    t.AddFieldDef(QStringLiteral("SALDO"), FieldType::Currency);
    t.CreateDataSet();
    const double before = heapMb();
    for (int r = 0; r < rows; ++r) {
        t.Append();
        t.Fields(0)->SetValue(QStringLiteral("CONSTRUTORA E COMÉRCIO DE MATERIAIS %1 LTDA").arg(r));
        t.Fields(1)->SetValue(QStringLiteral("GRUPO %1").arg(r % 12));
        t.Fields(2)->SetValue(r * 1.5);
        t.Fields(3)->SetValue(0.0);
        t.Post();
    }
    const double filled = heapMb();
    std::printf("%d rows: %.2f MB\n", rows, filled - before);

    const auto edit = [&](bool renaming, int pass) {
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.Fields(3)->SetValue(t.Fields(2)->AsFloat() * pass);
            if (renaming)
                t.Fields(0)->SetValue(QStringLiteral("FORNECEDOR %1 (%2)").arg(t.RecNo()).arg(pass));
            t.Post();
        }
    };
    for (const bool renaming : {false, true}) {
        const double at = heapMb();
        QElapsedTimer clock;
        clock.start();
        for (int pass = 1; pass <= passes; ++pass)
            edit(renaming, pass);
        std::printf("%d passes of Edit/Post %s: %+.2f MB, %.0f ms\n", passes,
                    renaming ? "renaming every row" : "keeping the texts", heapMb() - at,
                    double(clock.nsecsElapsed()) / 1e6);
    }
    return 0;
}
