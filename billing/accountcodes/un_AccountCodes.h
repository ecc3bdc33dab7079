#pragma once
// Account codes (billing runs: a period's batch of charges and invoices) and
// the groups that classify them. Every bill carries the account code of its
// run; reports, the workbench and the bill forms ask for codes by group, by a
// customer's usage or by recency through TOrvoAccountCodes:
//
//   TOrvoAccountCodes codes;
//   codes.SetSearchColumn("ShortDesc");
//   codes.SetSearchText("%");
//   TOrvoIDStringList list;
//   codes.GetAccountCodesForGroup(5, list);     // (text, AccID) pairs, newest first
#include "shell/lookups/un_Lookups.h"
#include "platform/data/DataSet.h"

class TOrvoIDStringList;
class TOrvoItemList;

class IOrvoAccountCode : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{CF9292EB-3791-46BC-B966-7211C893AE51}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual int GetGroupID() const = 0;
    virtual void SetGroupID(int Value) = 0;
    virtual QString GetShortDescription() const = 0;
    virtual void SetShortDescription(const QString& Value) = 0;
    virtual INullDateTimePtr GetBillingDate() const = 0;
    virtual void SetBillingDate(const INullDateTimePtr& Value) = 0;
};
using IOrvoAccountCodePtr = std::shared_ptr<IOrvoAccountCode>;

void CopyOrvoAccountCode(const IOrvoAccountCode& Source, IOrvoAccountCode& Destination);

class TOrvoAccountCode : public TOrvoID, public virtual IOrvoAccountCode {
public:
    TOrvoAccountCode();
    ORVO_FIELD_STR(Description, "description")
    ORVO_FIELD_INT(GroupID, "groupId")
    ORVO_FIELD_STR(ShortDescription, "shortDesc")
    ORVO_FIELD_NULLDATE(BillingDate, "billingDate")
    // "Group must be selected." below group 1, then "Description must be selected.".
    void Validate() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmAccountCodes : public TdmData {
public:
    TdmAccountCodes();

    db::Query* qryGetAccountCode = nullptr;
    db::Query* qryViewAccountCodesForGroup = nullptr;
    db::Query* qryViewAllAccountCodes = nullptr;
    db::Query* qryGetAccIds = nullptr;
    db::Query* qryContractUsage = nullptr;
    db::Query* qryBillingDates = nullptr;
    db::Query* qryLast3MonthBatches = nullptr;
    db::Query* qryCustAdjustTypes = nullptr;
    db::Query* qryCustPaymentTypes = nullptr;

    // The group the view lists (-1: every group).
    int GroupID = -1;

    QString ClassName() const override { return QStringLiteral("TdmAccountCodes"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetAccountCode; }
    db::DataSet* GetViewDataset() override { return qryViewAccountCodesForGroup; }
    void SetSearchParams() override;
};

class TOrvoAccountCodes : public TDataInterface {
public:
    TOrvoAccountCodes() : TDataInterface(std::make_unique<TdmAccountCodes>()) {}

    int GetGroupID() const { return Codes().GroupID; }
    void SetGroupID(int Value) { Codes().GroupID = Value; }
    db::DataSet* AccountCodesForGroup() const { return Codes().qryViewAccountCodesForGroup; }

    // Opens the group view for the group with this object's search settings.
    void LoadAccountCodesForGroup(int GroupID);
    // (description, AccID) per row of the group view; the view is closed afterwards.
    void GetAccountCodesForGroup(int GroupID, TOrvoIDStringList& List);
    // At most MaxCount codes from FirstAccID on.
    void GetAccIds(int FirstAccID, int MaxCount, TOrvoIDStringList& List);
    // One item per run, selected when it was generated for the customer (-1 IDs send null).
    void GetAccountCodesForContractUsage(int CustID, int CustGroupID, TOrvoItemList& List, bool IncludeNonGenerated,
                                         int OUTServiceID);
    // The billing dates as text, numbered 0, 1, 2, ... whatever the rows hold.
    void GetAllBillingDates(TOrvoIDStringList& List, rtl::TDateTime StartDate, rtl::TDateTime EndDate);
    // The runs of the last three months, oldest first (the procedure lists them newest first).
    void GetLast3MonthBatches(TOrvoItemList& List);
    // (description, AccTransID) of the adjustment and of the payment kinds.
    void GetCustAdjustmentTypes(TOrvoIDStringList& List);
    void GetCustPaymentTypes(TOrvoIDStringList& List);

private:
    TdmAccountCodes& Codes() const { return Module<TdmAccountCodes>(); }
};

class IOrvoAccountCodeGroup : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{912F0ADD-4D1E-497F-B968-478574557F47}")};
};
using IOrvoAccountCodeGroupPtr = std::shared_ptr<IOrvoAccountCodeGroup>;

class TOrvoAccountCodeGroup : public TOrvoLookupID<IOrvoAccountCodeGroup> {
public:
    TOrvoAccountCodeGroup();
    // "Description must be selected." for an empty description.
    void Validate() override;
};

class TdmAccountCodeGroups : public TdmLookup {
public:
    TdmAccountCodeGroups();
};

class TOrvoAccountCodeGroups : public TDataInterface {
public:
    TOrvoAccountCodeGroups() : TDataInterface(std::make_unique<TdmAccountCodeGroups>()) {}
};
