#include "un_MonitoringInit.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "parties/persons/un_PersonSeams.h"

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
}
