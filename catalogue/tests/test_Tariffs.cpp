// Tariffs over a fresh database: the record's defaults and rules, the lookup
// of the tariff in force on a day, and the supplier discount window with its
// dialog.
#include "testing/ActingUser.h"
#include "testing/ScopedHook.h"
#include "testing/FreshDatabase.h"
#include "catalogue/tariffs/dm_TariffsForTariffType.h"
#include "catalogue/tariffs/fm_TariffSupplierDiscounts.h"
#include "catalogue/tariffs/fm_ViewTariffTypesTariffsSupplierDiscounts.h"
#include "catalogue/tariffs/un_Tariffs.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_CommandLine.h"
#include "core/system/un_Paths.h"
#include "core/session/un_Default.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_MainMenu.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ErrorText.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a non-null date object. The false passed to SetDateTime says that the value is not null,
// in contrast to a bare CreateNullDateTime(), which the tests use as an empty date.
INullDateTimePtr Day(int Y, int M, int D)
{
    auto day = CreateNullDateTime();
    day->SetDateTime(false, rtl::EncodeDate(Y, M, D));
    return day;
}

// Gives each test two tariff types: type 10 with two tariffs that follow each other without a gap,
// and type 11 with none. Tariff 1 covers January 2024 and tariff 2 starts on 1 February with no
// end. The tests depend on these IDs, dates and amounts, so changing a seeded row means changing
// the expected values too.
class TariffTest : public OrvoDbTest {
protected:
    // Answers settings reads with an empty string while the fixture exists. As a member it is in
    // place before SetUp runs and lasts until after TearDown.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    // The base SetUp comes first because Db() is used straight after it. The rows then go in from
    // parent to child: PTT 1, the types that name it, and the tariffs that name type 10.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Netco')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive) values "
                                    "(10, 'Business', 1, 1), (11, 'Chat', 1, 1)"));
        // Each tariff leaves a different supplier discount null: tariff 1 has calls 3.5 and no
        // subs, tariff 2 has subs 8.25 and no calls. A test can therefore see both a null that
        // reads as zero and a value that is replaced by null.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Tariff (TariffID, TariffTypeID, StartDate, EndDate, FreeMinutes, MinUsageDiscount, MonthlyRental, "
            "channelManagementFee, maxChannelManagementFeeDisc, supplierCallDiscount, supplierSubsDiscount) values "
            "(1, 10, '2024-01-01', '2024-01-31', 30, 2.5, 99.95, 12, 40, 3.5, null), "
            "(2, 10, '2024-02-01', null, 60, 0, 109.95, 15, 50, null, 8.25)"));
    }
    // The server clock is static state, so it is put back here for every test. Otherwise the fixed
    // February day of one test would reach the tests that run after it.
    void TearDown() override
    {
        TOrvoDefaults::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    // Reads the table directly, so a check sees what was really written and not what a domain
    // object holds in memory. Column is pasted into the statement as it is, which lets callers
    // pass an expression such as date(EndDate).
    QVariant Stored(const QString& Column, int TariffID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.Tariff where TariffID = %2").arg(Column).arg(TariffID));
    }
    // A null column also comes out as 0.0 here, so a test that must tell null from zero has to use
    // Stored and isNull().
    double StoredNumber(const QString& Column, int TariffID) { return Stored(QStringLiteral("cast(%1 as real)").arg(Column), TariffID).toDouble(); }
};

