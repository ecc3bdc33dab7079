// Rating locations over a fresh database: the records and their rules, the
// number-to-location lookup, the dialling-country picker and the paged
// location picker with its page label.
#include "testing/ActingUser.h"
#include "testing/ScopedHook.h"
#include "testing/FreshDatabase.h"
#include "catalogue/ratinglocations/dm_LocationCodes.h"
#include "catalogue/ratinglocations/dm_LocationGroupType.h"
#include "catalogue/ratinglocations/dm_Locations.h"
#include "catalogue/ratinglocations/fm_Location.h"
#include "catalogue/ratinglocations/fm_SelectLocation.h"
#include "catalogue/ratinglocations/fm_ViewCountriesForTelNo.h"
#include "catalogue/ratinglocations/un_Locations.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_IDStrings.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ErrorText.h"
#include "parties/telephones/un_TelephoneSeams.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test runs against the same small tree of places, dialling codes and groups, written in
// SetUp by direct SQL, and then works through the domain objects, data modules or forms. Results
// are checked twice where that matters: through the object's getters and by reading the table back
// with SQL. Expected IDs such as 5, 14 or 264 come straight from the rows inserted below, so
// changing a row means changing the tests that quote it.
class RatingLocationTest : public OrvoDbTest {
protected:
    // The hook answers the setting lookup from FMinSearchLen at the moment of the call, so a test
    // can change the minimum length in its own body. Every other key reads as an empty string.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [this](const QString& Key) { return Key == QStringLiteral("MinSearchLen_Location") ? FMinSearchLen : QString(); }};
    void SetUp() override
    {
        // The base set-up goes first because the inserts below already use Db().
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // South Africa (27) holds Johannesburg (2711) and the route "SA Mobile" (2782).
        Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location, ParentLocID) values "
                                    "(1, 'South Africa', null), (2, 'Johannesburg', 1), (3, 'Namibia', null), (4, 'SA Mobile', 1), "
                                    "(5, 'Vodaphone Network', 4)"));
        // The codes nest by prefix: 27 is the country, 2782 the route under it and 27821 a network
        // under that route. 2711 shares only the 27, which lets the tests tell a country match
        // from a route match.
        Db().ExecSQL(QStringLiteral("insert into dbo.LocationCode (LocCodeID, LocCode, LocID, IsCountry, IsRoute) values "
                                    "(10, '27', 1, 1, 0), (11, '2711', 2, 0, 0), (12, '264', 3, 1, 0), (13, '2782', 4, 0, 1), "
                                    "(14, '27821', 5, 0, 0)"));
        // Both rows belong to group 4, the same number as the LocID of SA Mobile, but have
        // different group types. Only the type 2 row, location 5, may come back when the locations
        // of route 4 are loaded.
        Db().ExecSQL(QStringLiteral("insert into dbo.LocationGroup (LocGroupID, GroupTypeID, LocID) values (4, 2, 5), (4, 1, 2)"));
    }
    // Many places, so that the picker has pages to turn.
    void AddPlaces(int Count)
    {
        // IDs start at 101, clear of the fixture's 1 to 5. The number is padded to three digits so
        // that text order equals number order: Place 002 sorts before Place 010, which the paging
        // test relies on.
        for (int i = 1; i <= Count; ++i)
            Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location, ParentLocID) values (%1, 'Place %2', 1)")
                             .arg(100 + i)
                             .arg(i, 3, 10, QLatin1Char('0')));
    }
    // Stays empty unless a test sets it. Tests that need a limit set it before they create the
    // picker.
    QString FMinSearchLen;
};

