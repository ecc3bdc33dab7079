/*
 * Registers the customers hooks with the state watch, after those of parties, tasks and billing.
 * The hooks sit in several forms and seam classes, and each is passed with a text that names it.
 * Contracts(), Reporting() and Senddialogs() all start by calling Customers(), so its entries are
 * repeated when more than one of them runs.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of customers/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PartiesState.h"
#include "testing/watch/TasksCommsState.h"
#include "testing/watch/BillingState.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/form/fm_Customer.h"
#include "customers/form/un_CustomerFormSeams.h"
#include "customers/frames/fr_ViewTechnicianManagementConsoleForCust.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/personform/un_PersonFormSeams.h"
#include "customers/record/un_CustomerSeams.h"

namespace orvotest::watch {

inline void Customers()
{
    // Billing() calls Parties() too, and once more through Catalogue(), so a single call of
    // Customers() goes through the parties hooks at least three times.
    Parties();
    TasksComms();
    Billing();
    WatchHook("TfrViewTechnicianManagementConsoleForCust::ShowInBrowserHook", TfrViewTechnicianManagementConsoleForCust::ShowInBrowserHook);
    // ContactReports is a group of hooks watched member by member: a test that replaces only Save
    // touches one of these five entries and leaves the other four as they were.
    WatchHook("TPersonFormSeams::ContactReports.Create", TPersonFormSeams::ContactReports.Create);
    WatchHook("TPersonFormSeams::ContactReports.SetContactID", TPersonFormSeams::ContactReports.SetContactID);
    WatchHook("TPersonFormSeams::ContactReports.LoadData", TPersonFormSeams::ContactReports.LoadData);
    WatchHook("TPersonFormSeams::ContactReports.SetDefaultCustID", TPersonFormSeams::ContactReports.SetDefaultCustID);
    WatchHook("TPersonFormSeams::ContactReports.Save", TPersonFormSeams::ContactReports.Save);
    WatchHook("TfmCustomer::DevelopmentToolsAllowed", TfmCustomer::DevelopmentToolsAllowed);
    WatchHook("TCustomerFormSeams::CugFrameClass", TCustomerFormSeams::CugFrameClass);
    WatchHook("TfmViewCustomers::CustomerEditFormClass", TfmViewCustomers::CustomerEditFormClass);
    WatchHook("TCustomerSeams::BillingCollections", TCustomerSeams::BillingCollections);
    WatchHook("TCustomerSeams::RecordCreatedTask", TCustomerSeams::RecordCreatedTask);
    WatchHook("TfmCustAttachments::RefreshAttachments", TfmCustAttachments::RefreshAttachments);
    WatchHook("TfmCustAttachments::OpenDocument", TfmCustAttachments::OpenDocument);
    WatchHook("TAttachmentREST::ReadIntSetting", TAttachmentREST::ReadIntSetting);
    WatchHook("TAttachmentREST::ServerProfile", TAttachmentREST::ServerProfile);
    WatchHook("TAttachmentREST::CallTimeOutMs", TAttachmentREST::CallTimeOutMs);
}

} // namespace orvotest::watch
