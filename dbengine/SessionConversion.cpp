// A procedure's arguments in its parameters' types, as the server converts them.
#include "SessionParts.h"
#include "platform/data/Variants.h"
#include <QDateTime>
#include <climits>
#include <cmath>
#include <limits>

namespace dbengine {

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
    return QStringLiteral("sql_variant");
}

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
    default: return QStringLiteral("NVARCHAR COLLATE ORVO_CI");
    }
}

namespace {

QString SourceTypeName(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<rtl::Currency>())
        return QStringLiteral("money");
    switch (v.metaType().id()) {
    case QMetaType::QString: return QStringLiteral("nvarchar");
    case QMetaType::Double: return QStringLiteral("float");
    case QMetaType::QByteArray: return QStringLiteral("varbinary");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("bigint");
    default: return QStringLiteral("nvarchar");
    }
}

// 1753-01-01 and 9999-12-31 as days from 1899-12-30.
constexpr double FirstServerDay = -53688;
constexpr double LastServerDay = 2958465;

} // namespace

// Converts an argument to the parameter's type as the server would for a
// procedure call; failures raise 8114.
QVariant ConvertArg(const QVariant& v, db::FieldType type)
{
    if (db::VarIsNull(v))
        return {};
    auto fail = [&]() -> QVariant {
        RaiseSqlError(8114, QStringLiteral("Error converting data type %1 to %2.").arg(SourceTypeName(v), SqlTypeName(type)),
                      db::ErrorKind::Conversion);
    };
    // The common case: the value already has the parameter's type.
    if ((type == db::FieldType::Integer && v.metaType().id() == QMetaType::Int)
        || (type == db::FieldType::LargeInt && v.metaType().id() == QMetaType::LongLong))
        return v;
    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString s = isText ? v.toString().trimmed() : QString();
    bool ok = false;
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: {
        if (isText) {
            const qint64 r = s.toLongLong(&ok);
            if (!ok || (type == db::FieldType::Integer && (r < INT_MIN || r > INT_MAX))) return fail();
            return type == db::FieldType::Integer ? QVariant(int(r)) : QVariant(r);
        }
        if (v.metaType().id() == QMetaType::Double) {
            const double d = std::trunc(v.toDouble());
            // 2^63 is the first double past the 64-bit range.
            if (!std::isfinite(d) || (type == db::FieldType::Integer && (d < INT_MIN || d > INT_MAX))
                || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                return fail();
            return type == db::FieldType::Integer ? QVariant(int(d)) : QVariant(qint64(d));
        }
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fail();
        qint64 r = 0;
        try {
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
            const double d = s.toDouble(&ok);
            if (!ok) return fail();
            return d != 0;
        }
        try { return db::VarToBool(v); } catch (const rtl::Exception&) { return fail(); }
    case db::FieldType::Float:
    case db::FieldType::Currency: {
        const bool money = type == db::FieldType::Currency;
        if (money && v.metaType() == QMetaType::fromType<rtl::Currency>())
            return v;
        if (money && isText) {
            const QByteArray u = s.toLatin1();
            std::int64_t raw = 0;
            if (CurrencyRawFromText(u.constData(), int(u.size()), raw))
                return QVariant::fromValue(rtl::Currency::FromRaw(raw));
        }
        if (money && (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong)) {
            std::int64_t raw = 0;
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
        if (!money) return d;
        const std::int64_t raw = CurrencyRawFromDouble(d);
        // A limit in decimals was read above; as a double, text past it reads as the limit.
        if (isText && (raw == std::numeric_limits<std::int64_t>::max() || raw == std::numeric_limits<std::int64_t>::min()))
            RaiseMoneyOverflow();
        return QVariant::fromValue(rtl::Currency::FromRaw(raw));
    }
    case db::FieldType::DateTime: {
        rtl::TDateTime r;
        if (isText) {
            double d = 0;
            const QByteArray u = s.toUtf8();
            bool read = FastIsoUtf8(u.constData(), int(u.size()), d);
            if (read)
                r = rtl::TDateTime(d);
            else
                read = rtl::TryISOToDateTime(s, r);
            for (const char* f : {"yyyyMMdd", "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss", "yyyyMMdd HH:mm:ss"}) {
                if (read) break;
                const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
                if (dt.isValid()) {
                    r = rtl::FromQDateTime(dt);
                    read = true;
                }
            }
            if (!read)
                RaiseSqlError(241, QStringLiteral("Conversion failed when converting date and/or time from character string."),
                              db::ErrorKind::Conversion);
        } else {
            try { r = db::VarToDateTime(v); } catch (const rtl::Exception&) { return fail(); }
        }
        // The server's datetime: 1753-01-01 to 9999-12-31 (before 1899-12-30 the day counts down, its time up).
        const double day = std::trunc(r.Value);
        if (!(day >= FirstServerDay && day <= LastServerDay))
            RaiseSqlError(242, QStringLiteral("The conversion of a %1 data type to a datetime data type resulted in an out-of-range value.")
                                   .arg(isText ? QStringLiteral("nvarchar") : QStringLiteral("datetime2")),
                          db::ErrorKind::Conversion);
        return QVariant::fromValue(r);
    }
    case db::FieldType::Blob:
        return QVariant(db::VarToBytes(v));
    case db::FieldType::Unknown:
        return v;
    default:
        return QVariant(db::VarToString(v));
    }
}

} // namespace dbengine
