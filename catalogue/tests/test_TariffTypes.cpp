// Tariff types over a fresh database: the fixed rating-option IDs both ways,
// the record's null rules and validation, the copy, the data module's
// filters, lists and links, and the rating-option frame.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "catalogue/tarifftypes/dm_TariffTypes.h"
#include "catalogue/tarifftypes/fr_TariffTypeRatingOptions.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Exception.h"
#include "testing/QtPrint.h"
#include "testing/ErrorText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using TRate = TOrvoTariffTypeRateOption;
using TRounding = TOrvoTariffTypeRoundingType;

// The conversions between option values and numbers are checked against literal IDs because the
// numbers are what the tariff type rows store. Renumbering one would change the meaning of
// existing rows, so each pair is tested in both directions along with its display text.
TEST(TariffTypeRatingOptionIDs, MapBothWaysByTheFixedTable)
{
    const struct {
        TRate Value;
        int ID;
        const char* Text;
    } rows[] = {{TRate::roDontRate, 6, "Don't rate"},
                {TRate::roUseSupplierCost, 1, "Use supplier cost"},
                {TRate::roPrepaidOnly, 2, "Rate prepaid calls only"},
                {TRate::roNSB, 4, "NSB"},
                {TRate::roNonPrepaidOnly, 5, "Rate non-prepaid calls only"},
                {TRate::roAll, 3, "Rate all calls"}};
    for (const auto& row : rows) {
        EXPECT_EQ(TariffTypeRateOptionToID(row.Value), row.ID) << row.Text;
        EXPECT_EQ(TariffTypeRateOptionFromID(row.ID), row.Value) << row.Text;
        EXPECT_EQ(TariffTypeRateOptionText(row.Value), QString::fromUtf8(row.Text));
    }
    // An ID of -1 is accepted as "nothing stored" and reads as the supplier cost option. The way
    // back is not symmetrical: that option converts to 1, never to -1.
    EXPECT_EQ(TariffTypeRateOptionFromID(-1), TRate::roUseSupplierCost);
    EXPECT_EQ(TariffTypeRoundingTypeToID(TRounding::rtRound), 2);
    EXPECT_EQ(TariffTypeRoundingTypeToID(TRounding::rtFRound), 1);
    // Rounding follows the same pattern: both 1 and -1 read as rtFRound, while rtFRound is written
    // as 1.
    for (int id : {1, -1})
        EXPECT_EQ(TariffTypeRoundingTypeFromID(id), TRounding::rtFRound) << id;
    EXPECT_EQ(TariffTypeRoundingTypeFromID(2), TRounding::rtRound);
}

TEST(TariffTypeRatingOptionIDs, UnknownIDsAndValuesRaiseConversionErrorsNamingThem)
{
    // The IDs lie just outside the accepted ones; 0 is refused, so only -1 can mean a missing
    // value. The last two cases cast numbers that match no enumerator and expect a message without
    // the number.
    const struct {
        std::function<void()> Call;
        const char* Expected;
    } cases[] = {
        {[] { TariffTypeRateOptionFromID(0); }, "Unknown TariffTypeRateOptionID - 0"},
        {[] { TariffTypeRateOptionFromID(7); }, "Unknown TariffTypeRateOptionID - 7"},
        {[] { TariffTypeRateOptionFromID(-2); }, "Unknown TariffTypeRateOptionID - -2"},
        {[] { TariffTypeRoundingTypeFromID(3); }, "Unknown TariffTypeRoundingTypeID - 3"},
        {[] { TariffTypeRoundingTypeFromID(0); }, "Unknown TariffTypeRoundingTypeID - 0"},
        {[] { TariffTypeRateOptionToID(TRate(9)); }, "Unknown TariffTypeRateOption"},
        {[] { TariffTypeRoundingTypeToID(TRounding(5)); }, "Unknown TariffTypeRoundingType"},
    };
    // Every case runs twice, once for the exception type and once for its text, so a call must
    // fail the same way each time.
    for (const auto& c : cases) {
        EXPECT_THROW(c.Call(), rtl::EConvertError) << c.Expected;
        EXPECT_EQ(orvotest::ErrorOf(c.Call), QString::fromUtf8(c.Expected));
    }
}

