#pragma once
// Value types shared by the data layer and its drivers.
#include <QString>
#include <cstdint>

namespace db {

// Declared type of a field or parameter. Storage: integers, booleans and money
// as 64-bit values, floats and date-times as doubles, text and BLOBs as bytes.
enum class FieldType : std::uint8_t {
    Unknown,
    Integer,     // 32-bit
    LargeInt,    // 64-bit
    Float,
    Currency,    // 4 decimals, rtl::Currency
    Boolean,
    String,
    WideString,
    Memo,
    WideMemo,
    DateTime,    // rtl::TDateTime
    Blob,
};

enum class ParamDirection : std::uint8_t { Input, Output, InputOutput, Result };

enum class DataSetState : std::uint8_t { Inactive, Browse, Edit, Insert };

// Cached-update state of a row.
enum class UpdateStatus : std::uint8_t { Unmodified, Modified, Inserted, Deleted };

// Provider flags: which generated statements a field takes part in.
enum ProviderFlag : std::uint8_t {
    pfInUpdate = 1,   // written by INSERT/UPDATE
    pfInWhere = 2,
    pfInKey = 4,      // identifies the row in UPDATE/DELETE
    pfHidden = 8,
};
using ProviderFlags = std::uint8_t;

inline bool IsTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo || t == FieldType::WideMemo;
}
inline bool IsBytesType(FieldType t) { return IsTextType(t) || t == FieldType::Blob; }
inline bool IsIntegerType(FieldType t) { return t == FieldType::Integer || t == FieldType::LargeInt; }
inline bool IsNumericType(FieldType t)
{
    return IsIntegerType(t) || t == FieldType::Float || t == FieldType::Currency;
}

QString FieldTypeName(FieldType t);

} // namespace db
