/*
 * Holds a table in memory and moves a cursor over it. Open fills a shared RowStore from a
 * provider, a connection query or the field definitions. view_ lists storage positions in the
 * order the cursor walks them, and filtering and index sorting only reorder or thin out view_;
 * cur_ indexes view_, and rowIndex maps it back to storage. Edits go into buffer_ until Post
 * writes them to the store (copied first if shared) and then patches or rebuilds view_. Locate
 * caches hash indexes of view positions, which are dropped whenever view_ changes, and FindKey
 * binary-searches the sorted view_.
 */
#include "platform/db/ClientDataSet.h"

#include "platform/db/DbErrors.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// Puts each type in a family and accepts the pair when both are in the same family. It also
// accepts a whole-number column feeding a fractional or exact field. Example: stored BCD, actual
// Integer gives families 3 and 2, so true; stored Integer, actual Float gives 2 and 3, so false.
bool sameFamily(FieldType stored, FieldType actual)
{
    auto family = [](FieldType t) {
        switch (t) {
        case FieldType::String:
        case FieldType::Memo:
            return 1;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            return 2;
        case FieldType::Float:
        case FieldType::BCD:
        case FieldType::Currency:
            return 3;
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Time:
            return 4;
        case FieldType::Blob:
        case FieldType::Bytes:
            return 5;
        case FieldType::Boolean:
            return 6;
        case FieldType::Unknown:
            return 0;
        }
        return 0;
    };
    if (family(stored) == family(actual))
        return true;
    // whole numbers fit every numeric field
    return family(actual) == 2 && family(stored) == 3;
}

// Canonical text of a stored value, for hashing and comparing keys.
QString canon(const QVariant& v, FieldType t, bool upper)
{
    // A null gets its own marker, so a null key part never matches an empty text.
    if (!v.isValid())
        return QStringLiteral("\x01");
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return upper ? v.toString().toUpper() : v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::BCD:
    case FieldType::Currency:
        // BCD and Currency go through toLongLong, as Open stores them as scaled whole numbers.
        return QString::number(v.toLongLong());
    case FieldType::Float:
        // With 17 significant digits any two different doubles give different texts.
        return QString::number(v.toDouble(), 'g', 17);
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::DateTime:
        return WallClock(v.toDateTime()).toString(Qt::ISODateWithMs);  // a local one as the same value
    case FieldType::Time:
        return v.toTime().toString(Qt::ISODateWithMs);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Blob:
    case FieldType::Bytes:
        return QString::fromLatin1(v.toByteArray().toHex());  // bytes that are no UTF-8 stay apart
    default:
        return v.toString();
    }
}

// `collator`: texts in its order; texts it holds equal keep the order of their codes, so that only
// equal texts compare equal.
int compareStored(const QVariant& a, const QVariant& b, FieldType t, const QCollator* collator = nullptr)
{
    // Nulls sort before every value, and two nulls are equal.
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (t) {
    case FieldType::String:
    // The code-order tie-break keeps the order total, so the stable sort and FindKey's binary
    // search see a consistent ordering.
    case FieldType::Memo:
        if (collator)
            if (const int r = collator->compare(a.toString(), b.toString()); r != 0)
                return r;
        return a.toString().compare(b.toString());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::BCD:
    case FieldType::Currency: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date:
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    case FieldType::DateTime: {
        const QDateTime x = WallClock(a.toDateTime()), y = WallClock(b.toDateTime());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Time:
        return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    case FieldType::Boolean:
        // false sorts before true.
        return int(a.toBool()) - int(b.toBool());
    case FieldType::Blob:
    case FieldType::Bytes:
        return a.toByteArray().compare(b.toByteArray());
    default:
        return a.toString().compare(b.toString());
    }
}

// Ends every key part, so the values ("ab","c") and ("a","bc") build different keys.
const QString kSep = QStringLiteral("\x1F");

}  // namespace

// A parsed Filter expression; every term must hold for a row to pass. col is a field index into
// active_. With isNull set, notEqual turns IS NULL into IS NOT NULL.
struct ClientDataSet::Filter {
    struct Term {
        int col;
        bool notEqual;
        bool isNull;
        QVariant value;  // stored form
    };
    QList<Term> terms;
};