// The rows cover what the tests filter and sort by: 10 has nulls in the optional columns, 11 is
// active and postpaid, 12 is prepaid and 13 is inactive. Mixed upper and lower case in the
// descriptions makes a case-sensitive sort visible.
class TariffTypeTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Netco')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive, Prepaid) values "
                                    "(10, 'Bare', null, null, null), (11, 'gamma', 1, 1, 0), (12, 'alpha', 1, 1, 1), "
                                    "(13, 'Beta', 1, 0, 0)"));
    }
    IOrvoTariffTypePtr New() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>(); }
    // Each call builds a new object, so a check after Save() sees what the database holds and not
    // what the saved object still remembers.
    IOrvoTariffTypePtr Loaded(int ID)
    {
        auto type = New();
        type->Load(ID);
        return type;
    }
    // Reading the column directly tells a null apart from the default that the object's getter
    // would give for it. The column name is inserted as text because SQL parameters cannot stand
    // for names.
    QVariant Cell(const QString& Column, int ID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.TariffType where tariffTypeID = %2").arg(Column).arg(ID));
    }
};

// Most of the values read as zero or false, but two do not: a null maximum discount reads as 100,
// meaning no limit, and a null option pair reads as supplier cost with rtFRound.
TEST_F(TariffTypeTest, ANullRowReadsTheDefaultsOfEveryProperty)
{
    auto type = Loaded(10);
    EXPECT_EQ(type->GetPTTID(), 0);
    EXPECT_EQ(type->GetVASTariffTypeGroup(), 0);
    EXPECT_EQ(type->GetStdContractMonths(), 0);
    EXPECT_EQ(type->GetBillingPeriodStartDay(), 0);
    EXPECT_EQ(type->GetCmpLossAlertPercent(), 0);
    EXPECT_EQ(type->GetDefaultFactor(), rtl::Currency(0));
    EXPECT_FALSE(type->GetIsActive());
    EXPECT_FALSE(type->GetPrepaid());
    EXPECT_EQ(type->GetMaximumDiscount(), rtl::Currency(100));
    for (TOrvoTariffTypeRatingOptions* pair : {&type->GetCHKRatingOptions(), &type->GetCUSTRatingOptions()}) {
        EXPECT_EQ(pair->GetRateOption(), TRate::roUseSupplierCost);
        EXPECT_EQ(pair->GetRoundingType(), TRounding::rtFRound);
    }
    // The addresses are compared to show that the getter hands out the object's own pair, so a
    // reference taken from it refers to the same pair on each call.
    EXPECT_EQ(&type->GetCHKRatingOptions(), &type->GetCHKRatingOptions()) << "the owned pair, not a copy";
}

TEST_F(TariffTypeTest, RatingOptionsAreStoredAsTheirIDsAndReadBack)
{
    auto type = Loaded(11);
    TOrvoTariffTypeRatingOptions chk;
    chk.SetRateOption(TRate::roAll);
    chk.SetRoundingType(TRounding::rtRound);
    type->SetCHKRatingOptions(chk);
    // The rounding type is left alone here, so the pair's default, rtFRound, must be what is
    // stored: the 1 expected in CUSTRoundingTypeID below.
    TOrvoTariffTypeRatingOptions cust;
    cust.SetRateOption(TRate::roNSB);
    type->SetCUSTRatingOptions(cust);
    type->Save();
    EXPECT_EQ(Cell(QStringLiteral("CHKRateOptionID"), 11).toInt(), 3);
    EXPECT_EQ(Cell(QStringLiteral("CHKRoundingTypeID"), 11).toInt(), 2);
    EXPECT_EQ(Cell(QStringLiteral("CUSTRateOptionID"), 11).toInt(), 4);
    EXPECT_EQ(Cell(QStringLiteral("CUSTRoundingTypeID"), 11).toInt(), 1);
    // A second object is loaded because the first would return the values it was given even if
    // nothing had been stored.
    auto again = Loaded(11);
    EXPECT_EQ(again->GetCHKRatingOptions().GetRateOption(), TRate::roAll);
    EXPECT_EQ(again->GetCHKRatingOptions().GetRoundingType(), TRounding::rtRound);
    EXPECT_EQ(again->GetCUSTRatingOptions().GetRateOption(), TRate::roNSB);
}

