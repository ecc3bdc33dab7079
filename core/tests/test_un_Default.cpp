// The settings store: reads by key with their fallbacks, the strict read, the
// registry's ten-minute cache, the server-synced clock.
#include "core_db_fixture.h"
#include "core/data/dm_DataBaseManager.h"
#include "core/session/un_Default.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/functions/un_HelperSeams.h"
#include "core/registry/un_Registry.h"
#include "core/functions/un_functions.h"
#include "testing/ScopedHook.h"

namespace {

class DefaultsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // The lambda holds this fixture's address, so TearDown must replace it before the object
        // goes away.
        TOrvoRegistry::SetClock([this] { return FNow; });
    }
    void TearDown() override
    {
        // Settings and registry are let go while the database is still up, and the base class
        // closes last. Freeing the registry also keeps values cached by one test out of the next.
        FinalizeDefaultsUnit();
        TOrvoRegistry::FreeInstance();
        TOrvoRegistry::SetClock({});
        CoreDbTest::TearDown();
    }
    void Set(const QString& key, const QVariant& value)
    {
        // Deleting first leaves one row per key, so a second Set for the same key acts as a change
        // of value.
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = :k"), {key});
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values (:k, :v)"), {key, value});
    }
    // Stands still until a test moves it, which lets cache ages be tested to the second without
    // waiting.
    rtl::TDateTime FNow = rtl::EncodeDateTime(2024, 6, 1, 8, 0, 0, 0);
    // InitializeDefaultsUnit installs the program's own.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FKeptSettings{THelperSeams::ReadSetting};
};

} // namespace

TEST_F(DefaultsTest, ReadsByKeyFallBackPerKind)
{
    Set(QStringLiteral("VATRate"), QStringLiteral("15"));
    Set(QStringLiteral("IntText"), QStringLiteral("12a"));
    Set(QStringLiteral("Negative"), QStringLiteral("-4"));
    Set(QStringLiteral("Blank"), QString());
    Set(QStringLiteral("Comma"), QStringLiteral("15,5"));
    Set(QStringLiteral("When"), QStringLiteral("2024/02/29 13:45:00"));
    Set(QStringLiteral("BadWhen"), QStringLiteral("29-02-2024"));
    TOrvoDefaults& d = *GetOrvoDefaults();

    // Keys match in any letter case. The whole text must be a number: "12a" gives the fallback -1
    // and not 12, and so does a blank value.
    const struct { const char* Key; int Expected; } ints[] = {
        {"vatrate", 15}, {"IntText", -1}, {"Negative", -4}, {"Blank", -1}, {"Missing", -1}};
    for (const auto& c : ints)
        EXPECT_EQ(d.IntDefault(QString::fromLatin1(c.Key), -1), c.Expected) << c.Key;

    // Text differs from numbers here: a blank row counts as an answer and gives empty text, and
    // the default is used just for a missing key.
    const struct { const char* Key; const char* Default; const char* Expected; } texts[] = {
        {"VATRATE", "x", "15"}, {"Blank", "given default", ""}, {"Missing", "given default", "given default"}};
    for (const auto& c : texts)
        EXPECT_EQ(d.TextDefault(QString::fromLatin1(c.Key), QString::fromLatin1(c.Default)), QString::fromLatin1(c.Expected)) << c.Key;

    // Raw amounts count ten-thousandths, so 15 is 150000. "15,5" is not read as 15.5 or cut to 15;
    // it gives the zero fallback.
    const struct { const char* Key; std::int64_t Raw; } money[] = {{"VATRate", 150000}, {"Comma", 0}, {"Missing", 0}};
    for (const auto& c : money) {
        rtl::Currency value;
        d.GetDefaultValue(QString::fromLatin1(c.Key), value, rtl::Currency());
        EXPECT_EQ(value, rtl::Currency::FromRaw(c.Raw)) << c.Key;
    }
    EXPECT_EQ(d.VATPercent(), rtl::Currency::FromRaw(150000));

    rtl::TDateTime when;
    d.GetDefaultValue(QStringLiteral("When"), when, rtl::TDateTime(-1.0));
    EXPECT_DOUBLE_EQ(when.Value, rtl::EncodeDateTime(2024, 2, 29, 13, 45, 0, 0).Value);
    // The variable still holds the date from the read before, so -1 shows that a failed read
    // writes the fallback and does not leave the old value standing.
    d.GetDefaultValue(QStringLiteral("BadWhen"), when, rtl::TDateTime(-1.0));
    EXPECT_DOUBLE_EQ(when.Value, -1.0);
    // The test stores nothing for these two, and both answer with -1.
    EXPECT_DOUBLE_EQ(d.InvoiceDueDateOffset().Value, -1.0);
    EXPECT_EQ(d.MinAllowedConractRenewalMonths(), -1);
}