// Holds view positions, not storage rows, so it is valid only until view_ changes.
struct ClientDataSet::LocateIndex {
    QHash<QString, int> firstPos;  // key -> first position in the view
};

ClientDataSet::ClientDataSet(const QString& name) : DataSet(name) {}

ClientDataSet::~ClientDataSet() = default;

// Names match case-insensitively: setting "id" after "ID" replaces the value and keeps the first
// spelling.
void ClientDataSet::SetParam(const QString& name, const QVariant& value)
{
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    params_.append({name, value});
}

// Returns a null QVariant for a name never set.
QVariant ClientDataSet::Param(const QString& name) const
{
    for (const auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QVariant();
}

// Only collects definitions; they take effect when CreateDataSet runs, or when Open finds neither
// a provider nor a connection.
void ClientDataSet::AddFieldDef(const QString& name, FieldType type, int size, bool required)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.required = required;
    defs_ << d;
}

// Opens an empty dataset with the collected definitions and drops any current rows.
void ClientDataSet::CreateDataSet()
{
    Close();
    DataPacket p;
    p.fields = defs_;
    p.rows = std::make_shared<std::vector<Row>>();
    loadPacket(p);
}

// Returns at once when already open; use Refresh to fetch again.
void ClientDataSet::Open()
{
    if (Active())
        return;
    // The rows go straight into the dataset's store as they are read, through the stored fields
    // when there are any.
    QList<FieldDef> fields;
    std::shared_ptr<RowStore> store;
    QList<int> from;  // for each stored field, its column in the result (-1: calculated)
    QList<Field> conv, src;
    QList<FieldDef> result;
    DataSet* self = this;
    // The fetch calls this with the result columns before any row. Each stored field is matched to
    // a result column by name, ignoring case. A missing column or a different type family raises
    // an error, and calculated fields get -1.
    const auto columns = [&](const QList<FieldDef>& cols) {
        result = cols;
        fields = stored_.isEmpty() ? cols : stored_;
        for (const FieldDef& s : stored_) {
            if (s.kind == FieldKind::InternalCalc) {
                from << -1;
                continue;
            }
            int idx = -1;
            for (int k = 0; k < cols.size(); ++k)
                if (cols[k].name.compare(s.name, Qt::CaseInsensitive) == 0) {
                    idx = k;
                    break;
                }
            if (idx < 0)
                DatabaseError(QString::fromLatin1(texts::FieldNotFound).arg(s.name), Name());
            if (!sameFamily(s.type, cols[idx].type))
                DatabaseError(QString::fromLatin1(texts::FieldTypeMismatch).arg(s.name), Name());
            from << idx;
        }
        // re-bound through the stored field types (e.g. whole numbers into BCD fields)
        for (int k = 0; k < stored_.size(); ++k)
            conv.append(Field(self, stored_[k], k));
        for (int k = 0; k < cols.size(); ++k)
            src.append(Field(self, cols[k], k));
        store = std::make_shared<RowStore>(int(fields.size()));
    };
    const auto exact = [](FieldType t) { return t == FieldType::BCD || t == FieldType::Currency; };
    // Called for each fetched row. Without stored fields the row is kept as it comes; otherwise
    // each stored field is filled from its mapped column, and calculated ones stay null.
    const auto row = [&](Row& r) {
        if (stored_.isEmpty()) {
            store->Append(r);
            return;
        }
        Row out(static_cast<size_t>(stored_.size()));
        for (int k = 0; k < stored_.size(); ++k) {
            const int f = from[k];
            if (f < 0)
                continue;
            const QVariant& raw = r[size_t(f)];
            // Otherwise the same type passes through, and a different type goes through the source
            // field's value and back into the stored field's form.
            if (exact(stored_[k].type) && exact(result[f].type) && raw.isValid())  // not through a double
                out[size_t(k)] = RescaleScaled(raw.toLongLong(), src[f].Scale(), conv[k].Scale(), stored_[k].name);
            else
                out[size_t(k)] = stored_[k].type == result[f].type ? raw : conv[k].ToStored(src[f].FromStored(raw));
        }
        store->Append(out);
    };
    if (provider_) {
        // The provider's own statement is restored whether the fetch succeeds or throws, so
        // CommandText overrides it only for this fetch.
        const QString saved = provider_->SQL();
        if (!CommandText.isEmpty())
            provider_->SetSQL(CommandText);
        try {
            // Only parameters the statement names are passed on; others are ignored.
            for (const auto& prm : params_)
                if (provider_->ParamNames().contains(prm.first, Qt::CaseInsensitive))
                    provider_->SetParam(prm.first, prm.second);
            provider_->FetchAll(columns, row);
        } catch (...) {
            if (!CommandText.isEmpty())
                provider_->SetSQL(saved);
            throw;
        }
        if (!CommandText.isEmpty())
            provider_->SetSQL(saved);
    } else if (connection_) {
        SqlQuery q(connection_, Name());
        q.SetSQL(CommandText);
        for (const auto& prm : params_)
            if (q.ParamNames().contains(prm.first, Qt::CaseInsensitive))
                q.SetParam(prm.first, prm.second);
        q.FetchAll(columns, row);
    } else if (!defs_.isEmpty()) {
        CreateDataSet();
        return;
    } else {
        DatabaseError(QString::fromLatin1(texts::NoProvider), Name());
    }
    // Reached only after a full fetch; a throw leaves the dataset closed.
    openOn(fields, std::move(store));
}

