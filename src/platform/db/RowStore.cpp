/*
 * Keeps rows of values in 64-bit cells. Numbers, booleans and dates sit in the cell itself; texts,
 * timestamps and other values sit in side tables whose freed slots are reused, and the cell holds
 * their index. Rows live in separately allocated blocks of 1, 1, 2, 4 … 512 rows and then
 * kLargeBlockRows each, so appending never moves existing cells. Equal texts share one slot under
 * a use count.
 */
#include "platform/db/RowStore.h"

#include <QtAlgorithms>
#include <algorithm>
#include <cstring>

namespace db {

namespace {
constexpr qint64 kSharingTrial = 512;  // texts seen before sharing may be given up
constexpr int kGrowingBlocks = 11;      // blocks 0 to 10 hold the first 1 024 rows
}  // namespace

// Block b from 1 to 10 holds rows 2^(b-1) to 2^b-1. Row 5 has 29 leading zero bits, so it lies in
// block 32-29 = 3, which covers rows 4 to 7.
int RowStore::blockOf(int row)
{
    if (row >= kLargeBlockRows)
        return kGrowingBlocks - 1 + row / kLargeBlockRows;
    return row == 0 ? 0 : 32 - qCountLeadingZeroBits(quint32(row));
}

int RowStore::firstRowOf(int block)
{
    if (block >= kGrowingBlocks)
        return (block - kGrowingBlocks + 1) * kLargeBlockRows;
    return block == 0 ? 0 : 1 << (block - 1);
}

int RowStore::rowsOf(int block)
{
    if (block >= kGrowingBlocks)
        return kLargeBlockRows;
    return block == 0 ? 1 : 1 << (block - 1);
}

// Uses the most recently freed slot when there is one, otherwise appends; returns the slot's
// index.
template <class T>
qint64 RowStore::place(std::vector<T>& table, std::vector<qint64>& free, const T& value)
{
    if (free.empty()) {
        table.push_back(value);
        return qint64(table.size()) - 1;
    }
    const qint64 at = free.back();
    free.pop_back();
    table[size_t(at)] = value;
    return at;
}

// A text slot is freed only when its last use goes. Timestamp and other slots belong to one cell
// each and are freed at once. Cells that hold their value directly need nothing.
void RowStore::release(const Cell& c)
{
    const size_t at = size_t(c.value);
    switch (c.kind) {
    case Text:
        if (--textUses_[at] > 0)
            return;
        if (sharing_)
            textPlace_.remove(texts_[at]);
        texts_[at] = QString();
        freeTexts_.push_back(qint64(at));
        return;
    case Timestamp:
        timestamps_[at] = QDateTime();
        freeTimestamps_.push_back(qint64(at));
        return;
    case Other:
        others_[at] = QVariant();
        freeOthers_.push_back(qint64(at));
        return;
    default:
        return;
    }
}

// Reuses old's slot where the value allows it, and releases old only after the new cell is built.
RowStore::Cell RowStore::encode(const QVariant& v, int col, const Cell& old)
{
    Cell c;
    if (!v.isValid()) {
        release(old);
        return c;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
        c = Cell{v.toInt(), Int};
        break;
    case QMetaType::LongLong:
        c = Cell{v.toLongLong(), LongLong};
        break;
    case QMetaType::Double: {
        c.kind = Double;
        const double d = v.toDouble();
        std::memcpy(&c.value, &d, sizeof d);
        break;
    }
    case QMetaType::Bool:
        c = Cell{v.toBool(), Bool};
        break;
    case QMetaType::QDate:
        c = Cell{v.toDate().toJulianDay(), Date};
        break;
    case QMetaType::QString: {
        const QString text = v.toString();
        // A null QString keeps its own kind, so decode gives back a null text rather than an empty
        // one.
        if (text.isNull()) {
            c.kind = NullText;
            break;
        }
        // a row stored again keeps the texts it already had (an edit rarely changes them all)
        if (old.kind == Text && texts_[size_t(old.value)] == text)
            return old;
        c.kind = Text;
        // The slot of the text last stored in this column, so a run of rows repeating a text
        // shares one slot even without the hash.
        qint64& last = lastText_[size_t(col)];
        // (a place given back holds an empty text, no longer this column's)
        if (last >= 0 && textUses_[size_t(last)] > 0 && texts_[size_t(last)] == text) {
            c.value = last;
            ++textUses_[size_t(last)];
            break;
        }
        ++textsSeen_;
        if (sharing_) {
            const auto it = textPlace_.constFind(text);
            if (it != textPlace_.constEnd()) {
                c.value = last = *it;
                ++textUses_[size_t(c.value)];
                break;
            }
        }
        c.value = last = place(texts_, freeTexts_, text);
        // A slot appended at the end gets a new use count; a reused slot resets the count it had.
        if (size_t(c.value) == textUses_.size())
            textUses_.push_back(1);
        else
            textUses_[size_t(c.value)] = 1;
        if (sharing_) {
            textPlace_.insert(text, c.value);
            // After 512 texts that needed a lookup, sharing stops when more than half of them were
            // distinct: 300 distinct of 512 exceeds 256, and the hash is emptied.
            if (textsSeen_ >= kSharingTrial && textPlace_.size() > textsSeen_ / 2) {
                sharing_ = false;
                textPlace_ = QHash<QString, qint64>();
            }
        }
        break;
    }
    case QMetaType::QDateTime:
        // A timestamp or other value overwrites old's own slot when old held the same kind, so no
        // slot is taken or freed.
        if (old.kind == Timestamp) {
            timestamps_[size_t(old.value)] = v.toDateTime();
            return old;
        }
        c = Cell{place(timestamps_, freeTimestamps_, v.toDateTime()), Timestamp};
        break;
    default:
        if (old.kind == Other) {
            others_[size_t(old.value)] = v;
            return old;
        }
        c = Cell{place(others_, freeOthers_, v), Other};
        break;
    }
    release(old);
    return c;
}

QVariant RowStore::decode(const Cell& c) const
{
    switch (c.kind) {
    case Null:
        return QVariant();
    case Int:
        return QVariant(int(c.value));
    case LongLong:
        return QVariant(qlonglong(c.value));
    case Double: {
        double d;
        std::memcpy(&d, &c.value, sizeof d);
        return QVariant(d);
    }
    case Bool:
        return QVariant(c.value != 0);
    case Date:
        return QVariant(QDate::fromJulianDay(c.value));
    case Text:
        return QVariant(texts_[size_t(c.value)]);
    case NullText:
        return QVariant(QString());
    case Timestamp:
        return QVariant(timestamps_[size_t(c.value)]);
    case Other:
        return others_[size_t(c.value)];
    }
    return QVariant();
}

// The side tables are copied as they are, so the cell indices stay valid. Each block is its own
// allocation and is copied cell by cell.
RowStore::RowStore(const RowStore& other)
    : columns_(other.columns_), rows_(other.rows_), texts_(other.texts_), textUses_(other.textUses_),
      freeTexts_(other.freeTexts_), textPlace_(other.textPlace_), textsSeen_(other.textsSeen_),
      sharing_(other.sharing_), lastText_(other.lastText_), timestamps_(other.timestamps_),
      freeTimestamps_(other.freeTimestamps_), others_(other.others_), freeOthers_(other.freeOthers_)
{
    for (size_t b = 0; b < other.blocks_.size(); ++b) {
        const size_t cells = size_t(rowsOf(int(b))) * size_t(columns_);
        blocks_.push_back(std::make_unique<Cell[]>(cells));
        std::copy(other.blocks_[b].get(), other.blocks_[b].get() + cells, blocks_.back().get());
    }
}

Row RowStore::RowAt(int row) const
{
    Row r(static_cast<size_t>(columns_));
    const Cell* cells = at(row);
    for (int c = 0; c < columns_; ++c)
        r[size_t(c)] = decode(cells[c]);
    return r;
}

// Values beyond columns_ are ignored, and columns past the end of r become null: a 3-value row in
// 5 columns clears columns 3 and 4.
void RowStore::put(Cell* cells, const Row& r)
{
    const int n = std::min(columns_, int(r.size()));
    for (int c = 0; c < n; ++c)
        cells[c] = encode(r[size_t(c)], c, cells[c]);
    for (int c = n; c < columns_; ++c) {
        release(cells[c]);
        cells[c] = Cell();
    }
}

void RowStore::Append(const Row& r)
{
    const int block = int(blocks_.size());
    // With 4 rows in blocks 0 to 2, firstRowOf(3) is 4, so a 4-row block 3 is made. Without
    // columns, only the count changes.
    if (columns_ && rows_ == firstRowOf(block))
        blocks_.push_back(std::make_unique<Cell[]>(size_t(rowsOf(block)) * size_t(columns_)));
    ++rows_;
    if (columns_)
        put(at(rows_ - 1), r);
}

void RowStore::Set(int row, const Row& r)
{
    if (columns_)
        put(at(row), r);
}

void RowStore::Erase(int row)
{
    if (columns_) {
        const Cell* erased = at(row);
        for (int c = 0; c < columns_; ++c)
            release(erased[c]);
        // Later rows' cells move up as they are, so their slots and use counts stay unchanged.
        for (int r = row; r + 1 < rows_; ++r)
            std::copy(at(r + 1), at(r + 1) + columns_, at(r));
        // the last row's cells moved up: its place holds nothing of its own now
        Cell* last = at(rows_ - 1);
        std::fill(last, last + columns_, Cell());
    }
    --rows_;
    // Going from 5 rows to 4 empties block 3, which starts at row 4, so that block is dropped.
    if (columns_ && rows_ == firstRowOf(int(blocks_.size()) - 1))
        blocks_.pop_back();
}

}  // namespace db
