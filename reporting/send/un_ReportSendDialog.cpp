/*
 * Shows one send dialog set to its fax or e-mail page and, on OK, copies that page's entries into
 * the report's fax job or mail message. RunReportSendDialog is reached through
 * TrptBasic::SendDialogHook once InstallReportSendDialog has set it.
 */
#include "un_ReportSendDialog.h"
#include "core/system/un_EmailUtils.h"
#include "reporting/bases/rpt_Customer.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "senddialogs/fm_Fax.h"
#include <memory>

namespace {


} // namespace

bool RunReportSendDialog(TrptBasic& Report, TOrvoReportDestination Destination)
{
    std::unique_ptr<TfmBasicSend> dialog(TfmBasic::Create<TfmBasicSend>());
    const bool fax = Destination == TOrvoReportDestination::rdFax;
    dialog->SetFormType(fax ? TFormType::ftFax : TFormType::ftEMail);
    if (fax)
        if (auto* customer = dynamic_cast<TrptCustomer*>(&Report)) dialog->CustID = customer->GetCustomerID();
    // The report is first written to below this line, so a cancel leaves its destination, batch
    // flag and message as they were.
    if (dialog->ShowModal() != ui::ModalResult::mrOk) return false;
    Report.Batch = false;
    Report.Destination = Destination;
    if (fax) {
        TfmFax& page = *dialog->FaxForm();
        TOrvoFaxInfo& info = Report.FaxInfo();
        info.SetRecipientList(page.RecipientList());
        info.SetDeliveryTime(page.DeliveryTime());
        info.HighRes = page.GetHighRes();
        return true;
    }
    TfmEmail& page = *dialog->EmailForm();
    TMailMessage& message = Report.Email();
    message.Subject = page.GetSubject();
    // Lines "a" and "b" become "a\nb", with no line break after the last one.
    message.Body = page.GetBodyText().join(u'\n');
    message.Recipients = EmailTextToAddresses(page.GetToAddress());
    message.CCList = EmailTextToAddresses(page.GetCcAddress());
    message.BccList = EmailTextToAddresses(page.GetBccAddress());
    return true;
}

void InstallReportSendDialog() { TrptBasic::SendDialogHook = &RunReportSendDialog; }