// filter_, filtered_, indexFields_, params_ and defs_ survive, so the next open applies the same
// filter and order again.
void ClientDataSet::Close()
{
    rows_.reset();
    view_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    buffer_.clear();
    inserting_ = false;
    indexes_.clear();
    filterExpr_.reset();
    indexCols_.clear();
    active_.clear();
    clearFields();
    setState(DataSetState::Inactive);
}

void ClientDataSet::Refresh()
{
    Close();
    Open();
}

// Copies the packet's rows into a new store, so later edits never reach the packet.
void ClientDataSet::loadPacket(const DataPacket& p)
{
    auto store = std::make_shared<RowStore>(int(p.fields.size()));
    if (p.rows)
        for (const Row& r : *p.rows)
            store->Append(r);
    openOn(p.fields, std::move(store));
}

// The state must be Browse before SetFilter, which parses only when Active().
void ClientDataSet::openOn(const QList<FieldDef>& fields, std::shared_ptr<RowStore> rows)
{
    Close();
    active_ = fields;
    bindFields(active_);
    rows_ = std::move(rows);
    setState(DataSetState::Browse);
    // index and filter were set before opening: resolve them now
    if (!indexFields_.isEmpty())
        indexCols_ = resolveFields(indexFields_);
    if (!filter_.isEmpty())
        SetFilter(filter_);
    rebuildView();
    First();
}

// Rows come out in storage order, not in the sorted or filtered view order. A closed dataset gives
// an empty packet with no rows.
DataPacket ClientDataSet::Data() const
{
    DataPacket p;
    if (!Active())
        return p;
    p.fields = active_;
    auto rows = std::make_shared<std::vector<Row>>();
    rows->reserve(size_t(rows_->Size()));
    for (int r = 0; r < rows_->Size(); ++r)
        rows->push_back(rows_->RowAt(r));
    p.rows = std::move(rows);
    return p;
}

// A packet without rows opens as an empty dataset.
void ClientDataSet::SetData(const DataPacket& packet)
{
    DataPacket p = packet;
    if (!p.rows)
        p.rows = std::make_shared<std::vector<Row>>();
    loadPacket(p);
}

// Cancel discards a pending edit instead of posting it. The new store leaves any other holder of
// the old one untouched.
void ClientDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    rows_ = std::make_shared<RowStore>(int(active_.size()));
    rebuildView();
    First();
}

// Copy on write: another owner of the same store keeps its rows when this dataset changes them.
void ClientDataSet::detachRows()
{
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<RowStore>(*rows_);
}

void ClientDataSet::invalidateIndexes()
{
    indexes_.clear();
}

// With CollateText off, texts compare by character codes only.
std::optional<QCollator> ClientDataSet::textCollator() const
{
    if (!CollateText)
        return std::nullopt;
    return QCollator(QLocale());
}

