#pragma once
// Tariff types: the price plans of a PTT (network operator) whose attributes
// the server's rating and billing read. The rating-option pair and the fixed
// mapping of its enumerations onto the stored IDs, the record with its copy
// procedure, the inbound-to-outbound link value and the data-access front.
//
//   auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>();
//   type->Load(id);
//   type->GetCUSTRatingOptions().SetRateOption(TOrvoTariffTypeRateOption::roAll);   // not yet in the row
//   type->SetCUSTRatingOptions(type->GetCUSTRatingOptions());                         // written as ID 3
//   type->Save();
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_ItemList.h"
#include "core/types/un_TypesEnums.h"
#include "platform/rtl/Currency.h"

#include <QList>
#include <QString>
#include <memory>

class TdmTariffTypes;
class TOrvoIDStringList;
namespace db { class DataSet; }

// Whether and which calls are rated. The stored IDs are not the ordinals.
enum class TOrvoTariffTypeRateOption { roDontRate, roUseSupplierCost, roPrepaidOnly, roNSB, roNonPrepaidOnly, roAll };
enum class TOrvoTariffTypeRoundingType { rtRound, rtFRound };

// The stored ID of a rate option; rtl::EConvertError "Unknown TariffTypeRateOption"
// for a value outside the enumeration.
int TariffTypeRateOptionToID(TOrvoTariffTypeRateOption Value);
// -1 (a null column) reads as roUseSupplierCost; any ID but -1 and 1..6 raises
// rtl::EConvertError "Unknown TariffTypeRateOptionID - <ID>".
TOrvoTariffTypeRateOption TariffTypeRateOptionFromID(int ID);
// "Don't rate", "Use supplier cost", ...: the text of the rate option lists.
QString TariffTypeRateOptionText(TOrvoTariffTypeRateOption Value);
// rtRound 2, rtFRound 1; otherwise rtl::EConvertError "Unknown TariffTypeRoundingType".
int TariffTypeRoundingTypeToID(TOrvoTariffTypeRoundingType Value);
// 1 and -1 read as rtFRound, 2 as rtRound; any other ID raises
// rtl::EConvertError "Unknown TariffTypeRoundingTypeID - <ID>".
TOrvoTariffTypeRoundingType TariffTypeRoundingTypeFromID(int ID);

// One rating-option pair (CHK: inbound, CUST: outbound).
class TOrvoTariffTypeRatingOptions {
public:
    TOrvoTariffTypeRateOption GetRateOption() const { return FRateOption; }
    void SetRateOption(TOrvoTariffTypeRateOption Value) { FRateOption = Value; }
    TOrvoTariffTypeRoundingType GetRoundingType() const { return FRoundingType; }
    void SetRoundingType(TOrvoTariffTypeRoundingType Value) { FRoundingType = Value; }
    void AssignTo(TOrvoTariffTypeRatingOptions& Dest) const;
    void AssignFrom(const TOrvoTariffTypeRatingOptions& Source) { Source.AssignTo(*this); }

private:
    TOrvoTariffTypeRateOption FRateOption = TOrvoTariffTypeRateOption::roUseSupplierCost;
    TOrvoTariffTypeRoundingType FRoundingType = TOrvoTariffTypeRoundingType::rtFRound;
};

