#pragma once
// Errors reported by the database engine, with their items and the command
// text that failed.
#include "DataTypes.h"
#include "platform/rtl/Exception.h"
#include <QString>
#include <vector>

namespace db {

enum class ErrorKind {
    Other,
    Syntax,            // the command text could not be read
    ObjectNotFound,    // unknown procedure, table, column
    ParamMismatch,     // missing or extra arguments
    Conversion,        // a value that does not convert
    UniqueKey,
    ForeignKey,
    NotNull,
    ServerRaised,      // raised by a procedure
    Busy,
    ServerGone,        // the link to the server is lost; a reconnect may help
};

struct ErrorItem {
    int Code = 0;          // server error number (SQL Server's, e.g. 2812)
    ErrorKind Kind = ErrorKind::Other;
    int Level = 16;        // severity
    int State = 1;
    QString Message;
    QString ObjectName;    // procedure or table
    int CommandTextOffset = -1;
};

class EDatabaseError : public rtl::Exception {
public:
    EDatabaseError(const QString& message, const QString& commandText = {});
    EDatabaseError(std::vector<ErrorItem> items, const QString& commandText);
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }

    const std::vector<ErrorItem>& Errors() const { return FItems; }
    int ErrorCount() const { return int(FItems.size()); }
    // The first item, or an empty one.
    ErrorItem First() const { return FItems.empty() ? ErrorItem{} : FItems.front(); }
    int ErrorCode() const { return First().Code; }
    ErrorKind Kind() const { return First().Kind; }
    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& text) { FCommandText = text; }

private:
    std::vector<ErrorItem> FItems;
    QString FCommandText;
};

// Raised by the data layer itself (a missing field, a wrong dataset state).
class EDataSetError : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDataSetError"); }
};

} // namespace db
