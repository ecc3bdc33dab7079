#pragma once
// The server's number and message of what a statement raised: {0, ""} when it ran.
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include <QString>
#include <QVariantList>
#include <utility>

namespace orvotest {
inline std::pair<int, QString> SqlRefusal(db::Connection& Db, const QString& Sql, const QVariantList& Values = {})
{
    try {
        Db.ExecSQL(Sql, Values);
    } catch (const db::EDatabaseError& e) {
        return {e.ErrorCode(), e.Message()};
    }
    return {0, {}};
}
} // namespace orvotest