// Lists the storage rows that pass the filter in storage order, then stable-sorts them by the
// index columns, so equal keys keep storage order. Example: 5 rows with rows 1, 3 and 4 passing
// give view {1,3,4}; a cur_ of 4 is clamped to 2, and an empty view gives -1.
void ClientDataSet::rebuildView()
{
    view_.clear();
    if (!rows_)
        return;
    view_.reserve(size_t(rows_->Size()));
    const bool useFilter = filtered_ && filterExpr_;
    for (int i = 0; i < rows_->Size(); ++i)
        if (!useFilter || passesFilter(i))
            view_.push_back(i);
    if (!indexCols_.isEmpty()) {
        const RowStore& rows = *rows_;
        const QList<int> cols = indexCols_;
        QList<FieldType> types;
        for (int c : cols)
            types << active_[c].type;
        const std::optional<QCollator> collator = textCollator();
        std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
            for (int k = 0; k < cols.size(); ++k) {
                const int r = compareStored(rows.Value(a, cols[k]), rows.Value(b, cols[k]), types[k],
                                            collator ? &*collator : nullptr);
                if (r != 0)
                    return r < 0;
            }
            return false;
        });
    }
    // Cached Locate positions refer to the old view.
    invalidateIndexes();
    if (cur_ >= int(view_.size()))
        cur_ = int(view_.size()) - 1;
}

// Returns -1 when no row is current.
int ClientDataSet::rowIndex() const
{
    if (cur_ < 0 || cur_ >= int(view_.size()))
        return -1;
    return view_[size_t(cur_)];
}

// Takes "A;B" style lists; empty parts are skipped and names are trimmed. An unknown name raises
// an error.
QList<int> ClientDataSet::resolveFields(const QString& fields) const
{
    QList<int> cols;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        Field* f = FindField(name);
        if (!f)
            DatabaseError(QString::fromLatin1(texts::FieldNotFound).arg(name), Name());
        cols << f->Index();
    }
    return cols;
}

// Pending edits are posted before any move.
void ClientDataSet::First()
{
    CheckActive();
    checkBrowse();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
}

// On the last row, cur_ stays put and only eof_ is set.
void ClientDataSet::Next()
{
    CheckActive();
    checkBrowse();
    bof_ = false;
    if (cur_ + 1 < int(view_.size()))
        ++cur_;
    else
        eof_ = true;
}

void ClientDataSet::Prior()
{
    CheckActive();
    checkBrowse();
    eof_ = false;
    if (cur_ > 0)
        --cur_;
    else
        bof_ = true;
}

// eof_ is set even though a row is current.
void ClientDataSet::Last()
{
    CheckActive();
    checkBrowse();
    cur_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
}

int ClientDataSet::RecordCount() const
{
    CheckActive();
    return int(view_.size());
}

// One-based; 0 when no row is current.
int ClientDataSet::RecNo() const
{
    CheckActive();
    return cur_ < 0 ? 0 : cur_ + 1;
}

// Numbers outside 1..RecordCount are ignored.
void ClientDataSet::SetRecNo(int recNo)
{
    CheckActive();
    checkBrowse();
    if (recNo >= 1 && recNo <= int(view_.size())) {
        cur_ = recNo - 1;
        eof_ = bof_ = false;
    }
}

void ClientDataSet::checkBrowse()
{
    // Moving posts a pending edit, as the framework does.
    if (State() == DataSetState::Edit || State() == DataSetState::Insert)
        Post();
}

// Builds keys in the same canonical form as keyOfValues, so a lookup hashes to the key built from
// the rows.
QString ClientDataSet::keyOf(int row, const QList<int>& cols, bool upper) const
{
    QString k;
    for (int c : cols) {
        k += canon(rows_->Value(row, c), active_[c].type, upper);
        k += kSep;
    }
    return k;
}

// Search values go through the field's ToStored first, so 5 searched in a Currency field keys like
// a stored 5. Missing values count as null.
QString ClientDataSet::keyOfValues(const QList<int>& cols, const QVariantList& values, bool upper) const
{
    QString k;
    for (int i = 0; i < cols.size(); ++i) {
        Field* f = Fields(cols[i]);
        k += canon(f->ToStored(values.value(i)), active_[cols[i]].type, upper);
        k += kSep;
    }
    return k;
}