TEST_F(TariffTypeTest, AnUnknownIDInTheRowRaisesWhenThePairIsRead)
{
    const struct {
        const char* Column;
        int Stored;
        const char* Expected;
    } cases[] = {{"CHKRateOptionID", 0, "Unknown TariffTypeRateOptionID - 0"},
                 {"CUSTRateOptionID", 7, "Unknown TariffTypeRateOptionID - 7"},
                 {"CHKRoundingTypeID", 3, "Unknown TariffTypeRoundingTypeID - 3"}};
    // Loaded() stands outside the error check, so a row with an unknown ID must load without
    // complaint. The error comes only when the pair is converted from its stored numbers.
    for (const auto& c : cases) {
        Db().ExecSQL(QStringLiteral("update dbo.TariffType set CHKRateOptionID = null, CUSTRateOptionID = null, "
                                    "CHKRoundingTypeID = null, %1 = %2 where tariffTypeID = 11")
                         .arg(QLatin1String(c.Column))
                         .arg(c.Stored));
        auto type = Loaded(11);
        const bool chk = QByteArray(c.Column).startsWith("CHK");
        // The column's prefix picks the getter, since only the pair that owns the bad column is
        // expected to raise.
        EXPECT_EQ(orvotest::ErrorOf([&] { chk ? type->GetCHKRatingOptions() : type->GetCUSTRatingOptions(); }), QString::fromUtf8(c.Expected));
    }
}

TEST_F(TariffTypeTest, MaximumDiscountOfOneHundredIsStoredAsNullAndReadsBackAsOneHundred)
{
    auto type = Loaded(11);
    // A limit of 100 restricts nothing, so it shares the null that stands for no maximum. Reading
    // the null back gives 100 again, and callers see no difference.
    type->SetMaximumDiscount(rtl::Currency(100));
    type->Save();
    EXPECT_TRUE(Cell(QStringLiteral("MaximumDiscount"), 11).isNull());
    EXPECT_EQ(Loaded(11)->GetMaximumDiscount(), rtl::Currency(100));

    // Raw currency values count ten-thousandths, so 999900 is 99.99, the highest limit that is
    // really stored.
    type->SetMaximumDiscount(rtl::Currency::FromRaw(999900));
    type->Save();
    EXPECT_EQ(Cell(QStringLiteral("MaximumDiscount"), 11).value<rtl::Currency>(), rtl::Currency::FromRaw(999900));
    EXPECT_EQ(Loaded(11)->GetMaximumDiscount(), rtl::Currency::FromRaw(999900));
    type->SetMaximumDiscount(rtl::Currency::FromRaw(1250000));   // above 100 is no maximum too
    // Nothing is saved before this check: the raw 1250000, which is 125, already reads as 100 on
    // the object itself.
    EXPECT_EQ(type->GetMaximumDiscount(), rtl::Currency(100));
}

TEST_F(TariffTypeTest, ValidationRefusesNoPttFirstThenADiscountOutOfRangeAndSavesNothing)
{
    // A raw value of -100 is -0.01, the nearest whole cent below the allowed range.
    const rtl::Currency minusACent = rtl::Currency::FromRaw(-100);
    // The first case breaks both rules at once, which fixes the order: the PTT is reported before
    // the discount. A discount of 100 passes although the message stops at 99.99, because 100
    // counts as blank.
    const struct {
        int PTTID;
        rtl::Currency Discount;
        const char* Expected;
    } cases[] = {{-1, minusACent, "PTTID cannot be null"},
                 {1, minusACent, "Max Disc(%) must be blank OR between 0.00 and 99.99"},
                 {1, rtl::Currency::FromRaw(999900), "no error"},
                 {1, rtl::Currency(0), "no error"},
                 {1, rtl::Currency(100), "no error"}};
    for (const auto& c : cases) {
        auto type = New();
        type->SetDescription(QStringLiteral("New plan"));
        type->SetPTTID(c.PTTID);
        type->SetMaximumDiscount(c.Discount);
        // The helper returns "no error" when the call does not throw, so accepted and refused
        // cases share one comparison.
        EXPECT_EQ(orvotest::ErrorOf([&] { type->Save(); }), QString::fromUtf8(c.Expected)) << c.PTTID;
        const int stored = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.TariffType where description = 'New plan'")).toInt();
        EXPECT_EQ(stored, QByteArray(c.Expected) == "no error" ? 1 : 0) << c.Expected;
        // The row is removed after every case; otherwise a successful save would raise the count
        // that the next case checks.
        Db().ExecSQL(QStringLiteral("delete from dbo.TariffType where description = 'New plan'"));
    }
}

