// The in-memory dataset: work tables, navigation, indexes, filters, Locate, data packets and the
// conversions of field values.

#include "platform/db/ClientDataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/rtl/Exceptions.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace db;

namespace {

// The fourth argument makes MODULO required, so `Post` refuses a row without it. `CreateDataSet`
// must follow the definitions before any row can be added.
void makeTable(ClientDataSet& t)
{
    t.AddFieldDef("MODULO", FieldType::String, 20, true);
    t.AddFieldDef("PARAMETRO", FieldType::String, 30);
    t.AddFieldDef("VALOR", FieldType::Currency);
    t.AddFieldDef("QTD", FieldType::Integer);
    t.CreateDataSet();
}

// Appends one row and posts it. A `Post` that fails leaves the dataset still in insert mode.
void add(ClientDataSet& t, const QString& m, const QString& p, double v, int q)
{
    t.Append();
    t.FieldByName("MODULO")->SetAsString(m);
    t.FieldByName("PARAMETRO")->SetAsString(p);
    t.FieldByName("VALOR")->SetAsFloat(v);
    t.FieldByName("QTD")->SetAsInteger(q);
    t.Post();
}

// With no index set, rows come back in the order they were appended.
TEST(ClientDataSet, WorkTableNavigationAndExactAmounts)
{
    ClientDataSet t("cdsTrab");
    makeTable(t);
    EXPECT_TRUE(t.IsEmpty());
    add(t, "CONTAB", "B", 0.1, 1);
    add(t, "ALMOX", "A", 0.2, 2);
    add(t, "CONTAB", "A", 1234567.891, 3);
    EXPECT_EQ(t.RecordCount(), 3);
    t.First();
    double sum = 0;
    qint64 cents = 0;
    QStringList order;
    while (!t.Eof()) {
        order << t.FieldByName("MODULO")->AsString() + "/" + t.FieldByName("PARAMETRO")->AsString();
        sum += t.FieldByName("VALOR")->AsFloat();
        // `AsScaled(2)` gives the amount as whole hundredths: 10 + 20 + 123456789 (1234567,891
        // rounded) = 123456819.
        cents += t.FieldByName("VALOR")->AsScaled(2);
        t.Next();
    }
    EXPECT_EQ(order, QStringList({"CONTAB/B", "ALMOX/A", "CONTAB/A"}));  // storage order
    EXPECT_EQ(cents, 123456819);  // 0,10 + 0,20 + 1.234.567,89 (four decimals kept, rounded at two)
    // The text uses a decimal comma and keeps the three stored decimals.
    EXPECT_EQ(t.FieldByName("VALOR")->AsString(), "1234567,891");
    // Next on the last row stays there
    EXPECT_TRUE(t.Eof());
    // The cursor is on the last row, QTD 3. A further `Next` must not move it.
    EXPECT_EQ(t.FieldByName("QTD")->AsInteger(), 3);
    t.Next();
    EXPECT_EQ(t.FieldByName("QTD")->AsInteger(), 3);
}

TEST(ClientDataSet, IndexFindKeyAndFilter)
{
    ClientDataSet t("cdsTrab");
    makeTable(t);
    add(t, "CONTAB", "B", 1, 1);
    add(t, "ALMOX", "A", 2, 2);
    add(t, "CONTAB", "A", 3, 3);
    // Sorts by MODULO and then by PARAMETRO. `FindKey` then takes its values in that same order.
    t.SetIndexFieldNames("MODULO;PARAMETRO");
    QStringList order;
    for (t.First(); !t.Eof(); t.Next())
        order << t.FieldByName("MODULO")->AsString() + "/" + t.FieldByName("PARAMETRO")->AsString();
    EXPECT_EQ(order, QStringList({"ALMOX/A", "CONTAB/A", "CONTAB/B"}));
    ASSERT_TRUE(t.FindKey({"CONTAB", "B"}));
    EXPECT_EQ(t.FieldByName("QTD")->AsInteger(), 1);
    // A full key that no row has returns false.
    EXPECT_FALSE(t.FindKey({"CONTAB", "C"}));
    // A shorter key matches on MODULO alone and lands on the first such row in index order,
    // CONTAB/A.
    EXPECT_TRUE(t.FindKey({"CONTAB"}));
    EXPECT_EQ(t.FieldByName("PARAMETRO")->AsString(), "A");

    t.SetFilter("MODULO = 'CONTAB' AND QTD <> 3");
    t.SetFiltered(true);
    // Once filtered, `RecordCount` counts only the visible rows: CONTAB with QTD 1.
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("PARAMETRO")->AsString(), "B");
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 3);
    // The filter parser rejects `LIKE` as a database error when the filter is set, not later when
    // it is applied.
    EXPECT_THROW(t.SetFilter("MODULO LIKE 'X%'"), EDatabaseError);
}