TEST_F(RatingLocationTest, ALocationNeedsADescriptionAndCodesOfDigitsOnly)
{
    auto location = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocation>();
    // Validate and SetLocCodes are called on the implementation class, so the interface is cast
    // down. The raw pointer only borrows the object; location keeps it alive.
    auto* record = dynamic_cast<TOrvoLocation*>(location.get());
    ASSERT_NE(record, nullptr);
    // Blanks alone count as an empty description. In the third case 27 passes and 27a is reported,
    // so checking stops at the first bad code and x is not mentioned. An empty code is rejected as
    // not numeric, and "no error" is the text expected when nothing is thrown.
    const struct {
        const char* Description;
        QStringList Codes;
        const char* Error;
    } cases[] = {
        {"  ", {}, "Location description cannot be empty."},
        {"Durban", {QStringLiteral("27"), QStringLiteral("2711")}, "no error"},
        {"Durban", {QStringLiteral("27"), QStringLiteral("27a"), QStringLiteral("x")}, "Location Code with value \"27a\" is not numeric."},
        {"Durban", {QStringLiteral("")}, "Location Code with value \"\" is not numeric."},
    };
    for (const auto& c : cases) {
        location->SetDescription(QString::fromUtf8(c.Description));
        // A new list for each case keeps the codes of the previous one out of the result.
        auto codes = std::make_shared<TOrvoInterfacedIDStringList>();
        for (const QString& code : c.Codes)
            IntfCast<IIdentityDescription>(codes->Add())->setIdDescription(-1, code);
        record->SetLocCodes(codes);
        EXPECT_EQ(orvotest::ErrorOf([&] { record->Validate(); }), QString::fromUtf8(c.Error)) << qPrintable(c.Codes.join(QLatin1Char(',')));
    }
    // Validate only checks: the ID is still -1 and the table still holds the five fixture rows,
    // even after the case that passed.
    EXPECT_EQ(location->GetID(), -1) << "nothing saved";
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Location")).toInt(), 5);
}

TEST_F(RatingLocationTest, ANewLocationIsInsertedAsMinusOneAndTakesTheReturnedID)
{
    auto location = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocation>();
    // A description that is not found raises no error, unlike Load with an unknown ID at the end
    // of this test. The record stays new, so the Save below inserts instead of updating.
    location->LoadByDescription(QStringLiteral("Atlantis"));
    EXPECT_EQ(location->GetID(), -1) << "no match leaves the new record";
    location->SetDescription(QStringLiteral("Durban"));
    location->Save();
    const int id = Db().ExecSQLScalar(QStringLiteral("select LocID from dbo.Location where Location = 'Durban'")).toInt();
    // The fixture took IDs 1 to 5, so a larger one shows that a row was added; the object must
    // then carry that same ID.
    EXPECT_GT(id, 5);
    EXPECT_EQ(location->GetID(), id);

    auto other = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocation>();
    // The lower-case text finds "Namibia", so the match ignores case, and the record takes the
    // spelling stored in the table.
    other->LoadByDescription(QStringLiteral("namibia"));
    EXPECT_EQ(other->GetID(), 3);
    EXPECT_EQ(other->GetDescription(), QStringLiteral("Namibia"));
    other->SetDescription(QStringLiteral("Namibia (Republic)"));
    // This record was loaded with ID 3, so Save changes that row in place.
    other->Save();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Location from dbo.Location where LocID = 3")).toString(),
              QStringLiteral("Namibia (Republic)"));
    EXPECT_EQ(orvotest::ErrorOf([&] { other->Delete(); }), QStringLiteral("Deleting domain objects is prohibited"));
    EXPECT_TRUE(orvotest::ErrorOf([&] { other->Load(99); }).startsWith(QStringLiteral("Record(s) was not found with ID: 99")));
}

