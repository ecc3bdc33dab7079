#pragma once
// Fixed-width and quoted lines for the reports' plain-text and CSV outputs.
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
