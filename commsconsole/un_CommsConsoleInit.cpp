/*
 * Makes the console known to the main window and supplies the functions it calls to edit a
 * customer or a person, so the console window itself needs no knowledge of those forms.
 */
#include "un_CommsConsoleInit.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/un_CommsConsoleCustomerEdit.h"
#include "customers/form/fm_Customer.h"
#include "customers/personform/fm_CustContact.h"
#include "shell/startup/fm_Main.h"
#include "platform/ui/ui_Modal.h"

void RegisterCommsConsoleForms()
{
    RegisterCommsConsoleBenchClasses();
    TfmMain::RegisterFormClass(QStringLiteral("TfmCommsConsole"), [] { return TfmBasic::Create<TfmCommsConsole>(); });
    // Returns false when the form reports no change, and the console then leaves its row alone.
    // Otherwise the form's values are copied into the list item while the form still exists.
    TfmCommsConsole::EditCustomer = [](TOrvoCommsConsoleCustItem& Customer) {
        std::unique_ptr<TfmCustomer> f(TfmBasic::Create<TfmCustomer>());
        if (!f->ShowInMode(TUpdateKind::ukModify, Customer.CustID))
            return false;
        AssignCommsConsoleCustomer(Customer, *f);
        return true;
    };
    TfmCommsConsole::EditContact = [](int ContactID) {
        std::unique_ptr<TfmCustContact> f(TfmBasic::Create<TfmCustContact>());
        return f->ShowInMode(TUpdateKind::ukModify, ContactID);
    };
}