// Covers the defaults of an unsaved tariff, then a round trip through the database with a second
// object, so the values checked there come from the row and not from the object that was saved.
TEST_F(TariffTest, ANewTariffRunsOverTheServersMonthAndSavesAsWholeDays)
{
    // With the server at 14 February 2024 15:30, the default period is 1 to 29 February, because
    // 2024 is a leap year. The time of day has no part in it.
    TOrvoDefaults::SetServerClock([] { return rtl::EncodeDateTime(2024, 2, 14, 15, 30, 0, 0); });
    auto tariff = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoTariff>(tariff));
    EXPECT_EQ(tariff->GetID(), -1);
    EXPECT_EQ(tariff->GetStartDate(), rtl::EncodeDate(2024, 2, 1));
    ASSERT_FALSE(tariff->GetEndDate()->GetIsNull());
    EXPECT_EQ(tariff->GetEndDate()->GetDateTime(), rtl::EncodeDate(2024, 2, 29));
    EXPECT_EQ(tariff->GetFreeMinutes(), 0);
    EXPECT_EQ(tariff->GetTariffTypeID(), -1);

    tariff->SetTariffTypeID(11);
    // The start is given as 18:00 on purpose. After saving and loading it equals plain 5 March, so
    // the time is gone by then.
    tariff->SetStartDate(rtl::EncodeDateTime(2024, 3, 5, 18, 0, 0, 0));
    tariff->SetEndDate(Day(2024, 3, 31));
    tariff->Save();
    auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
    loaded->Load(tariff->GetID());
    EXPECT_EQ(loaded->GetStartDate(), rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(loaded->GetTariffTypeID(), 11);
    // The test never sets this discount, and an unset one reads as zero after loading.
    EXPECT_EQ(loaded->GetSupplierCallDiscount(), rtl::Currency(0));

    // The end date object is the tariff's own and follows the column.
    const INullDateTimePtr end = loaded->GetEndDate();
    // Passing an empty date object clears the end date by changing the object the tariff already
    // holds. The caller's object is not taken over, so a pointer fetched earlier stays valid and
    // sees the change.
    loaded->SetEndDate(CreateNullDateTime());
    EXPECT_EQ(loaded->GetEndDate(), end);
    EXPECT_TRUE(end->GetIsNull());
}

