/*
 * Lets the user put together one report subscription and stores it, or leaves the storing to the
 * caller. The choices form a chain: setting the customer refills the services, a change of service
 * refills the reports, a change of report refills the formats, and the end of the chain decides
 * whether "&Add" is enabled. The refills block the signals of the combo they fill and then call
 * the next step themselves, so that each step sees a finished list. The report helper supplies the
 * reports, the formats and the valid pairs of both.
 */
#include "fm_ContactReport.h"
#include "dm_CustBillingReports.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/persons/un_CustContact.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Carries the ID -1, so GetServiceID gives the same answer for this entry as for no choice.
const QString AllServices = QStringLiteral("<all>");

void SetupPicker(TkvxLabelEditButtonXID& Picker, const QString& Caption, TSecureAction* Action)
{
    Picker.LabelControl().SetCaption(Caption);
    // The text can't be typed over, so it changes just through code, which sets the ID along with
    // it.
    Picker.EditControl().SetReadOnly(true);
    Picker.ButtonControl().SetCaption(QStringLiteral("..."));
    Picker.SetAction(Action);
}

} // namespace

TfmContactReport::TfmContactReport(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmContactReport"));
    setWindowTitle(QStringLiteral("Add Report"));
    actSave->setText(QStringLiteral("&Add"));
    actUndo->SetVisible(false);
    HidePreview();
    actSelectContact = NewSecureAction(ActionList1, "actSelectContact", QStringLiteral("..."), {}, [this] { SelectContact(); });
    actSelectCustomer = NewSecureAction(ActionList1, "actSelectCustomer", QStringLiteral("..."), {}, [this] { SelectCustomer(); });

    using namespace ui::layout;
    Column{Widget<TkvxLabelEditButtonXID>{&lebContact, "lebContact"}.MinWidth(320),
           Widget<TkvxLabelEditButtonXID>{&lebCustomer, "lebCustomer"}.MinWidth(320),
           Form{{"Service:", Combo{&cbService, "cbService"}},
                {"Report:", Combo{&cboReport, "cboReport"}},
                {"Format:", Combo{&cboReportFormat, "cboReportFormat"}}},
           Stretch()}
        .AddTo(MainLayout());
    SetupPicker(*lebContact, QStringLiteral("Contact: "), actSelectContact);
    SetupPicker(*lebCustomer, QStringLiteral("Customer: "), actSelectCustomer);

    ui::Connect(cbService, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { InitReports(); });
    ui::Connect(cboReport, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ReportChanged(); });
    ui::Connect(cboReportFormat, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateAddState(); });

    // InitReports and ReportChanged dereference the helper, so it has to exist before either runs.
    // Connecting the signals above doesn't call them yet.
    FTReportHelper = std::make_unique<un_ReportHelper::TReportHelper>();
}

TfmContactReport::~TfmContactReport() = default;

void TfmContactReport::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    // Both pickers start disabled; a caller enables the one the user may change.
    SetContactSelectable(false);
    SetCustomerSelectable(false);
    auto& dm = FTReportHelper->dmBillingReports();
    Formats().Clear();
    dm.ForEachRow(*dm.qryViewReportFormats, [this](db::DataSet& d) {
        Formats().Add(d.FieldByName(QStringLiteral("Format")).AsString(), d.FieldByName(QStringLiteral("FormatId")).AsInteger());
    });
    // No report is chosen yet, so this leaves the format combo empty and "&Add" disabled.
    ReportChanged();
    FTReportHelper->Load(-1);
    InitReports();
}

TOrvoIDStringList& TfmContactReport::Services()
{
    if (!FServices)
        FServices = std::make_unique<TOrvoIDStringList>();
    return *FServices;
}

TOrvoIDStringList& TfmContactReport::Formats()
{
    if (!FFormat)
        FFormat = std::make_unique<TOrvoIDStringList>();
    return *FFormat;
}