// This read has no fallback and takes digits only: a minus sign or a leading space is enough for
// ENotNumeric. A missing key has an exception of its own, so callers can tell the two apart.
TEST_F(DefaultsTest, StrictIntegerReadRaisesForMissingAndNonDigitValues)
{
    Set(QStringLiteral("Neg"), QStringLiteral("-3"));
    Set(QStringLiteral("Blank"), QStringLiteral(" 3"));
    Set(QStringLiteral("Good"), QStringLiteral("42"));
    TdmDefaults& dm = GetOrvoDefaults()->DefaultsDM();
    int value = 0;
    dm.GetDefaultValue(QStringLiteral("good"), value);
    EXPECT_EQ(value, 42);
    EXPECT_THROW(dm.GetDefaultValue(QStringLiteral("Neg"), value), ENotNumeric);
    EXPECT_THROW(dm.GetDefaultValue(QStringLiteral("Blank"), value), ENotNumeric);
    try {
        dm.GetDefaultValue(QStringLiteral("Nowhere"), value);
        FAIL() << "no error";
    } catch (const EDefaultValueNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Default value Nowhere not found."));
    }
}

TEST_F(DefaultsTest, CachedReadsSeeAChangeAfterTenMinutesDirectReadsAtOnce)
{
    Set(QStringLiteral("MinAllowedConractRenewalMonths"), QStringLiteral("6"));
    Set(QStringLiteral("ValidDebitOrderDates"), QStringLiteral("1,15"));
    // These first reads matter: they put the renewal months into the cache at the current FNow,
    // from which the ten minutes run.
    EXPECT_EQ(OrvoGlobals().GetMinAllowedConractRenewalMonths(), 6);
    EXPECT_EQ(OrvoGlobals().GetDebitOrderDates(), QStringLiteral("1,15"));

    Set(QStringLiteral("MinAllowedConractRenewalMonths"), QStringLiteral("12"));
    Set(QStringLiteral("ValidDebitOrderDates"), QStringLiteral("1,25"));
    // At 599 seconds the cached months are still 6, while the debit order dates, read directly,
    // already show the change. One second more makes 600, and at exactly that age the entry is
    // read anew.
    FNow = rtl::IncSecond(FNow, 599);
    EXPECT_EQ(OrvoGlobals().GetMinAllowedConractRenewalMonths(), 6);
    EXPECT_EQ(OrvoGlobals().GetDebitOrderDates(), QStringLiteral("1,25"));
    FNow = rtl::IncSecond(FNow, 1);
    EXPECT_EQ(OrvoGlobals().GetMinAllowedConractRenewalMonths(), 12);
}

TEST_F(DefaultsTest, BillingMonthsAndFeedbackAddressAreReadOncePerRun)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, isCurrent, closedOff) "
                                "values (5, 1, 'May', 1, 0), (4, 1, 'Apr', 0, 1)"));
    Set(QStringLiteral("OrvoFeedbackEmailURL"), QStringLiteral("mailto:a@b.c"));
    TOrvoDefaults& d = *GetOrvoDefaults();
    EXPECT_EQ(d.DefaultAccountCodeID(), 5);
    EXPECT_EQ(d.DefaultClosedOffAccountCodeID(), 4);
    EXPECT_EQ(d.OrvoFeedbackEmailURL(), QStringLiteral("mailto:a@b.c"));
    // Swaps the flags of both rows: a new read would now give 4 as the current month and 5 as the
    // closed one. The unchanged answers prove that the first values are kept.
    Db().ExecSQL(QStringLiteral("update dbo.AccountCode set isCurrent = 1 - isCurrent, closedOff = 1 - closedOff"));
    Set(QStringLiteral("OrvoFeedbackEmailURL"), QString());
    EXPECT_EQ(d.DefaultAccountCodeID(), 5);
    EXPECT_EQ(d.DefaultClosedOffAccountCodeID(), 4);
    EXPECT_EQ(d.OrvoFeedbackEmailURL(), QStringLiteral("mailto:a@b.c"));
}