TEST_F(RatingLocationTest, ALocationCodeKnowsTheCountryAndRouteAboveItAndSavesThroughItsProcedure)
{
    auto code = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocationCode>();
    // Code 14 is 27821 at location 5. Above it stand route code 13 (2782, location 4) and country
    // code 10 (27, location 1), and the record exposes code ID, code, location ID and name for
    // both.
    code->Load(14);
    EXPECT_EQ(code->GetLocCode(), QStringLiteral("27821"));
    EXPECT_EQ(code->GetLocID(), 5);
    EXPECT_EQ(code->GetCountryLocCodeID(), 10);
    EXPECT_EQ(code->GetCountryLocCode(), QStringLiteral("27"));
    EXPECT_EQ(code->GetCountryLocID(), 1);
    EXPECT_EQ(code->GetCountry(), QStringLiteral("South Africa"));
    EXPECT_EQ(code->GetRouteLocCodeID(), 13);
    EXPECT_EQ(code->GetRouteLocCode(), QStringLiteral("2782"));
    EXPECT_EQ(code->GetRouteLocID(), 4);
    EXPECT_EQ(code->GetRoute(), QStringLiteral("SA Mobile"));
    EXPECT_FALSE(code->GetIsCountry());

    auto fresh = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocationCode>();
    // With nothing loaded the route's location reads -1, not 0.
    EXPECT_EQ(fresh->GetRouteLocID(), -1);
    fresh->SetLocID(3);
    // Both bad codes are refused by Save itself, without a separate call to Validate. The record
    // stays usable afterwards: the same object is saved with a good code below.
    for (const char* bad : {"", "26a"}) {
        fresh->SetLocCode(QString::fromUtf8(bad));
        EXPECT_EQ(orvotest::ErrorOf([&] { fresh->Save(); }), QStringLiteral("Location Code with value \"%1\" is not numeric.").arg(QString::fromUtf8(bad)));
    }
    fresh->SetLocCode(QStringLiteral("26461"));
    fresh->SetIsRoute(true);
    fresh->Save();
    const int id = Db().ExecSQLScalar(QStringLiteral("select LocCodeID from dbo.LocationCode where LocCode = '26461'")).toInt();
    EXPECT_EQ(fresh->GetID(), id);
    // The flag and the location are read back from the table, because the object's own getters
    // would return the set values even if the save had dropped them.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select IsRoute from dbo.LocationCode where LocCodeID = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select LocID from dbo.LocationCode where LocCodeID = %1").arg(id)).toInt(), 3);
}

TEST_F(RatingLocationTest, ANumberFindsItsLongestCodeAndNoMatchGivesAnEmptyRecord)
{
    TdmLocationCodes codes;
    TdmLocationCodes::TLocCodeLookupRec found;
    // The number begins with 27, 2782 and 27821, and the longest one, code 14, must win. Parent
    // and route are both SA Mobile here, since the network hangs directly under the route.
    codes.LookupLocCodeMatchingCountryAndRoute(QStringLiteral("27821234567"), found);
    EXPECT_EQ(found.LocCodeID, 14);
    EXPECT_EQ(found.LocCode, QStringLiteral("27821"));
    EXPECT_EQ(found.Location, QStringLiteral("Vodaphone Network"));
    EXPECT_EQ(found.parentLocId, 4);
    EXPECT_EQ(found.ParentLocation, QStringLiteral("SA Mobile"));
    EXPECT_EQ(found.CountryLocID, 1);
    EXPECT_EQ(found.Country, QStringLiteral("South Africa"));
    EXPECT_EQ(found.RouteLocID, QStringLiteral("4"));
    EXPECT_EQ(found.Route, QStringLiteral("SA Mobile"));

    // No stored code begins 4420. The record still holds the previous hit on purpose: zeros and
    // empty texts here prove that the lookup clears it and leaves no stale location behind.
    codes.LookupLocCodeMatchingCountryAndRoute(QStringLiteral("4420"), found);
    EXPECT_EQ(found.LocCodeID, 0);
    EXPECT_EQ(found.LocID, 0);
    EXPECT_TRUE(found.Location.isEmpty());
    EXPECT_TRUE(found.RouteLocID.isEmpty());
    EXPECT_FALSE(found.IsCountry);
    // The query must be closed again after a lookup, also when it found nothing.
    EXPECT_FALSE(codes.qryGetLocationInfoForNumber->Active());

    TOrvoIDStringList route;
    codes.LoadLocations(4, route);
    ASSERT_EQ(route.Count(), 1) << "group type 2 only";
    EXPECT_EQ(route.GetObjectID(0), 5);
    auto items = std::make_shared<TOrvoInterfacedIDStringList>();
    // The argument is a location ID, not a code ID: location 1 has the single code 27, which is
    // returned as the item's description.
    codes.LoadLocCodes(1, *items);
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(IntfCast<IIdentityDescription>(items->Item(0))->getDescription(), QStringLiteral("27"));
}

