/*
 * Serves settings and the current server time to the rest of the program from one process-wide
 * TOrvoDefaults. Its typed getters search the registry's settings list and convert the text,
 * falling back when the key is missing or the text does not convert. A few values skip that list
 * and go through TdmDefaults to stored procedures. Time requests use a replacement clock if one is
 * set, then the synced server clock once a session exists, and otherwise the workstation's clock.
 */
#include "un_Default.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_Registry.h"
#include "un_Global.h"
#include "un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <QElapsedTimer>

using db::FieldType;
using db::ParamDirection;

// ---- TDefault

void TDefaultInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TDefaultInterfaceCopier"), Source, Destination);
    // The base copier handles what it knows of the row, and this class adds only the value.
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    IntfCast<IDefault>(Destination)->setValue(IntfCast<IDefault>(Source)->getValue());
}

IInterfaceCopierPtr TDefault::GetInterfaceCopier()
{
    // Made on the first request and then reused by this row.
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TDefaultInterfaceCopier>();
    return FInterfaceCopier;
}

// ---- TDBServerSyncedDateTime

namespace {
// Milliseconds since the first call, unaffected by changes to the system clock. Only differences
// between two readings mean anything.
qint64 SteadyMs()
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}
} // namespace

// One set of clocks is shared by all instances, and the reference is writable, so assigning
// through it changes the time source for each of them until ResetClocks.
TDBServerSyncedDateTime::TClocks& TDBServerSyncedDateTime::Clocks()
{
    static TClocks clocks{[] { return rtl::Now(); }, &SteadyMs};
    return clocks;
}

void TDBServerSyncedDateTime::ResetClocks()
{
    Clocks() = TClocks{[] { return rtl::Now(); }, &SteadyMs};
}

// Nothing is read here. FSynced starts false, so the first DateTime call asks the server.
TDBServerSyncedDateTime::TDBServerSyncedDateTime(TServerRead ServerRead, QObject* AOwner)
    : QObject(AOwner), FServerRead(std::move(ServerRead))
{
}

// A jump of the workstation's clock: local time and monotonic time moved
// apart by more than two seconds since the last synchronisation.
bool TDBServerSyncedDateTime::ClockJumped() const
{
    const qint64 localMs = rtl::MilliSecondsBetween(Clocks().LocalNow(), FLastCheckedLocalDT);
    // Checked separately because a clock set back counts as a jump however small the step, even
    // under two seconds.
    const bool localBehind = Clocks().LocalNow().Value < FLastCheckedLocalDT.Value;
    const qint64 steadyMs = Clocks().MonotonicMs() - FLastCheckedMonotonicMs;
    // Example: if local time moved 65000 ms while the monotonic clock moved 60000 ms, the gap of
    // 5000 is a jump; at 61500 ms the gap of 1500 is tolerated.
    return localBehind || std::llabs(localMs - steadyMs) > 2000;
}

// Not a plain getter: it clears FSynced when the refresh interval (1800 seconds unless changed)
// has passed or the clock jumped. The flag then stays false until DateTime has read the server or
// SetSynced sets it.
bool TDBServerSyncedDateTime::GetSynced()
{
    if (FSynced &&
        (rtl::SecondsBetween(Clocks().LocalNow(), FLastCheckedLocalDT) >= FRefreshSeconds || ClockJumped()))
        FSynced = false;
    return FSynced;
}

rtl::TDateTime TDBServerSyncedDateTime::DateTime()
{
    if (!GetSynced()) {
        // Both clocks are read before the server call, so the time that call takes goes into the
        // offset. The fields change only after the read returns; if it throws, the old values stay
        // and the next call tries again.
        const rtl::TDateTime local = Clocks().LocalNow();
        const qint64 steady = Clocks().MonotonicMs();
        const rtl::TDateTime server = FServerRead();   // a failure leaves the clock unsynced
        FLastCheckedLocalDT = local;
        FLastCheckedMonotonicMs = steady;
        FLastCheckedServerDT = server;
        // Example: server 45000.50 and local 45000.25 give an offset of 0.25; when local time
        // reaches 45000.26 the result is 45000.51, without another server call.
        FOffset = server.Value - local.Value;
        FSynced = true;
    }
    return rtl::TDateTime(Clocks().LocalNow().Value + FOffset);
}

// ---- TdmDefaults

