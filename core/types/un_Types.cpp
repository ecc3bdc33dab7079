/*
 * Converts payment types to and from their codes, validates ID numbers, and implements a text
 * table and a list of summary records. The table keeps every row exactly FColCount cells wide and
 * FRowCount equal to the number of rows; cell access relies on this once the two bound checks have
 * passed. The record list owns its records through unique pointers, so a pointer it hands out
 * survives later additions but not the removal of its record.
 */
#include "un_Types.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Exception.h"
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

[[noreturn]] void unTypesListIndexError(int Index)
{
    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

struct TPaymentCode {
    TOrvoCustPaymentType Type;
    int Code;
};
// Searched by type and by code, first match winning, so each type and each code may appear only
// once.
constexpr TPaymentCode unTypesPaymentCodes[] = {
    {TOrvoCustPaymentType::BankTransfer, 50},  {TOrvoCustPaymentType::Cash, 46},
    {TOrvoCustPaymentType::Cheque, 47},        {TOrvoCustPaymentType::DirectDeposit, 49},
    {TOrvoCustPaymentType::PostalOrder, 51},   {TOrvoCustPaymentType::CreditCardVCS, 165},
    {TOrvoCustPaymentType::SplitBankTransfer, 211},
};

} // namespace

int CustAdjustmentTypeToInt(TOrvoCustAdjustmentType Value)
{
    switch (Value) {
    case TOrvoCustAdjustmentType::Credit: return 43;
    case TOrvoCustAdjustmentType::Debit: return 44;
    case TOrvoCustAdjustmentType::RD: return 45;
    }
    // Reached for a value outside the enumerators, such as one made by a cast. Leaving out a
    // default lets the compiler warn when an enumerator is added.
    throw rtl::EConvertError(QStringLiteral("Cannot convert unknown TOrvoCustAdjustmentType to Integer"));
}

TOrvoCustAdjustmentType IntToCustAdjustmentType(int Value)
{
    switch (Value) {
    case 43: return TOrvoCustAdjustmentType::Credit;
    case 44: return TOrvoCustAdjustmentType::Debit;
    case 45: return TOrvoCustAdjustmentType::RD;
    default: break;
    }
    throw rtl::EConvertError(
        QStringLiteral("Cannot convert Integer '%1' to TOrvoCustAdjustmentType").arg(Value));
}

int CustPaymentTypeToInt(TOrvoCustPaymentType Value)
{
    for (const auto& p : unTypesPaymentCodes)
        if (p.Type == Value) return p.Code;
    throw rtl::EConvertError(QStringLiteral("Cannot convert unknown TOrvoCustPaymentType to Integer"));
}

TOrvoCustPaymentType IntToCustPaymentType(int Value)
{
    for (const auto& p : unTypesPaymentCodes)
        if (p.Code == Value) return p.Type;
    throw rtl::EConvertError(
        QStringLiteral("Cannot convert Integer '%1' to TOrvoCustPaymentType").arg(Value));
}

QString JoinIntArray(const QList<int>& Values, QChar Separator)
{
    QString result;
    for (int i = 0; i < Values.size(); ++i) {
        if (i > 0) result += Separator;
        result += QString::number(Values[i]);
    }
    return result;
}

// Result is reset first, so nothing from an earlier call survives. On failure Message is set,
// Birthday is 0, and Gender and ResidentType keep 255, their value for unknown.
void ValidateIdNumber(const QString& IdNumber, TIdNumValidation& Result, rtl::TDateTime Today)
{
    Result = TIdNumValidation{};
    Result.Birthday = 0;

    bool allDigits = IdNumber.size() == 13;
    for (QChar c : IdNumber)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    // Must come before any use of digit(), which reads positions 1 to 13 without a check. Only the
    // characters 0 to 9 count, not digits of other scripts.
    if (!allDigits) {
        Result.Message = QStringLiteral("Id number must be 13 digits");
        return;
    }
    auto digit = [&](int pos) { return IdNumber[pos - 1].unicode() - u'0'; };   // pos from 1

    int a = 0;
    for (int pos = 1; pos <= 11; pos += 2) a += digit(pos);
    qint64 b = 0;
    // The even positions are read as one number, doubled, and the digits of the product are
    // summed. For 0001010000006 the odd positions add up to 0; the even ones give 011000, doubled
    // 22000, digit sum 4; so the check digit is 10 - 4 = 6.
    for (int pos = 2; pos <= 12; pos += 2) b = b * 10 + digit(pos);
    b *= 2;
    int c = 0;
    for (; b > 0; b /= 10) c += int(b % 10);
    // The units digit of the sum: sums below 10 have no second character to read.
    const int d = (a + c) % 10;
    // A units digit of 0 would give 10, which is not a single digit, so 0 is used.
    const int expected = d == 0 ? 0 : 10 - d;
    if (expected != digit(13)) {
        Result.Message = QStringLiteral("ID Number is INVALID");
        return;
    }

    // Two-digit year: the later century unless that puts the birthday after today.
    const int yy = digit(1) * 10 + digit(2);
    const int mm = digit(3) * 10 + digit(4);
    const int dd = digit(5) * 10 + digit(6);
    rtl::TDateTime birthday;
    // The 1900s are tried when the later date does not exist or lies after today: with today in
    // 2024, year 30 becomes 1930. The number is refused only if neither century gives a date.
    if (!(rtl::TryEncodeDate(2000 + yy, mm, dd, birthday) && birthday.Value <= rtl::DateOf(Today).Value)
        && !rtl::TryEncodeDate(1900 + yy, mm, dd, birthday)) {
        Result.Message = QStringLiteral("ID Number is INVALID");
        Result.Birthday = 0;
        return;
    }
    Result.Birthday = birthday;
    // Digits 0 to 4 give 1, digits 5 to 9 give 0.
    Result.Gender = digit(7) < 5 ? 1 : 0;
    // Any other digit leaves ResidentType at 255 while Message stays empty, so the number still
    // counts as valid.
    if (digit(11) == 0)
        Result.ResidentType = 0;
    else if (digit(11) == 1)
        Result.ResidentType = 1;
}

