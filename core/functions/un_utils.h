#pragma once
// Fixed-width and quoted lines for the reports' plain-text and CSV outputs.
#include "core/domain/un_Interfaces.h"
#include "platform/data/DataTypes.h"
#include <QString>
#include <QVector>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TLineFormatterRecord {
    QString Value;       // the column's text (numbers already formatted)
    int TabStop = 0;     // the character position at which the column ends
    TAlignment Align = TAlignment::taLeftJustify;
};

class TLineFormatter {
public:
    TLineFormatter() = default;

    void Add(double DoubleValue, int TabStop, TAlignment Align);
    void Add(const QString& StrValue, int TabStop, TAlignment Align);
    void Add(const TLineFormatterRecord& Value);

    // Both return the line built from the columns and then clear the columns.
    QString GetLine();
    QString GetCSVLine();
    void Clear() { FData.clear(); }

    int ColumnCount() const { return int(FData.size()); }
    QChar GetFillChar() const { return FFillChar; }
    void SetFillChar(QChar Value) { FFillChar = Value; }
    QString GetMask() const { return FMask; }
    void SetMask(const QString& Value) { FMask = Value; }
    // Kept for callers; the line operations do not consult it.
    int GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }

private:
    QVector<TLineFormatterRecord> FData;
    QChar FFillChar = u' ';
    QString FMask = QStringLiteral("#,##0.00");
    int FMaxLength = 80;
};

// One column of such a line as a value: caption, width, alignment and the
// data type of the field behind it.
class IColumnProps : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{C732D1EC-28B4-44D0-A389-93DA522F1719}")};
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& Value) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual TAlignment GetAlignment() const = 0;
    virtual void SetAlignment(TAlignment Value) = 0;
    virtual db::FieldType GetFieldType() const = 0;
    virtual void SetFieldType(db::FieldType Value) = 0;
};
using IColumnPropsPtr = std::shared_ptr<IColumnProps>;

class TColumnProps : public TInterfacedObject, public virtual IColumnProps {
public:
    QString GetCaption() const override { return FCaption; }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    int GetWidth() const override { return FWidth; }
    void SetWidth(int Value) override { FWidth = Value; }
    TAlignment GetAlignment() const override { return FAlignment; }
    void SetAlignment(TAlignment Value) override { FAlignment = Value; }
    db::FieldType GetFieldType() const override { return FFieldType; }
    void SetFieldType(db::FieldType Value) override { FFieldType = Value; }

private:
    QString FCaption;
    int FWidth = 0;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    db::FieldType FFieldType = db::FieldType::Unknown;
};
