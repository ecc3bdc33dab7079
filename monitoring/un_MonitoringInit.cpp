#include "un_MonitoringInit.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "monitoring/temptrigger/fr_MtnTempTriggerInfo.h"
#include "monitoring/temptrigger/un_TempTriggerSeam.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/custgroups/un_CustGroupSeams.h"

// Named rather than file-local: the library's files are compiled in batches.
namespace MonitoringInit {
// The destinations of a person (ForGroup false) or of a customer group.
TPersonSeams::TCdrFtpHooks CdrFtpHooks(bool ForGroup)
{
    TPersonSeams::TCdrFtpHooks hooks;
    hooks.NewList = &NewCdrExportFtpSettingsList;
    hooks.CopyList = &CopyOrvoCdrExportFtpSettingsList;
    hooks.Load = [ForGroup](int OwnerID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().LoadCdrSettings(ForGroup ? -1 : OwnerID, ForGroup ? OwnerID : -1, List);
    };
    hooks.Save = [ForGroup](int OwnerID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().Save(ForGroup ? -1 : OwnerID, ForGroup ? OwnerID : -1, List);
    };
    return hooks;
}
} // namespace MonitoringInit

void RegisterMonitoringDomainClasses()
{
    // A person and a customer group carry their CDR-export FTP destinations,
    // loaded and saved with them.
    TPersonSeams::CdrFtp = MonitoringInit::CdrFtpHooks(false);
    TCustGroupSeams::CdrFtp = MonitoringInit::CdrFtpHooks(true);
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
    // The line form's "MTN Temp Trigger" tab.
    TTempTriggerSeam::CreateFrame = [](QWidget* Owner) -> QWidget* {
        auto* frame = TfrBasic::Create<TfrMtnTempTriggerInfo>(Owner);
        frame->CheckViewPerm();
        return frame;
    };
    TTempTriggerSeam::Load = [](QWidget* Frame, int LineID) { static_cast<TfrMtnTempTriggerInfo*>(Frame)->Load(LineID); };
    TTempTriggerSeam::Applicable = [](QWidget* Frame) {
        return static_cast<TfrMtnTempTriggerInfo*>(Frame)->TempTriggerInfo().Applicable;
    };
    TTempTriggerSeam::TrySubmitPort = [](QWidget* Frame) { static_cast<TfrMtnTempTriggerInfo*>(Frame)->TrySubmitPort(); };
}
