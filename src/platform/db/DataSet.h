#pragma once
// The common face of the SQL query and the client dataset: open/close, navigation and fields.

#include "platform/db/Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet {
public:
    explicit DataSet(const QString& name = QString());
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }
    void SetActive(bool on) { on ? Open() : Close(); }
    virtual void Open() = 0;
    virtual void Close() = 0;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    virtual int RecordCount() const = 0;
    bool IsEmpty() const;

    int FieldCount() const { return int(fields_.size()); }
    Field* Fields(int index) const;
    // Case-insensitive. FieldByName raises "<name>: Field 'X' not found"; FindField returns null.
    Field* FieldByName(const QString& name) const;
    Field* FindField(const QString& name) const;
    QStringList FieldNames() const;
    QList<FieldDef> FieldDefList() const;

    // Attached controls (report pipelines, grids) stop following the cursor while disabled.
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls() { if (controlsDisabled_ > 0) --controlsDisabled_; }
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // Used by Field: the stored value of column `col` in the current row (or the edit buffer).
    virtual QVariant RawValue(int col) const = 0;
    virtual void SetRawValue(int col, const QVariant& raw);

protected:
    void CheckActive() const;
    void setState(DataSetState s) { state_ = s; }
    void bindFields(const QList<FieldDef>& defs);
    void clearFields();

private:
    QString name_;
    DataSetState state_ = DataSetState::Inactive;
    int controlsDisabled_ = 0;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> byName_;  // upper-case name -> index
};

}  // namespace db