TEST_F(TariffTypeTest, CopyTakesFifteenPropertiesButNotTheBillingPeriodStartDay)
{
    // The values set here mostly differ from what a null column reads as, for example 24 contract
    // months against 0, so a property that Copy_ skipped would show up as its default.
    Db().ExecSQL(QStringLiteral(
        "update dbo.TariffType set IsDiscountTariff = 1, DefaultFactor = 1.5, SalesPoints = 12.25, StdContractMonths = 24, "
        "BillingPeriodStartDay = 15, VASTariffTypeGroupID = 5, PublishToWebsite = 1, CmpLossAlertPercent = 12, "
        "AllowedRouterCodes = 'A*', MaximumDiscount = 12.5, CHKRateOptionID = 5, CHKRoundingTypeID = 2, "
        "CUSTRateOptionID = 2, CUSTRoundingTypeID = 1 where tariffTypeID = 12"));
    auto source = Loaded(12);
    auto copy = New();
    copy->Copy_(*source);
    // The ID is copied too, on top of the fifteen properties, so the copy identifies itself as the
    // same tariff type 12 and not as a new one.
    EXPECT_EQ(copy->GetID(), 12);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("alpha"));
    EXPECT_EQ(copy->GetPTTID(), 1);
    EXPECT_TRUE(copy->GetIsActive());
    EXPECT_TRUE(copy->GetIsDiscountTariff());
    EXPECT_TRUE(copy->GetPrepaid());
    EXPECT_TRUE(copy->GetPublishToWebsite());
    // In ten-thousandths, 15000 is 1.5; likewise 122500 below is 12.25 and 125000 is 12.5.
    EXPECT_EQ(copy->GetDefaultFactor(), rtl::Currency::FromRaw(15000));
    EXPECT_EQ(copy->GetSalesPoints(), rtl::Currency::FromRaw(122500));
    EXPECT_EQ(copy->GetStdContractMonths(), 24);
    EXPECT_EQ(copy->GetVASTariffTypeGroup(), 5);
    EXPECT_EQ(copy->GetCmpLossAlertPercent(), 12);
    EXPECT_EQ(copy->GetAllowedRouterCodes(), QStringLiteral("A*"));
    EXPECT_EQ(copy->GetMaximumDiscount(), rtl::Currency::FromRaw(125000));
    EXPECT_EQ(copy->GetCHKRatingOptions().GetRateOption(), TRate::roNonPrepaidOnly);
    EXPECT_EQ(copy->GetCHKRatingOptions().GetRoundingType(), TRounding::rtRound);
    EXPECT_EQ(copy->GetCUSTRatingOptions().GetRateOption(), TRate::roPrepaidOnly);
    // The source row holds 15, so the 0 shows that the start day was left out of the copy. Code
    // that needs it has to set it separately.
    EXPECT_EQ(copy->GetBillingPeriodStartDay(), 0);
}

TEST_F(TariffTypeTest, LoadByDescriptionLoadsTheMatchOrLeavesTheObjectAsItWas)
{
    auto type = Loaded(13);
    type->LoadByDescription(QStringLiteral("alpha"));
    EXPECT_EQ(type->GetID(), 12);
    EXPECT_EQ(type->GetDescription(), QStringLiteral("alpha"));
    // A description without a match raises nothing and keeps type 12 loaded, so a caller must
    // compare the ID or description to learn whether anything was found. Load() with an unknown ID
    // raises instead.
    type->LoadByDescription(QStringLiteral("no such plan"));
    EXPECT_EQ(type->GetID(), 12);
    EXPECT_EQ(type->GetDescription(), QStringLiteral("alpha"));
    EXPECT_THROW(type->Load(99), EDataSetIsEmpty);
}