// Parameters set after their statements are declared.
namespace DefaultsParam {
const QString Description = QStringLiteral("Description");
const QString Value = QStringLiteral("Value");
const QString AccID = QStringLiteral("AccID");
const QString ShortDesc = QStringLiteral("ShortDesc");
const QString TheDateTime = QStringLiteral("TheDateTime");
} // namespace DefaultsParam

TdmDefaults::TdmDefaults()
{
    qryGetDefault = AddQuery(QStringLiteral("qryGetDefault"), QStringLiteral("EXEC dbo.spGetDefault @DefaultID = :DefaultID"),
                             {{"DefaultID", FieldType::Integer}});
    // The query runs a procedure, so the table that edits belong to is named explicitly.
    qryGetDefault->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Defaults");

    qryViewDefaults = AddQuery(QStringLiteral("qryViewDefaults"),
                               QStringLiteral("EXEC dbo.spViewDefaults @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                               {SearchColumnParam, SearchTextParam});

    spGetDefaultValue = AddStoredProc(QStringLiteral("spGetDefaultValue"), QStringLiteral("dbo.spGetDefaultValue"),
                                      {db::ReturnValue,
                                       {DefaultsParam::Description, FieldType::WideString, ParamDirection::Input, 255},
                                       {DefaultsParam::Value, FieldType::WideString, ParamDirection::InputOutput, 128}});
    spGetID = AddStoredProc(QStringLiteral("spGetID"), QStringLiteral("dbo.spGetDefaultID"),
                            {db::ReturnValue,
                             {DefaultsParam::Description, FieldType::WideString, ParamDirection::Input, 100},
                             {ParamName::ID, FieldType::Integer, ParamDirection::InputOutput}});
    // Both month procedures share this parameter list, which lets RunAccountCodeBatch run either
    // one.
    const std::initializer_list<db::ProcParam> accountCodeBatch{
        db::ReturnValue,
        {DefaultsParam::AccID, FieldType::Integer, ParamDirection::InputOutput},
        {DefaultsParam::ShortDesc, FieldType::WideString, ParamDirection::InputOutput, 30}};
    spCurrentMonth = AddStoredProc(QStringLiteral("spCurrentMonth"), QStringLiteral("dbo.spGetCurrentMonthBatch"), accountCodeBatch);
    // The last closed-off month is read on the main connection itself.
    spLastClosedOffMonth = AddStoredProc(QStringLiteral("spLastClosedOffMonth"), QStringLiteral("dbo.spGetLastClosedOffMonthBatch"),
                                         accountCodeBatch);
    spCurrentDateTime = AddStoredProc(QStringLiteral("spCurrentDateTime"), QStringLiteral("dbo.spGetDateTimeFromServer"),
                                      {db::ReturnValue, {DefaultsParam::TheDateTime, FieldType::DateTime, ParamDirection::InputOutput}});
}

TdmDefaults::~TdmDefaults()
{
    FDBServerSyncedDateTime.reset();
}

TdmDataDef TdmDefaults::GetDataDef() const
{
    // The settings row's domain class belongs to the settings window (shell);
    // without it the factory says which interface has no class.
    return {[] { return TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IID_IOrvoDefault); },
            QStringLiteral("Defaults")};
}

db::DataSet* TdmDefaults::GetDataSet() { return qryGetDefault; }
db::DataSet* TdmDefaults::GetViewDataset() { return qryViewDefaults; }

void TdmDefaults::GetDefaultValue(const QString& Str, QString& S)
{
    spGetDefaultValue->ParamByName(DefaultsParam::Description).SetAsString(Str);
    // Value is an input as well as an output, so it is cleared first; otherwise the result of the
    // previous call would be sent along.
    spGetDefaultValue->ParamByName(DefaultsParam::Value).Clear();
    spGetDefaultValue->ExecProc();
    const db::Param& value = spGetDefaultValue->ParamByName(DefaultsParam::Value);
    S = value.IsNull() ? QString() : value.AsString();
}

void TdmDefaults::GetDefaultValue(const QString& Str, int& I)
{
    QString text;
    GetDefaultValue(Str, text);
    if (text.isEmpty())
        throw EDefaultValueNotFound(Str);
    // toInt alone would accept a sign or surrounding blanks, so "-5" and " 5" are turned away
    // here.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ENotNumeric(Str, text);
    bool ok = false;
    I = text.toInt(&ok);
    // Reached when the text is all digits but too large for an int, such as "2147483648".
    if (!ok)
        throw ENotNumeric(Str, text);
}

// Returns -1 when the procedure leaves the ID null.
int TdmDefaults::GetID(const QString& Str)
{
    spGetID->ParamByName(DefaultsParam::Description).SetAsString(Str);
    spGetID->ParamByName(ParamName::ID).Clear();
    spGetID->ExecProc();
    const db::Param& id = spGetID->ParamByName(ParamName::ID);
    return id.IsNull() ? -1 : id.AsInteger();
}

namespace {
// Runs either month procedure and returns its AccID, or -1 for null. ShortDesc is cleared for the
// call but its result is not read.
int RunAccountCodeBatch(db::StoredProc& sp)
{
    sp.ParamByName(DefaultsParam::AccID).Clear();
    sp.ParamByName(DefaultsParam::ShortDesc).Clear();
    sp.ExecProc();
    const db::Param& id = sp.ParamByName(DefaultsParam::AccID);
    return id.IsNull() ? -1 : id.AsInteger();
}
} // namespace

int TdmDefaults::GetCurrentAccountCodeID() { return RunAccountCodeBatch(*spCurrentMonth); }
int TdmDefaults::GetLastClosedOffMonthAccountCodeID() { return RunAccountCodeBatch(*spLastClosedOffMonth); }

// Each call runs the procedure, so it costs a trip to the server; SyncedDateTime uses this read to
// measure its offset.
rtl::TDateTime TdmDefaults::DirectServerDateTime()
{
    spCurrentDateTime->ParamByName(DefaultsParam::TheDateTime).Clear();
    spCurrentDateTime->ExecProc();
    return spCurrentDateTime->ParamByName(DefaultsParam::TheDateTime).AsDateTime();
}

TDBServerSyncedDateTime& TdmDefaults::SyncedDateTime()
{
    // The clock is made on first use. Its read function looks up the process-wide store each time
    // instead of holding on to this module.
    if (!FDBServerSyncedDateTime)
        FDBServerSyncedDateTime =
            std::make_unique<TDBServerSyncedDateTime>([] { return GetOrvoDefaults()->DirectServerDateTime(); });
    return *FDBServerSyncedDateTime;
}

rtl::TDateTime TdmDefaults::ServerDateTime() { return SyncedDateTime().DateTime(); }
void TdmDefaults::ResyncServerDateTime() { SyncedDateTime().ResyncServerDateTime(); }

rtl::TDateTime TdmDefaults::LoggedInDateTime()
{
    // A value taken before the log-in is the workstation's: it stands in (and
    // stays the same) only until the server can be asked.
    if (FLoggedInDateTime.Value == 0 || !FLoggedInDateTimeFromServer) {
        const bool fromServer = TOrvoDefaults::ServerClockAvailable();
        // Example: asked at 08:00 before the log-in, it keeps the workstation's 08:00 on repeated
        // calls. The first call once the server can be asked replaces that with the server's time,
        // and from then on the value is fixed.
        if (FLoggedInDateTime.Value == 0 || fromServer) {
            FLoggedInDateTime = TOrvoDefaults::ServerDateTime();
            // Set only after the read has returned, so a failed read leaves the flag false and the
            // next call asks again.
            FLoggedInDateTimeFromServer = fromServer;
        }
    }
    return FLoggedInDateTime;
}

// ---- TOrvoDefaults

namespace {
// Holding the instance in a function-local static means it exists by the time anyone asks, and
// gives FinalizeDefaultsUnit something to reset.
std::unique_ptr<TOrvoDefaults>& DefaultsInstance()
{
    static std::unique_ptr<TOrvoDefaults> instance;
    return instance;
}
} // namespace

TOrvoDefaults* GetOrvoDefaults()
{
    auto& instance = DefaultsInstance();
    if (!instance)
        instance = std::make_unique<TOrvoDefaults>();
    return instance.get();
}

// Pointers obtained from GetOrvoDefaults are invalid after this. A later call to it builds a new
// store, with the once-per-run values unread.
void FinalizeDefaultsUnit() { DefaultsInstance().reset(); }

void InitializeDefaultsUnit()
{
    // The version check reads the newest version straight from the server on
    // every call; everything else goes through the registry's cached list.
    THelperSeams::ReadSetting = [](const QString& Key) {
        if (Key.compare(QLatin1String("duPRAVELO_Version"), Qt::CaseInsensitive) == 0) {
            QString value;
            GetOrvoDefaults()->DefaultsDM().GetDefaultValue(Key, value);
            return value;
        }
        // A missing key gives empty text here, not an exception.
        return GetOrvoDefaults()->TextDefault(Key);
    };
}

TOrvoDefaults::TOrvoDefaults() : TDataInterface(std::make_unique<TdmDefaults>())
{
    // A typed shortcut to the module handed to the base class; this pointer does not own it.
    FDefaultsDM = &Module<TdmDefaults>();
}

// An empty function means no replacement is set, which is what ServerClockAvailable and
// ServerDateTime test for.
TOrvoDefaults::TServerClock& TOrvoDefaults::Clock()
{
    static TServerClock clock;
    return clock;
}

void TOrvoDefaults::SetServerClock(TServerClock AClock) { Clock() = std::move(AClock); }

bool TOrvoDefaults::ServerClockAvailable()
{
    if (Clock())
        return true;
    // The connection is only looked up and tested; this check does not open it.
    const db::Connection* session = db::Connection::FindByName(dbproc::MainConnectionName);
    if (session && session->Connected())
        return true;
    // Logged in with the connection lost: the read reconnects or fails, it
    // never falls back to the workstation's clock.
    TOrvoGlobalVariables* globals = OrvoGlobalsIfCreated();
    return globals && globals->HasDBOrvo() && globals->DBOrvo().IsLoggedIn();
}

rtl::TDateTime TOrvoDefaults::ServerDateTime()
{
    const TServerClock& clock = Clock();
    if (clock)
        return clock();
    // Before log-in (and in tools without a session) there is no server to ask.
    if (!ServerClockAvailable())
        return rtl::Now();
    // Goes through the synced clock, so most calls cost no server trip. DirectServerDateTime is
    // the one to use when a fresh reading is needed.
    return GetOrvoDefaults()->DefaultsDM().ServerDateTime();
}

rtl::TDateTime TOrvoDefaults::ServerToday() { return rtl::DateOf(ServerDateTime()); }

rtl::TDateTime TOrvoDefaults::LoggedInDateTime() { return GetOrvoDefaults()->DefaultsDM().LoggedInDateTime(); }

rtl::TDateTime TOrvoDefaults::DirectServerDateTime() { return FDefaultsDM->DirectServerDateTime(); }
void TOrvoDefaults::ResyncServerDateTime() { FDefaultsDM->ResyncServerDateTime(); }

// Walks the list from the start and returns the first row whose description matches, ignoring
// case. Items that are not IDefault are passed over.
QString TOrvoDefaults::FindValue(const QString& Str)
{
    IOwnedItemListPtr list;
    TOrvoRegistry::getInstance().getDefaults(list);
    for (int i = 0, n = list->Count(); i < n; ++i) {
        auto item = std::dynamic_pointer_cast<IDefault>(list->Item(i));
        if (item && item->getDescription().compare(Str, Qt::CaseInsensitive) == 0)
            return item->getValue();
    }
    throw EDefaultValueNotFound(Str);
}

void TOrvoDefaults::GetDefaultValue(const QString& Str, QString& S, const QString& Default)
{
    try {
        // Only a missing key leads to the fallback. A row with an empty value returns that empty
        // text, and other errors, such as a failure to load the list, reach the caller.
        S = FindValue(Str);
    } catch (const EDefaultValueNotFound&) {
        S = Default;
    }
}

void TOrvoDefaults::GetDefaultValue(const QString& Str, QString& S) { GetDefaultValue(Str, S, QString()); }

namespace {
// A signed integer and nothing else.
bool ReadWholeInt(const QString& text, int& value)
{
    // The index skips one leading sign. With "-12" the digit check starts at 1; "-" alone and
    // empty text end at the size test, and "1 000" fails on the blank.
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')))
        i = 1;
    if (i >= text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9'))
            return false;
    bool ok = false;
    // Digits alone do not guarantee a fit: "3000000000" passes the loop but makes toInt fail.
    value = text.toInt(&ok);
    return ok;
}
} // namespace

void TOrvoDefaults::GetDefaultValue(const QString& Str, int& I, int Default)
{
    QString text;
    GetDefaultValue(Str, text);
    // The fallback is assigned after the attempt because a failed conversion may already have
    // overwritten I.
    if (!ReadWholeInt(text, I))
        I = Default;
}

void TOrvoDefaults::GetDefaultValue(const QString& Str, rtl::Currency& C, rtl::Currency Default)
{
    QString text;
    GetDefaultValue(Str, text);
    // '.' is the decimal separator whatever the locale; no thousands separators.
    bool ok = !text.isEmpty() && !text.contains(QLatin1Char(','));
    // With the comma ruled out first, "1,5" gives the fallback instead of being read as some other
    // amount, while "1.5" goes on to the conversion.
    if (ok) {
        ok = rtl::TryStrToCurr(text, C);
    }
    if (!ok)
        C = Default;
}

void TOrvoDefaults::GetDefaultValue(const QString& Str, rtl::TDateTime& D, rtl::TDateTime Default)
{
    QString text;
    GetDefaultValue(Str, text);
    rtl::TFormatSettings fs;
    // Separator and order are fixed here so that stored text reads the same on each workstation,
    // whatever its regional settings.
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    if (text.isEmpty() || !rtl::TryStrToDateTime(text, D, fs))
        D = Default;
}

int TOrvoDefaults::IntDefault(const QString& Str, int Default)
{
    int value = Default;
    GetDefaultValue(Str, value, Default);
    return value;
}

QString TOrvoDefaults::TextDefault(const QString& Str, const QString& Default)
{
    QString value;
    GetDefaultValue(Str, value, Default);
    return value;
}

QString TOrvoDefaults::ValidDebitOrderDates()
{
    QString value;
    // Uses the data module's getter, which returns empty text for a missing value, and not the
    // list-based one of this class.
    FDefaultsDM->GetDefaultValue(QStringLiteral("ValidDebitOrderDates"), value);
    return value;
}

int TOrvoDefaults::DefaultAccountCodeID()
{
    // -1 means not read yet, and is also what the module returns for null. A null answer is
    // therefore asked for again on the next call, while a real ID is kept even if the month
    // changes during the run.
    if (FDefaultAccountCodeID == -1)
        FDefaultAccountCodeID = FDefaultsDM->GetCurrentAccountCodeID();
    return FDefaultAccountCodeID;
}

int TOrvoDefaults::DefaultClosedOffAccountCodeID()
{
    // Works like DefaultAccountCodeID, with the same meaning of -1.
    if (FDefaultClosedOffAccountCodeID == -1)
        FDefaultClosedOffAccountCodeID = FDefaultsDM->GetLastClosedOffMonthAccountCodeID();
    return FDefaultClosedOffAccountCodeID;
}

rtl::TDateTime TOrvoDefaults::InvoiceDueDateOffset()
{
    // The setting is read as date-time text in the yyyy/MM/dd form; -1.0 tells the caller that the
    // key is missing or its text does not convert.
    rtl::TDateTime value{-1.0};
    GetDefaultValue(QStringLiteral("InvoiceDueDateOffset"), value, rtl::TDateTime(-1.0));
    return value;
}

rtl::Currency TOrvoDefaults::VATPercent()
{
    rtl::Currency value;
    GetDefaultValue(QStringLiteral("VATRate"), value, rtl::Currency());
    return value;
}

QString TOrvoDefaults::OrvoFeedbackEmailURL()
{
    if (FOrvoFeedbackEmailURL.IsNull()) {
        QString value;
        FDefaultsDM->GetDefaultValue(QStringLiteral("OrvoFeedbackEmailURL"), value);
        // Stored only once the read has succeeded, so an exception leaves the field null and the
        // next call tries again.
        FOrvoFeedbackEmailURL = value;
    }
    return FOrvoFeedbackEmailURL.Value();
}

// ---- lookups on identity lists

IIdentityPtr FindItemByID(const IOwnedItemListPtr& List, int ID)
{
    // First positions the iterator, and IsDone is tested before the item is used, so an empty list
    // goes straight to the exception. List itself must not be null. Items without IIdentity are
    // skipped.
    IIteratorPtr it = List->CreateIterator();
    for (IInterfacePtr item = it->First(); !it->IsDone(); item = it->Next()) {
        auto identity = std::dynamic_pointer_cast<IIdentity>(item);
        if (identity && identity->getId() == ID)
            return identity;
    }
    throw EItemNotFoundException(rtl::Format(QStringLiteral("(id=%d)"), {ID}));
}

IIdentityDescriptionPtr FindItemByDescription(const IOwnedItemListPtr& List, const QString& Text)
{
    IIteratorPtr it = List->CreateIterator();
    for (IInterfacePtr item = it->First(); !it->IsDone(); item = it->Next()) {
        auto identity = std::dynamic_pointer_cast<IIdentityDescription>(item);
        // Case counts here, unlike in FindValue: "Cash" does not find "cash".
        if (identity && identity->getDescription() == Text)
            return identity;
    }
    // No match is a normal outcome here, unlike in FindItemByID which throws, so callers must test
    // the result before using it.
    return nullptr;
}
