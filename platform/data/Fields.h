/*
 * Typed access to two kinds of value. A Field has no value of its own, only an owner dataset, a
 * column index and a type, and each of its typed setters ends in SetValue. A Param carries its
 * value itself, and its typed setters also settle its type if that is still open. Params owns the
 * Param objects: a caller adds one or finds it by position or name, then works on it through the
 * returned reference.
 */
#pragma once
// Fields of a dataset and parameters of queries and procedures.
#include "DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class DataSet;

// The owner is a plain pointer that nothing here deletes, so a Field may be used only while its
// dataset lives.
class Field {
public:
    Field(DataSet* owner, int index, QString name, FieldType type, int size);

    DataSet* GetDataSet() const { return FDataSet; }
    const QString& FieldName() const { return FName; }
    FieldType DataType() const { return FType; }
    int Size() const { return FSize; }
    int Index() const { return FIndex; }
    bool IsBlob() const { return FType == FieldType::Memo || FType == FieldType::WideMemo || FType == FieldType::Blob; }
    bool IsNumeric() const { return IsNumericType(FType); }

    bool IsNull() const;
    QVariant Value() const;               // invalid = NULL
    void SetValue(const QVariant& v);
    QVariant OldValue() const;            // value before the pending change
    // NULL is written as an invalid QVariant through SetValue, so clearing takes the same path as
    // any other change.
    void Clear() { SetValue(QVariant()); }

    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    bool AsBoolean() const;
    rtl::TDateTime AsDateTime() const;
    QString AsString() const;             // NULL gives ""
    QString AsWideString() const { return AsString(); }
    QByteArray AsBytes() const;
    QVariant AsVariant() const { return Value(); }

    void SetAsInteger(int v) { SetValue(v); }
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    // Currency and TDateTime are not types QVariant knows by itself, so they are wrapped with
    // fromValue; a plain SetValue(v) would not convert them.
    void SetAsCurrency(rtl::Currency v) { SetValue(QVariant::fromValue(v)); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsDateTime(rtl::TDateTime v) { SetValue(QVariant::fromValue(v)); }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsWideString(const QString& v) { SetValue(v); }
    void SetAsBytes(const QByteArray& v) { SetValue(v); }

    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    bool AutoIncrement = false;           // identity: filled by the server on insert
    ProviderFlags Flags = pfInUpdate | pfInWhere;
    QString DisplayLabel;                 // empty = the field name
    QString Origin;                       // origin column name, when the driver knew it
    QString OriginTable;
    bool FromOtherTable = false;          // computed or joined: never written by generated SQL

    QString GetDisplayLabel() const { return DisplayLabel.isEmpty() ? FName : DisplayLabel; }

private:
    friend class DataSet;
    // The current row of a browsing dataset, when this value is not NULL: read
    // straight from the store, without a QVariant.
    bool StoredCell(std::int64_t& cell) const;
    DataSet* FDataSet;
    int FIndex;
    QString FName;
    FieldType FType;
    int FSize;
};

class Params;

class Param {
public:
    // The bare name is made from FName, not from the argument, which has been moved from by then.
    // This relies on FName being declared before FBareName, as members are initialised in that
    // order.
    Param(QString name, FieldType type = FieldType::Unknown, ParamDirection dir = ParamDirection::Input, int size = 0)
        : FName(std::move(name)), FBareName(BareOf(FName)), FType(type), FDirection(dir), FSize(size) {}

    const QString& Name() const { return FName; }
    const QString& BareName() const { return FBareName; }   // without '@'
    FieldType DataType() const { return FType; }
    void SetDataType(FieldType t) { FType = t; }
    ParamDirection ParamType() const { return FDirection; }
    void SetParamType(ParamDirection d) { FDirection = d; }
    int Size() const { return FSize; }
    void SetSize(int s) { FSize = s; }

    bool IsNull() const;
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& v);
    // Drops the value only; type, direction and size stay, so the parameter is a NULL of its known
    // type.
    void Clear() { FValue = QVariant(); }

    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    bool AsBoolean() const;
    rtl::TDateTime AsDateTime() const;
    QString AsString() const;
    QByteArray AsBytes() const;

    void SetAsInteger(int v) { Typed(FieldType::Integer); FValue = v; }
    void SetAsLargeInt(qint64 v) { Typed(FieldType::LargeInt); FValue = v; }
    void SetAsFloat(double v) { Typed(FieldType::Float); FValue = v; }
    void SetAsCurrency(rtl::Currency v) { Typed(FieldType::Currency); FValue = QVariant::fromValue(v); }
    void SetAsBoolean(bool v) { Typed(FieldType::Boolean); FValue = v; }
    void SetAsDateTime(rtl::TDateTime v) { Typed(FieldType::DateTime); FValue = QVariant::fromValue(v); }
    // Text set here and by SetAsMemo is stored alike; the two differ only in the type an Unknown
    // parameter takes, WideString or WideMemo.
    void SetAsString(const QString& v) { Typed(FieldType::WideString); FValue = v; }
    void SetAsWideString(const QString& v) { SetAsString(v); }
    void SetAsMemo(const QString& v) { Typed(FieldType::WideMemo); FValue = v; }
    void SetAsBytes(const QByteArray& v) { Typed(FieldType::Blob); FValue = v; }

private:
    // The first typed setter decides and later ones don't change it: an Unknown parameter given
    // SetAsInteger(5) becomes Integer, and stays Integer if SetAsString is called next.
    void Typed(FieldType t) { if (FType == FieldType::Unknown) FType = t; }
    static QString BareOf(const QString& name);
    QString FName;
    QString FBareName;                    // made once: every command sends it
    FieldType FType;
    ParamDirection FDirection;
    int FSize;
    QVariant FValue;
};

// Each Param is allocated separately, so a reference to one stays good while others are added or
// removed; it ends with Remove of that one or Clear.
class Params {
public:
    Params() = default;
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;

    int Count() const { return int(FItems.size()); }
    // The index is not checked and must lie in 0..Count()-1. A const list still hands out a Param
    // that can be changed.
    Param& operator[](int i) const { return *FItems[std::size_t(i)]; }
    Param& Items(int i) const { return *FItems[std::size_t(i)]; }
    // Names match without regard to case and with or without '@'.
    Param* FindParam(const QString& name) const;
    // Negative when nothing matches; DeclareQueryParams tests for that.
    int IndexOf(const QString& name) const;
    Param& ParamByName(const QString& name) const;   // EDataSetError "Parameter 'x' not found"
    Param& Add(const QString& name, FieldType type = FieldType::Unknown,
               ParamDirection dir = ParamDirection::Input, int size = 0);
    void Clear() { FItems.clear(); }
    // Later parameters move down one place, so positions found earlier with IndexOf must be looked
    // up again.
    void Remove(int i) { FItems.erase(FItems.begin() + i); }
    QStringList Names() const;

private:
    std::vector<std::unique_ptr<Param>> FItems;
};

} // namespace db