// The range check sits in the setters and takes effect at once, while the change from zero to null
// only shows in the row after Save.
TEST_F(TariffTest, SupplierDiscountsOfZeroAreStoredAsNullAndOutOfRangeIsRefused)
{
    auto tariff = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
    tariff->Load(1);
    // Raw currency values carry four decimals: 1000100 is 100.01 and -100 is -0.01, each one cent
    // outside the range. Exactly 100 is accepted, so the upper bound is inclusive. That case comes
    // first because the check after the loop expects 100 to be still there.
    const struct {
        rtl::Currency Value;
        const char* Error;
    } cases[] = {
        {rtl::Currency(100), "no error"},
        {rtl::Currency::FromRaw(1000100), "Supplier Call Discount must be between 0.00 and 100.00%"},
        {rtl::Currency::FromRaw(-100), "Supplier Call Discount must be between 0.00 and 100.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvotest::ErrorOf([&] { tariff->SetSupplierCallDiscount(c.Value); }), QString::fromUtf8(c.Error)) << c.Value.Raw();
    EXPECT_EQ(orvotest::ErrorOf([&] { tariff->SetSupplierSubsDiscount(rtl::Currency::FromRaw(1000100)); }),
              QStringLiteral("Supplier Subs Discount must be between 0.00 and 100.00%"));
    // A refused value leaves the previous one in place: 100 survives both failed calls to the same
    // setter.
    EXPECT_EQ(tariff->GetSupplierCallDiscount(), rtl::Currency(100));
    // The seeded row holds 3.5 here, so the null found afterwards can only come from this save.
    tariff->SetSupplierCallDiscount(rtl::Currency(0));
    tariff->Save();
    EXPECT_TRUE(Stored(QStringLiteral("supplierCallDiscount"), 1).isNull());
}

// The order of the two dates is checked by Save and not by SetEndDate. The setter is called
// outside ErrorOf, so it has to accept 31 December 2023 although the tariff starts on 1 January
// 2024.
TEST_F(TariffTest, AnEndDateBeforeTheStartIsRefusedOnSave)
{
    auto tariff = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariff>();
    tariff->Load(1);
    tariff->SetEndDate(Day(2023, 12, 31));
    const QString error = orvotest::ErrorOf([&] { tariff->Save(); });
    // The message is matched in two pieces, which keeps the way the date is formatted between them
    // out of the test.
    EXPECT_TRUE(error.startsWith(QStringLiteral("The end Date date "))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("must be greater or equal to the Start Date date"))) << qPrintable(error);
    // The stored end date is still the seeded one, so the refusal comes before anything is
    // written.
    EXPECT_EQ(Stored(QStringLiteral("date(EndDate)"), 1).toString(), QStringLiteral("2024-01-31"));
}

// Looks up tariffs by type and day. A miss gives a null pointer and not an error, so callers have
// to test the result before using it.
TEST_F(TariffTest, TheTariffInForceOnADayIsAnInMemoryTariffWithoutSupplierDiscounts)
{
    TOrvoTariffs tariffs;
    // 31 December 2023 is one day before the first tariff of type 10 starts. The next lookup uses
    // a day that type 10 would cover, but type 11 has no tariffs.
    EXPECT_EQ(tariffs.findTariffByTariffTypeAndDate(10, Day(2023, 12, 31)), nullptr);
    EXPECT_EQ(tariffs.findTariffByTariffTypeAndDate(11, Day(2024, 1, 15)), nullptr);

    // 31 January is the last day of tariff 1 and still belongs to it, so the end date is
    // inclusive. Tariff 2 takes over on the next day.
    const IOrvoTariffPtr january = tariffs.findTariffByTariffTypeAndDate(10, Day(2024, 1, 31));
    ASSERT_NE(january, nullptr);
    EXPECT_EQ(january->GetID(), 1);
    EXPECT_EQ(january->GetEndDate()->GetDateTime(), rtl::EncodeDate(2024, 1, 31));
    EXPECT_EQ(january->GetFreeMinutes(), 30);
    // Raw values with four decimals again: 25000 is the seeded 2.5, and 999500 below is 99.95.
    EXPECT_EQ(january->GetMinUsageDiscount(), rtl::Currency::FromRaw(25000));
    EXPECT_EQ(january->GetMonthlyRental(), rtl::Currency::FromRaw(999500));
    EXPECT_EQ(january->getChannelManagementFeeMaxDiscount(), rtl::Currency(40));
    // The row holds 3.5, but the tariff from the lookup reports zero. Supplier discounts have to
    // be read from a loaded record, not from this object.
    EXPECT_EQ(january->GetSupplierCallDiscount(), rtl::Currency(0));

    // A null end date means the tariff has no end, so a day in 2030 still finds tariff 2.
    const IOrvoTariffPtr open = tariffs.findTariffByTariffTypeAndDate(10, Day(2030, 6, 1));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetID(), 2);
    EXPECT_TRUE(open->GetEndDate()->GetIsNull());
    EXPECT_EQ(open->GetStartDate(), rtl::EncodeDate(2024, 2, 1));
    EXPECT_EQ(open->GetTariffTypeID(), 10);

    // A missing date object and a date object that holds null are different mistakes with
    // different messages: "nil" for the first and "null" for the second.
    EXPECT_EQ(orvotest::ErrorOf([&] { tariffs.findTariffByTariffTypeAndDate(10, nullptr); }), QStringLiteral("\"date\" may not be nil."));
    EXPECT_EQ(orvotest::ErrorOf([&] { tariffs.findTariffByTariffTypeAndDate(10, CreateNullDateTime()); }),
              QStringLiteral("\"date\" may not be null."));
    // The tariff from the lookup is for reading only: saving, loading, deleting and copying into
    // it all raise the same error.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { open->Save(); }, [&] { open->Load(1); }, [&] { open->Delete(); }, [&] { open->Copy_(*january); }})
        EXPECT_EQ(orvotest::ErrorOf(call), QStringLiteral("It is not permitted to Unsupported"));
}

// Exercises the data module without a window. The two amounts differ so that a swap of the columns
// would be noticed.
TEST_F(TariffTest, TheDiscountUpdateSendsEachDiscountToItsOwnColumnAndZeroAsNull)
{
    TdmTariffsForTariffType dm;
    // The subs discount is the second argument and the calls discount the third: 72500 raw lands
    // as 7.25 in supplierSubsDiscount and 125000 raw as 12.5 in supplierCallDiscount. Both have
    // the same type, so the compiler cannot catch a swapped call.
    dm.UpdateTariffSupplierDiscounts(1, rtl::Currency::FromRaw(72500), rtl::Currency::FromRaw(125000));
    EXPECT_DOUBLE_EQ(StoredNumber(QStringLiteral("supplierCallDiscount"), 1), 12.5);
    EXPECT_DOUBLE_EQ(StoredNumber(QStringLiteral("supplierSubsDiscount"), 1), 7.25);
    dm.UpdateTariffSupplierDiscounts(1, rtl::Currency(0), rtl::Currency::FromRaw(125000));
    EXPECT_TRUE(Stored(QStringLiteral("supplierSubsDiscount"), 1).isNull());

    // A type without tariffs gives -1 as the selected ID. Type 10 is loaded next into the same
    // module, and the selection is then its first tariff.
    dm.Load(11);
    EXPECT_EQ(dm.GetSelectedTariffID(), -1);
    dm.Load(10);
    EXPECT_EQ(dm.GetSelectedTariffID(), 1);
}

