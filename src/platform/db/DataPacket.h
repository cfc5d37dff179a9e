#pragma once
// A whole result held in memory: its columns and its rows. Copies share the rows, so a packet is
// cheap to hand around; it keeps its columns also when it has no rows.

#include "platform/db/Field.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

using Row = std::vector<QVariant>;  // stored forms, one per column

struct DataPacket {
    QList<FieldDef> fields;
    std::shared_ptr<const std::vector<Row>> rows;

    bool IsNull() const { return fields.isEmpty() && !rows; }
    int RecordCount() const { return rows ? int(rows->size()) : 0; }
};

}  // namespace db