class IOrvoTariffType : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{D4271848-288E-41C4-8828-FB794F3ABF6D}")};
    virtual int GetBillingPeriodStartDay() const = 0;
    virtual void SetBillingPeriodStartDay(int Value) = 0;
    // The pair the implementation owns (refreshed on every read), not a copy.
    virtual TOrvoTariffTypeRatingOptions& GetCHKRatingOptions() const = 0;
    virtual void SetCHKRatingOptions(const TOrvoTariffTypeRatingOptions& Value) = 0;
    virtual TOrvoTariffTypeRatingOptions& GetCUSTRatingOptions() const = 0;
    virtual void SetCUSTRatingOptions(const TOrvoTariffTypeRatingOptions& Value) = 0;
    virtual rtl::Currency GetDefaultFactor() const = 0;
    virtual void SetDefaultFactor(rtl::Currency Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual bool GetIsActive() const = 0;
    virtual void SetIsActive(bool Value) = 0;
    virtual bool GetIsDiscountTariff() const = 0;
    virtual void SetIsDiscountTariff(bool Value) = 0;
    // -1: none (refused by the validation).
    virtual int GetPTTID() const = 0;
    virtual void SetPTTID(int Value) = 0;
    virtual bool GetPublishToWebsite() const = 0;
    virtual void SetPublishToWebsite(bool Value) = 0;
    virtual rtl::Currency GetSalesPoints() const = 0;
    virtual void SetSalesPoints(rtl::Currency Value) = 0;
    virtual int GetStdContractMonths() const = 0;
    virtual void SetStdContractMonths(int Value) = 0;
    virtual int GetVASTariffTypeGroup() const = 0;
    virtual void SetVASTariffTypeGroup(int Value) = 0;
    virtual qint8 GetCmpLossAlertPercent() const = 0;
    virtual void SetCmpLossAlertPercent(qint8 Value) = 0;
    virtual QString GetAllowedRouterCodes() const = 0;
    virtual void SetAllowedRouterCodes(const QString& Value) = 0;
    virtual bool GetPrepaid() const = 0;
    virtual void SetPrepaid(bool Value) = 0;
    // A percentage; 100.00 stands for "no maximum" on both sides.
    virtual rtl::Currency GetMaximumDiscount() const = 0;
    virtual void SetMaximumDiscount(rtl::Currency Value) = 0;
    virtual void LoadByDescription(const QString& Description) = 0;
};
using IOrvoTariffTypePtr = std::shared_ptr<IOrvoTariffType>;

// DefaultFactor, IsActive, IsDiscountTariff, Description, PTTID,
// CHKRatingOptions, CUSTRatingOptions, SalesPoints, StdContractMonths,
// PublishToWebsite, VASTariffTypeGroup, CmpLossAlertPercent,
// AllowedRouterCodes, Prepaid, MaximumDiscount (not BillingPeriodStartDay).
void CopyOrvoTariffType(const IOrvoTariffType& Source, IOrvoTariffType& Destination);

class TOrvoTariffType : public TOrvoID, public virtual IOrvoTariffType {
public:
    TOrvoTariffType();
    ~TOrvoTariffType() override;

    int GetBillingPeriodStartDay() const override { return IntOrZero(QStringLiteral("BillingPeriodStartDay")); }
    void SetBillingPeriodStartDay(int Value) override { SetIntAsGiven(QStringLiteral("BillingPeriodStartDay"), Value); }
    TOrvoTariffTypeRatingOptions& GetCHKRatingOptions() const override;
    void SetCHKRatingOptions(const TOrvoTariffTypeRatingOptions& Value) override;
    TOrvoTariffTypeRatingOptions& GetCUSTRatingOptions() const override;
    void SetCUSTRatingOptions(const TOrvoTariffTypeRatingOptions& Value) override;
    ORVO_FIELD_CURR(DefaultFactor, "DefaultFactor")
    QString GetDescription() const override { return GetFieldStr(QStringLiteral("description")); }
    void SetDescription(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("description"), Value); }
    ORVO_FIELD_BOOL(IsActive, "IsActive")
    ORVO_FIELD_BOOL(IsDiscountTariff, "IsDiscountTariff")
    int GetPTTID() const override { return IntOrZero(QStringLiteral("pttId")); }
    void SetPTTID(int Value) override { SetIntAsGiven(QStringLiteral("pttId"), Value); }
    ORVO_FIELD_BOOL(PublishToWebsite, "PublishToWebsite")
    ORVO_FIELD_CURR(SalesPoints, "SalesPoints")
    int GetStdContractMonths() const override { return IntOrZero(QStringLiteral("StdContractMonths")); }
    void SetStdContractMonths(int Value) override { SetIntAsGiven(QStringLiteral("StdContractMonths"), Value); }
    int GetVASTariffTypeGroup() const override { return IntOrZero(QStringLiteral("VASTariffTypeGroupID")); }
    void SetVASTariffTypeGroup(int Value) override { SetIntAsGiven(QStringLiteral("VASTariffTypeGroupID"), Value); }
    qint8 GetCmpLossAlertPercent() const override { return qint8(IntOrZero(QStringLiteral("CmpLossAlertPercent"))); }
    void SetCmpLossAlertPercent(qint8 Value) override { SetIntAsGiven(QStringLiteral("CmpLossAlertPercent"), Value); }
    QString GetAllowedRouterCodes() const override { return GetFieldStr(QStringLiteral("AllowedRouterCodes")); }
    void SetAllowedRouterCodes(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("AllowedRouterCodes"), Value); }
    ORVO_FIELD_BOOL(Prepaid, "PrePaid")
    // A null column reads as 100.00.
    rtl::Currency GetMaximumDiscount() const override;
    // 100.00 or more clears the column.
    void SetMaximumDiscount(rtl::Currency Value) override;
    // Loads the tariff type of that description; none found leaves the object as it was.
    void LoadByDescription(const QString& Description) override;

    void Copy_(const IOrvoPersistentObject& Source) override;
    // "PTTID cannot be null", then "Max Disc(%) must be blank OR between 0.00 and 99.99".
    void Validate() override;