// Both boxes have to be valid before either discount is written, and the error names the box at
// fault.
TEST_F(TariffTest, TheDialogRefusesABoxOutOfRangeByNameAndStoresNothing)
{
    std::unique_ptr<TfmTariffSupplierDiscounts> dialog(TfmBasic::Create<TfmTariffSupplierDiscounts>());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tariff Supplier discounts"));
    // Tariff 2 has no calls discount in the table, and the dialog shows that null as 0.00.
    dialog->SetTariffID(2);
    EXPECT_EQ(dialog->ledCallsDiscount->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->ledSubsDiscount->text(), QStringLiteral("8.25"));

    // The calls box is checked first: in the last row both boxes are wrong and only Calls is
    // named. An empty box and plain text get the same message as a number out of range, so an
    // empty box does not count as zero.
    const struct {
        const char* Calls;
        const char* Subs;
        const char* Error;
    } cases[] = {
        {"12.5", "", "Subs discount must be between 0.00 and 100.00%"},
        {"100.01", "0", "Calls discount must be between 0.00 and 100.00%"},
        {"abc", "5", "Calls discount must be between 0.00 and 100.00%"},
        {"-0.01", "200", "Calls discount must be between 0.00 and 100.00%"},
    };
    for (const auto& c : cases) {
        dialog->ledCallsDiscount->setText(QString::fromUtf8(c.Calls));
        dialog->ledSubsDiscount->setText(QString::fromUtf8(c.Subs));
        EXPECT_EQ(orvotest::ErrorOf([&] { dialog->Save(); }), QString::fromUtf8(c.Error)) << c.Calls << " / " << c.Subs;
    }
    // The first case had a valid 12.5 for calls beside an empty subs box. The column is still
    // null, so a half-valid dialog saves nothing.
    EXPECT_TRUE(Stored(QStringLiteral("supplierCallDiscount"), 2).isNull());
    EXPECT_DOUBLE_EQ(StoredNumber(QStringLiteral("supplierSubsDiscount"), 2), 8.25);

    // The same dialog can be saved once its boxes are corrected. A typed 0 is valid and clears the
    // stored 8.25 to null.
    dialog->ledCallsDiscount->setText(QStringLiteral("12.5"));
    dialog->ledSubsDiscount->setText(QStringLiteral("0"));
    dialog->Save();
    EXPECT_DOUBLE_EQ(StoredNumber(QStringLiteral("supplierCallDiscount"), 2), 12.5);
    EXPECT_TRUE(Stored(QStringLiteral("supplierSubsDiscount"), 2).isNull());

    EXPECT_TRUE(orvotest::ErrorOf([&] { dialog->SetTariffID(99); }).startsWith(QStringLiteral("Record(s) was not found with ID: 99")));
}

