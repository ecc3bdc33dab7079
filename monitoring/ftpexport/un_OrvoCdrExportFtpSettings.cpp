/*
 * Builds the owned lists behind the FTP destinations and copies destinations deeply, services
 * included. A list copy goes through the destination copy, which in turn copies each service, so
 * source and target lists end up with separate item objects. The target's own list creates every
 * item through Add, and the copy then fills it field by field.
 */
#include "un_OrvoCdrExportFtpSettings.h"

IOwnedItemListPtr TOrvoCdrExportFtpSettings::GetServices()
{
    // Creation waits for the first read, so a subclass's CreateServices is the one that runs;
    // later reads return the same list.
    if (!FServices)
        FServices = CreateServices();
    return FServices;
}

IOwnedItemListPtr TOrvoCdrExportFtpSettings::CreateServices()
{
    return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoCdrExportFtpSettingsService>());
}

IOwnedItemListPtr NewCdrExportFtpSettingsList()
{
    return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoCdrExportFtpSettings>());
}

void CopyOrvoServiceCdrExportFtpSettings(const IOrvoServiceCdrExportFtpSettings& Source,
                                         IOrvoServiceCdrExportFtpSettings& Destination)
{
    Destination.SetId(Source.GetId());
    Destination.SetCdrExportFtpSettingsID(Source.GetCdrExportFtpSettingsID());
    Destination.SetOutServiceID(Source.GetOutServiceID());
    Destination.SetOutService(Source.GetOutService());
    Destination.SetRecon(Source.GetRecon());
    Destination.SetDaily(Source.GetDaily());
    Destination.SetModifiedStatus(Source.GetModifiedStatus());
}

// Source cannot be const, because reading its services may create their list.
void CopyOrvoCdrExportFtpSettings(IOrvoCdrExportFtpSettings& Source, IOrvoCdrExportFtpSettings& Destination)
{
    Destination.SetFtpAddress(Source.GetFtpAddress());
    Destination.SetFtpPort(Source.GetFtpPort());
    Destination.SetFtpUserName(Source.GetFtpUserName());
    Destination.SetFtpPassword(Source.GetFtpPassword());
    Destination.SetFtpFolder(Source.GetFtpFolder());
    Destination.SetftpActiveMode(Source.GetftpActiveMode());
    Destination.SetId(Source.GetId());
    // The status travels unchanged, so a copy of a pending insert or delete is still pending.
    Destination.SetModifiedStatus(Source.GetModifiedStatus());
    const IOwnedItemListPtr from = Source.GetServices();
    const IOwnedItemListPtr to = Destination.GetServices();
    // With one shared list, Clear would destroy the services before they were copied.
    if (from == to)
        return;
    to->Clear();
    for (int i = 0; i < from->Count(); ++i)
        CopyOrvoServiceCdrExportFtpSettings(*IntfCast<IOrvoServiceCdrExportFtpSettings>(from->Item(i)),
                                            *IntfCast<IOrvoServiceCdrExportFtpSettings>(to->Add()));
}

void CopyOrvoCdrExportFtpSettingsList(const IOwnedItemList& Source, IOwnedItemList& Destination)
{
    // Copying a list onto itself must stop here, or Clear would empty the source too.
    if (&Source == &Destination)
        return;
    Destination.Clear();
    for (int i = 0; i < Source.Count(); ++i)
        CopyOrvoCdrExportFtpSettings(*IntfCast<IOrvoCdrExportFtpSettings>(Source.Item(i)),
                                     *IntfCast<IOrvoCdrExportFtpSettings>(Destination.Add()));
}