// Texts in the collation of the regional settings (pt_BR in the tests); a key is still found only by
// its exact text.
TEST(ClientDataSet, CollatedTextIndexOrdersAsTheLanguageAndFindsExactKeys)
{
    ClientDataSet t("cdsTrab");
    makeTable(t);
    // QTD numbers the rows as they are added: CONVÊNIO 1, CÂMARA 2, CAMARA 3, ÁGUA 4, Zona 5,
    // camara 6.
    int n = 0;
    for (const char* m : {"CONVÊNIO", "CÂMARA", "CAMARA", "ÁGUA", "Zona", "camara"})
        add(t, QString::fromUtf8(m), "", 0, ++n);
    t.CollateText = true;
    t.SetIndexFieldNames("MODULO");
    QStringList order;
    for (t.First(); !t.Eof(); t.Next())
        order << t.FieldByName("MODULO")->AsString();
    // Accents and case only break ties. Lower case comes before upper case, and the unaccented
    // form before the accented one.
    EXPECT_EQ(order, QString::fromUtf8("ÁGUA camara CAMARA CÂMARA CONVÊNIO Zona").split(' '));
    ASSERT_TRUE(t.FindKey({QString::fromUtf8("CÂMARA")}));
    EXPECT_EQ(t.FieldByName("QTD")->AsInteger(), 2);
    // CAMARA and CÂMARA sort next to each other, but each is found only by its own spelling, so
    // QTD tells them apart.
    ASSERT_TRUE(t.FindKey({"CAMARA"}));
    EXPECT_EQ(t.FieldByName("QTD")->AsInteger(), 3);
    // "Camara" collates close to them, but no row has this exact text.
    EXPECT_FALSE(t.FindKey({"Camara"}));
}

TEST(ClientDataSet, RequiredReadOnlyAndStateErrorsUseTheFrameworkTexts)
{
    ClientDataSet t("cdsTrab");
    makeTable(t);
    t.Append();
    t.FieldByName("QTD")->SetAsInteger(1);
    try {
        // MODULO is required and still empty, so `Post` fails with the framework's own wording.
        t.Post();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'MODULO' must have a value");
    }
    // Back in browse mode, any write to a field fails. That message starts with the dataset's
    // name.
    t.Cancel();
    try {
        t.FieldByName("QTD")->SetAsInteger(2);
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsTrab: Dataset not in edit or insert mode");
    }
    add(t, "X", "Y", 1, 1);
    t.Edit();
    // Text that is not a number raises a conversion error on an integer field, not a database
    // error.
    EXPECT_THROW(t.FieldByName("QTD")->SetAsString("abc"), rtl::EConvertError);
    t.Cancel();

    FieldDef ro;
    ro.name = "EMPRESA";
    ro.type = FieldType::Integer;
    ro.readOnly = true;
    ClientDataSet r("cdsRO");
    // `FieldDefs()` hands back the list itself, so a definition built by hand can be added to it.
    r.FieldDefs() << ro;
    r.CreateDataSet();
    r.Append();
    try {
        // A read-only field refuses a value even while the dataset is inserting.
        r.FieldByName("EMPRESA")->SetAsInteger(1);
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'EMPRESA' cannot be modified");
    }
}