TEST_F(RatingLocationTest, TheFrontGivesCountryNamesCodesAndListsByKind)
{
    TOrvoLocations locations;
    EXPECT_EQ(locations.GetDescriptionForCountryCode(QStringLiteral("264")), QStringLiteral("Namibia"));
    // 2711 is a stored code, but its IsCountry is 0, so the answer is an empty string and not
    // Johannesburg.
    EXPECT_EQ(locations.GetDescriptionForCountryCode(QStringLiteral("2711")), QString()) << "not a country's code";

    const IOwnedItemListPtr codes = CreateLocationCodeList();
    // Location 4 owns only code 13. The items of this list are full location code records, so
    // country and route can be read from them without another load.
    locations.LoadLocCodes(4, *codes);
    ASSERT_EQ(codes->Count(), 1);
    const auto route = IntfCast<IOrvoLocationCode>(codes->Item(0));
    EXPECT_EQ(route->GetID(), 13);
    EXPECT_EQ(route->GetLocCode(), QStringLiteral("2782"));
    EXPECT_EQ(route->GetCountryLocID(), 1);
    EXPECT_EQ(route->GetRouteLocID(), 4);
    EXPECT_TRUE(route->GetIsRoute());

    TdmLocations dm;
    EXPECT_TRUE(dm.GetIncludeRoutes().isNull()) << "unset goes as null";
    // The lambda holds dm by reference, so each call searches with the filters set at that moment.
    const auto names = [&dm] {
        TOrvoIDStringList list;
        dm.LoadLocations(QStringLiteral("Location"), QStringLiteral("%"), list);
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.GetDescriptionValue(i);
        return out.join(QLatin1Char(','));
    };
    // The names come back sorted by text, not in the order of their IDs.
    EXPECT_EQ(names(), QStringLiteral("Johannesburg,Namibia,SA Mobile,South Africa,Vodaphone Network"));
    dm.SetIncludeOtherLocations(false);
    dm.SetIncludeRoutes(false);
    // Johannesburg and Vodaphone Network are neither country nor route and go with the first
    // filter; SA Mobile goes with the second. Only the places whose code is marked as a country
    // remain.
    EXPECT_EQ(names(), QStringLiteral("Namibia,South Africa")) << "the filters stay for later searches";
}

TEST_F(RatingLocationTest, GroupTypesNeedADescriptionAndSaveIntoTheirTable)
{
    auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLocationGroupType>();
    type->SetDescription(QStringLiteral(" "));
    EXPECT_EQ(orvotest::ErrorOf([&] { type->Save(); }), QStringLiteral("Location Group Type description cannot be empty."));
    type->SetDescription(QStringLiteral("Route"));
    type->Save();
    EXPECT_GT(type->GetID(), 0);
    TOrvoLocationGroupTypes types;
    TOrvoIDStringList list;
    types.GetEntities(list);
    // The saved type is the only one in the list. The group types 1 and 2 used by the fixture's
    // group rows have no rows of their own in the type table.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Route"));
    EXPECT_EQ(list.GetObjectID(0), type->GetID());
}

TEST_F(RatingLocationTest, TheLocationFormSavesUnderItsSecurityIDAndLoadsByDescription)
{
    std::unique_ptr<TfmLocation> form(TfmBasic::Create<TfmLocation>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Location"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 21);
    form->LoadByDescription(QStringLiteral("Johannesburg"));
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Johannesburg"));
    // The second load replaces Johannesburg in the same form, so the Save below must write to
    // record 3.
    form->Load(3);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Namibia"));
    form->edtDescription->setText(QStringLiteral("Namibia Republic"));
    form->Save();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Location from dbo.Location where LocID = 3")).toString(),
              QStringLiteral("Namibia Republic"));
}