TEST_F(TariffTypeTest, FiltersLiveInTheViewParametersAsTheServerTakesThem)
{
    TdmTariffTypes dm;
    // This is a reference to the query's own parameters, so the checks after each setter see the
    // current values without fetching them again.
    const db::Params& params = dm.qryViewTariffTypes->Params();
    // "No filter" is not sent the same way everywhere: an unset service goes out as -1, the other
    // parameters as null.
    EXPECT_EQ(dm.GetFilterServiceID(), -1);
    EXPECT_EQ(params.ParamByName(QStringLiteral("ServiceID")).AsInteger(), -1);
    for (const char* name : {"ActiveOnly", "VASTariffTypeGroup", "PrepaidFilter", "InTariffTypeFilterId", "FullTariffsOnly"})
        EXPECT_TRUE(params.ParamByName(QString::fromLatin1(name)).IsNull()) << name;

    // The prepaid filter has three states carried by one nullable boolean. None must be sent as
    // null, because false already means postpaid only.
    const struct {
        TPrepaidFilter Filter;
        QVariant Sent;
    } prepaid[] = {{TPrepaidFilter::Prepaid, true}, {TPrepaidFilter::PostPaid, false}, {TPrepaidFilter::None, QVariant()}};
    for (const auto& p : prepaid) {
        dm.SetPrepaidFilter(p.Filter);
        EXPECT_EQ(params.ParamByName(QStringLiteral("PrepaidFilter")).Value(), p.Sent);
        EXPECT_EQ(dm.GetPrepaidFilter(), p.Filter);
    }
    dm.SetActiveOnly(true);
    // One setter also feeds the query that lists the types of a PTT, so both queries follow the
    // same active setting.
    EXPECT_TRUE(dm.qryViewTariffTypesForPTT->ParamByName(QStringLiteral("ActiveTariffTypesOnly")).AsBoolean());
    dm.SearchColumn = QStringLiteral("description");
    dm.SearchText = QStringLiteral("%");
    dm.SetPrepaidFilter(TPrepaidFilter::PostPaid);
    dm.LoadViewDataSet();
    QList<int> ids;
    for (dm.qryViewTariffTypes->First(); !dm.qryViewTariffTypes->Eof(); dm.qryViewTariffTypes->Next())
        ids << dm.qryViewTariffTypes->Fields(0).AsInteger();
    // Bare has a null active flag, alpha is prepaid and Beta is inactive, which leaves gamma, ID
    // 11.
    EXPECT_EQ(ids, QList<int>({11}));
}

TEST_F(TariffTypeTest, EntitiesClearTheSearchServiceAndActiveFiltersAndCarryThePtt)
{
    TOrvoTariffTypes front;
    // A bare nullptr does not say which overload is meant; the cast picks the one that takes an
    // item list.
    EXPECT_EQ(orvotest::ErrorOf([&] { front.GetEntities(static_cast<TOrvoItemList*>(nullptr)); }),
              QStringLiteral("TdmTariffTypes.GetEntities: \"list\" cannot be nil."));
    // Without being cleared, the active flag, the service and the search text would each shrink
    // the list. Only the prepaid filter is expected to keep working.
    front.SetActiveOnly(true);
    front.SetFilterServiceID(7);
    front.SetPrepaidFilter(TPrepaidFilter::PostPaid);
    front.SetSearchText(QStringLiteral("zzz"));
    TOrvoItemList list(TOrvoItemClass::Of<TOrvoTariffTypeItem>());
    front.GetEntities(&list);
    ASSERT_EQ(list.Count(), 3) << "inactive Beta is back, prepaid alpha stays out";
    // Bare has a null prepaid flag and still passes the postpaid filter, so null is treated as not
    // prepaid.
    EXPECT_EQ(list.GetItem(0)->GetDescription(), QStringLiteral("Bare"));
    // A missing PTT reads as -1 on a list item, whereas the tariff type object gives 0 for the
    // same null column.
    EXPECT_EQ(static_cast<TOrvoTariffTypeItem*>(list.GetItem(0))->GetPTTID(), -1);
    EXPECT_EQ(list.GetItem(2)->GetID(), 11);
    EXPECT_EQ(static_cast<TOrvoTariffTypeItem*>(list.GetItem(2))->GetPTTID(), 1);
    // The filters stay cleared after the call. Code that goes on to use the same object must set
    // the active flag and the service again, but not the prepaid filter.
    EXPECT_FALSE(front.GetActiveOnly());
    EXPECT_EQ(front.GetFilterServiceID(), -1);
    EXPECT_EQ(front.GetPrepaidFilter(), TPrepaidFilter::PostPaid);
}