TEST(ClientDataSet, LocateOnALargeSetUsesAnIndex)
{
    ClientDataSet t("cdsGrande");
    t.AddFieldDef("CONTA", FieldType::Integer);
    t.AddFieldDef("BANCO", FieldType::String, 10);
    t.AddFieldDef("NOME", FieldType::String, 40);
    t.CreateDataSet();
    // Rows built as a data packet: 100 000 accounts, bank codes repeating.
    DataPacket p;
    // The packet takes the dataset's own definitions, so `SetData` keeps the same fields.
    p.fields = t.FieldDefList();
    auto rows = std::make_shared<std::vector<Row>>();
    for (int i = 0; i < 100000; ++i)
        rows->push_back({QVariant(i), QVariant(QString::number(i % 97)), QVariant(QString("Conta %1").arg(i))});
    p.rows = rows;
    t.SetData(p);
    ASSERT_EQ(t.RecordCount(), 100000);
    // Many lookups: each one is a hash probe, so this loop runs in well under a second.
    for (int k = 0; k < 20000; ++k) {
        // Spreads the lookups over the whole set. For example, k = 13 gives 102947 % 100000 =
        // 2947. The largest product, 19999 × 7919, still fits in an int.
        const int want = (k * 7919) % 100000;
        ASSERT_TRUE(t.Locate("CONTA", want));
        ASSERT_EQ(t.FieldByName("NOME")->AsString(), QString("Conta %1").arg(want));
    }
    // several fields; the first row in the cursor's order wins
    ASSERT_TRUE(t.Locate("BANCO;NOME", {"5", "conta 199"}, loCaseInsensitive));
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 199);
    // Among the accounts with bank 5, account 5 comes first in cursor order.
    ASSERT_TRUE(t.Locate("BANCO", "5"));
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 5);
    // Accounts run from 0 to 99999, so this value is absent.
    EXPECT_FALSE(t.Locate("CONTA", 100000));
    // As a prefix, "Conta 9999" also matches "Conta 99990" and later accounts. Account 9999 comes
    // first, so it wins.
    ASSERT_TRUE(t.Locate("NOME", "Conta 9999", loPartialKey));
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 9999);
    // the index follows edits
    ASSERT_TRUE(t.Locate("CONTA", 42));
    t.Edit();
    // Changing the key must update the lookup index, or the old value would still be found and the
    // new one missed.
    t.FieldByName("CONTA")->SetAsInteger(420000);
    t.Post();
    EXPECT_FALSE(t.Locate("CONTA", 42));
    EXPECT_TRUE(t.Locate("CONTA", 420000));
    // Lookup answers without moving the cursor
    t.First();
    // `First` put the cursor on account 0, and `Lookup` leaves it there.
    EXPECT_EQ(t.Lookup("CONTA", {77}, "NOME").toString(), "Conta 77");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 0);
}

TEST(ClientDataSet, DataPacketsAreIndependentCopies)
{
    ClientDataSet a("a");
    makeTable(a);
    add(a, "M", "P", 10, 1);
    // Takes a snapshot, which the edits and appends that follow must not change.
    const DataPacket p = a.Data();
    a.Edit();
    a.FieldByName("QTD")->SetAsInteger(99);
    a.Post();
    add(a, "M2", "P2", 1, 2);
    EXPECT_EQ(p.RecordCount(), 1);
    ClientDataSet b("b");
    b.SetData(p);
    EXPECT_EQ(b.FieldByName("QTD")->AsInteger(), 1);
    EXPECT_EQ(b.RecordCount(), 1);
    // Emptying the source leaves the dataset built from the packet untouched.
    a.EmptyDataSet();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.RecordCount(), 1);
}