// Adds a real main window to the seeded tariffs, for tests that open forms through the shell.
class TariffWindowTest : public TariffTest {
protected:
    // Replaces the reload of the permission set with an empty function, so the main window does
    // not run it in these tests.
    orvotest::ScopedHook<decltype(TfmMain::ReloadPermissionSet)> FReloadPermissionSetHook{TfmMain::ReloadPermissionSet, [] {}};
    // The root folder and the command line are set before TfmMain is created, so that its
    // constructor already finds them in place.
    void SetUp() override
    {
        TariffTest::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        Main = new TfmMain;
    }
    // Undoes SetUp in reverse: the window goes first, while the folder, the arguments and the
    // database it may use still exist, and the base fixture goes last.
    void TearDown() override
    {
        Main->FCloseWithoutWarning = true;
        delete Main;
        TCommandLine::ResetArguments();
        FRootToken.Release();
        TariffTest::TearDown();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Owned by the fixture through a plain pointer: SetUp creates it and TearDown deletes it.
    TfmMain* Main = nullptr;
};

// Follows the window from its menu row through editing to closing. The steps build on each other:
// the edit needs Business as the current type, and the later move to Chat shows the action
// switching off.
TEST_F(TariffWindowTest, TheWindowOpensFromItsMenuRowAndEditsTheTariffsOfTheCurrentType)
{
    const TMainMenuRow* row = nullptr;
    for (const TMainMenuRow& m : MainMenuRows())
        if (qstrcmp(m.FormClass, "TfmViewTariffTypesTariffsSupplierDiscounts") == 0)
            row = &m;
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Action, "secaViewTariffSupplierDiscounts");
    EXPECT_EQ(row->SecurityID, 334);
    auto* window = qobject_cast<TfmViewTariffTypesTariffsSupplierDiscounts*>(
        Main->ShowForm(QStringLiteral("TfmViewTariffTypesTariffsSupplierDiscounts")));
    ASSERT_NE(window, nullptr);
    // Asking for the form again returns the window that is already open, so the pointer from the
    // first call stays good for the rest of the test.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("TfmViewTariffTypesTariffsSupplierDiscounts")), window) << "a single window";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tariff Types, Tariffs, supplier discounts"));
    // Editing has its own security ID, 335, apart from 334 on the menu row that opens the window.
    EXPECT_EQ(window->secaEditTariffSupplierDiscounts->GetSecurityID(), 335);
    QStringList tools;
    for (QAction* a : window->tbMain->actions())
        if (a->isVisible() && !a->isSeparator())
            tools << a->text();
    EXPECT_EQ(tools.join(QLatin1Char('|')), QStringLiteral("&Edit|&Add|Refresh|&Close"));
    EXPECT_TRUE(window->tbMain->isVisibleTo(window));
    EXPECT_EQ(window->chkActiveOnly->text(), QStringLiteral("Active Only"));
    // The percent sign matches any description, so the refresh brings in both seeded types.
    window->cboSearchText->setEditText(QStringLiteral("%"));
    window->RefreshData();
    ASSERT_EQ(window->DataSource()->RecordCount(), 2);
    EXPECT_EQ(window->dbgView->ColumnTitle(window->dbgView->ColumnOfField(QStringLiteral("Description"))), QStringLiteral("Tariff Type"));

    // "Business" comes first and has two tariffs; "Chat" has none.
    EXPECT_EQ(window->TariffsModule().qryViewTariffTypeSupplierDiscounts->RecordCount(), 2);
    EXPECT_EQ(window->dbgTariffs->ColumnTitle(window->dbgTariffs->ColumnOfField(QStringLiteral("EndDate"))), QStringLiteral("end Date"));
    EXPECT_TRUE(window->secaEditTariffSupplierDiscounts->GetEnabled());

    uitest::ModalResponder modal;
    // The expectation has to be set before the action runs, because Execute does not come back
    // until the modal dialog is closed. The responder fills in and saves the dialog in the
    // meantime.
    modal.ExpectDialog<TfmTariffSupplierDiscounts>([](TfmTariffSupplierDiscounts& d) {
        EXPECT_EQ(d.GetTariffID(), 1);
        d.ledSubsDiscount->setText(QStringLiteral("4"));
        d.actSave->Execute();
    });
    window->secaEditTariffSupplierDiscounts->Execute();
    EXPECT_DOUBLE_EQ(StoredNumber(QStringLiteral("supplierSubsDiscount"), 1), 4.0);

    // Moves the grid to its second row, Chat. The tariff list follows the current type, becomes
    // empty, and the edit action is disabled with it.
    window->dbgView->setCurrentIndex(window->dbgView->model()->index(1, 0));
    EXPECT_EQ(window->TariffsModule().qryViewTariffTypeSupplierDiscounts->RecordCount(), 0);
    EXPECT_FALSE(window->secaEditTariffSupplierDiscounts->GetEnabled());

    // A QPointer turns null when its widget is destroyed, so it can be tested after closing where
    // the plain window pointer could not.
    const QPointer<QWidget> alive(window);
    window->tbtClose->trigger();
    // Deferred deletes normally wait for the event loop, which does not run here, so they are
    // delivered by hand. The check accepts a window that is either gone or merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "Close closes the window";
}

} // namespace