// ---- TStringTable

TStringTable::TStringTable(int AColCount) : FColCount(AColCount < 0 ? 0 : AColCount) {}

// Keeps the column count and does not call OnChange.
void TStringTable::Clear()
{
    FStrings.clear();
    FRowCount = 0;
}

void TStringTable::Add(const QStringList& Items)
{
    // Checked before anything is stored, so a refused row leaves the table as it was. Shorter rows
    // are padded with empty cells to keep the width rule.
    if (Items.size() > FColCount)
        throw EStrTblException(QStringLiteral("Invalid number of columns"));
    QStringList row = Items;
    while (row.size() < FColCount) row.append(QString());
    FStrings.push_back(row);
    FRowCount = int(FStrings.size());
    Changed();
}

void TStringTable::Add(const rtl::TStringList& Items)
{
    Add(Items.ToQStringList());
}

void TStringTable::CheckCol(int Col) const
{
    if (Col < 0 || Col >= FColCount)
        throw EStrTblException(QStringLiteral("Col index out of range"));
}

void TStringTable::CheckRow(int Row) const
{
    if (Row < 0 || Row >= FRowCount)
        throw EStrTblException(QStringLiteral("Row index out of range"));
}

void TStringTable::Changed()
{
    if (OnChange) OnChange();
}

QString TStringTable::GetStrings(int Col, int Row) const
{
    CheckCol(Col);
    CheckRow(Row);
    return FStrings[std::size_t(Row)][Col];
}

void TStringTable::SetStrings(int Col, int Row, const QString& Value)
{
    CheckCol(Col);
    CheckRow(Row);
    FStrings[std::size_t(Row)][Col] = Value;
    Changed();
}

// A negative count is taken as 0. Cells cut off are lost: going from 3 columns to 1 and back gives
// two empty cells per row. OnChange is not called.
void TStringTable::SetColCount(int Value)
{
    if (Value < 0) Value = 0;
    if (Value == FColCount) return;
    FColCount = Value;
    for (QStringList& row : FStrings) {
        while (row.size() > Value) row.removeLast();
        while (row.size() < Value) row.append(QString());
    }
}

void TStringTable::GetCol(int Col, rtl::TStringList& Dest) const
{
    // Checked before Dest is cleared, so a bad index leaves the caller's list untouched.
    CheckCol(Col);
    Dest.Clear();
    for (const QStringList& row : FStrings) Dest.Add(row[Col]);
}

void TStringTable::GetRow(int Row, rtl::TStringList& Dest) const
{
    CheckRow(Row);
    Dest.Clear();
    for (const QString& s : FStrings[std::size_t(Row)]) Dest.Add(s);
}

void TStringTable::AssignTo(QTreeWidget* Dest) const
{
    if (!Dest) return;
    Dest->clear();
    if (FColCount <= 0) return;
    for (const QStringList& row : FStrings) {
        // Passing the tree as parent appends the row and makes the tree its owner.
        auto* item = new QTreeWidgetItem(Dest);
        for (int c = 0; c < FColCount; ++c) item->setText(c, row[c]);
    }
}

void TStringTable::AssignTo(TStringTable& Dest) const
{
    // Without this, clearing Dest would empty the source before it is copied.
    if (&Dest == this) return;
    Dest.Clear();
    Dest.FColCount = FColCount;
    Dest.FStrings = FStrings;
    Dest.FRowCount = FRowCount;
    // Dest keeps its own OnChange, called once all its fields agree again.
    Dest.Changed();
}

void TStringTable::AssignTo(rtl::TStringList& Dest) const
{
    Dest.Clear();
    Dest.SetCapacity(FRowCount);
    // Rows can exist without any columns, and then there is no first cell to read.
    if (FColCount <= 0) return;
    for (const QStringList& row : FStrings) Dest.Add(row[0]);
}

// ---- TOrvoFinancialSummaryRecList

TOrvoFinancialSummaryRec* TOrvoFinancialSummaryRecList::Add()
{
    FItems.push_back(std::make_unique<TOrvoFinancialSummaryRec>());
    return FItems.back().get();
}

void TOrvoFinancialSummaryRecList::Assign(const TOrvoFinancialSummaryRecList& Source)
{
    // Clearing would otherwise destroy the records about to be copied.
    if (&Source == this) return;
    Clear();
    // Copies the values into new records, so the two lists never share one.
    for (const auto& rec : Source.FItems) *Add() = *rec;
}

// Frees the record, so pointers to it become invalid, and later records move down by one index.
void TOrvoFinancialSummaryRecList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) unTypesListIndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

int TOrvoFinancialSummaryRecList::IndexOf(int AccID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)]->AccID == AccID) return i;
    return -1;
}

TOrvoFinancialSummaryRec* TOrvoFinancialSummaryRecList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count()) unTypesListIndexError(Index);
    return FItems[std::size_t(Index)].get();
}

QString TOrvoFinancialSummaryRecList::IncludeString() const
{
    QString result;
    for (const auto& rec : FItems) {
        // A number's text is never empty, so only the first record goes without a comma: 7 and 12
        // give "7,12". An empty list gives an empty string, which callers must handle before
        // building an SQL "in" list.
        if (!result.isEmpty()) result += u',';
        result += QString::number(rec->AccID);
    }
    return result;
}