// Every stored value comes back as it went in, of the same type: the rows are held compactly (texts
// once each, numbers and dates in place), which must show nowhere. Thousands of rows, repeated and
// different texts, edits and deletions among them.
TEST(ClientDataSet, ValuesComeBackAsTheyWentInWhateverTheirKind)
{
    // Sixteen values that only a lossless store keeps as they are. They include an integer of 2^53
    // + 1, which a double cannot hold, null and empty strings that must stay distinct, a byte
    // array with a zero byte, and the same moment in local time and in UTC.
    const QList<QVariant> kinds = {
        QVariant(),
        QVariant(int(-7)),
        QVariant(qlonglong(9007199254740993LL)),
        QVariant(0.1 + 0.2),
        QVariant(true),
        QVariant(QDate(2023, 12, 31)),
        QVariant(QDate()),
        QVariant(QTime(10, 20, 30, 400)),
        QVariant(QDateTime(QDate(2023, 2, 1), QTime(10, 20, 30))),
        QVariant(QDateTime(QDate(2023, 2, 1), QTime(10, 20, 30), Qt::UTC)),
        QVariant(QString()),
        QVariant(QString("")),
        QVariant(QString::fromUtf8("Praça São João")),
        QVariant(QByteArray("\0\1\2", 3)),
        QVariant(uint(7)),
        QVariant(float(1.5)),
    };
    DataPacket p;
    for (int c = 0; c < 3; ++c)
        p.fields << FieldDef{QStringLiteral("C%1").arg(c), FieldType::Unknown};
    auto rows = std::make_shared<std::vector<Row>>();
    for (int i = 0; i < 5000; ++i)
        rows->push_back({kinds[i % kinds.size()], QVariant(QStringLiteral("texto %1").arg(i % 7)),
                         QVariant(QStringLiteral("único %1").arg(i))});
    p.rows = rows;
    ClientDataSet t("t");
    t.SetData(p);
    t.Edit();
    // Changes column 1 of the current row and mirrors the change in `rows`, so `rows` stays the
    // expected result.
    t.SetRawValue(1, QVariant(qlonglong(5)));
    t.Post();
    (*rows)[0][1] = QVariant(qlonglong(5));
    // Record numbers start at 1, so row 10 is index 9 in `rows`.
    t.SetRecNo(10);
    t.Delete();
    rows->erase(rows->begin() + 9);
    const DataPacket back = t.Data();
    ASSERT_EQ(back.RecordCount(), int(rows->size()));
    for (size_t r = 0; r < rows->size(); ++r)
        for (size_t c = 0; c < 3; ++c) {
            const QVariant& want = (*rows)[r][c];
            const QVariant& got = (*back.rows)[r][c];
            ASSERT_EQ(got.metaType(), want.metaType()) << r << ' ' << c;
            ASSERT_EQ(got.isNull(), want.isNull()) << r << ' ' << c;
            // `QDateTime` equality compares instants, so this checks separately that the time spec
            // was kept.
            if (want.metaType().id() == QMetaType::QDateTime) {
                ASSERT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec()) << r;
            }
            ASSERT_EQ(got, want) << r << ' ' << c;
        }
}

}  // namespace

// A row stored again gives back the places of the values it no longer holds, and later rows take
// them: through thousands of rewrites, erasures and appends, with texts shared by many rows and
// texts of one row only, the set holds exactly what was last put in.
TEST(ClientDataSet, RewrittenAndErasedRowsLeaveEveryOtherValueAsItWas)
{
    ClientDataSet t("t");
    t.AddFieldDef("NOME", FieldType::String, 40);
    t.AddFieldDef("GRUPO", FieldType::String, 10);
    t.AddFieldDef("MOMENTO", FieldType::DateTime);
    t.AddFieldDef("VALOR", FieldType::Currency);
    t.CreateDataSet();
    quint32 seed = 1;
    const auto random = [&seed](quint32 n) {
        // A fixed seed makes every run produce the same operations, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % n);
    };
    const auto values = [&](int step) {
        // A quarter of the moments are null, which mixes empty values in with stored dates.
        const QVariant momento = random(4) == 0 ? QVariant()
                                                : QVariant(WallClock(QDate(2023, 1, 1).addDays(random(365)),
                                                                     QTime(random(24), 0)));
        // A third of the names are unique to their step and the rest come from five shared texts.
        // This exercises texts held once for many rows next to texts held by one row.
        return QVariantList{random(3) == 0 ? QStringLiteral("único %1").arg(step)
                                           : QStringLiteral("comum %1").arg(random(5)),
                            QStringLiteral("G%1").arg(random(3)), momento, random(1000) / 100.0};
    };
    std::vector<QVariantList> model;
    // The caller must first `Append` or `Edit`. Values are set by field position, which matches
    // the order of `values`.
    const auto write = [&t](const QVariantList& v) {
        for (int c = 0; c < v.size(); ++c)
            t.Fields(c)->SetValue(v[c]);
        t.Post();
    };
    const auto same = [&] {
        if (t.RecordCount() != int(model.size()))
            return false;
        int r = 0;
        for (t.First(); !t.Eof(); t.Next(), ++r)
            for (int c = 0; c < t.FieldCount(); ++c)
                if (t.Fields(c)->Value() != model[size_t(r)][c])
                    return false;
        return true;
    };
    // Operations 0–3 append, 4–7 rewrite a row and 8–9 delete one. An empty model always appends,
    // so no row is ever chosen from an empty set.
    for (int step = 0; step < 4000; ++step) {
        const int op = random(10);
        if (model.empty() || op < 4) {
            model.push_back(values(step));
            t.Append();
            write(model.back());
        } else if (op < 8) {
            const int row = random(quint32(model.size()));
            QVariantList v = values(step);
            if (random(2) == 0)
                v[0] = model[size_t(row)][0];  // the name kept, the rest rewritten
            model[size_t(row)] = v;
            // The model is 0-based and record numbers are 1-based.
            t.SetRecNo(row + 1);
            t.Edit();
            write(v);
        } else {
            const int row = random(quint32(model.size()));
            model.erase(model.begin() + row);
            t.SetRecNo(row + 1);
            t.Delete();
        }
        // A check every 500 steps narrows a failure down to that stretch of operations.
        if (step % 500 == 0) {
            ASSERT_TRUE(same()) << step;
        }
    }
    EXPECT_TRUE(same());
}