private:
    int IntOrZero(const QString& Name) const;
    void SetIntAsGiven(const QString& Name, int Value);
    TOrvoTariffTypeRatingOptions& ReadRatingOptions(std::unique_ptr<TOrvoTariffTypeRatingOptions>& Pair, const QString& RateField,
                                                    const QString& RoundingField) const;
    void WriteRatingOptions(const TOrvoTariffTypeRatingOptions& Value, const QString& RateField, const QString& RoundingField);

    mutable std::unique_ptr<TOrvoTariffTypeRatingOptions> FCHKRatingOptions;
    mutable std::unique_ptr<TOrvoTariffTypeRatingOptions> FCUSTRatingOptions;
};

// One inbound-to-outbound link as the link save takes it.
class IInOutTariffLink : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{0B6E4D9A-3F21-47C8-8A5D-91C7E2F4B063}")};
    virtual int getInTariffTypeId() const = 0;
    virtual void setInTariffTypeId(int Value) = 0;
    virtual int getOutTariffTypeId() const = 0;
    virtual void setOutTariffTypeId(int Value) = 0;
    // true: link; false: unlink.
    virtual bool getLinked() const = 0;
    virtual void setLinked(bool Value) = 0;
};
using IInOutTariffLinkPtr = std::shared_ptr<IInOutTariffLink>;

class TInOutTariffLink : public TInterfacedObject, public virtual IInOutTariffLink {
public:
    TInOutTariffLink() = default;
    TInOutTariffLink(int InTariffTypeId, int OutTariffTypeId, bool Linked)
        : FInTariffTypeId(InTariffTypeId), FOutTariffTypeId(OutTariffTypeId), FLinked(Linked) {}
    int getInTariffTypeId() const override { return FInTariffTypeId; }
    void setInTariffTypeId(int Value) override { FInTariffTypeId = Value; }
    int getOutTariffTypeId() const override { return FOutTariffTypeId; }
    void setOutTariffTypeId(int Value) override { FOutTariffTypeId = Value; }
    bool getLinked() const override { return FLinked; }
    void setLinked(bool Value) override { FLinked = Value; }

private:
    int FInTariffTypeId = -1;
    int FOutTariffTypeId = -1;
    bool FLinked = false;
};

// A tariff type in a light item list, with the ID of its PTT.
class TOrvoTariffTypeItem : public TOrvoItem {
public:
    int GetPTTID() const { return FPTTID; }
    void SetPTTID(int Value) { FPTTID = Value; }
    using TOrvoItem::Assign;
    // The PTT ID of another tariff type item, then the base copy.
    void Assign(const TOrvoItem& Source) override;

private:
    int FPTTID = 0;
};

// The front of the tariff type lists and pickers.
class TOrvoTariffTypes : public TDataInterface {
public:
    TOrvoTariffTypes();

    using TDataInterface::GetEntities;
    // Every tariff type of the current VAS group and prepaid filters (the
    // search, service and active filters are cleared); a list of
    // TOrvoTariffTypeItem also gets each PTT ID.
    void GetEntities(TOrvoItemList* List);
    void GetTariffTypeGroups(TOrvoIDStringList& List);
    void GetTariffTypeListForPTT(TOrvoIDStringList& List, int PTTID);
    void RefreshTariffTypesForPTTDataset(int PTTID);
    db::DataSet* TariffTypesForPTT() const;
    void UpdateTariffTypePreferredCallType(int TariffTypeID, int CallTypeID);

    int GetFilterServiceID() const;
    void SetFilterServiceID(int Value);
    bool GetActiveOnly() const;
    void SetActiveOnly(bool Value);
    int GetVASTariffTypeGroupFilter() const;
    void SetVASTariffTypeGroupFilter(int Value);
    TPrepaidFilter GetPrepaidFilter() const;
    void SetPrepaidFilter(TPrepaidFilter Value);
    int GetInTariffTypeFilterId() const;
    void SetInTariffTypeFilterId(int Value);

private:
    TdmTariffTypes& Dm() const;
};
