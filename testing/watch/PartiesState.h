/*
 * Registers the hooks of the parties layer with the state watch, after Shell() has had its turn.
 * The hooks are held in seam classes, some directly and some as members of a group inside the
 * class. Catalogue(), Billing(), Customers() and Inventory() all call Parties(), and it has no
 * early return, so each entry goes through the whole list again.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of parties/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/ShellState.h"
#include "parties/companyform/un_CompanyFormSeams.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/officeform/un_OfficeFormSeams.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/telephones/un_TelephoneSeams.h"

namespace orvotest::watch {

// This function must not come to call a layer that rests on it. Catalogue(), for one, starts with
// Parties(), and with no run-once guard the two would call each other without end.
inline void Parties()
{
    Shell();
    // CdrFtp groups four hooks and CdrFtpPage, below, six. Each member has its own entry, so a
    // group that a test replaces only in part is still covered hook by hook.
    WatchHook("TCustGroupSeams::CdrFtp.NewList", TCustGroupSeams::CdrFtp.NewList);
    WatchHook("TCustGroupSeams::CdrFtp.CopyList", TCustGroupSeams::CdrFtp.CopyList);
    WatchHook("TCustGroupSeams::CdrFtp.Load", TCustGroupSeams::CdrFtp.Load);
    WatchHook("TCustGroupSeams::CdrFtp.Save", TCustGroupSeams::CdrFtp.Save);
    WatchHook("TCustGroupSeams::CdrFtpPage.Create", TCustGroupSeams::CdrFtpPage.Create);
    WatchHook("TCustGroupSeams::CdrFtpPage.SetContactID", TCustGroupSeams::CdrFtpPage.SetContactID);
    WatchHook("TCustGroupSeams::CdrFtpPage.GetCustGroupID", TCustGroupSeams::CdrFtpPage.GetCustGroupID);
    WatchHook("TCustGroupSeams::CdrFtpPage.SetCustGroupID", TCustGroupSeams::CdrFtpPage.SetCustGroupID);
    WatchHook("TCustGroupSeams::CdrFtpPage.SetList", TCustGroupSeams::CdrFtpPage.SetList);
    WatchHook("TCustGroupSeams::CdrFtpPage.GetList", TCustGroupSeams::CdrFtpPage.GetList);
    WatchHook("TCustGroupSeams::PickCustomerAccounts", TCustGroupSeams::PickCustomerAccounts);
    WatchHook("TCustGroupSeams::ShowCustGroupReports", TCustGroupSeams::ShowCustGroupReports);
    WatchHook("TCustGroupSeams::NotifyCustGroupChanged", TCustGroupSeams::NotifyCustGroupChanged);
    WatchHook("TCompanyFormSeams::CountryDescription", TCompanyFormSeams::CountryDescription);
    WatchHook("TCompanyFormSeams::PickCountry", TCompanyFormSeams::PickCountry);
    WatchHook("TCompanyFormSeams::LineNoAndService", TCompanyFormSeams::LineNoAndService);
    WatchHook("TCompanyFormSeams::PickReminderLine", TCompanyFormSeams::PickReminderLine);
    WatchHook("TTelephoneSeams::CountryNameForCode", TTelephoneSeams::CountryNameForCode);
    WatchHook("TTelephoneSeams::PickCountryForTelNo", TTelephoneSeams::PickCountryForTelNo);
    // TPersonSeams repeats the ten CdrFtp and CdrFtpPage members of TCustGroupSeams. Only the
    // class in front tells the two sets apart, so the text and the expression must both name the
    // right one.
    WatchHook("TPersonSeams::CdrFtp.NewList", TPersonSeams::CdrFtp.NewList);
    WatchHook("TPersonSeams::CdrFtp.CopyList", TPersonSeams::CdrFtp.CopyList);
    WatchHook("TPersonSeams::CdrFtp.Load", TPersonSeams::CdrFtp.Load);
    WatchHook("TPersonSeams::CdrFtp.Save", TPersonSeams::CdrFtp.Save);
    WatchHook("TPersonSeams::CdrFtpPage.Create", TPersonSeams::CdrFtpPage.Create);
    WatchHook("TPersonSeams::CdrFtpPage.SetContactID", TPersonSeams::CdrFtpPage.SetContactID);
    WatchHook("TPersonSeams::CdrFtpPage.GetCustGroupID", TPersonSeams::CdrFtpPage.GetCustGroupID);
    WatchHook("TPersonSeams::CdrFtpPage.SetCustGroupID", TPersonSeams::CdrFtpPage.SetCustGroupID);
    WatchHook("TPersonSeams::CdrFtpPage.SetList", TPersonSeams::CdrFtpPage.SetList);
    WatchHook("TPersonSeams::CdrFtpPage.GetList", TPersonSeams::CdrFtpPage.GetList);
    WatchHook("TPersonSeams::CustomerCPAConsumerTypeID", TPersonSeams::CustomerCPAConsumerTypeID);
    WatchHook("TOfficeFormSeams::BankAccountTypeFrame", TOfficeFormSeams::BankAccountTypeFrame);
    WatchHook("TOfficeFormSeams::CustomerNameAndNo", TOfficeFormSeams::CustomerNameAndNo);
    WatchHook("TOfficeFormSeams::PickStockAccount", TOfficeFormSeams::PickStockAccount);
}

} // namespace orvotest::watch
