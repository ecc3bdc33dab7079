// Values bound to a statement's parameters, as the server's client driver sends them.
#include "SessionParts.h"
#include "platform/data/Variants.h"
#include <cmath>

namespace dbengine {

// SQLite would bind a NaN as NULL and keep an infinity; the server takes
// neither as a float parameter, whatever the statement does with it.
void RefuseNonFinite(sqlite3_stmt* st, int i, double d)
{
    // False for a NaN and for both infinities. A finite value leaves here, before the parameter's
    // name is looked up.
    if (std::isfinite(d))
        return;
    const char* name = sqlite3_bind_parameter_name(st, i);
    // SQLite gives the name with its prefix character, null for a plain ? and text such as ?3 for
    // a numbered one. So :Id is shown as @Id, while both ? forms leave the quotes in the message
    // empty and only the index tells which parameter it was.
    QString shown = name && name[0] != '?' ? QString::fromUtf8(name + 1) : QString();
    if (!shown.isEmpty())
        shown.prepend(QLatin1Char('@'));
    RaiseSqlError(8023, QStringLiteral("The incoming tabular data stream (TDS) remote procedure call (RPC) protocol stream is incorrect. "
                                       "Parameter %1 (\"%2\"): The supplied value is not a valid instance of data type float. Check the "
                                       "source data for invalid values. An example of an invalid value is data of numeric type with scale "
                                       "greater than precision.")
                            .arg(i)
                            .arg(shown),
                  db::ErrorKind::Conversion);
}

// Shared by BindDateTime, BindValue and ConvertArg, so a value that is no date-time fails with the
// same text whether it is bound or converted.
void RaiseNoDateTime()
{
    RaiseSqlError(0, QString::fromLatin1(NoDateTimeText), db::ErrorKind::Conversion);
}

void BindDateTime(sqlite3_stmt* st, int i, double days)
{
    DateTimeParts p;
    if (!DateTimePartsFromDays(days, p))
        RaiseNoDateTime();
    // Holds exactly the 23 characters that are bound, with no room for a terminator, so the length
    // must be passed. The array dies with this call, hence SQLITE_TRANSIENT, which makes SQLite
    // take its own copy.
    char text[23];
    WriteDateTimeText(p, text);
    sqlite3_bind_text(st, i, text, 23, SQLITE_TRANSIENT);
}

void BindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (db::VarIsNull(v)) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QMetaType t = v.metaType();
    // Currency and TDateTime get their metatype ids at run time, so they can't be case labels.
    // Tested after the switch, they would already have been bound as text by its default.
    if (t == QMetaType::fromType<rtl::Currency>()) {
        sqlite3_bind_double(st, i, v.value<rtl::Currency>().ToDouble());
        return;
    }
    if (t == QMetaType::fromType<rtl::TDateTime>()) {
        BindDateTime(st, i, v.value<rtl::TDateTime>().Value);
        return;
    }
    switch (t.id()) {
    case QMetaType::Int:
        // The id matched exactly, so the stored int can be read in place without a conversion.
        sqlite3_bind_int(st, i, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, i, *static_cast<const qint64*>(v.constData()));
        return;
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        RefuseNonFinite(st, i, d);
        sqlite3_bind_double(st, i, d);
        return;
    }
    case QMetaType::QByteArray: {
        // A local copy, so SQLite must copy the bytes too. An empty array still has a non-null
        // pointer and binds as a zero-length blob, not as NULL.
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // Qt 6 calls an invalid QDateTime or QDate not null: no date-time at all.
        if (!(t.id() == QMetaType::QDate ? v.toDate().isValid() : v.toDateTime().isValid()))
            RaiseNoDateTime();
        BindDateTime(st, i, db::VarToDateTime(v).Value);
        return;
    default: {
        // Strings and every type not named above go as UTF-8. The size counts bytes, not
        // characters: "é" is one QChar but two bytes.
        const QByteArray u = db::VarToString(v).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void BindCell(sqlite3_stmt* st, int i, const db::RowStore& store, int row, int col)
{
    if (store.IsNull(row, col)) {
        sqlite3_bind_null(st, i);
        return;
    }
    // As BindValue binds the value the store gives for the column's type.
    switch (store.Column(col).Type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Boolean:
        // One accessor serves all three types. SQLite has a single integer type, so a 64-bit bind
        // of 5 equals the 32-bit one in BindValue.
        sqlite3_bind_int64(st, i, store.Int(row, col));
        return;
    case db::FieldType::Currency:
        // The store keeps money as the raw scaled integer. FromRaw takes it as such; binding the
        // integer itself would be too large by the scale factor.
        sqlite3_bind_double(st, i, rtl::Currency::FromRaw(store.Int(row, col)).ToDouble());
        return;
    case db::FieldType::Float:
        RefuseNonFinite(st, i, store.Double(row, col));
        sqlite3_bind_double(st, i, store.Double(row, col));
        return;
    case db::FieldType::DateTime:
        BindDateTime(st, i, store.Double(row, col));
        return;
    case db::FieldType::Blob: {
        const QByteArrayView b = store.Bytes(row, col);
        // SQLITE_STATIC makes SQLite keep this pointer instead of copying, so the store must not
        // be changed or freed while the binding is in place.
        sqlite3_bind_blob(st, i, b.data(), int(b.size()), SQLITE_STATIC);
        return;
    }
    default: {
        // The store's bytes stay put until the bindings are cleared after the step.
        const QByteArrayView b = store.Bytes(row, col);
        sqlite3_bind_text(st, i, b.data(), int(b.size()), SQLITE_STATIC);
        return;
    }
    }
}

} // namespace dbengine
