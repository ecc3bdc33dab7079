#include "un_MonitoringInit.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/custgroups/un_CustGroupSeams.h"

void RegisterMonitoringDomainClasses()
{
    // A person carries its CDR-export FTP destinations, loaded and saved with it.
    TPersonSeams::CdrFtp.NewList = [] { return NewCdrExportFtpSettingsList(); };
    TPersonSeams::CdrFtp.CopyList = [](const IOwnedItemList& Source, IOwnedItemList& Destination) {
        CopyOrvoCdrExportFtpSettingsList(Source, Destination);
    };
    TPersonSeams::CdrFtp.Load = [](int ContactID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().LoadCdrSettings(ContactID, -1, List);
    };
    TPersonSeams::CdrFtp.Save = [](int ContactID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().Save(ContactID, -1, List);
    };
    // So does a customer group.
    TCustGroupSeams::CdrFtp.NewList = [] { return NewCdrExportFtpSettingsList(); };
    TCustGroupSeams::CdrFtp.CopyList = [](const IOwnedItemList& Source, IOwnedItemList& Destination) {
        CopyOrvoCdrExportFtpSettingsList(Source, Destination);
    };
    TCustGroupSeams::CdrFtp.Load = [](int CustGroupID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().LoadCdrSettings(-1, CustGroupID, List);
    };
    TCustGroupSeams::CdrFtp.Save = [](int CustGroupID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().Save(-1, CustGroupID, List);
    };
    // The group form's "Cdr Export" page.
    TCustGroupSeams::CdrFtpPage.Create = [](QWidget* Parent) -> QWidget* { return TfrBasic::Create<TfrCdrExportFtpSettings>(Parent); };
    TCustGroupSeams::CdrFtpPage.GetCustGroupID = [](QWidget* Page) {
        return static_cast<TfrCdrExportFtpSettings*>(Page)->GetCustGroupID();
    };
    TCustGroupSeams::CdrFtpPage.SetCustGroupID = [](QWidget* Page, int CustGroupID) {
        static_cast<TfrCdrExportFtpSettings*>(Page)->SetCustGroupID(CustGroupID);
    };
    TCustGroupSeams::CdrFtpPage.SetList = [](QWidget* Page, const IOwnedItemListPtr& List) {
        static_cast<TfrCdrExportFtpSettings*>(Page)->SetCdrFTPAddresses(List);
    };
    TCustGroupSeams::CdrFtpPage.GetList = [](QWidget* Page) {
        return static_cast<TfrCdrExportFtpSettings*>(Page)->GetCdrFTPAddresses();
    };
}
