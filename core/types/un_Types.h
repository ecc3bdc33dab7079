#pragma once
// Shared enumerations, small records and helpers that travel between forms,
// domain objects, reports and the database.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "core/lists/un_ItemList.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_Sets.h"
#include "un_TypesEnums.h"
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// -1 null, 0 false, 1 true.
struct TNullBoolean {
    std::int8_t Value = 0;
    constexpr TNullBoolean() = default;
    constexpr TNullBoolean(int v) : Value(std::int8_t(v)) {}
    constexpr operator int() const { return Value; }
    constexpr bool ToBoolean() const { return Value == 1; }
    static constexpr TNullBoolean FromBoolean(bool b) { return TNullBoolean(b ? 1 : 0); }
    constexpr bool IsNull() const { return Value == -1; }
};

struct TContractOutTariffTypeRec {
    int id = 0;
    int contractID = 0;
    int tariffTypeID = 0;
    QString activeDate;
    QString disconDate;
    bool discountApplyToItemised = false;
    double packageDiscount = 0;
    double usageDiscount = 0;
    int tariffTypeIdAlternate = 0;
    double usageDiscountAlternative = 0;
    double channelManagementFeeDiscount = 0;
    double VATrate = 0;
};

struct TStockSelectionFilter {
    SelectedSummary AllStockSelectedState = SelectedSummary::None;
    QList<int> SelectedStockGroupIDs;
    QList<int> SelectedStockIDs;
};

struct TCustBillInvoiceTotals {
    rtl::Currency TotQty;
    rtl::Currency TotPrice;
    rtl::Currency TotVAT;
    rtl::Currency GrandTotal;
};

struct TMergeStockRow {
    int mscStockID = 0;
    QString mscDescription;
    QString mscGroup;
};

struct TIdNumValidation {
    QString Message;                  // empty when the number is valid
    std::uint8_t Gender = 255;
    rtl::TDateTime Birthday;
    std::uint8_t ResidentType = 255;
};

struct TOrvoComputerInfo {
    QString Manufacturer;
    QString Model;
    QString SerialNo;
};

struct TSalesIndicator {
    int id = 0;
    QString Description;
    QColor Colour;
};

// 9999-12-31 23:59:59.999: the start value when the earliest of several dates is sought.
inline const rtl::TDateTime MaxDate{2958465.0 + 86399999.0 / 86400000.0};

// Payment enumerations and their database codes; unknown values raise rtl::EConvertError.
int CustAdjustmentTypeToInt(TOrvoCustAdjustmentType Value);
TOrvoCustAdjustmentType IntToCustAdjustmentType(int Value);
int CustPaymentTypeToInt(TOrvoCustPaymentType Value);
TOrvoCustPaymentType IntToCustPaymentType(int Value);

QString JoinIntArray(const QList<int>& Values, QChar Separator);

// Checks a 13-digit personal ID number. `Today` decides the century of the
// birthday: the later century unless that puts the birthday after today.
void ValidateIdNumber(const QString& IdNumber, TIdNumValidation& Result,
                      rtl::TDateTime Today = rtl::Date());

// A table of text cells; bound errors raise EStrTblException.
class TStringTable {
public:
    explicit TStringTable(int AColCount = 0);

    void Clear();
    void Add(const QStringList& Items);
    void Add(const rtl::TStringList& Items);

    QString GetStrings(int Col, int Row) const;
    void SetStrings(int Col, int Row, const QString& Value);
    int GetColCount() const { return FColCount; }
    void SetColCount(int Value);
    int GetRowCount() const { return FRowCount; }
    bool IsEmpty() const { return FRowCount == 0; }

    void GetCol(int Col, rtl::TStringList& Dest) const;
    void GetRow(int Row, rtl::TStringList& Dest) const;

    void AssignTo(QTreeWidget* Dest) const;
    void AssignTo(TStringTable& Dest) const;
    void AssignTo(rtl::TStringList& Dest) const;

    std::function<void()> OnChange;

private:
    void CheckCol(int Col) const;
    void CheckRow(int Row) const;
    void Changed();

    std::vector<QStringList> FStrings;
    int FColCount = 0;
    int FRowCount = 0;
};

class TOrvoFinancialSummaryRec {
public:
    int AccID = 0;
    bool ShowDetail = false;
};

class TOrvoFinancialSummaryRecList {
public:
    TOrvoFinancialSummaryRec* Add();
    void Assign(const TOrvoFinancialSummaryRecList& Source);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    void Delete(int Index);
    int IndexOf(int AccID) const;
    TOrvoFinancialSummaryRec* GetItem(int Index) const;
    // The AccIDs joined by "," for an SQL "in" list.
    QString IncludeString() const;

private:
    std::vector<std::unique_ptr<TOrvoFinancialSummaryRec>> FItems;
};

// ---- light list items (ID, description, selected flag) with their own fields.
// Each Assign runs the base item's assignment first, then copies the item's own
// fields when the source is of the same class.

#define ORVO_ITEM_PROPERTY(Type, Name)                                          \
public:                                                                        \
    Type Get##Name() const { return F##Name; }                                 \
    void Set##Name(const Type& Value) { F##Name = Value; }                     \
