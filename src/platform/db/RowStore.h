#pragma once
// The rows of a client dataset, held compactly: one 16-byte cell per value, in blocks of rows
// (no row is an allocation of its own, and a growing set never moves what it holds). The blocks
// grow with the set: one row, then one, two, four... up to 1 024 rows, then 1 024 rows each, so a
// small set of many columns stays small. Whole numbers, amounts, dates and flags sit in the cell;
// a text sits once in the set's table of texts (equal texts share one copy) and the cell points to
// it; timestamps and any other kind of value sit in tables of their own. A value overwritten or
// erased gives its place back: a text no cell points to any more is freed and its place reused.
// A value comes back as the same QVariant it went in as, its type included.

#include "platform/db/DataPacket.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class RowStore {
public:
    explicit RowStore(int columns) : columns_(columns), lastText_(size_t(columns), -1) {}
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore&) = delete;

    int Columns() const { return columns_; }
    int Size() const { return rows_; }

    QVariant Value(int row, int col) const { return decode(at(row)[col]); }
    Row RowAt(int row) const;
    // A row of another width is cut or filled with nulls to the store's width.
    void Append(const Row& r);
    void Set(int row, const Row& r);
    void Erase(int row);

private:
    enum Kind : quint8 { Null, Int, LongLong, Double, Bool, Date, Text, NullText, Timestamp, Other };
    struct Cell {
        qint64 value = 0;  // the number, the date's day or the place in a table
        Kind kind = Null;
    };
    static constexpr int kLargeBlockRows = 1024;
    // Block 0 holds row 0; block b from 1 to 10 the 2^(b-1) rows from row 2^(b-1); then 1 024 each.
    static int blockOf(int row);
    static int firstRowOf(int block);
    static int rowsOf(int block);
    Cell* at(int row) const
    {
        const int b = blockOf(row);
        return blocks_[size_t(b)].get() + size_t(row - firstRowOf(b)) * size_t(columns_);
    }
    // The cell for v in column col, in place of `old` (whose place it reuses or gives back).
    Cell encode(const QVariant& v, int col, const Cell& old);
    QVariant decode(const Cell& c) const;
    void put(Cell* at, const Row& r);
    void release(const Cell& c);
    template <class T>
    qint64 place(std::vector<T>& table, std::vector<qint64>& free, const T& value);

    int columns_;
    int rows_ = 0;
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    std::vector<QString> texts_;
    std::vector<quint32> textUses_;  // cells pointing to each text; 0: its place is free
    std::vector<qint64> freeTexts_;
    // Texts are looked up while equal ones keep coming; in a column of mostly different texts the
    // lookup costs more than it saves, and is given up.
    QHash<QString, qint64> textPlace_;
    qint64 textsSeen_ = 0;
    bool sharing_ = true;
    std::vector<qint64> lastText_;  // per column, the text last put there: runs of one text are common
    std::vector<QDateTime> timestamps_;
    std::vector<qint64> freeTimestamps_;
    std::vector<QVariant> others_;
    std::vector<qint64> freeOthers_;
};

}  // namespace db