void TfmContactReport::SetContactID(int Value)
{
    // On a fresh form SetContactID(-1) ends here and leaves the text of the edit untouched.
    if (Value == FContactID)
        return;
    FContactID = Value;
    QString text;
    if (Value != -1) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(Value);
        QStringList names{person->GetLastName(), person->GetFirstName()};
        // Drops empty name parts before joining: "Smith" and "Ann" give "Smith, Ann", while
        // "Smith" and an empty first name give "Smith" without a dangling comma.
        names.removeAll(QString());
        text = names.join(QStringLiteral(", "));
    }
    lebContact->SetID(Value);
    lebContact->EditControl().SetText(text);
    UpdateAddState();
}

void TfmContactReport::SetCustID(int Value)
{
    if (Value != FCustID) {
        FCustID = Value;
        QString text;
        if (Value != -1) {
            QString acctNo, acctName;
            TOrvoCustomers().GetAcctNoAcctName(Value, acctNo, acctName);
            text = acctName + QStringLiteral(" (") + acctNo + QLatin1Char(')');
        }
        lebCustomer->SetID(Value);
        lebCustomer->EditControl().SetText(text);
    }
    // The services follow the customer in every case.
    Services().Clear();
    // Without a customer the list stays empty and doesn't even offer "<all>". With one, "<all>"
    // goes in after loading, to stand first.
    if (FCustID != -1) {
        TOrvoCustomers().GetCustServices(FCustID, Services());
        Services().Insert(AllServices, -1, 0);
    }
    Services().AssignTo(*cbService);
    // Called outright because filling the combo need not change its index, and then no signal
    // would come. It also brings "&Add" up to date for the new customer, by way of ReportChanged.
    InitReports();
}

// Reads FServices itself, since Services() would create the list and can't be called from a const
// method. Before the list exists the answer is -1.
int TfmContactReport::GetServiceID() const { return FServices ? fn::IDFromComboBox(cbService, *FServices) : -1; }

void TfmContactReport::SetServiceID(int Value)
{
    {
        // Blocked so that InitReports runs once, from the call below, and not a second time
        // through the signal.
        const QSignalBlocker block(cbService);
        cbService->setCurrentIndex(Services().GetIndexOfID(Value));
    }
    InitReports();
}

void TfmContactReport::InitReports()
{
    {
        // Clearing and filling would otherwise run ReportChanged on a half-built list.
        const QSignalBlocker block(cboReport);
        cboReport->clear();
        auto& dm = FTReportHelper->dmBillingReports();
        dm.qryViewCustReportsForREST->ParamByName(un_ReportHelper::TdmBillingReports::ExcludeItemisedCallsSummary).SetValue(false);
        dm.ForEachRow(*dm.qryViewCustReportsForREST, [this](db::DataSet& d) {
            cboReport->addItem(d.FieldByName(QStringLiteral("Description")).AsString(), d.FieldByName(QStringLiteral("id")).AsInteger());
        });
        // Qt selects the first item added to an empty combo, so the selection is removed again to
        // make the user choose a report. A report chosen before a change of service is therefore
        // lost.
        cboReport->setCurrentIndex(-1);
    }
    ReportChanged();
}

int TfmContactReport::GetReportID() const
{
    return cboReport->currentIndex() < 0 ? -1 : cboReport->currentData(OrvoIDRole).toInt();
}

void TfmContactReport::ReportChanged()
{
    // Remembered before clearing, so the format survives a change of report where it can. With
    // format 2 chosen, a new report that allows 1 and 2 keeps 2; one that allows just 1 makes
    // findData return -1, which leaves no format chosen and "&Add" disabled.
    const int before = GetFormatID();
    {
        const QSignalBlocker block(cboReportFormat);
        cboReportFormat->clear();
        const int report = GetReportID();
        if (report > 0) {
            const auto& pairs = FTReportHelper->GetReportFormatList();
            // Walks the formats, not the pairs, so the combo keeps the order in which the formats
            // were loaded.
            for (int i = 0; i < Formats().Count(); ++i) {
                const int format = Formats().GetObjectID(i);
                if (pairs.IndexOfEntry(report, format) >= 0)
                    cboReportFormat->addItem(Formats().GetDescriptionValue(i), format);
            }
        }
        cboReportFormat->setCurrentIndex(cboReportFormat->findData(before, OrvoIDRole));
    }
    UpdateAddState();
}