bool ClientDataSet::Locate(const QString& fields, const QVariantList& values, int options)
{
    CheckActive();
    checkBrowse();
    const QList<int> cols = resolveFields(fields);
    const bool upper = options & loCaseInsensitive;
    // Only text columns match on a prefix; every other column still needs equal canonical text.
    if (options & loPartialKey) {
        // prefix match on texts: a scan, as it cannot be hashed
        QList<QString> want;
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant st = Fields(cols[i])->ToStored(values.value(i));
            want << canon(st, active_[cols[i]].type, upper);
        }
        for (int pos = 0; pos < int(view_.size()); ++pos) {
            const int row = view_[size_t(pos)];
            bool ok = true;
            for (int i = 0; i < cols.size() && ok; ++i) {
                const QString have = canon(rows_->Value(row, cols[i]), active_[cols[i]].type, upper);
                const FieldType t = active_[cols[i]].type;
                ok = (t == FieldType::String || t == FieldType::Memo) ? have.startsWith(want[i]) : have == want[i];
            }
            if (ok) {
                cur_ = pos;
                eof_ = bof_ = false;
                return true;
            }
        }
        return false;
    }
    // The cache key uses the field list as written, uppercased, so "A;B" and "a;b" share an index
    // but "A; B" does not.
    QString idxKey = fields.toUpper() + (upper ? QStringLiteral("|ci") : QStringLiteral("|cs"));
    auto it = indexes_.find(idxKey);
    if (it == indexes_.end()) {
        auto ix = std::make_shared<LocateIndex>();
        ix->firstPos.reserve(qsizetype(view_.size()));
        for (int pos = 0; pos < int(view_.size()); ++pos) {
            const QString k = keyOf(view_[size_t(pos)], cols, upper);
            // Only the first position is kept, so duplicates land on the earliest row in view
            // order.
            if (!ix->firstPos.contains(k))
                ix->firstPos.insert(k, pos);
        }
        it = indexes_.insert(idxKey, ix);
    }
    const QString key = keyOfValues(cols, values, upper);
    const auto hit = (*it)->firstPos.constFind(key);
    if (hit == (*it)->firstPos.constEnd())
        return false;
    cur_ = *hit;
    eof_ = bof_ = false;
    return true;
}

// Restores the cursor whether or not it finds a row, and returns null when none matches. A pending
// edit is still posted by Locate.
QVariant ClientDataSet::Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField)
{
    const int savedCur = cur_;
    const bool savedEof = eof_, savedBof = bof_;
    QVariant out;
    if (Locate(keyFields, keyValues, 0))
        out = FieldByName(resultField)->Value();
    cur_ = savedCur;
    eof_ = savedEof;
    bof_ = savedBof;
    return out;
}

// While closed, the names are only remembered and openOn applies them. A blank list goes back to
// storage order.
void ClientDataSet::SetIndexFieldNames(const QString& fields)
{
    indexFields_ = fields;
    if (!Active())
        return;
    checkBrowse();
    const int row = rowIndex();
    indexCols_ = fields.trimmed().isEmpty() ? QList<int>() : resolveFields(fields);
    rebuildView();
    // keep the cursor on the same row
    const auto it = std::find(view_.begin(), view_.end(), row);
    // A row that is no longer in the view, or no row at all, moves the cursor to the first row.
    cur_ = it == view_.end() ? (view_.empty() ? -1 : 0) : int(it - view_.begin());
    eof_ = view_.empty();
    bof_ = cur_ <= 0;
}

