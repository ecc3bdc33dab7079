#pragma once
// The line record's data module and its front: the row through spGetLine,
// the save of the row with its periods, renewals, future status and
// hunt-group cancellation record in one transaction (the row is never posted
// itself), and the line look-ups (by number and service, the line list).
//
//   TOrvoLines lines;
//   int id = lines.GetLineID("0215550001", "Fixed lines");   // -1 when none
//   IOrvoHuntGroupCancelPtr cancel = lines.GetLineHuntGroupCancel(id);   // nil when none
#include "core/data/un_DataInterface.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "un_OrvoHuntGroupCancel.h"

class IOrvoLine;
class TOrvoLineRenewalList;

class TdmLines : public TdmData {
public:
    TdmLines();
    QString ClassName() const override { return QStringLiteral("TdmLines"); }

    db::Query* qryGetLine = nullptr;
    db::Query* qryDetailedViewLines = nullptr;
    db::StoredProc* spInsertLine = nullptr;
    db::StoredProc* spUpdateLine = nullptr;
    db::StoredProc* spGetDuplicateTriggerNumberErrorForLine = nullptr;
    db::Query* qryViewLineRenewal = nullptr;
    db::StoredProc* spAddLineRenewal = nullptr;
    db::StoredProc* spSaveLineStatus = nullptr;
    db::Query* qryGetLineHuntGroupCancel = nullptr;
    db::StoredProc* spUpdateHuntGroupCancelForLine = nullptr;
    db::StoredProc* spGetLineID = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetLine; }
    db::DataSet* GetViewDataset() override { return qryDetailedViewLines; }

    // The row, then (for a stored line) its cancellation record, its
    // periods and its renewal dates.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // Row, periods, unselected renewals, status, cancellation record: all or
    // nothing. A new line that fails goes back to ID -1.
    void Save(IOrvoPersistentObject& Object) override;
    // The row through spInsertLine or spUpdateLine, periods, renewals, status.
    void AfterSave(IOrvoPersistentObject& Object) override;

    // -1: no such filter.
    int FilterAssociableStockID = -1;
    void GetLines_Detailed_Filter(int OutService, int InService, TOrvoViewAssignedLinesOption AssignedOptions, bool xActive,
                                  bool Expired, bool Disconnected, TOrvoYesNoBoth Ported, int OfficeID, int OUTTariffTypeId,
                                  int InServiceCompanyID, int InServiceGroupID, TLineViewFilterType LineViewFilterType);
    // -1 when there is none.
    int GetLineID(const QString& LineNo, const QString& ServiceDescription);
    // Nil when the line has none; a null status reads -1.
    IOrvoHuntGroupCancelPtr GetLineHuntGroupCancel(int LineID);
    // The line's record; nothing is sent without one.
    void SaveHuntGroupCancel(const IOrvoLine& Line);
    // The server's wording of a duplicate; empty when there is none.
    QString GetDuplicateTriggerNumberErrorForLine(int LineID, const QString& TriggerNo);
    // Six columns: account number, name, activation, disconnection (as
    // "yyyy/mm/dd hh:mm:ss"), colour; one row "Unassigned..." when the line
    // was never allocated.
    void GetCustomersByLine(int LineID, TStringTable& Table);
    // Six columns per associated SIM: description, serial number, time
    // stamped, "(" account number ")" name, at location since, write-off.
    void LoadLineAssociatedStockList(int LineID, TStringTable& Table);
    // Two columns per entry: time stamp, minutes ("%10.2f"); nothing for -1.
    void LoadLineFreeMinutes(int LineID, TStringTable& Table);

private:
    void ReadRenewals(int LineID, TOrvoLineRenewalList& List);
    void WriteLine(IOrvoLine& Line, bool Inserting);
};

class TOrvoLines : public TDataInterface {
public:
    TOrvoLines() : TDataInterface(std::make_unique<TdmLines>()) {}
    int GetFilterAssociableStockID() const { return Dm().FilterAssociableStockID; }
    void SetFilterAssociableStockID(int Value) { Dm().FilterAssociableStockID = Value; }
    void GetLines_Detailed_Filter(int OutService, int InService, TOrvoViewAssignedLinesOption AssignedOptions, bool xActive,
                                  bool Expired, bool Disconnected, TOrvoYesNoBoth Ported, int OfficeID, int OUTTariffTypeId,
                                  int InServiceCompanyID, int InServiceGroupID, TLineViewFilterType LineViewFilterType)
    {
        Dm().GetLines_Detailed_Filter(OutService, InService, AssignedOptions, xActive, Expired, Disconnected, Ported, OfficeID,
                                      OUTTariffTypeId, InServiceCompanyID, InServiceGroupID, LineViewFilterType);
    }
    int GetLineID(const QString& LineNo, const QString& ServiceDescription) { return Dm().GetLineID(LineNo, ServiceDescription); }
    IOrvoHuntGroupCancelPtr GetLineHuntGroupCancel(int LineID) { return Dm().GetLineHuntGroupCancel(LineID); }
    void SaveHuntGroupCancel(const IOrvoLine& Line) { Dm().SaveHuntGroupCancel(Line); }
    void GetCustomersByLine(int LineID, TStringTable& Table) { Dm().GetCustomersByLine(LineID, Table); }
    void LoadLineAssociatedStockList(int LineID, TStringTable& Table) { Dm().LoadLineAssociatedStockList(LineID, Table); }
    void LoadLineFreeMinutes(int LineID, TStringTable& Table) { Dm().LoadLineFreeMinutes(LineID, Table); }

private:
    TdmLines& Dm() const { return Module<TdmLines>(); }
};
