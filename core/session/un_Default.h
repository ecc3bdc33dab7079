#pragma once
// Settings store and server clock: the settings of dbo.Defaults by key (read
// through the lookup registry's cached list), converted to integers, money,
// date-times or text with a fallback, and the database server's date and time
// followed with the local clock plus the measured offset.
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_Identity.h"
#include "core/domain/un_Nullable.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QObject>
#include <functional>

class IOwnedItemList;
using IOwnedItemListPtr = std::shared_ptr<IOwnedItemList>;

// The domain interface of one settings row as the settings window edits it
// (IOrvoDefault); its class is registered by the shell.
inline const QUuid IID_IOrvoDefault{QStringLiteral("{F2AB0F0F-677B-4610-9775-43E377E9BF64}")};

// ---- one settings row as held in the registry's list

class IDefault : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{CCC2F069-A55E-487D-8456-E2D12433BB02}")};
    virtual QString getValue() const = 0;
    virtual void setValue(const QString& Value) = 0;
};
using IDefaultPtr = std::shared_ptr<IDefault>;

class TDefaultInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TDefault : public TIdentityDescription, public virtual IDefault {
public:
    using TIdentityDescription::TIdentityDescription;
    QString getValue() const override { return FValue; }
    void setValue(const QString& Value) override { FValue = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FValue;
};

// ---- the server-synced clock

// Follows the server's time with the local clock plus the offset measured at
// the last synchronisation; synchronises again after RefreshSeconds or when
// the workstation's clock jumps (seen against the monotonic clock, or told
// through NotifyTimeChanged).
class TDBServerSyncedDateTime : public QObject {
public:
    using TServerRead = std::function<rtl::TDateTime()>;
    // The clocks it reads; tests replace them.
    struct TClocks {
        std::function<rtl::TDateTime()> LocalNow;
        std::function<qint64()> MonotonicMs;
    };
    static TClocks& Clocks();
    static void ResetClocks();

    explicit TDBServerSyncedDateTime(TServerRead ServerRead, QObject* AOwner = nullptr);

    rtl::TDateTime DateTime();
    bool GetSynced();                       // false once the synchronisation is due
    void SetSynced(bool Value) { FSynced = Value; }
    int GetRefreshSeconds() const { return FRefreshSeconds; }
    void SetRefreshSeconds(int Value) { FRefreshSeconds = Value; }
    void ResyncServerDateTime() { FSynced = false; }
    // The workstation's clock was set.
    void NotifyTimeChanged() { FSynced = false; }

private:
    bool ClockJumped() const;
    TServerRead FServerRead;
    bool FSynced = false;
    double FOffset = 0;
    rtl::TDateTime FLastCheckedServerDT{0};
    rtl::TDateTime FLastCheckedLocalDT{0};
    qint64 FLastCheckedMonotonicMs = 0;
    int FRefreshSeconds = 1800;
};

// ---- data module of the settings

class TdmDefaults : public TdmData {
public:
    TdmDefaults();
    ~TdmDefaults() override;

    db::Query* qryGetDefault = nullptr;
    db::Query* qryViewDefaults = nullptr;
    db::StoredProc* spGetDefaultValue = nullptr;
    db::StoredProc* spGetID = nullptr;
    db::StoredProc* spCurrentMonth = nullptr;
    db::StoredProc* spLastClosedOffMonth = nullptr;
    db::StoredProc* spCurrentDateTime = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;

    // The value straight from the server; empty when missing or null.
    void GetDefaultValue(const QString& Str, QString& S);
    // Strict: EDefaultValueNotFound for a missing or empty value, ENotNumeric
    // for anything but decimal digits.
    void GetDefaultValue(const QString& Str, int& I);
    int GetID(const QString& Str);
    int GetCurrentAccountCodeID();
    int GetLastClosedOffMonthAccountCodeID();

    rtl::TDateTime ServerDateTime();
    rtl::TDateTime DirectServerDateTime();
    rtl::TDateTime LoggedInDateTime();
    void ResyncServerDateTime();
    TDBServerSyncedDateTime& SyncedDateTime();

private:
    std::unique_ptr<TDBServerSyncedDateTime> FDBServerSyncedDateTime;
    rtl::TDateTime FLoggedInDateTime{0};
    bool FLoggedInDateTimeFromServer = false;
};

// ---- the settings store

class TOrvoDefaults : public TDataInterface {
public:
    using TServerClock = std::function<rtl::TDateTime()>;

    TOrvoDefaults();

    // The database server's current date-time (the synced clock of the
    // process-wide instance unless a clock was set). Before log-in, while the
    // session connection has not been opened, the workstation's clock stands
    // in; after it, a failed read raises.
    static rtl::TDateTime ServerDateTime();
    // Whether ServerDateTime asks the server (or the clock set for tests).
    static bool ServerClockAvailable();
    // ServerDateTime with the time part cut off.
    static rtl::TDateTime ServerToday();
    // The server date-time of the log-in (or of the first request after it),
    // kept for the rest of the run; asked before the log-in, the workstation's
    // time stands in until the server can be asked.
    static rtl::TDateTime LoggedInDateTime();
    // Replaces the clock source (tests); an empty function restores the server's.
    static void SetServerClock(TServerClock Clock);

