#pragma once
// CDR export FTP destinations: per person or customer group, the FTP servers
// the server's CDR export delivers to, and under each the outbound services
// whose CDRs go there with their daily and reconciliation flags. Each object
// carries a modified status that the save acts on.
//
// The FTP password is held here in clear, as the peer needs it; it is sealed
// only where it is stored (see dm_CdrExportFtpSettings) and never shown.
//
//   IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
//   auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(list->Add());
//   ftp->SetFtpAddress("ftp.example.net");
//   ftp->SetModifiedStatus(TModifiedStatus::Inserted);
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_OrvoLists.h"

class IOrvoServiceCdrExportFtpSettings : public virtual IOrvoModifiedStatus {
public:
    static inline const QUuid IID{QStringLiteral("{8B2E5D71-3C94-4A0F-9E61-2F7D4B8C1A35}")};
    // Below 1 until stored.
    virtual int GetId() const = 0;
    virtual void SetId(int Value) = 0;
    // The destination's ID.
    virtual int GetCdrExportFtpSettingsID() const = 0;
    virtual void SetCdrExportFtpSettingsID(int Value) = 0;
    virtual int GetOutServiceID() const = 0;
    virtual void SetOutServiceID(int Value) = 0;
    // The outbound service's name.
    virtual QString GetOutService() const = 0;
    virtual void SetOutService(const QString& Value) = 0;
    // Receive reconciliation files.
    virtual bool GetRecon() const = 0;
    virtual void SetRecon(bool Value) = 0;
    // Receive daily files.
    virtual bool GetDaily() const = 0;
    virtual void SetDaily(bool Value) = 0;
};
using IOrvoServiceCdrExportFtpSettingsPtr = std::shared_ptr<IOrvoServiceCdrExportFtpSettings>;

class IOrvoCdrExportFtpSettings : public virtual IOrvoModifiedStatus {
public:
    static inline const QUuid IID{QStringLiteral("{4F9A1C83-6D27-4E5B-B0A8-7C3E2D91F046}")};
    // 0 or below until stored.
    virtual int GetId() const = 0;
    virtual void SetId(int Value) = 0;
    virtual QString GetFtpAddress() const = 0;
    virtual void SetFtpAddress(const QString& Value) = 0;
    virtual qint16 GetFtpPort() const = 0;
    virtual void SetFtpPort(qint16 Value) = 0;
    virtual QString GetFtpUserName() const = 0;
    virtual void SetFtpUserName(const QString& Value) = 0;
    // The clear password.
    virtual QString GetFtpPassword() const = 0;
    virtual void SetFtpPassword(const QString& Value) = 0;
    virtual QString GetFtpFolder() const = 0;
    virtual void SetFtpFolder(const QString& Value) = 0;
    // Active rather than passive FTP.
    virtual bool GetftpActiveMode() const = 0;
    virtual void SetftpActiveMode(bool Value) = 0;
    // The owned list of IOrvoServiceCdrExportFtpSettings, made on first read.
    virtual IOwnedItemListPtr GetServices() = 0;
};
using IOrvoCdrExportFtpSettingsPtr = std::shared_ptr<IOrvoCdrExportFtpSettings>;

// Base of both value classes: the modified status, Unchanged when new.
class TOrvoCdrExportFtpSettingsBaseItem : public TInterfacedObject, public virtual IOrvoModifiedStatus {
public:
    TModifiedStatus GetModifiedStatus() const override { return FModifiedStatus; }
    void SetModifiedStatus(TModifiedStatus Value) override { FModifiedStatus = Value; }

private:
    TModifiedStatus FModifiedStatus = TModifiedStatus::Unchanged;
};

class TOrvoCdrExportFtpSettingsService : public TOrvoCdrExportFtpSettingsBaseItem,
                                         public virtual IOrvoServiceCdrExportFtpSettings {
public:
    int GetId() const override { return FId; }
    void SetId(int Value) override { FId = Value; }
    int GetCdrExportFtpSettingsID() const override { return FCdrExportFtpSettingsID; }
    void SetCdrExportFtpSettingsID(int Value) override { FCdrExportFtpSettingsID = Value; }
    int GetOutServiceID() const override { return FOutServiceID; }
    void SetOutServiceID(int Value) override { FOutServiceID = Value; }
    QString GetOutService() const override { return FOutService; }
    void SetOutService(const QString& Value) override { FOutService = Value; }
    bool GetRecon() const override { return FRecon; }
    void SetRecon(bool Value) override { FRecon = Value; }
    bool GetDaily() const override { return FDaily; }
    void SetDaily(bool Value) override { FDaily = Value; }

private:
    int FId = 0;
    int FCdrExportFtpSettingsID = 0;
    int FOutServiceID = 0;
    QString FOutService;
    bool FRecon = false;
    bool FDaily = false;
};

class TOrvoCdrExportFtpSettings : public TOrvoCdrExportFtpSettingsBaseItem, public virtual IOrvoCdrExportFtpSettings {
public:
    int GetId() const override { return FId; }
    void SetId(int Value) override { FId = Value; }
    QString GetFtpAddress() const override { return FFtpAddress; }
    void SetFtpAddress(const QString& Value) override { FFtpAddress = Value; }
    qint16 GetFtpPort() const override { return FFtpPort; }
    void SetFtpPort(qint16 Value) override { FFtpPort = Value; }
    QString GetFtpUserName() const override { return FFtpUserName; }
    void SetFtpUserName(const QString& Value) override { FFtpUserName = Value; }
    QString GetFtpPassword() const override { return FFtpPassword; }
    void SetFtpPassword(const QString& Value) override { FFtpPassword = Value; }
    QString GetFtpFolder() const override { return FFtpFolder; }
    void SetFtpFolder(const QString& Value) override { FFtpFolder = Value; }
    bool GetftpActiveMode() const override { return FftpActiveMode; }
    void SetftpActiveMode(bool Value) override { FftpActiveMode = Value; }
    IOwnedItemListPtr GetServices() override;

protected:
    // The services list; a subclass may hand out one of its own kind.
    virtual IOwnedItemListPtr CreateServices();

private:
    int FId = 0;
    QString FFtpAddress;
    qint16 FFtpPort = 0;
    QString FFtpUserName;
    QString FFtpPassword;
    QString FFtpFolder;
    bool FftpActiveMode = false;
    IOwnedItemListPtr FServices;
};

// A new, empty list of destinations (items TOrvoCdrExportFtpSettings).
IOwnedItemListPtr NewCdrExportFtpSettingsList();

// Id, CdrExportFtpSettingsID, OutServiceID, OutService, Recon, Daily, then the
// modified status.
void CopyOrvoServiceCdrExportFtpSettings(const IOrvoServiceCdrExportFtpSettings& Source,
                                         IOrvoServiceCdrExportFtpSettings& Destination);
// FtpAddress, FtpPort, FtpUserName, FtpPassword, FtpFolder, ftpActiveMode, Id
// and the modified status; then the destination's services are emptied and
// one copy of each source service added, in order.
void CopyOrvoCdrExportFtpSettings(IOrvoCdrExportFtpSettings& Source, IOrvoCdrExportFtpSettings& Destination);
// Empties Destination and adds a copy of every destination of Source, in order.
void CopyOrvoCdrExportFtpSettingsList(const IOwnedItemList& Source, IOwnedItemList& Destination);