TEST_F(RatingLocationTest, TheDiallingCountryPickerReturnsTheCodeAsIDAndTheCountryAsText)
{
    // A second country beside the fixture's two, so the search for Namibia has more to leave out.
    Db().ExecSQL(QStringLiteral("insert into dbo.LocationCode (LocCodeID, LocCode, LocID, IsCountry) values (20, '44', 6, 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location) values (6, 'United Kingdom')"));
    FMinSearchLen = QStringLiteral("3");
    std::unique_ptr<TfmViewCountriesForTelNo> picker(TfmBasic::Create<TfmViewCountriesForTelNo>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Countries For TelNo"));
    EXPECT_EQ(picker->cboSearchColumns->currentText(), QStringLiteral("Country"));
    QStringList offered;
    for (int i = 0; i < picker->cboSearchColumns->count(); ++i)
        offered << picker->cboSearchColumns->itemText(i);
    // Code stands first in the list, yet Country is the column chosen at the start.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Code"), QStringLiteral("Country")}));
    EXPECT_FALSE(picker->actEditRec->GetVisible());
    EXPECT_TRUE(picker->actInsertRec->GetVisible());
    EXPECT_FALSE(picker->actInsertRec->GetEnabled());

    TOrvoLocations& front = *static_cast<TOrvoLocations*>(picker->DataModule());
    // Two characters against a minimum of three: the data set is never opened, and with no row
    // there is nothing to select.
    picker->cboSearchText->setEditText(QStringLiteral("Na"));
    picker->RefreshData();
    EXPECT_FALSE(front.LocationCountriesDataSet()->Active()) << "too short: stops without a word";
    EXPECT_FALSE(picker->actSelect->GetEnabled());

    picker->cboSearchText->setEditText(QStringLiteral("Nam%"));
    picker->RefreshData();
    ASSERT_EQ(front.LocationCountriesDataSet()->RecordCount(), 1);
    // The column is looked up by field name because its title differs: CountryCode is shown as
    // Code.
    EXPECT_EQ(picker->dbgView->ColumnTitle(picker->dbgView->ColumnOfField(QStringLiteral("CountryCode"))), QStringLiteral("Code"));
    uitest::ModalResponder modal;
    // The answer has to be queued before ShowModal, which does not return until the dialog has
    // closed.
    modal.ExpectDialog<TfmViewCountriesForTelNo>([](TfmViewCountriesForTelNo& d) {
        ASSERT_TRUE(d.tbtSelect->isEnabled());
        d.tbtSelect->trigger();
    });
    EXPECT_EQ(picker->ShowModal(), ui::ModalResult::mrOk);
    // The selected ID is the dialling code 264, neither the location ID 3 nor the code's row ID
    // 12. Callers must not use it to load a location.
    EXPECT_EQ(picker->GetSelectedID(), 264);
    EXPECT_EQ(picker->GetSelectedText(), QStringLiteral("Namibia"));
}

TEST_F(RatingLocationTest, TheDiallingCountryPickerShowsAddDisabledAndItsPopUpOffersNoAdd)
{
    FMinSearchLen = QStringLiteral("1");
    std::unique_ptr<TfmViewCountriesForTelNo> picker(TfmBasic::Create<TfmViewCountriesForTelNo>());
    // The form must really be shown, since Qt reports a child widget as not visible while its
    // window is hidden.
    picker->show();
    picker->cboSearchText->setEditText(QStringLiteral("Nam%"));
    picker->RefreshData();
    ASSERT_EQ(static_cast<TOrvoLocations*>(picker->DataModule())->LocationCountriesDataSet()->RecordCount(), 1);
    // widgetForAction gives null for an action that is not on the tool bar; the guard turns that
    // into false, false instead of a crash.
    const auto addShown = [&picker] {
        QWidget* add = picker->tbMain->widgetForAction(picker->actInsertRec);
        return std::make_pair(add && add->isVisible(), add && add->isEnabled());
    };
    EXPECT_EQ(addShown(), std::make_pair(true, false)) << "on the tool bar, disabled";
    // The pop-up as the user opens it: no Add, no separator left standing after Edit and Columns.
    picker->PopupMenu->popup(picker->dbgView->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::processEvents();
    QStringList entries;
    // Hidden actions are skipped and separators become "-", so a stray or doubled separator would
    // show up in the comparison as well.
    for (QAction* a : picker->PopupMenu->actions())
        if (a->isVisible())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    picker->PopupMenu->close();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Columns"), QStringLiteral("Refresh"), QStringLiteral("-"),
                                    QStringLiteral("Save information to text file...")}));
    EXPECT_EQ(addShown(), std::make_pair(true, false)) << "opening the pop-up enables nothing";
}

