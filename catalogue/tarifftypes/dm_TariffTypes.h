#pragma once
// Data module of the tariff types: the row of one tariff type (written back
// by the generic save), the tariff type search with its filters, the tariff
// types of a PTT, the VAS tariff type groups, the inbound-to-outbound links
// and a tariff type's preferred call type. The filters live in the view
// query's parameters and keep their values between searches.
#include "core/data/dm_Data.h"
#include "core/types/un_TypesEnums.h"
#include "platform/data/DataSet.h"
#include "un_TariffTypes.h"

#include <QList>

class IOwnedItemList;
class IOrvoTariffType;

class TdmTariffTypes : public TdmData {
public:
    TdmTariffTypes();

    db::Query* qryGetTariffType = nullptr;
    db::Query* qryViewTariffTypes = nullptr;
    db::Query* qryViewTariffTypesForPTT = nullptr;
    db::Query* qryViewVASTariffTypeGroups = nullptr;
    db::Query* qryViewOutTariffTypesForInTariffType = nullptr;
    db::StoredProc* spSaveInOutTariffTypeLink = nullptr;
    db::StoredProc* spUpdateTariffTypePreferredCallType = nullptr;
    db::Query* qryGetTariffTypeByDescription = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTariffTypes"); }
    db::DataSet* GetViewDataset() override { return qryViewTariffTypes; }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetTariffType; }
    // @ServiceID from FilterServiceID, then the search.
    void LoadViewDataSet() override;

    using TdmData::GetEntities;
    // EOrvoException for a missing list; clears the search pair, @ServiceID
    // and @ActiveOnly first.
    void GetEntities(TOrvoItemList* List);
    // Appends (description, group ID) in the procedure's order.
    void GetTariffTypeGroups(TOrvoIDStringList& List);
    void GetTariffTypeListForPTT(TOrvoIDStringList& List, int PTTID);
    void RefreshTariffTypesForPTTDataset(int PTTID);
    // Every tariff type matching the active filter as identity-description
    // items, by description ignoring case.
    void LoadLinkedTariffTypes(IOwnedItemList& List, bool ActiveOnly);
    // The outbound tariff types linked to one inbound tariff type, in the procedure's order.
    void LoadOutTariffTypesForInTariffType(int InTariffTypeId, bool ActiveOnly, IOwnedItemList& List);
    void SaveInOutTariffTypeLink(int InTariffTypeId, int OutTariffTypeId, bool Linked);
    // All or none: one transaction on the module's connection.
    void SaveInOutTariffTypeLinks(const QList<IInOutTariffLinkPtr>& Links);
    // A call type of -1 clears the preferred call type.
    void UpdateTariffTypePreferredCallType(int TariffTypeID, int CallTypeID);
    void LoadTariffTypeByDescription(IOrvoTariffType& TariffType, const QString& Description);

    // -1: any service.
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
    void SetPttParams(int PTTID);
};