// The binary search needs view_ sorted by indexCols_ with the same collator, as rebuildView sorts
// it. Fewer values than index columns search on a prefix: with an index on (A,B), {3} finds the
// first row with A = 3. Extra values are ignored.
bool ClientDataSet::FindKey(const QVariantList& values)
{
    CheckActive();
    checkBrowse();
    if (indexCols_.isEmpty())
        DatabaseError(QStringLiteral("No index currently active"), Name());
    const int n = std::min(int(values.size()), int(indexCols_.size()));
    Row want(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        want[size_t(i)] = Fields(indexCols_[i])->ToStored(values[i]);
    const RowStore& rows = *rows_;
    const std::optional<QCollator> collator = textCollator();
    auto cmp = [&](int rowIdx) {
        for (int i = 0; i < n; ++i) {
            const int c = indexCols_[i];
            const int r = compareStored(rows.Value(rowIdx, c), want[size_t(i)], active_[c].type,
                                        collator ? &*collator : nullptr);
            if (r != 0)
                return r;
        }
        return 0;
    };
    // The 0 passed as the value is never read; the comparator looks only at the row.
    const auto it = std::lower_bound(view_.begin(), view_.end(), 0, [&](int rowIdx, int) { return cmp(rowIdx) < 0; });
    if (it == view_.end() || cmp(*it) != 0)
        return false;
    cur_ = int(it - view_.begin());
    eof_ = bof_ = false;
    return true;
}

// The text is kept even while closed or when parsing fails. The previous parsed filter is dropped
// before parsing, so a bad expression leaves none in force.
void ClientDataSet::SetFilter(const QString& expr)
{
    filter_ = expr;
    filterExpr_.reset();
    if (!Active() || expr.trimmed().isEmpty()) {
        if (Active() && filtered_) {
            rebuildView();
            First();
        }
        return;
    }
    // FIELD op value [AND FIELD op value ...]; op is =, <> or IS [NOT] NULL
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_$]*)\s*(?:(=|<>)\s*('(?:[^']|'')*'|[-+]?[0-9]+(?:\.[0-9]+)?)|IS\s+(NOT\s+)?NULL)\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "NAME = 'O''Brien' AND AGE <> 30" gives two terms: NAME equal to O'Brien, and AGE
    // not equal to the whole number 30.
    static const QRegularExpression andRe(QStringLiteral(R"(^AND\b)"), QRegularExpression::CaseInsensitiveOption);
    auto f = std::make_unique<struct Filter>();
    QString rest = expr;
    while (true) {
        const auto m = term.match(rest);
        if (!m.hasMatch())
            DatabaseError(QString::fromLatin1(texts::BadFilter).arg(expr), Name());
        Filter::Term t;
        Field* fld = FindField(m.captured(1));
        if (!fld)
            DatabaseError(QString::fromLatin1(texts::FieldNotFound).arg(m.captured(1)), Name());
        t.col = fld->Index();
        if (m.captured(2).isEmpty()) {
            t.isNull = true;
            t.notEqual = !m.captured(4).isEmpty();
        } else {
            t.isNull = false;
            t.notEqual = m.captured(2) == QLatin1String("<>");
            QString lit = m.captured(3);
            QVariant v;
            if (lit.startsWith(u'\''))
                v = lit.mid(1, lit.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            else
                v = lit.contains(u'.') ? QVariant(lit.toDouble()) : QVariant(lit.toLongLong());
            t.value = fld->ToStored(v);
        }
        f->terms << t;
        // The match also takes the trailing spaces, so the remaining text starts at AND or is
        // empty.
        rest = rest.mid(m.capturedLength());
        if (rest.trimmed().isEmpty())
            break;
        rest = rest.trimmed();
        const auto a = andRe.match(rest);
        if (!a.hasMatch())
            DatabaseError(QString::fromLatin1(texts::BadFilter).arg(expr), Name());
        rest = rest.mid(a.capturedLength());
    }
    filterExpr_ = std::move(f);
    if (filtered_) {
        rebuildView();
        First();
    }
}

// Turning the filter on or off posts a pending edit and moves to the first row.
void ClientDataSet::SetFiltered(bool on)
{
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (Active()) {
        checkBrowse();
        rebuildView();
        First();
    }
}

// A null never equals a value, so "X <> 5" lets rows with a null X through. Texts compare without
// the collator, so equality is by exact characters.
bool ClientDataSet::passesFilter(int row) const
{
    for (const auto& t : filterExpr_->terms) {
        const QVariant v = rows_->Value(row, t.col);
        bool match;
        if (t.isNull)
            match = !v.isValid();
        else
            match = v.isValid() && compareStored(v, t.value, active_[t.col].type) == 0;
        if (t.notEqual)
            match = !match;
        if (!match)
            return false;
    }
    return true;
}

// The new row starts all null and is placed at the end of the view unless Insert moves it.
void ClientDataSet::Append()
{
    CheckActive();
    if (ReadOnly)
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), Name());
    checkBrowse();
    buffer_.assign(size_t(active_.size()), QVariant());
    inserting_ = true;
    insertAt_ = int(view_.size());
    setState(DataSetState::Insert);
}