    // By key through the registry's settings list; the fallback when the key
    // is missing or the text does not convert.
    void GetDefaultValue(const QString& Str, int& I, int Default);
    void GetDefaultValue(const QString& Str, QString& S, const QString& Default);
    void GetDefaultValue(const QString& Str, QString& S);
    void GetDefaultValue(const QString& Str, rtl::Currency& C, rtl::Currency Default);
    void GetDefaultValue(const QString& Str, rtl::TDateTime& D, rtl::TDateTime Default);
    int IntDefault(const QString& Str, int Default);
    QString TextDefault(const QString& Str, const QString& Default = {});

    rtl::TDateTime DirectServerDateTime();
    void ResyncServerDateTime();
    // Straight from the server on every call.
    QString ValidDebitOrderDates();

    int CustCatIDPotential() { return IntDefault(QStringLiteral("CustCatIDPotential"), -1); }
    int DirectDebitID() { return IntDefault(QStringLiteral("DirectDebitID"), -1); }
    int DefaultAccountCodeGroupID() { return IntDefault(QStringLiteral("DefaultAccountCodeGroupID"), -1); }
    int DefaultAccountCodeID();                 // read once per run
    int DefaultClosedOffAccountCodeID();        // read once per run
    int DefaultCompanyID() { return IntDefault(QStringLiteral("DefaultCompanyID"), -1); }
    int DefaultCountryID() { return IntDefault(QStringLiteral("DefaultCountryID"), -1); }
    int DefaultCreditStatusID() { return IntDefault(QStringLiteral("DefaultCreditStatusID"), -1); }
    QString DefaultDealerUpdateUrl() { return TextDefault(QStringLiteral("updateUrl")); }
    QString DefaultEmailAddress() { return TextDefault(QStringLiteral("DefaultEmailAddress")); }
    QString DefaultFaxCoverPage() { return TextDefault(QStringLiteral("Faxmaker_CoverPage")); }
    QString DefaultFaxDepositMsg() { return TextDefault(QStringLiteral("FaxDepositMsg")); }
    QString DefaultFaxPrinterSearchString() { return TextDefault(QStringLiteral("Fax Printer Search string")); }
    QString DefaultFaxSubjectFormat() { return TextDefault(QStringLiteral("Fax Format")); }
    int DefaultFaxTimeout() { return IntDefault(QStringLiteral("Fax_Timeout"), -1); }
    int DefaultInventoryTranEntryDescID() { return IntDefault(QStringLiteral("DefaultInventoryTranEntryDescID"), -1); }
    int DefaultOutBoundServiceID() { return IntDefault(QStringLiteral("DefaultOutBoundServiceID"), -1); }
    int DefaultOfficeID() { return IntDefault(QStringLiteral("DefaultOfficeID"), -1); }
    QString DefaultSMTPUrl() { return TextDefault(QStringLiteral("SMTPUrl")); }
    int DefaultTariffTypeIDOutbound() { return IntDefault(QStringLiteral("DefaultOutboundTariffID"), -1); }
    int DefaultTariffTypeIDComparative() { return IntDefault(QStringLiteral("DefaultComparativeTariffID"), -1); }
    rtl::TDateTime InvoiceDueDateOffset();
    QString MasterTelNoExclusionList() { return TextDefault(QStringLiteral("MasterTelNoExclusionList")); }
    int MinAllowedConractRenewalMonths() { return IntDefault(QStringLiteral("MinAllowedConractRenewalMonths"), -1); }
    int TaskSubCategoryReportDone() { return IntDefault(QStringLiteral("CustHistSubCatIDReportDone"), -1); }
    rtl::Currency VATPercent();
    QString OrvoFeedbackEmailURL();             // read once per run

    TdmDefaults& DefaultsDM() const { return *FDefaultsDM; }

private:
    // The settings row of a key; EDefaultValueNotFound when there is none.
    QString FindValue(const QString& Str);
    static TServerClock& Clock();

    TdmDefaults* FDefaultsDM = nullptr;
    TNullable<QString> FOrvoFeedbackEmailURL;
    int FDefaultAccountCodeID = -1;
    int FDefaultClosedOffAccountCodeID = -1;
};

// The process-wide settings store, made on the first call.
TOrvoDefaults* GetOrvoDefaults();
// Fills THelperSeams::ReadSetting from the settings store; the start-up calls it.
void InitializeDefaultsUnit();
// Frees the settings store (program end).
void FinalizeDefaultsUnit();

// Lookups on lists of identities.
// The first item with that ID; EItemNotFoundException "(id=%d)" when none.
IIdentityPtr FindItemByID(const IOwnedItemListPtr& List, int ID);
// The first item whose description equals the text exactly; empty when none.
IIdentityDescriptionPtr FindItemByDescription(const IOwnedItemListPtr& List, const QString& Text);
