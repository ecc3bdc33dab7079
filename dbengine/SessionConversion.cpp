// A procedure's arguments in its parameters' types, as the server converts them.
#include "SessionParts.h"
#include "platform/data/Variants.h"
#include <QDateTime>
#include <climits>
#include <cmath>
#include <limits>

namespace dbengine {

// ConvertArg puts these names into its 8114 message as the target type. The switch has no default,
// so a compiler can warn when a new field type lacks a case.
QString SqlTypeName(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer: return QStringLiteral("int");
    case db::FieldType::LargeInt: return QStringLiteral("bigint");
    case db::FieldType::Float: return QStringLiteral("float");
    case db::FieldType::Currency: return QStringLiteral("money");
    case db::FieldType::Boolean: return QStringLiteral("bit");
    case db::FieldType::DateTime: return QStringLiteral("datetime");
    case db::FieldType::String: return QStringLiteral("varchar");
    case db::FieldType::WideString: return QStringLiteral("nvarchar");
    case db::FieldType::Memo: return QStringLiteral("varchar(max)");
    case db::FieldType::WideMemo: return QStringLiteral("nvarchar(max)");
    case db::FieldType::Blob: return QStringLiteral("varbinary");
    case db::FieldType::Unknown: return QStringLiteral("sql_variant");
    }
    // Reached only by a value outside the enumerators listed above.
    return QStringLiteral("sql_variant");
}

// SQLite derives a column's affinity from parts of the declared name, so the spelling matters:
// BIGINT contains INT and gets integer affinity, VARCHAR contains CHAR and gets text, while MONEY,
// BIT and DATETIME match nothing and get numeric. The ORVO_CI collation must be registered on a
// connection before it compares such a column.
QString DeclTypeName(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer: return QStringLiteral("INTEGER");
    case db::FieldType::LargeInt: return QStringLiteral("BIGINT");
    case db::FieldType::Float: return QStringLiteral("FLOAT");
    case db::FieldType::Currency: return QStringLiteral("MONEY");
    case db::FieldType::Boolean: return QStringLiteral("BIT");
    case db::FieldType::DateTime: return QStringLiteral("DATETIME");
    case db::FieldType::String: return QStringLiteral("VARCHAR COLLATE ORVO_CI");
    case db::FieldType::Memo: return QStringLiteral("TEXT COLLATE ORVO_CI");
    case db::FieldType::WideMemo: return QStringLiteral("NTEXT COLLATE ORVO_CI");
    case db::FieldType::Blob: return QStringLiteral("BLOB");
    // Covers WideString and Unknown, the two types without a case of their own.
    default: return QStringLiteral("NVARCHAR COLLATE ORVO_CI");
    }
}

namespace {

// Names the source type for the 8114 message only; no conversion depends on it. Currency is
// compared first because its id is known only at run time.
QString SourceTypeName(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<rtl::Currency>())
        return QStringLiteral("money");
    switch (v.metaType().id()) {
    case QMetaType::QString: return QStringLiteral("nvarchar");
    case QMetaType::Double: return QStringLiteral("float");
    case QMetaType::QByteArray: return QStringLiteral("varbinary");
    case QMetaType::Int: return QStringLiteral("int");
    // A UInt can exceed the int range, 3000000000 for one, so it is reported as bigint.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("bigint");
    default: return QStringLiteral("nvarchar");
    }
}


} // namespace