TEST_F(TariffTypeTest, ListsOfGroupsPttTariffTypesAndLinkedTariffTypes)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.VASTariffTypeGroup (VASTariffTypeGroupID, Description) values (5, 'Music'), (6, 'Alerts')"));
    TOrvoTariffTypes front;
    TOrvoIDStringList groups;
    // An entry is put in first to show that the groups are appended to the list and do not replace
    // it. They come sorted by description, so Alerts (6) stands before Music (5).
    groups.Add(QStringLiteral("kept"), 1);
    front.GetTariffTypeGroups(groups);
    ASSERT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.GetDescriptionValue(1), QStringLiteral("Alerts"));
    EXPECT_EQ(groups.GetObjectID(2), 5);

    // With active only set, Beta drops out of the types of PTT 1, leaving alpha and then gamma,
    // whose ID is 11.
    front.SetActiveOnly(true);
    TOrvoIDStringList forPtt;
    front.GetTariffTypeListForPTT(forPtt, 1);
    ASSERT_EQ(forPtt.Count(), 2);
    EXPECT_EQ(forPtt.GetDescriptionValue(0), QStringLiteral("alpha"));
    EXPECT_EQ(forPtt.GetObjectID(1), 11);

    TdmTariffTypes dm;
    auto all = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    // Passing false brings in inactive types as well. The order expected below ignores case; a
    // plain character comparison would put Bare and Beta before alpha.
    dm.LoadLinkedTariffTypes(*all, false);
    QStringList names;
    for (int i = 0; i < all->Count(); ++i)
        names << IntfCast<IIdentityDescription>(all->Item(i))->getDescription();
    EXPECT_EQ(names, QStringList({"alpha", "Bare", "Beta", "gamma"}));
    // The view query is still closed, so filling this list does not disturb a view that may be
    // open on the same data module.
    EXPECT_FALSE(dm.qryViewTariffTypes->Active());
}

TEST_F(TariffTypeTest, LinksAreSavedAllOrNoneAndThePreferredCallTypeClearsWithMinusOne)
{
    TdmTariffTypes dm;
    // An empty list of links is accepted and must not raise.
    dm.SaveInOutTariffTypeLinks({});
    // The third link points at type 99, which does not exist. Its failure must also undo the two
    // valid links before it, hence the count of 0 below.
    QList<IInOutTariffLinkPtr> links{std::make_shared<TInOutTariffLink>(13, 11, true),
                                     std::make_shared<TInOutTariffLink>(13, 12, true),
                                     std::make_shared<TInOutTariffLink>(13, 99, true)};
    EXPECT_THROW(dm.SaveInOutTariffTypeLinks(links), db::EDatabaseError);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.InOutTariffTypeLink")).toInt(), 0);
    links.removeLast();
    dm.SaveInOutTariffTypeLinks(links);
    auto out = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    dm.LoadOutTariffTypesForInTariffType(13, true, *out);
    ASSERT_EQ(out->Count(), 2);
    // The links were added with 11 first, yet 12 comes back first, because the list follows the
    // descriptions alpha and gamma and not the order of saving.
    EXPECT_EQ(IntfCast<IIdentityDescription>(out->Item(0))->getId(), 12);

    dm.UpdateTariffTypePreferredCallType(11, 4);
    EXPECT_EQ(Cell(QStringLiteral("PreferredCallTypeID"), 11).toInt(), 4);
    // Here -1 means no preferred call type and is written as null, so queries on the column never
    // meet a -1.
    dm.UpdateTariffTypePreferredCallType(11, -1);
    EXPECT_TRUE(Cell(QStringLiteral("PreferredCallTypeID"), 11).isNull());
}

