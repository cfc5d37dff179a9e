#pragma once
// An in-memory dataset: a whole result fetched from its provider (an SqlQuery, or a connection with
// a command text) or a work table created from field definitions. Rows keep the server's order;
// an index (IndexFieldNames) or a filter changes what the cursor sees.

#include "platform/db/DataPacket.h"
#include "platform/db/DataSet.h"

#include <QCollator>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace db {

class RowStore;
class SqlConnection;
class SqlQuery;

enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

class ClientDataSet : public DataSet {
public:
    explicit ClientDataSet(const QString& name = QString());
    ~ClientDataSet() override;

    // Where rows come from on Open(). With a provider dataset, CommandText (when not empty)
    // replaces its SQL for this open; with a connection, CommandText is the SQL.
    void SetProviderDataSet(SqlQuery* q) { provider_ = q; }
    SqlQuery* ProviderDataSet() const { return provider_; }
    void SetConnection(SqlConnection* c) { connection_ = c; }
    QString CommandText;
    // Parameter values handed to the provider's statement on Open().
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const;
    void ClearParams() { params_.clear(); }

    // Stored fields: when set, the dataset shows these fields only, each taken from the result's
    // column of the same name (a missing column raises "Field 'X' not found", a column of another
    // kind "Field 'X' is not of the expected type"); internal calculated ones start null.
    void SetStoredFields(const QList<FieldDef>& defs) { stored_ = defs; }
    const QList<FieldDef>& StoredFields() const { return stored_; }

    // Work tables: define, then CreateDataSet().
    QList<FieldDef>& FieldDefs() { return defs_; }
    void AddFieldDef(const QString& name, FieldType type, int size = 0, bool required = false);
    void CreateDataSet();

    void Open() override;
    void Close() override;
    void Refresh();  // close and open again from the provider

    // The whole content (every row, in storage order, filters aside) and its columns.
    DataPacket Data() const;
    void SetData(const DataPacket& packet);  // replaces the content and opens
    void EmptyDataSet();

    void First() override;
    void Next() override;  // on the last row it stays there and Eof() turns true
    void Prior();
    void Last();
    bool Eof() const override { return eof_; }
    bool Bof() const override { return bof_; }
    int RecordCount() const override;  // rows the cursor sees
    int RecNo() const;                 // 1-based position, 0 when empty
    void SetRecNo(int recNo);

    // Locate on one or more fields ("A;B"); uses a hash index built once per field list and
    // order, so repeated calls on large sets stay fast. Moves the cursor to the first match.
    bool Locate(const QString& fields, const QVariantList& values, int options = 0);
    bool Locate(const QString& field, const QVariant& value, int options = 0)
    {
        return Locate(field, QVariantList{value}, options);
    }
    // The values of resultFields in the first row matching, without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField);

    // Order by these fields ("MODULO;PARAMETRO"); empty = storage order.
    const QString& IndexFieldNames() const { return indexFields_; }
    void SetIndexFieldNames(const QString& fields);
    // Text fields of the index in the collation of the regional settings (CÂMARA before CONVÊNIO,
    // an accented letter beside its plain one) instead of by character code; set before the index.
    bool CollateText = false;
    // Exact match on the leading index fields; moves the cursor.
    bool FindKey(const QVariantList& values);

    // Simple filters: "FIELD = 'text'", "FIELD = 12", "FIELD <> ...", "FIELD IS NULL", joined by AND.
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& expr);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);

    bool ReadOnly = false;
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    QVariant RawValue(int col) const override;
    void SetRawValue(int col, const QVariant& raw) override;

private:
    struct Filter;
    struct LocateIndex;
    void loadPacket(const DataPacket& p);
    void openOn(const QList<FieldDef>& fields, std::shared_ptr<RowStore> rows);
    void rebuildView();
    std::optional<QCollator> textCollator() const;  // the index's order of texts; none: by code
    void detachRows();
    void checkBrowse();
    void invalidateIndexes();
    int rowIndex() const;  // storage index of the current row, -1 when none
    QString keyOf(int row, const QList<int>& cols, bool upper) const;
    QString keyOfValues(const QList<int>& cols, const QVariantList& values, bool upper) const;
    QList<int> resolveFields(const QString& fields) const;
    bool passesFilter(int row) const;

    SqlQuery* provider_ = nullptr;
    SqlConnection* connection_ = nullptr;
    QList<QPair<QString, QVariant>> params_;
    QList<FieldDef> stored_;
    QList<FieldDef> defs_;
    QList<FieldDef> active_;  // the open dataset's fields

    std::shared_ptr<RowStore> rows_;
    std::vector<int> view_;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    Row buffer_;
    bool inserting_ = false;
    int insertAt_ = -1;

    QString indexFields_;
    QList<int> indexCols_;
    QString filter_;
    bool filtered_ = false;
    std::unique_ptr<struct Filter> filterExpr_;
    QHash<QString, std::shared_ptr<LocateIndex>> indexes_;
};

}  // namespace db