private:                                                                       \
    Type F##Name{};

class TOrvoGroupItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, GroupID)
public:
    // Only another group item is taken over; any other source changes nothing.
    void Assign(const TOrvoItem& Source) override;
    void Assign(QTreeWidgetItem& Row) override;
};

// A list-view row shows the time stamp in its first sub-item.
class TOrvoStatus : public TOrvoItem {
    ORVO_ITEM_PROPERTY(rtl::TDateTime, Timestamp)
public:
    void Assign(const TOrvoItem& Source) override;
    void Assign(QTreeWidgetItem& Row) override;
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoStatusList : public TOrvoItemList {
public:
    TOrvoStatusList();
};

class TOrvoViewPermItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, TestDatabaseOnly)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};

class TOrvoCustTypeItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, EngagementDateApplicable)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustTypeList : public TOrvoItemList {
public:
    TOrvoCustTypeList();
};

class TOrvoCustTaskFilter : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, Enabled)
    ORVO_ITEM_PROPERTY(int, TaskSubCategoryID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustTaskFilterList : public TOrvoItemList {
public:
    TOrvoCustTaskFilterList();
    using TOrvoItemList::AssignTo;
    // Caption = description, one sub-item = the sub-category ID, checked = Enabled.
    void AssignTo(QTreeWidget& ListView) const override;
    // A check list: one line each with the sub-category ID as its data.
    void AssignTo(QListWidget& CheckList) const;
};

// MinCDT and MaxCDT are created empty on first read.
class TOrvoStatistic : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, LineCount)
    ORVO_ITEM_PROPERTY(int, CustomerCount)
public:
    INullDateTimePtr GetMinCDT() const;
    INullDateTimePtr GetMaxCDT() const;
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    // Adds four columns: MinCDT, MaxCDT, LineCount, CustomerCount.
    void AssignTo(QTreeWidgetItem& Row) const override;
    using TOrvoItem::AssignTo;
    void AssignTo(ui::TreeItem& Item) const override;   // the same four as column texts

private:
    mutable INullDateTimePtr FMinCDT;
    mutable INullDateTimePtr FMaxCDT;
};
class TOrvoStatisticList : public TOrvoItemList {
public:
    TOrvoStatisticList();
    using TOrvoItemList::AssignTo;
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoCustClash : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, AcctNo)
    ORVO_ITEM_PROPERTY(QString, AcctName)
    ORVO_ITEM_PROPERTY(QString, OwnerName)
    ORVO_ITEM_PROPERTY(QString, AcctStatus)
    ORVO_ITEM_PROPERTY(rtl::TDateTime, LastContactDate)
    ORVO_ITEM_PROPERTY(QString, Office)
    ORVO_ITEM_PROPERTY(QColor, CustColour)
public:
    using TOrvoItem::Assign;
    // Copies everything but CustColour.
    void Assign(const TOrvoItem& Source) override;
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoCustClashList : public TOrvoItemList {
public:
    TOrvoCustClashList();
};

class TOrvoProfDataTypeInfo : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, BaseTypeID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoProfDataTypeInfoList : public TOrvoItemList {
public:
    TOrvoProfDataTypeInfoList();
    using TOrvoItemList::AssignTo;
    // One line per item: the description, with the ID in the line's object slot.
    void AssignTo(rtl::TStringList& Strings) const override;
};

class TOrvoCustPABXTechItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, Supplier)
    ORVO_ITEM_PROPERTY(int, SupplierID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustPABXTechList : public TOrvoItemList {
public:
    TOrvoCustPABXTechList();
    using TOrvoItemList::AssignTo;
    // One column: the description and ID; two: the supplier and supplier ID,
    // then the description with the ID as a sub-item.
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoLineRenewalItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(rtl::TDateTime, RenewalDate)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoLineRenewalList : public TOrvoItemList {
public:
    TOrvoLineRenewalList();
    using TOrvoItemList::Assign;
    // From another renewal list: resized to its count, then item by item.
    void Assign(const TOrvoItemList& Source) override;
    using TOrvoItemList::AssignTo;
    // Caption = the renewal date, data = the ID.
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoBasicEmailItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, Name)
    ORVO_ITEM_PROPERTY(QString, EmailAddress)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    // Sets the other item's ID, Name and EmailAddress.
    void AssignTo(TOrvoBasicEmailItem& Dest) const;
    // Data = the item itself (a pointer, not an ID), caption = Name, one sub-item = EmailAddress.
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoBasicEmailList : public TOrvoItemList {
public:
    TOrvoBasicEmailList();
    using TOrvoItemList::Assign;
    void Assign(const TOrvoItemList& Source) override;
    using TOrvoItemList::AssignTo;
    void AssignTo(QTreeWidget& ListView) const override;
    // Removes every item with that ID.
    void DeleteItemByID(int ID);
    // The addresses joined by ";".
    QString ItemsToString() const;
};

#undef ORVO_ITEM_PROPERTY