TEST_F(DefaultsTest, ServerClockFollowsTheServerAndSurvivesAWorkstationClockJump)
{
    // Server and workstation are on different dates, so the first check passes only if the date
    // comes from the server.
    rtl::TDateTime server = rtl::EncodeDateTime(2024, 6, 2, 0, 0, 30, 0);   // just after the server's midnight
    rtl::TDateTime local = rtl::EncodeDateTime(2024, 6, 1, 23, 58, 0, 0);
    qint64 steady = 0;
    int reads = 0;
    // Two local clocks are supplied: the wall clock, which a user can change, and a steady count
    // in milliseconds, which such a change does not touch. Both lambdas refer to local variables
    // of this test.
    TDBServerSyncedDateTime::Clocks() = {[&] { return local; }, [&] { return steady; }};
    TDBServerSyncedDateTime clock([&] { ++reads; return server; });
    // Moves all three clocks by the same time, as in normal running. The synced clock can then
    // work out the server time without asking again.
    auto advance = [&](int seconds) {
        local = rtl::IncSecond(local, seconds);
        server = rtl::IncSecond(server, seconds);
        steady += qint64(seconds) * 1000;
    };

    EXPECT_DOUBLE_EQ(rtl::DateOf(clock.DateTime()).Value, rtl::EncodeDate(2024, 6, 2).Value);
    advance(60);
    // The values count days, so 1e-8 allows a difference of just under a millisecond.
    EXPECT_NEAR(clock.DateTime().Value, server.Value, 1e-8);
    EXPECT_EQ(reads, 1);

    // The workstation clock goes forward an hour: same server time, one new read.
    local = rtl::IncHour(local, 1);
    EXPECT_NEAR(clock.DateTime().Value, server.Value, 1e-8);
    EXPECT_EQ(reads, 2);

    // The last read was at the clock jump. After 1799 seconds it still serves; at 1800, half an
    // hour, the server is asked again.
    advance(1799);
    clock.DateTime();
    EXPECT_EQ(reads, 2);
    advance(1);
    clock.DateTime();
    EXPECT_EQ(reads, 3);
    // Forces a read although no time has passed since the last one.
    clock.NotifyTimeChanged();
    clock.DateTime();
    EXPECT_EQ(reads, 4);
    // Has to run before the test returns, or the shared clocks would keep references to variables
    // that no longer exist.
    TDBServerSyncedDateTime::ResetClocks();
}

TEST_F(DefaultsTest, ServerDateTimeComesFromTheDatabaseServer)
{
    dbengine::SetServerClock([] { return rtl::EncodeDateTime(2030, 1, 2, 3, 4, 5, 0); });
    EXPECT_DOUBLE_EQ(GetOrvoDefaults()->DirectServerDateTime().Value, rtl::EncodeDateTime(2030, 1, 2, 3, 4, 5, 0).Value);
    // The same server moment with its time dropped: 03:04:05 on 2 January becomes the bare date.
    EXPECT_DOUBLE_EQ(TOrvoDefaults::ServerToday().Value, rtl::EncodeDate(2030, 1, 2).Value);
}

TEST_F(DefaultsTest, ModuleHandsOutTheSettingsRowClassThroughTheFactory)
{
    // Core registers no class for the settings row (the settings window does),
    // so a generic caller gets the factory's error, not a crash.
    TdmDefaults dm;
    const TdmDataDef def = dm.GetDataDef();
    EXPECT_EQ(def.TableName, QStringLiteral("Defaults"));
    ASSERT_TRUE(def.EntityClass);
    try {
        // The member is set but asking it for the class raises the error; the message names the
        // interface that has no class mapped to it.
        def.EntityClass();
        ADD_FAILURE() << "no error";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No map exists for Interface \"{F2AB0F0F-677B-4610-9775-43E377E9BF64}\" to TClass"));
    }
}

TEST_F(DefaultsTest, NewVersionIsAvailableWhenTheDatabaseAnnouncesANewerOne)
{
    InitializeDefaultsUnit();
    QString version;
    // A fresh installation announces this very build.
    EXPECT_FALSE(TdmDataBaseManager::isNewVersionAvailable(version));
    const int dots = int(fn::GetAppVersionStr().count(QLatin1Char('.')));
    Set(QStringLiteral("duPRAVELO_Version"), QStringLiteral("999") + QStringLiteral(".0").repeated(dots));
    EXPECT_TRUE(TdmDataBaseManager::isNewVersionAvailable(version));
    // What comes back is the version of this running program, not the announced 999.
    EXPECT_EQ(version, fn::GetAppVersionStr());
    // Read straight from the server: the lower version is seen at once.
    Set(QStringLiteral("duPRAVELO_Version"), QStringLiteral("0") + QStringLiteral(".0").repeated(dots));
    EXPECT_FALSE(TdmDataBaseManager::isNewVersionAvailable(version));
}