// Converts an argument to the parameter's type as the server would for a
// procedure call; failures raise 8114.
QVariant ConvertArg(const QVariant& v, db::FieldType type)
{
    // A null stays null for every parameter type, so no branch below has to handle one.
    if (db::VarIsNull(v))
        return {};
    // RaiseSqlError doesn't return. The QVariant return type is there so that each branch can
    // write "return fail()" as its last step.
    auto fail = [&]() -> QVariant {
        RaiseSqlError(8114, QStringLiteral("Error converting data type %1 to %2.").arg(SourceTypeName(v), SqlTypeName(type)),
                      db::ErrorKind::Conversion);
    };
    // The common case: the value already has the parameter's type.
    if ((type == db::FieldType::Integer && v.metaType().id() == QMetaType::Int)
        || (type == db::FieldType::LargeInt && v.metaType().id() == QMetaType::LongLong))
        return v;
    const bool isText = v.metaType().id() == QMetaType::QString;
    // Spaces around the text don't count: " 42 " reads as 42. Stays empty for a value that isn't
    // text, so it may be used only where isText holds.
    const QString s = isText ? v.toString().trimmed() : QString();
    bool ok = false;
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: {
        if (isText) {
            // Clears ok for text that isn't a whole number, such as "1.5", and for one past 64
            // bits. The int range needs the separate test that follows.
            const qint64 r = s.toLongLong(&ok);
            if (!ok || (type == db::FieldType::Integer && (r < INT_MIN || r > INT_MAX))) return fail();
            return type == db::FieldType::Integer ? QVariant(int(r)) : QVariant(r);
        }
        if (v.metaType().id() == QMetaType::Double) {
            // Drops the fraction toward zero, 2.9 to 2 and -2.9 to -2. The limits are tested after
            // that, so 2147483647.9 still fits an int.
            const double d = std::trunc(v.toDouble());
            // 2^63 is the first double past the 64-bit range.
            if (!std::isfinite(d) || (type == db::FieldType::Integer && (d < INT_MIN || d > INT_MAX))
                || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                return fail();
            // A cast from a double outside the target's range is undefined behaviour, so it must
            // stay behind the test above.
            return type == db::FieldType::Integer ? QVariant(int(d)) : QVariant(qint64(d));
        }
        // Tested before the signed read, where 2^63 and above has no representation.
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fail();
        qint64 r = 0;
        try {
            // Takes the remaining source types. Its exception is turned into the 8114 error, so
            // callers see one kind of failure for text and other values alike.
            r = db::VarToInt64(v);
        } catch (const rtl::Exception&) {
            return fail();
        }
        // Narrowing would silently name another row.
        if (type == db::FieldType::Integer && (r < INT_MIN || r > INT_MAX))
            return fail();
        return type == db::FieldType::Integer ? QVariant(int(r)) : QVariant(r);
    }
    case db::FieldType::Boolean:
        if (isText) {
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
            // Any other number counts by being non-zero: "2" and "-0.5" give true, "0.0" gives
            // false.
            const double d = s.toDouble(&ok);
            if (!ok) return fail();
            return d != 0;
        }
        try { return db::VarToBool(v); } catch (const rtl::Exception&) { return fail(); }
    case db::FieldType::Float:
    case db::FieldType::Currency: {
        // Float and money share this branch. The exact routes to money come first; the double is
        // the fallback for what they don't take.
        const bool money = type == db::FieldType::Currency;
        if (money && v.metaType() == QMetaType::fromType<rtl::Currency>())
            return v;
        if (money && isText) {
            const QByteArray u = s.toLatin1();
            std::int64_t raw = 0;
            // Reads the decimals straight into the raw integer, so no digit is lost to a double.
            // Text refused here is not yet an error: it gets a second reading as a double below.
            if (CurrencyRawFromText(u.constData(), int(u.size()), raw))
                return QVariant::fromValue(rtl::Currency::FromRaw(raw));
        }
        if (money && (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong)) {
            std::int64_t raw = 0;
            // Scales in integers because a bigint above 2^53 may not survive a trip through a
            // double. A product past 64 bits raises the money overflow, not 8114.
            if (__builtin_mul_overflow(v.toLongLong(), rtl::Currency::Scale, &raw))
                RaiseMoneyOverflow();
            return QVariant::fromValue(rtl::Currency::FromRaw(raw));
        }
        double d = 0;
        if (isText) {
            d = s.toDouble(&ok);
            if (!ok) return fail();
        } else {
            try { d = db::VarToDouble(v); } catch (const rtl::Exception&) { return fail(); }
        }
        // Neither type holds NaN; an infinity is past every range.
        if (std::isnan(d) || (!money && std::isinf(d)))
            return fail();
        // From here on the value is money. An infinity may still be among them, since the test
        // above refuses it only for float.
        if (!money) return d;
        const std::int64_t raw = CurrencyRawFromDouble(d);
        // A limit in decimals was read above; as a double, text past it reads as the limit.
        if (isText && (raw == std::numeric_limits<std::int64_t>::max() || raw == std::numeric_limits<std::int64_t>::min()))
            RaiseMoneyOverflow();
        return QVariant::fromValue(rtl::Currency::FromRaw(raw));
    }
    case db::FieldType::DateTime: {
        DateTimeParts p;
        if (isText) {
            const QByteArray u = s.toUtf8();
            const DateRead read = ReadDateTimeText(u.constData(), int(u.size()), p);
            // The server has two errors for bad text: 241 when it can't be read as a date, 242
            // when it can but lies outside the range.
            if (read == DateRead::NotADate)
                RaiseSqlError(241, QString::fromLatin1(DateSyntaxText), db::ErrorKind::Conversion);
            if (read == DateRead::OutOfRange)
                RaiseSqlError(242, QString::fromLatin1(DateRangeText), db::ErrorKind::Conversion);
        } else {
            const int id = v.metaType().id();
            // Qt 6 calls an invalid QDateTime or QDate not null: no date-time at all.
            if ((id == QMetaType::QDateTime && !v.toDateTime().isValid()) || (id == QMetaType::QDate && !v.toDate().isValid()))
                RaiseNoDateTime();
            double days = 0;
            // Other types are read as a day count, and one that can't be is an 8114, unlike the
            // text errors above.
            try { days = db::VarToDateTime(v).Value; } catch (const rtl::Exception&) { return fail(); }
            if (!DateTimePartsFromDays(days, p))
                RaiseNoDateTime();
            // The parts may be valid and the year still too early for the server's datetime.
            // BindDateTime has no such test, so a value bound without ConvertArg isn't held to
            // this limit.
            if (p.Year < FirstDateTimeYear)
                RaiseSqlError(242, QString::fromLatin1(BoundDateRangeText), db::ErrorKind::Conversion);
            // Returns the day count as read; the parts served only for the two checks.
            return QVariant::fromValue(rtl::TDateTime(days));
        }
        rtl::TDateTime r;
        // Only text gets here, its parts filled by ReadDateTimeText. They still have to be encoded
        // into a day count, and a failure there is refused as no date-time.
        if (!rtl::TryEncodeDateTime(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec, r))
            RaiseNoDateTime();
        return QVariant::fromValue(r);
    }
    case db::FieldType::Blob:
        return QVariant(db::VarToBytes(v));
    case db::FieldType::Unknown:
        // An untyped parameter keeps the argument's own type, and BindValue later chooses the
        // binding by it.
        return v;
    default:
        // The four text types. A field type carries no length, so nothing is cut to a declared
        // size here.
        return QVariant(db::VarToString(v));
    }
}

} // namespace dbengine
