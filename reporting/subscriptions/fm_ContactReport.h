#pragma once
// "Add Report": one report subscription of a person for a customer account,
// an outbound service (or "<all>"), a report of the reporting service's
// catalogue and one of the formats valid for it. "&Add" is enabled once
// person, customer, report and format are chosen; it stores the subscription
// (selected) unless the caller stores it itself, and closes with OK.
//
//   std::unique_ptr<TfmContactReport> f(TfmBasic::Create<TfmContactReport>());
//   f->SetContactSelectable(false);
//   f->SetCustID(custID);
//   f->SetContactID(contactID);
//   f->OnBeforeAdd = [&] { refuseDuplicates(*f); };   // may raise: nothing is stored
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetServiceID(), f->GetReportID(), f->GetFormatID());
#include "shell/base/fm_BasicEdit.h"

#include <functional>
#include <memory>

class QComboBox;
class TOrvoIDStringList;
class TkvxLabelEditButtonXID;
namespace un_ReportHelper {
class TReportHelper;
}

class TfmContactReport : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmContactReport(QWidget* AOwner = nullptr);
    ~TfmContactReport() override;

    int GetContactID() const { return FContactID; }
    void SetContactID(int Value);
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    // -1 for "<all>" or nothing chosen.
    int GetServiceID() const;
    void SetServiceID(int Value);
    int GetReportID() const;
    int GetFormatID() const;
    void SetReportFormatID(int Value);
    bool GetContactSelectable() const;
    void SetContactSelectable(bool Value);
    bool GetCustomerSelectable() const;
    void SetCustomerSelectable(bool Value);
    // The texts shown, empty when nothing is chosen.
    QString GetService() const;
    QString GetReportType() const;
    QString GetReportFormat() const;

    // No person yet: "<New Contact>", not selectable.
    void SetupForNewContact();

    // Whether "&Add" stores the subscription itself (on by default); a caller
    // that stores it after checks of its own turns it off.
    bool GetStoreOnAdd() const { return FStoreOnAdd; }
    void SetStoreOnAdd(bool Value) { FStoreOnAdd = Value; }
    // Runs on "&Add" before anything is stored; raising keeps the dialog open.
    std::function<void()> OnBeforeAdd;

    void Save() override;

protected:
    void AfterConstruction() override;

public:

    TkvxLabelEditButtonXID* lebContact = nullptr;
    TkvxLabelEditButtonXID* lebCustomer = nullptr;
    QComboBox* cbService = nullptr;
    QComboBox* cboReport = nullptr;
    QComboBox* cboReportFormat = nullptr;
    TSecureAction* actSelectContact = nullptr;
    TSecureAction* actSelectCustomer = nullptr;

private:
    void InitReports();
    void ReportChanged();
    void SelectContact();
    void SelectCustomer();
    void UpdateAddState();
    TOrvoIDStringList& Services();
    TOrvoIDStringList& Formats();

    int FContactID = -1;
    int FCustID = -1;
    bool FStoreOnAdd = true;
    std::unique_ptr<un_ReportHelper::TReportHelper> FTReportHelper;
    std::unique_ptr<TOrvoIDStringList> FServices;
    std::unique_ptr<TOrvoIDStringList> FFormat;
};
