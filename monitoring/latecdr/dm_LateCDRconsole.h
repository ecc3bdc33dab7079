#pragma once
// Data modules of the late CDR console: the late calls (a summary row per
// account and grouping, or the calls of one such row), marking a call done,
// and the call type groups of its filter.
//
//   TdmLateCDRconsole().LoadLateCDR(-1, "1,2", *list, false, std::nullopt, "", "", "");
#include "core/data/dm_Basic.h"
#include "core/domain/un_IDStrings.h"
#include "platform/rtl/DateTime.h"

#include <optional>

class TOrvoIDStringList;

// The hidden values of a row of the console.
class ILateCDRConsoleItem {
public:
    virtual ~ILateCDRConsoleItem() = default;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual int GetMasterStatusID() const = 0;
    virtual void SetMasterStatusID(int Value) = 0;
    virtual int GetInServiceID() const = 0;
    virtual void SetInServiceID(int Value) = 0;
    virtual int GetCallGroupTypeID() const = 0;
    virtual void SetCallGroupTypeID(int Value) = 0;
    virtual int GetCompanyID() const = 0;
    virtual void SetCompanyID(int Value) = 0;
    virtual int GetCallsID() const = 0;
    virtual void SetCallsID(int Value) = 0;
};

// An entry of the list LoadLateCDR fills: an ID string with sub-items that
// gives the late-CDR values of its tree row.
class IOrvoIDStringWithSubItemsAndLateCDRConsoleItem : public virtual IIDStringWithSubItems {
public:
    static inline const QUuid IID{QStringLiteral("{4B0C7E52-2D8F-4E8B-9B7E-2F1D3C6A5E41}")};
    virtual ILateCDRConsoleItem& GetLateCDRConsoleItem() = 0;
};

class TdmLateCDRconsole : public TdmBasic {
public:
    TdmLateCDRconsole();

    db::Query* qryLateCDR = nullptr;
    db::StoredProc* spLateCDRconsoleMarkCallDone = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmLateCDRconsole"); }

    // CustID -1 for every customer; the filters are comma-separated IDs;
    // List is emptied first, then gets one entry per row.
    void LoadLateCDR(int CustID, const QString& MasterStatusIDs, IOwnedItemList& List, bool Detailed,
                     std::optional<rtl::TDateTime> Cutoff, const QString& CallGroupTypeIDs, const QString& InServiceIDs,
                     const QString& CompanyIDs);
    void MarkLateCdrDone(int CallsID);
};

class TdmCallTypeGroups : public TdmBasic {
public:
    TdmCallTypeGroups();
    db::Query* qryCallTypeGroups = nullptr;
    QString ClassName() const override { return QStringLiteral("TdmCallTypeGroups"); }
    void LoadCallTypeGroups(TOrvoIDStringList& List);
};