// Append has already posted any pending edit, so cur_ is the position after that post. With no
// rows, the new row goes in at 0.
void ClientDataSet::Insert()
{
    Append();
    insertAt_ = cur_ < 0 ? 0 : cur_;
}

// Does nothing while editing or inserting, so a pending buffer is not overwritten.
void ClientDataSet::Edit()
{
    CheckActive();
    if (ReadOnly)
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), Name());
    if (State() == DataSetState::Edit || State() == DataSetState::Insert)
        return;
    const int r = rowIndex();
    if (r < 0)
        DatabaseError(QString::fromLatin1(texts::DataSetEmpty), Name());
    buffer_ = rows_->RowAt(r);
    inserting_ = false;
    setState(DataSetState::Edit);
}

// Only data fields must be non-null; calculated kinds are exempt. New rows always go to the end of
// storage; insertAt_ affects only the view.
void ClientDataSet::Post()
{
    CheckActive();
    if (State() != DataSetState::Edit && State() != DataSetState::Insert)
        return;
    for (int c = 0; c < active_.size(); ++c)
        if (active_[c].required && active_[c].kind == FieldKind::Data && !buffer_[size_t(c)].isValid())
            throw EDatabaseError(QString::fromLatin1(texts::FieldRequired).arg(active_[c].name));
    detachRows();
    int row;
    if (inserting_) {
        rows_->Append(buffer_);
        row = rows_->Size() - 1;
    } else {
        row = rowIndex();
        rows_->Set(row, buffer_);
    }
    buffer_.clear();
    setState(DataSetState::Browse);
    const bool sorted = !indexCols_.isEmpty();
    const bool filtering = filtered_ && filterExpr_;
    // With no sort and no filter, the new row is spliced into the view at insertAt_ instead of
    // rebuilding it.
    if (inserting_ && !sorted && !filtering) {
        const int at = std::clamp(insertAt_, 0, int(view_.size()));
        view_.insert(view_.begin() + at, row);
        invalidateIndexes();
        cur_ = at;
    } else if (!inserting_ && !sorted && !filtering) {
        // an edited row keeps its place in storage order: the view stays as it is
    } else {
        // The row may move or leave the view; if filtered out, the cursor goes to the first row.
        rebuildView();
        const auto it = std::find(view_.begin(), view_.end(), row);
        cur_ = it == view_.end() ? (view_.empty() ? -1 : 0) : int(it - view_.begin());
    }
    inserting_ = false;
    invalidateIndexes();
    eof_ = view_.empty();
    bof_ = false;
}

// Drops unposted values; the cursor does not move.
void ClientDataSet::Cancel()
{
    if (State() == DataSetState::Edit || State() == DataSetState::Insert) {
        buffer_.clear();
        inserting_ = false;
        setState(DataSetState::Browse);
    }
}

// A pending edit is discarded, not posted, before the current row is deleted.
void ClientDataSet::Delete()
{
    CheckActive();
    if (ReadOnly)
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), Name());
    Cancel();
    const int r = rowIndex();
    if (r < 0)
        DatabaseError(QString::fromLatin1(texts::DataSetEmpty), Name());
    detachRows();
    rows_->Erase(r);
    const int keep = cur_;
    rebuildView();
    // Stays at the same position, so deleting the last row moves to the new last row; an empty
    // view gives -1.
    cur_ = std::min(keep, int(view_.size()) - 1);
    eof_ = view_.empty();
    bof_ = cur_ <= 0;
}

// While editing, reads return the unposted buffer.
QVariant ClientDataSet::RawValue(int col) const
{
    CheckActive();
    if (State() == DataSetState::Edit || State() == DataSetState::Insert)
        return buffer_[size_t(col)];
    const int r = rowIndex();
    if (r < 0)
        return QVariant();
    return rows_->Value(r, col);
}

// Writes only the buffer; the store changes at Post.
void ClientDataSet::SetRawValue(int col, const QVariant& raw)
{
    CheckActive();
    if (State() != DataSetState::Edit && State() != DataSetState::Insert)
        DatabaseError(QString::fromLatin1(texts::NotEditing), Name());
    buffer_[size_t(col)] = raw;
}

}  // namespace db