TEST(ClientDataSet, SerialsOutsideTheCalendarAreNoDates)
{
    ClientDataSet t("cdsDatas");
    t.AddFieldDef("SERIAL", FieldType::Float);
    t.AddFieldDef("DIA", FieldType::Date);
    t.CreateDataSet();
    t.Append();
    // The same number goes into a float field and a date field. Read as a moment it is 2023-03-15
    // at noon, and the date field keeps only the day.
    t.FieldByName("SERIAL")->SetAsFloat(45000.5);
    t.FieldByName("DIA")->SetAsFloat(45000.5);
    EXPECT_EQ(t.FieldByName("SERIAL")->AsDateTime(), WallClock(QDate(2023, 3, 15), QTime(12, 0)));
    EXPECT_EQ(t.FieldByName("DIA")->AsDate(), QDate(2023, 3, 15));
    // The surrounding spaces are ignored and dots are accepted as the date separator.
    t.FieldByName("DIA")->SetAsString(" 01.02.2023 ");
    EXPECT_EQ(t.FieldByName("DIA")->AsDate(), QDate(2023, 2, 1));

    // None of these values is a date the conversion accepts.
    const double outside[] = {std::nan(""), INFINITY, 1e300, -9.3e18, 2958466.0, -693594.0};
    for (double serial : outside) {
        // A float field read as a date (a float field holds no NaN nor infinity) ...
        if (std::isfinite(serial)) {
            t.FieldByName("SERIAL")->SetAsFloat(serial);
            EXPECT_THROW(t.FieldByName("SERIAL")->AsDateTime(), rtl::EConvertError) << serial;
        } else {
            EXPECT_THROW(t.FieldByName("SERIAL")->SetAsFloat(serial), rtl::EConvertError) << serial;
        }
        // ... and a number set on a date field.
        try {
            t.FieldByName("DIA")->SetAsFloat(serial);
            ADD_FAILURE() << "accepted " << serial;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(e.Message().contains("for field 'DIA'")) << e.what();
        }
        // A number that is refused leaves the date field's previous value, 2023-02-01, in place.
        EXPECT_EQ(t.FieldByName("DIA")->AsDate(), QDate(2023, 2, 1)) << serial;
    }
}

