/*
 * Builds database exceptions from either one message or a list of server items, so that message
 * and items agree, and gives the field types their names.
 */
#include "DatabaseError.h"

namespace db {

static QString JoinItemMessages(const std::vector<ErrorItem>& items)
{
    QString s;
    for (const auto& it : items) {
        // Messages "a" and "b" become two lines with no break at the end; an empty list gives an
        // empty text.
        if (!s.isEmpty())
            s += QLatin1Char('\n');
        s += it.Message;
    }
    return s;
}

EDatabaseError::EDatabaseError(const QString& message, const QString& commandText)
    : rtl::Exception(message), FCommandText(commandText)
{
    // The item keeps its defaults, code 0 and kind Other, so ErrorCode and Kind answer for such an
    // error too.
    ErrorItem it;
    it.Message = message;
    FItems.push_back(it);
}

// The base is initialized first, so the messages are joined before items is moved from.
EDatabaseError::EDatabaseError(std::vector<ErrorItem> items, const QString& commandText)
    : rtl::Exception(JoinItemMessages(items)), FItems(std::move(items)), FCommandText(commandText)
{
}

QString FieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::WideString: return QStringLiteral("WideString");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::WideMemo: return QStringLiteral("WideMemo");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QStringLiteral("Unknown");
}

} // namespace db
