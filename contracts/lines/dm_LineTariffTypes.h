#pragma once
// Reading and writing a line's tariff periods: the list of a line (loaded
// after the line, written in the line's save once its ID is known) and the
// single period behind TOrvoLineTariffType. Periods are never deleted: one
// missing from a saved list stays in the database.
//
//   TOrvoLineTariffTypes periods;
//   periods.GetLineTariffTypeList(lineID, line->GetLineTariffTypes());
//   periods.SaveLineTariffTypeList(lineID, list);   // one transaction; -1 IDs are inserted
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"
#include "platform/data/DataSet.h"

class TOrvoLineTariffTypeList;

class TdmLineTariffTypes : public TdmData {
public:
    TdmLineTariffTypes();
    QString ClassName() const override { return QStringLiteral("TdmLineTariffTypes"); }

    db::Query* qryGetLineTariffType = nullptr;
    db::Query* qryViewLineTariffType = nullptr;
    db::StoredProc* spUpdateLineTariffType = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetLineTariffType; }
    db::DataSet* GetViewDataset() override { return qryViewLineTariffType; }

    // The periods in the procedure's order; milliseconds cleared.
    void GetLineTariffTypeList(int LineID, TOrvoLineTariffTypeList& AList);
    void OpenViewDataSetForLine(int LineID);
    // Each period in list order, in one transaction (joining an open one).
    void SaveLineTariffTypeList(int LineID, const TOrvoLineTariffTypeList& AList);
    // The "ID" of the view's current row; -1 when null.
    int GetCurViewTariffTypeID() const;

private:
    void ExecUpdate(int LineID, int PeriodID, int TariffTypeID, rtl::TDateTime ActiveDate, const INullDateTimePtr& DisconDate);
};

class TOrvoLineTariffTypes : public TDataInterface {
public:
    TOrvoLineTariffTypes() : TDataInterface(std::make_unique<TdmLineTariffTypes>()) {}
    void GetLineTariffTypeList(int LineID, TOrvoLineTariffTypeList& AList) { Dm().GetLineTariffTypeList(LineID, AList); }
    void OpenViewDataSetForLine(int LineID) { Dm().OpenViewDataSetForLine(LineID); }
    void SaveLineTariffTypeList(int LineID, const TOrvoLineTariffTypeList& AList) { Dm().SaveLineTariffTypeList(LineID, AList); }
    int GetCurViewTariffTypeID() const { return Dm().GetCurViewTariffTypeID(); }

private:
    TdmLineTariffTypes& Dm() const { return Module<TdmLineTariffTypes>(); }
};