TEST_F(RatingLocationTest, TheTelephoneEntryNamesAndPicksItsDiallingCountryHere)
{
    EXPECT_EQ(TTelephoneSeams::CountryNameForCode(264), QStringLiteral("Namibia"));
    EXPECT_EQ(TTelephoneSeams::CountryNameForCode(999), QString());

    FMinSearchLen = QStringLiteral("1");
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewCountriesForTelNo>([](TfmViewCountriesForTelNo& d) {
        d.cboSearchText->setEditText(QStringLiteral("Nam%"));
        d.RefreshData();
        ASSERT_TRUE(d.tbtSelect->isEnabled());
        d.tbtSelect->trigger();
    });
    // Both variables are passed in and overwritten. They start with another country so that an
    // unchanged value cannot pass for a successful pick.
    int code = 27;
    QString name = QStringLiteral("South Africa");
    ASSERT_TRUE(TTelephoneSeams::PickCountryForTelNo(code, name));
    EXPECT_EQ(code, 264);
    EXPECT_EQ(name, QStringLiteral("Namibia"));
}

// ---- the paged location picker

class LocationPickerTest : public RatingLocationTest {
protected:
    void SetUp() override
    {
        // The rows and the acting user have to be in place before the form is created.
        RatingLocationTest::SetUp();
        Picker.reset(TfmBasic::Create<TfmSelectLocation>());
    }
    // Reads the first column in display order, so comparing the result checks the sorting too.
    QStringList Names() const
    {
        QStringList out;
        for (int i = 0; i < Picker->lvLocations->topLevelItemCount(); ++i)
            out << Picker->lvLocations->topLevelItem(i)->text(0);
        return out;
    }
    std::unique_ptr<TfmSelectLocation> Picker;
};

TEST_F(LocationPickerTest, PagesTurnFortyRowsAtATimeWithTheirLabelAndEndOfFile)
{
    AddPlaces(95);
    EXPECT_EQ(Picker->windowTitle(), QStringLiteral("Select Location:"));
    EXPECT_EQ(Picker->cboSearchCol->currentText(), QStringLiteral("Name"));
    Picker->edtSearch->setText(QStringLiteral("Place"));
    Picker->actSearch->Execute();

    // The offset counts from 1 and moves by the page size: 1, 41, 81. Of 95 places the third page
    // holds 95 - 80 = 15, which is less than 40 and therefore marks the end of file. The first
    // step has no button because the search above already fetched its page.
    const struct {
        QPushButton* TfmSelectLocation::*Button;
        int Offset;
        const char* First;
        int Rows;
        const char* Label;
    } steps[] = {
        {nullptr, 1, "Place 001", 40, "Offset: 1  Limit: 40 Last rows fetched: 40 "},
        {&TfmSelectLocation::btnNext, 41, "Place 041", 40, "Offset: 41  Limit: 40 Last rows fetched: 40 "},
        {&TfmSelectLocation::btnNext, 81, "Place 081", 15, "Offset: 81  Limit: 40 Last rows fetched: 15 End Of File"},
        {&TfmSelectLocation::btnPrev, 41, "Place 041", 40, "Offset: 41  Limit: 40 Last rows fetched: 40 "},
        {&TfmSelectLocation::btnPrev, 1, "Place 001", 40, "Offset: 1  Limit: 40 Last rows fetched: 40 "},
    };
    for (const auto& s : steps) {
        if (s.Button)
            (Picker.get()->*s.Button)->click();
        EXPECT_EQ(Picker->Offset(), s.Offset);
        // This has to stop the test on a mismatch, as front() below must not be called on an empty
        // list.
        ASSERT_EQ(Names().size(), s.Rows) << s.Offset;
        EXPECT_EQ(Names().front(), QString::fromUtf8(s.First));
        EXPECT_EQ(Picker->lblPage->text(), QString::fromUtf8(s.Label));
        // Next is available only after a full page, and Previous only past the first row.
        EXPECT_EQ(Picker->btnNext->isEnabled(), s.Rows == 40) << s.Offset;
        EXPECT_EQ(Picker->btnPrev->isEnabled(), s.Offset > 1) << s.Offset;
        EXPECT_EQ(Picker->SelectedDescription(), QString::fromUtf8(s.First)) << "the first row is selected";
    }
    // Never below 1.
    Picker->PrevPage();
    EXPECT_EQ(Picker->Offset(), 1);
    // A new text keeps the offset.
    Picker->btnNext->click();
    // All 95 places, 001 to 095, still match this text, so the kept offset of 41 points at
    // existing rows.
    Picker->edtSearch->setText(QStringLiteral("Place 0"));
    Picker->actSearch->Execute();
    EXPECT_EQ(Picker->Offset(), 41);
}

