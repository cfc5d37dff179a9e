#pragma once
// Errors of the database layer, and the texts of the dataset layer's errors in one place.
//
// Two families, as the application-wide error handler tells them apart:
//  - EDatabaseError: the dataset, field and client-dataset layer (texts below, in the English
//    wording the handler recognises);
//  - ESqlError: the driver and the Firebird server. Its message is the server's complete status,
//    one line per status item ("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nFOO\n..."),
//    with the SQL code beside it. Errors that mean the connection to the server is gone are marked.

#include "platform/rtl/Exceptions.h"

namespace db {

class EDatabaseError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EDatabaseError"; }
};

class ESqlError : public rtl::Exception {
public:
    ESqlError(QString message, int sqlCode, bool lostConnection)
        : rtl::Exception(std::move(message)), sqlCode_(sqlCode), lostConnection_(lostConnection) {}
    const char* ClassName() const override { return "ESqlError"; }
    int SqlCode() const { return sqlCode_; }           // 0 when the server gave none
    bool LostConnection() const { return lostConnection_; }

private:
    int sqlCode_;
    bool lostConnection_;
};

namespace texts {
// "<dataset>: " is put before the texts marked (named) when the dataset has a name.
inline const char* const FieldNotFound = "Field '%1' not found";                        // named
inline const char* const DataSetClosed = "Cannot perform this operation on a closed dataset";
inline const char* const DataSetOpen = "Cannot perform this operation on an open dataset";  // named
inline const char* const DataSetEmpty = "Cannot perform this operation on an empty dataset";  // named
inline const char* const NotEditing = "Dataset not in edit or insert mode";           // named
inline const char* const FieldRequired = "Field '%1' must have a value";
inline const char* const FieldReadOnly = "Field '%1' cannot be modified";
inline const char* const FieldTypeMismatch = "Field '%1' is not of the expected type";  // named
inline const char* const NoSqlStatement = "No SQL statement available";               // named
inline const char* const ParameterNotFound = "Parameter '%1' not found";              // named
inline const char* const NoProvider = "Missing data provider or data packet";          // named
inline const char* const InvalidInteger = "'%1' is not a valid integer value for field '%2'";
inline const char* const InvalidFloat = "'%1' is not a valid floating point value for field '%2'";
inline const char* const InvalidDate = "'%1' is not a valid date and time for field '%2'";
inline const char* const InvalidBoolean = "'%1' is not a valid boolean value for field '%2'";
inline const char* const FieldAccess = "Cannot access field '%1' as type %2";
inline const char* const IndexFieldNotFound = "Index field '%1' not found";            // named
inline const char* const BadFilter = "Filter expression incorrectly terminated: %1";   // named
inline const char* const NotConnected = "Connection is not open";
inline const char* const SnapshotEnded = "The snapshot transaction of the reading ended with its connection";
inline const char* const DriverMissing = "The Firebird driver of Qt SQL (QIBASE) is not available";
}  // namespace texts

// Raises EDatabaseError with "<name>: " before the text when name is not empty.
[[noreturn]] void DatabaseError(const QString& text, const QString& componentName = QString());

}  // namespace db
