#include "platform/db/RowStore.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {
constexpr qint64 kSharingTrial = 512;  // texts seen before sharing may be given up
}  // namespace

RowStore::Cell RowStore::encode(const QVariant& v, int col)
{
    if (!v.isValid())
        return Cell{};
    switch (v.metaType().id()) {
    case QMetaType::Int:
        return Cell{v.toInt(), Int};
    case QMetaType::LongLong:
        return Cell{v.toLongLong(), LongLong};
    case QMetaType::Double: {
        Cell c{0, Double};
        const double d = v.toDouble();
        std::memcpy(&c.value, &d, sizeof d);
        return c;
    }
    case QMetaType::Bool:
        return Cell{v.toBool(), Bool};
    case QMetaType::QDate:
        return Cell{v.toDate().toJulianDay(), Date};
    case QMetaType::QString: {
        const QString text = v.toString();
        if (text.isNull())
            return Cell{0, NullText};
        Cell c{0, Text};
        qint64& last = lastText_[size_t(col)];
        if (last >= 0 && texts_[size_t(last)] == text) {
            c.value = last;
            return c;
        }
        ++textsSeen_;
        if (sharing_) {
            const auto it = textPlace_.constFind(text);
            if (it != textPlace_.constEnd()) {
                c.value = last = *it;
                return c;
            }
            textPlace_.insert(text, qint64(texts_.size()));
            if (textsSeen_ >= kSharingTrial && textPlace_.size() > textsSeen_ / 2) {
                sharing_ = false;
                textPlace_ = QHash<QString, qint64>();
            }
        }
        c.value = last = qint64(texts_.size());
        texts_.push_back(text);
        return c;
    }
    case QMetaType::QDateTime:
        timestamps_.push_back(v.toDateTime());
        return Cell{qint64(timestamps_.size()) - 1, Timestamp};
    default:
        others_.push_back(v);
        return Cell{qint64(others_.size()) - 1, Other};
    }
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

RowStore::RowStore(const RowStore& other)
    : columns_(other.columns_), rows_(other.rows_), texts_(other.texts_), textPlace_(other.textPlace_),
      textsSeen_(other.textsSeen_), sharing_(other.sharing_), lastText_(other.lastText_),
      timestamps_(other.timestamps_), others_(other.others_)
{
    const size_t blockCells = size_t(kBlockRows) * size_t(columns_);
    for (const auto& b : other.blocks_) {
        blocks_.push_back(std::make_unique<Cell[]>(blockCells));
        std::copy(b.get(), b.get() + blockCells, blocks_.back().get());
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

void RowStore::put(Cell* cells, const Row& r)
{
    const int n = std::min(columns_, int(r.size()));
    for (int c = 0; c < n; ++c)
        cells[c] = encode(r[size_t(c)], c);
    for (int c = n; c < columns_; ++c)
        cells[c] = Cell();
}

void RowStore::Append(const Row& r)
{
    if (columns_ && rows_ % kBlockRows == 0)
        blocks_.push_back(std::make_unique<Cell[]>(size_t(kBlockRows) * size_t(columns_)));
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
    if (columns_)
        for (int r = row; r + 1 < rows_; ++r)
            std::copy(at(r + 1), at(r + 1) + columns_, at(r));
    --rows_;
    if (columns_ && rows_ % kBlockRows == 0)
        blocks_.pop_back();
}

}  // namespace db