TEST_F(LocationPickerTest, ThePatternEndsInPercentUnlessItHoldsOne)
{
    // Field is the index in the search column list: 0 searches the name, 1 the code. "S%a" already
    // holds a percent sign and gets no second one, so SA Mobile, which ends in e, drops out.
    // "2782" becomes "2782%" and finds codes 2782 and 27821, listed by the names of their
    // locations.
    const struct {
        const char* Text;
        int Field;
        const char* Pattern;
        const char* Found;
    } cases[] = {
        {"", 0, "%", "Johannesburg,Namibia,SA Mobile,South Africa,Vodaphone Network"},
        {"S", 0, "S%", "SA Mobile,South Africa"},
        {"%burg", 0, "%burg", "Johannesburg"},
        {"S%a", 0, "S%a", "South Africa"},
        {"2782", 1, "2782%", "SA Mobile,Vodaphone Network"},
    };
    for (const auto& c : cases) {
        Picker->edtSearch->setText(QString::fromUtf8(c.Text));
        Picker->cboSearchCol->setCurrentIndex(c.Field);
        EXPECT_EQ(Picker->SearchPattern(), QString::fromUtf8(c.Pattern));
        Picker->actSearch->Execute();
        EXPECT_EQ(Names().join(QLatin1Char(',')), QString::fromUtf8(c.Found)) << c.Text;
    }
    // The label describes the last case: two rows are fewer than the limit of 40, so it ends in
    // End Of File.
    EXPECT_EQ(Picker->lblPage->text(), QStringLiteral("Offset: 1  Limit: 40 Last rows fetched: 2 End Of File"));
}

TEST_F(LocationPickerTest, OKNeedsASelectedLocationWithAnID)
{
    // A real row with ID 0, to separate "nothing selected", which gives -1, from "selected, but
    // without a usable ID".
    Db().ExecSQL(QStringLiteral("insert into dbo.Location (LocID, Location) values (0, 'Zero Land')"));
    EXPECT_FALSE(Picker->btnOK->isEnabled());
    Picker->edtSearch->setText(QStringLiteral("Nowhere"));
    Picker->actSearch->Execute();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_FALSE(Picker->btnOK->isEnabled());
    EXPECT_FALSE(Picker->btnNext->isEnabled());
    EXPECT_EQ(Picker->SelectedID(), -1);
    EXPECT_EQ(Picker->SelectedDescription(), QString());

    Picker->edtSearch->setText(QStringLiteral("Zero"));
    Picker->actSearch->Execute();
    // The row is found and selected by the search, so it is the ID alone that keeps OK disabled.
    EXPECT_EQ(Picker->SelectedID(), 0);
    EXPECT_FALSE(Picker->btnOK->isEnabled()) << "an ID of 0 is no location";

    Picker->edtSearch->setText(QStringLiteral("Joh"));
    Picker->actSearch->Execute();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmSelectLocation>([](TfmSelectLocation& d) { d.btnOK->click(); });
    // The selection made by the search before the dialog opened is still there when OK is clicked,
    // and can be read after it closes. The parent name follows ParentLocID 1 to South Africa.
    EXPECT_EQ(Picker->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(Picker->SelectedID(), 2);
    EXPECT_EQ(Picker->SelectedDescription(), QStringLiteral("Johannesburg"));
    EXPECT_EQ(Picker->SelectedParentDescription(), QStringLiteral("South Africa"));
}

} // namespace
