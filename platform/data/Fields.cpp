/*
 * Reads and writes the current row through fields, and holds the parameters of a command. A Field
 * stores no value: it asks its dataset for column FIndex of whatever row is current, so the same
 * Field answers differently after a cursor move. The numeric, boolean and date reads try the
 * store's raw cell first and otherwise convert the variant. A Param does own its value, and Params
 * finds it by name, ignoring prefix and letter case.
 */
#include "Fields.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include "Variants.h"
#include "platform/rtl/Format.h"
#include <cmath>
#include <cstring>

namespace db {

Field::Field(DataSet* owner, int index, QString name, FieldType type, int size)
    : FDataSet(owner), FIndex(index), FName(std::move(name)), FType(type), FSize(size)
{
}

bool Field::IsNull() const { return FDataSet->CurrentIsNull(FIndex); }
QVariant Field::Value() const { return FDataSet->CurrentValue(FIndex); }
void Field::SetValue(const QVariant& v) { FDataSet->SetCurrentValue(FIndex, v); }

QVariant Field::OldValue() const
{
    const int row = FDataSet->CurrentIndex();
    if (row < 0 || row >= FDataSet->RecordCount())
        return {};
    // Kept old values are looked up by row id, not by position. A row without an entry answers
    // with the store's value.
    const auto it = FDataSet->FOldValues.find(FDataSet->FStore.RowId(row));
    if (it != FDataSet->FOldValues.end())
        return it->second[std::size_t(FIndex)];
    return FDataSet->FStore.Value(row, FIndex);
}

// Hands out the raw 64-bit cell of the current row, or answers false when the caller must go
// through Value; cell is then left unset. What the bits mean depends on the column's type, so
// callers test FType first.
bool Field::StoredCell(std::int64_t& cell) const
{
    const DataSet* ds = FDataSet;
    // Outside Browse the edit buffer may differ from the store, so the shortcut is refused.
    if (ds->FState != DataSetState::Browse || ds->FCurrent < 0 || ds->FCurrent >= ds->FStore.RowCount()
        || ds->FStore.IsNull(ds->FCurrent, FIndex))
        return false;
    cell = ds->FStore.Int(ds->FCurrent, FIndex);
    return true;
}

// Copies the bits instead of converting the number: the cell 0x3FF0000000000000 gives 1.0, where a
// cast would give a huge value.
static double CellDouble(std::int64_t cell)
{
    double d;
    std::memcpy(&d, &cell, sizeof d);
    return d;
}

// Boolean belongs here because its cell is an integer too: a cell of 1 reads as 1 through
// AsInteger.
static bool IsIntegral(FieldType t) { return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Boolean; }

// Each typed read takes the store's cell when the column holds that type; any
// other case (NULL, editing, a conversion) goes through the variant rules.
int Field::AsInteger() const
{
    std::int64_t cell;
    if (IsIntegral(FType) && StoredCell(cell))
        return int(cell);
    const std::int64_t v = VarToInt64(Value());
    return int(v);
}

qint64 Field::AsLargeInt() const
{
    std::int64_t cell;
    if (IsIntegral(FType) && StoredCell(cell))
        return cell;
    return VarToInt64(Value());
}

double Field::AsFloat() const
{
    std::int64_t cell;
    if (FType == FieldType::Float && StoredCell(cell))
        return CellDouble(cell);
    return VarToDouble(Value());
}

rtl::Currency Field::AsCurrency() const
{
    std::int64_t cell;
    // The cell holds the amount scaled by 10000, so 12500 reads as 1.25.
    if (FType == FieldType::Currency && StoredCell(cell))
        return rtl::Currency::FromRaw(cell);
    return VarToCurrency(Value());
}

bool Field::AsBoolean() const
{
    std::int64_t cell;
    if (FType == FieldType::Boolean && StoredCell(cell))
        return cell != 0;
    return VarToBool(Value());
}

rtl::TDateTime Field::AsDateTime() const
{
    std::int64_t cell;
    if (FType == FieldType::DateTime && StoredCell(cell))
        return rtl::TDateTime(CellDouble(cell));
    return VarToDateTime(Value());
}
QByteArray Field::AsBytes() const { return VarToBytes(Value()); }

QString Field::AsString() const
{
    // Text straight from the store: the common read of grids and exports.
    const DataSet* ds = FDataSet;
    if (IsTextType(FType) && !ds->EditingCurrent() && ds->FCurrent >= 0 && ds->FCurrent < ds->FStore.RowCount()) {
        // NULL and empty text both come back as an empty string; IsNull tells them apart.
        if (ds->FStore.IsNull(ds->FCurrent, FIndex))
            return {};
        const QByteArrayView b = ds->FStore.Bytes(ds->FCurrent, FIndex);
        return QString::fromUtf8(b.data(), b.size());
    }
    const QVariant v = Value();
    if (VarIsNull(v))
        return {};
    switch (FType) {
    case FieldType::DateTime: return rtl::DateTimeToStr(VarToDateTime(v));
    case FieldType::Currency: return rtl::CurrToStr(VarToCurrency(v));
    // This text differs from the Yes and No that DataSetModel displays.
    case FieldType::Boolean: return VarToBool(v) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float: return rtl::FloatToStr(VarToDouble(v));
    case FieldType::Integer:
    case FieldType::LargeInt: return QString::number(VarToInt64(v));
    default: return VarToString(v);
    }
}

// ---- Param

QString Param::BareOf(const QString& name)
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

bool Param::IsNull() const { return VarIsNull(FValue); }

void Param::SetValue(const QVariant& v)
{
    FValue = v;
    // The first non-null value fixes the type of an undeclared parameter. After an int it stays
    // Integer even if a string is set later, while a null leaves it Unknown for the next value to
    // decide.
    if (FType != FieldType::Unknown || VarIsNull(v))
        return;
    const QMetaType t = v.metaType();
    // These two types get their ids at run time, so they cannot be case labels below.
    if (t == QMetaType::fromType<rtl::Currency>()) FType = FieldType::Currency;
    else if (t == QMetaType::fromType<rtl::TDateTime>()) FType = FieldType::DateTime;
    else switch (t.id()) {
    case QMetaType::Int: FType = FieldType::Integer; break;
    case QMetaType::LongLong: FType = FieldType::LargeInt; break;
    case QMetaType::Double: FType = FieldType::Float; break;
    case QMetaType::Bool: FType = FieldType::Boolean; break;
    case QMetaType::QString: FType = FieldType::WideString; break;
    case QMetaType::QByteArray: FType = FieldType::Blob; break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: FType = FieldType::DateTime; break;
    default: break;
    }
}

// The typed reads convert FValue by the variant rules and do not look at FType.
int Param::AsInteger() const { return int(VarToInt64(FValue)); }
qint64 Param::AsLargeInt() const { return VarToInt64(FValue); }
double Param::AsFloat() const { return VarToDouble(FValue); }
rtl::Currency Param::AsCurrency() const { return VarToCurrency(FValue); }
bool Param::AsBoolean() const { return VarToBool(FValue); }
rtl::TDateTime Param::AsDateTime() const { return VarToDateTime(FValue); }
QString Param::AsString() const { return VarToString(FValue); }
QByteArray Param::AsBytes() const { return VarToBytes(FValue); }

// ---- Params

static QStringView BareParamName(QStringView n)
{
    return n.startsWith(QLatin1Char('@')) || n.startsWith(QLatin1Char(':')) ? n.mid(1) : n;
}

int Params::IndexOf(const QString& name) const
{
    // "@CustID", ":custid" and "CustID" all find the same parameter. If names repeat, the first in
    // the list wins.
    const QStringView want = BareParamName(name);
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (BareParamName(FItems[i]->Name()).compare(want, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Param* Params::FindParam(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[std::size_t(i)].get();
}

Param& Params::ParamByName(const QString& name) const
{
    Param* p = FindParam(name);
    if (!p)
        throw EDataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

Param& Params::Add(const QString& name, FieldType type, ParamDirection dir, int size)
{
    // Each Param is allocated on its own, so references handed out earlier stay valid when the
    // vector grows. Duplicate names are not refused.
    FItems.push_back(std::make_unique<Param>(name, type, dir, size));
    return *FItems.back();
}

QStringList Params::Names() const
{
    QStringList r;
    // Names come back as they were added, prefix included.
    for (const auto& p : FItems)
        r << p->Name();
    return r;
}

} // namespace db
