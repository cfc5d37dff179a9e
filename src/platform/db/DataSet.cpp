/*
 * Implements the shared base of datasets: it owns one Field per column definition and keeps an
 * upper-case name index beside them, so name lookups ignore case. Subclasses call bindFields when
 * they open, so Fields, FieldByName and FindField have nothing to find before that. IsEmpty and
 * CheckActive read the subclass's state, cursor and row count.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DbErrors.h"

namespace db {

void DatabaseError(const QString& text, const QString& componentName)
{
    // An unnamed component gets the bare text, so a message never starts with ": ".
    if (componentName.isEmpty())
        throw EDatabaseError(text);
    throw EDatabaseError(componentName + QStringLiteral(": ") + text);
}

DataSet::DataSet(const QString& name) : name_(name) {}

DataSet::~DataSet() = default;

bool DataSet::IsEmpty() const
{
    CheckActive();
    // Requires an open dataset; empty means the cursor sees no rows and stands at its end.
    return RecordCount() == 0 && Eof();
}

Field* DataSet::Fields(int index) const
{
    if (index < 0 || index >= int(fields_.size()))
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index), name_);
    return fields_[size_t(index)].get();
}

Field* DataSet::FindField(const QString& name) const
{
    const auto it = byName_.constFind(name.toUpper());
    return it == byName_.constEnd() ? nullptr : fields_[size_t(*it)].get();
}

Field* DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f)
        DatabaseError(QString::fromLatin1(texts::FieldNotFound).arg(name), name_);
    return f;
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (const auto& f : fields_)
        out << f->FieldName();
    return out;
}

QList<FieldDef> DataSet::FieldDefList() const
{
    QList<FieldDef> out;
    for (const auto& f : fields_)
        out << f->Def();
    return out;
}

void DataSet::SetRawValue(int, const QVariant&)
{
    DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), name_);
}

void DataSet::CheckActive() const
{
    // Raised without the dataset's name, as DataSetClosed is not one of the texts marked as named.
    if (!Active())
        throw EDatabaseError(QString::fromLatin1(texts::DataSetClosed));
}

void DataSet::bindFields(const QList<FieldDef>& defs)
{
    // Field objects from the previous binding are destroyed here, so callers must fetch Field
    // pointers again after each rebinding.
    clearFields();
    for (int i = 0; i < defs.size(); ++i) {
        fields_.push_back(std::make_unique<Field>(this, defs[i], i));
        const QString key = defs[i].name.toUpper();
        // With duplicate column names the first one wins by name; later ones are reachable only by
        // index through Fields.
        if (!byName_.contains(key))
            byName_.insert(key, i);
    }
}

void DataSet::clearFields()
{
    fields_.clear();
    byName_.clear();
}

}  // namespace db