int TfmContactReport::GetFormatID() const
{
    return cboReportFormat->currentIndex() < 0 ? -1 : cboReportFormat->currentData(OrvoIDRole).toInt();
}

void TfmContactReport::SetReportFormatID(int Value)
{
    // Finds just the formats listed for the chosen report, so the report has to be chosen first;
    // any other value clears the selection.
    cboReportFormat->setCurrentIndex(cboReportFormat->findData(Value, OrvoIDRole));
    UpdateAddState();
}

bool TfmContactReport::GetContactSelectable() const { return lebContact->isEnabled(); }

void TfmContactReport::SetContactSelectable(bool Value)
{
    lebContact->SetEnabled(Value);
    actSelectContact->SetEnabled(Value);
}

bool TfmContactReport::GetCustomerSelectable() const { return lebCustomer->isEnabled(); }

void TfmContactReport::SetCustomerSelectable(bool Value)
{
    lebCustomer->SetEnabled(Value);
    actSelectCustomer->SetEnabled(Value);
}

QString TfmContactReport::GetService() const { return cbService->currentIndex() < 0 ? QString() : cbService->currentText(); }
QString TfmContactReport::GetReportType() const { return cboReport->currentIndex() < 0 ? QString() : cboReport->currentText(); }
QString TfmContactReport::GetReportFormat() const
{
    return cboReportFormat->currentIndex() < 0 ? QString() : cboReportFormat->currentText();
}

void TfmContactReport::SetupForNewContact()
{
    // Has to come before the text is set, because a change to -1 empties the edit.
    SetContactID(-1);
    lebContact->EditControl().SetText(QStringLiteral("<New Contact>"));
    SetContactSelectable(false);
}

void TfmContactReport::UpdateAddState()
{
    // The service isn't tested, as -1 is a valid choice meaning all services.
    actSave->SetEnabled(FContactID > 0 && FCustID > 0 && GetReportID() > 0 && GetFormatID() > 0);
}

void TfmContactReport::Save()
{
    // Checked afresh, so a direct call of Save with an incomplete choice stores nothing and leaves
    // the dialog open.
    UpdateAddState();
    if (!actSave->GetEnabled())
        return;
    // An exception raised here skips both the storing and the base Save that closes the dialog.
    if (OnBeforeAdd)
        OnBeforeAdd();
    // Person 7, customer 42, "<all>", report 3 and format 1 are sent as (7, 42, -1, 3, 1, true).
    if (FStoreOnAdd)
        TdmCustBillingReports().UpdateContactReport(FContactID, FCustID, GetServiceID(), GetReportID(), GetFormatID(), true);
    TfmBasicEdit::Save();
}

void TfmContactReport::SelectContact()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    picker->SetShowOwnerCustomersOnly(false);
    // With a customer chosen, the search starts with that customer's account number, which the
    // user can still change.
    if (FCustID > 0) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(FCustID);
        picker->SetSearchColumn(QStringLiteral("A/c No"));
        picker->SetSearchText(customer->GetAcctNo());
    }
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetContactID(picker->GetSelectedID());
}

void TfmContactReport::SelectCustomer()
{
    std::unique_ptr<TfmViewCustomers> picker(TfmBasic::Create<TfmViewCustomers>());
    // Passes the current person as the filter, -1 while none is chosen. A cancel keeps the
    // customer and the lists that depend on it.
    picker->SetFilterContactID(FContactID);
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetCustID(picker->GetSelectedID());
}