// A work table's fields take each value exactly, in any time zone, or refuse it naming the field:
// amounts written as text or as large whole numbers keep every digit, a day or moment that local time skips is kept and
// printed, and a date that is no date is not stored as one.
TEST(ClientDataSet, FieldsTakeValuesExactlyOrRefuseThem)
{
    // Sets São Paulo as the local zone for this test only.
    const test::LocalTimeZone saoPaulo("America/Sao_Paulo");
    // The case list takes this day as one whose start local time skips.
    const QDate gap(2018, 11, 4);
    ClientDataSet t("cdsTrab");
    t.AddFieldDef("VALOR", FieldType::Currency);
    t.AddFieldDef("FINO", FieldType::BCD, 2);
    t.AddFieldDef("MOMENTO", FieldType::DateTime);
    t.AddFieldDef("DIA", FieldType::Date);
    t.AddFieldDef("BYTES", FieldType::Bytes, 4);
    t.AddFieldDef("QTD", FieldType::Integer);
    t.AddFieldDef("GRANDE", FieldType::LargeInt);
    t.AddFieldDef("HORA", FieldType::Time);
    t.AddFieldDef("TAXA", FieldType::Float);
    t.CreateDataSet();
    t.Append();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        QVariant value;
        const char* text;  // AsString; empty: refused
    };
    // An empty text means the field must refuse the value. `-0,005` with two decimals becomes
    // `-0,01`, rounded away from zero. -2147483648 is the lowest int, and one past the top is
    // refused. 2^63 does not fit a signed 64-bit integer, and text with a thousands separator is
    // refused.
    const Case cases[] = {
        {"VALOR", QString("922337203685477,5807"), "922337203685477,5807"},
        {"FINO", QString("1234567890123456,78"), "1234567890123456,78"},
        {"FINO", QString("-0,005"), "-0,01"},
        {"MOMENTO", QDateTime(gap, QTime(0, 0)), "04/11/2018"},
        {"MOMENTO", QDateTime(gap, QTime(0, 30)), "04/11/2018 00:30:00"},
        {"MOMENTO", gap, "04/11/2018"},
        {"MOMENTO", 43408.0, "04/11/2018"},
        {"MOMENTO", QString("04.11.2018"), "04/11/2018"},
        {"DIA", QDateTime(gap, QTime(0, 0)), "04/11/2018"},
        {"BYTES", QByteArray("\x00\xFF", 2), "00FF"},
        {"FINO", qulonglong(9007199254740993ULL), "9007199254740993"},
        {"GRANDE", qulonglong(9007199254740993ULL), "9007199254740993"},
        {"QTD", qlonglong(-2147483648LL), "-2147483648"},
        // each kind takes the text its own AsString gives, and the unambiguous forms of a moment
        {"MOMENTO", QString("04/11/2018 00:30:00"), "04/11/2018 00:30:00"},
        {"MOMENTO", QString("2018-11-04T00:30"), "04/11/2018 00:30:00"},
        {"MOMENTO", QString("04.11.2018 00:30:15.5"), "04/11/2018 00:30:15"},
        {"DIA", QString("04/11/2018"), "04/11/2018"},
        {"DIA", QString("2018-11-04"), "04/11/2018"},
        {"HORA", QString("00:30:00"), "00:30:00"},
        {"HORA", QString("7:05"), "07:05:00"},
        {"TAXA", QString("1,5e300"), "1,5e+300"},
        {"TAXA", -0.125, "-0,125"},
        {"VALOR", QString("1.234,5"), ""},
        {"FINO", QString("92233720368547758,08"), ""},
        {"MOMENTO", QDateTime(), ""},
        {"DIA", QDate(), ""},
        {"QTD", qlonglong(2147483648LL), ""},
        {"GRANDE", qulonglong(9223372036854775808ULL), ""},
        {"FINO", qulonglong(9223372036854775808ULL), ""},
        {"MOMENTO", QString("2018-11-04x"), ""},
        {"MOMENTO", QString("04/11/2018 00:30x"), ""},
        {"MOMENTO", QString("00:30"), ""},
        {"DIA", QString("04/11/2018 00:30:00"), ""},
        {"HORA", QString("04.11.2018"), ""},
        {"HORA", QString("2018-11-04T00:30"), ""},
        {"HORA", QString("00:60"), ""},
        {"TAXA", std::nan(""), ""},
        {"TAXA", inf, ""},
        {"TAXA", float(-inf), ""},
        {"TAXA", QString("1e400"), ""},
    };
    for (const Case& c : cases) {
        Field* f = t.FieldByName(c.field);
        // Each case starts from a null field, so the check at 887 can tell that a refused value
        // left nothing behind.
        f->Clear();
        try {
            f->SetValue(c.value);
            EXPECT_TRUE(*c.text) << "accepted " << c.field << ' ' << c.value.toString().toStdString();
        } catch (const rtl::Exception& e) {
            EXPECT_FALSE(*c.text) << e.what();
            // Either quote style may name the field, but it must be named.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(c.field)) ||
                        e.Message().contains(QStringLiteral("'%1'").arg(c.field)))
                << e.what();
            EXPECT_TRUE(f->IsNull()) << c.field;
            continue;
        }
        EXPECT_EQ(f->AsString().toStdString(), c.text) << c.field;
        // Every moment accepted in the list falls on the skipped day and must stay on it.
        if (f->DataType() == FieldType::DateTime) {
            EXPECT_TRUE(f->AsDateTime().isValid());
            EXPECT_EQ(f->AsDateTime().date(), gap);
        }
    }
}