TEST(TariffTypeRatingOptionsFrame, OffersThreeInboundAndFiveOutboundOptions)
{
    std::unique_ptr<TfrTariffTypeRatingOptions> frame(TfrBasic::Create<TfrTariffTypeRatingOptions>());
    EXPECT_EQ(frame->GetCaption(), QStringLiteral("<Filled in at run-time>"));
    EXPECT_TRUE(frame->rbFRound->isChecked());
    // The lambda reads the combo box anew on each call, so it shows how the list changes when the
    // direction is switched.
    const auto texts = [&] {
        QStringList out;
        for (int i = 0; i < frame->cboRateOption->count(); ++i)
            out << frame->cboRateOption->itemText(i);
        return out;
    };
    EXPECT_EQ(texts(), QStringList({"Don't rate", "Use supplier cost", "Rate prepaid calls only", "NSB", "Rate all calls"}));
    // Switching to inbound rebuilds the list. Supplier cost is no longer offered there, although a
    // null pair reads as exactly that option.
    frame->SetIsInbound(true);
    EXPECT_EQ(texts(), QStringList({"Don't rate", "Rate non-prepaid calls only", "Rate all calls"}));
}

TEST(TariffTypeRatingOptionsFrame, ANullPairShowsNoInboundOptionAndMustBeChosenBeforeSaving)
{
    std::unique_ptr<TfrTariffTypeRatingOptions> frame(TfrBasic::Create<TfrTariffTypeRatingOptions>());
    frame->SetIsInbound(true);
    // The pair's default option has no entry in the inbound list, so nothing is selected and
    // Validate() refuses until the user chooses one. The rounding default does have a button and
    // is shown.
    frame->SetRatingOptions(TOrvoTariffTypeRatingOptions());   // what four null columns read as
    EXPECT_EQ(frame->cboRateOption->currentIndex(), -1);
    EXPECT_TRUE(frame->rbFRound->isChecked());
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->Validate(); }), QStringLiteral("\"Rate Option\" must be selected."));

    frame->cboRateOption->setCurrentIndex(1);
    frame->rbRound->setChecked(true);
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->Validate(); }), QStringLiteral("no error"));
    // The pair is brought up to date from the controls when it is asked for, so it reflects the
    // entry and button chosen just above.
    const TOrvoTariffTypeRatingOptions& pair = frame->GetRatingOptions();
    EXPECT_EQ(pair.GetRateOption(), TRate::roNonPrepaidOnly);
    EXPECT_EQ(pair.GetRoundingType(), TRounding::rtRound);

    // This pair keeps its default rounding, so showing it must also move the selection back from
    // rbRound, which was checked above.
    TOrvoTariffTypeRatingOptions shown;
    shown.SetRateOption(TRate::roAll);
    frame->SetRatingOptions(shown);
    EXPECT_EQ(frame->cboRateOption->currentText(), QStringLiteral("Rate all calls"));
    EXPECT_TRUE(frame->rbFRound->isChecked());

    // A number outside the enumeration has no button to check, so the frame raises instead of
    // leaving the previous choice on screen.
    shown.SetRoundingType(TRounding(5));
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->SetRatingOptions(shown); }),
              QStringLiteral("TfrTariffTypeRatingOptions.GetRoundingType: Unknown rounding type."));
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // switched off first. Only then can the state with no rounding button checked be reached.
    frame->rbFRound->setAutoExclusive(false);
    frame->rbFRound->setChecked(false);
    EXPECT_EQ(orvotest::ErrorOf([&] { frame->GetRatingOptions(); }),
              QStringLiteral("TfrTariffTypeRatingOptions.UpdateRatingOptions: No rounding type selected."));
}

} // namespace
