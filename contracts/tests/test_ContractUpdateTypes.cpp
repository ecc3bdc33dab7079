// Contract update types over a fresh database: the sub-type record, the
// filtered reasons (the kind plus one on the wire), the services a sub-type is
// excluded for, the type filter of the list, and the light values the lookup
// registry hands out.
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "contracts/updatetypes/un_ContractUpdateTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_RegistryItems.h"
#include "platform/data/DataSet.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <gtest/gtest.h>
#include "held_rights.h"

namespace {

// Each test starts from the same small set of update types, sub-types, services and exclusions,
// goes through a domain object or the list object, and checks the result in the objects or
// straight in the tables. The expected strings depend on the ids seeded in SetUp, so a changed row
// there means changed expectations in several tests. Texts turns an item list into one comparable
// string. The last test needs no database and stands outside the fixture.
class ContractUpdateTypesTest : public OrvoDbTest {
protected:
    // The base SetUp has to run first because the user set-up and the inserts go through Db().
    // Parent rows go in before the rows that refer to them: types before sub-types, groups before
    // services, and both before the exclusions.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        // Types 1, 3 and 7 are what the kinds 0, 2 and 6 of the contract form ask for.
        Exec("delete from dbo.ContractUpdateType");
        // With the table emptied first, these are the only types, which the later count of 3
        // relies on.
        Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values "
             "(1, 'New line'), (3, 'Disconnection'), (7, 'Late disconnection')");
        // Sub-type 12 is the one obsolete row. It must be missing from the filtered reasons but is
        // counted in the unfiltered list, which expects all six.
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description, obsolete) values "
             "(10, 1, 'Upgrade', 0), (11, 1, 'Extra line', 0), (12, 1, 'Old promotion', 1), "
             "(30, 3, 'Moved away', 0), (31, 3, 'Price', 0), (70, 7, 'Notice lost', 0)");
        // Only the first group is inbound, so service 50 must not show up among the applicable
        // services, while 40 and 41 do. Service 42 has no group at all and covers the null case.
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'SIMs', 1), (2, 'Contracts', 0)");
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, isActive) values "
             "(50, 'SIM lines', 1, 1), (40, 'Fibre', 2, 1), (41, 'Voice', 2, 1), (42, 'Loose', null, 1)");
        // One exclusion belongs to each of the types 1 and 3, so a filter by service can be seen
        // to drop 11 for service 40 and 31 for service 41.
        Exec("insert into dbo.ContractUpdateSubTypeExcludedService (ContractUpdateSubTypeID, OutServiceID) values (11, 40), (31, 41)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // Writes each item as description=id, joined by commas in list order, so a comparison checks
    // the order as well. Checkable items get + or - at the end, as in "Fibre=40+,Voice=41-".
    static QString Texts(const IOwnedItemList& List)
    {
        QStringList texts;
        for (int i = 0; i < List.Count(); ++i) {
            const auto item = IntfCast<IIdentityDescription>(List.Item(i));
            QString text = QStringLiteral("%1=%2").arg(item->getDescription()).arg(item->getId());
            // The cast gives null for items without a check state, so the same helper serves both
            // kinds of list.
            if (const auto checkable = std::dynamic_pointer_cast<IIdentityDescriptionCheckable>(List.Item(i)))
                text += checkable->getChecked() ? QStringLiteral("+") : QStringLiteral("-");
            texts << text;
        }
        return texts.join(QLatin1Char(','));
    }
};

// Three separate objects are used, so that what is read back comes from the table or from Copy_
// and not from values left over in the object that was set.
TEST_F(ContractUpdateTypesTest, ASubTypeIsLoadedSavedAndCopiedThroughItsInterface)
{
    auto subType = TOrvoDomainObjectFactory::New<dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    EXPECT_EQ(subType->GetLinkID(), -1) << "a new row has no update type";
    subType->SetLinkID(3);
    subType->SetSubTypeDescription(QStringLiteral("Merged accounts"));
    subType->Save();
    // The id is given by the save, and the query below needs it to find the new row.
    ASSERT_GT(subType->GetID(), 0);
    // Obsolete was not set before the save, so the 0 at the end shows what a new row is stored
    // with.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select description || '/' || contractUpdateTypeID || '/' || obsolete "
                                                "from dbo.ContractUpdateSubType where contractUpdateSubTypeID = %1")
                                     .arg(subType->GetID())),
              QVariant(QStringLiteral("Merged accounts/3/0")));

    auto stored = TOrvoDomainObjectFactory::New<dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    stored->Load(12);
    EXPECT_EQ(stored->GetSubTypeID(), 12);
    EXPECT_EQ(stored->GetLinkID(), 1);
    EXPECT_EQ(stored->GetSubTypeDescription(), QStringLiteral("Old promotion"));
    EXPECT_TRUE(stored->GetObsolete());
    stored->SetObsolete(false);
    stored->Save();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select obsolete from dbo.ContractUpdateSubType where contractUpdateSubTypeID = 12")).toInt(), 0);

    // The copy takes the id along with the values, and its cleared obsolete flag shows that it
    // follows the current state of the source, not the row as first loaded.
    auto copy = TOrvoDomainObjectFactory::New<dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
    copy->Copy_(*stored);
    EXPECT_EQ(copy->GetID(), 12);
    EXPECT_EQ(copy->GetLinkID(), 1);
    EXPECT_EQ(copy->GetSubTypeDescription(), QStringLiteral("Old promotion"));
    EXPECT_FALSE(copy->GetObsolete());
}

// One object runs all the cases in turn, so a parameter left over from an earlier case would show.
// For kind 0 the query gets 1, finds 10, 11 and 12, drops 12 as obsolete and, for service 40, also
// 11, which leaves "Upgrade=10". Kind 4 asks for type 5, which has no rows, and must give an empty
// list.
TEST_F(ContractUpdateTypesTest, TheFilteredReasonsAreAskedForWithTheKindPlusOne)
{
    struct Case {
        int Kind;
        int Service;
        const char* Expected;
    } cases[] = {
        {0, -1, "Extra line=11,Upgrade=10"},                     // obsolete ones are never offered
        {0, 40, "Upgrade=10"},                                   // excluded for the service
        {2, -1, "Moved away=30,Price=31"},
        {2, 41, "Moved away=30"},
        {6, 40, "Notice lost=70"},
        {4, -1, ""},
        {255, 40, "Moved away=30,Notice lost=70,Price=31,Upgrade=10"},   // every kind
    };
    un_ContractUpdateTypes::TOrvoContractUpdateTypes updateTypes;
    auto& dm = updateTypes.Module<TdmContractUpdateTypes>();
    TOrvoVanillaOwnedItemList reasons(InterfacedClassOf<TIdentityDescription>());
    // This blank item must be gone after the first call, as the list is refilled and not appended
    // to.
    reasons.Add();
    for (const Case& c : cases) {
        updateTypes.GetFilteredUpdateSubTypes(c.Kind, c.Service, reasons);
        EXPECT_EQ(Texts(reasons), QString::fromUtf8(c.Expected)) << c.Kind << " " << c.Service;
        // The parameters keep their last values after the query is closed, so they can be read
        // here to see what was sent.
        const db::Param& kind = dm.qryGetFilteredUpdateSubTypes->ParamByName(QStringLiteral("FilterType"));
        if (c.Kind == 255)
            EXPECT_TRUE(kind.IsNull()) << "no kind is sent, also after an earlier one";
        else
            EXPECT_EQ(kind.AsInteger(), c.Kind + 1);
        // A service of -1 stands for no service and is sent as null.
        EXPECT_EQ(dm.qryGetFilteredUpdateSubTypes->ParamByName(QStringLiteral("OutServiceID")).IsNull(), c.Service == -1);
    }
    EXPECT_FALSE(dm.qryGetFilteredUpdateSubTypes->Active()) << "closed afterwards";
}

// A tick means that the sub-type is excluded for that service. After the round trip for sub-type
// 11 its exclusion has moved from service 40 to service 41.
TEST_F(ContractUpdateTypesTest, ExcludedServicesAreListedForOutboundServicesAndWrittenItemByItem)
{
    un_ContractUpdateTypes::TOrvoContractUpdateTypes updateTypes;
    TOrvoVanillaOwnedItemList services(InterfacedClassOf<TIdentityDescriptionCheckable>());
    updateTypes.LoadContractUpdateTypeApplicableServices(11, services);
    EXPECT_EQ(Texts(services), QStringLiteral("Fibre=40+,Loose=42-,Voice=41-")) << "a service without a group counts as outbound";

    // The positions follow the order by description: 0 is Fibre and 2 is Voice.
    IntfCast<IIdentityDescriptionCheckable>(services.Item(0))->setChecked(false);
    IntfCast<IIdentityDescriptionCheckable>(services.Item(2))->setChecked(true);
    updateTypes.SaveContractUpdateTypeApplicableServices(11, services);
    updateTypes.LoadContractUpdateTypeApplicableServices(11, services);
    EXPECT_EQ(Texts(services), QStringLiteral("Fibre=40-,Loose=42-,Voice=41+"));

    TOrvoVanillaOwnedItemList none(InterfacedClassOf<TIdentityDescriptionCheckable>());
    updateTypes.SaveContractUpdateTypeApplicableServices(31, none);
    // The two rows are 11 with 41, just written, and 31 with 41 from SetUp. Saving an empty list
    // therefore does not remove the exclusions already stored.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.ContractUpdateSubTypeExcludedService")).toInt(), 2)
        << "an empty list writes nothing";
}

TEST_F(ContractUpdateTypesTest, UpdateTypesAndTheListFilteredByType)
{
    un_ContractUpdateTypes::TOrvoContractUpdateTypes updateTypes;
    TOrvoIDStringList types;
    // An entry put in beforehand shows that the list is replaced; if it were kept, the count would
    // be 4.
    types.Add(QStringLiteral("stale"), 99);
    updateTypes.GetUpdateTypes(types);
    ASSERT_EQ(types.Count(), 3);
    EXPECT_EQ(types.GetDescriptionValue(0), QStringLiteral("Disconnection"));
    EXPECT_EQ(types.GetObjectID(0), 3);

    QStringList seen;
    // The callback throws on the first row, so the exception must reach the caller and only id 3,
    // the first by description, is seen.
    EXPECT_THROW(updateTypes.EnumUpdateTypes([&seen](int ID, const QString&) {
        seen << QString::number(ID);
        throw EOrvoException(QStringLiteral("stop"));
    }),
                 EOrvoException);
    EXPECT_EQ(seen, QStringList{QStringLiteral("3")});
    updateTypes.GetUpdateTypes(types);
    EXPECT_EQ(types.Count(), 3) << "the query was closed after the failure and opens again";

    // A filter of -1 means all types, and the next load therefore returns all six sub-types, the
    // obsolete one included.
    EXPECT_EQ(updateTypes.GetTypeIDFilter(), -1);
    updateTypes.SetSearchText(QStringLiteral("%"));
    updateTypes.LoadViewDataSet();
    EXPECT_EQ(updateTypes.ViewDataset()->RecordCount(), 6);
    // Setting the filter is followed by a new load before the rows are read. Type 3 has the
    // sub-types 30 and 31, and Moved away sorts before Price.
    updateTypes.SetTypeIDFilter(3);
    updateTypes.LoadViewDataSet();
    db::DataSet& view = *updateTypes.ViewDataset();
    ASSERT_EQ(view.RecordCount(), 2);
    view.First();
    EXPECT_EQ(view.FieldByName(QStringLiteral("typeDescription")).AsString(), QStringLiteral("Disconnection"));
    EXPECT_EQ(view.FieldByName(QStringLiteral("SubTypeDescription")).AsString(), QStringLiteral("Moved away"));
    EXPECT_EQ(view.FieldByName(QStringLiteral("SubTypeID")).AsInteger(), 30);
    EXPECT_FALSE(view.FieldByName(QStringLiteral("Obsolete")).AsBoolean());
}

// Works on the value classes alone, in memory. The parent type is set by hand after the sub-type
// has been added to the list.
TEST(ContractUpdateTypeValues, ASubTypeRefusesNoUpdateTypeAndCopiesShareTheType)
{
    auto type = std::make_shared<TContractUpdateType>(3, QStringLiteral("Disconnection"));
    auto sub = IntfCast<IContractUpdateSubType>(type->getSubTypes()->Add());
    sub->setIdDescription(30, QStringLiteral("Moved away"));
    sub->setDeprecated(true);
    // The exception is caught by hand because its message is compared too; reaching ADD_FAILURE
    // means that nothing was thrown.
    try {
        sub->setContractUpdateType(nullptr);
        ADD_FAILURE() << "no update type is refused";
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"ContractUpdateType (IContractUpdateType)\" may not be null."));
    }
    sub->setContractUpdateType(type);

    // The target starts empty, so its id, description and sub-type list can only come from the
    // copier.
    auto copy = std::make_shared<TContractUpdateType>();
    type->GetInterfaceCopier()->copy(type, copy);
    EXPECT_EQ(copy->getId(), 3);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Disconnection"));
    ASSERT_EQ(copy->getSubTypes()->Count(), 1);
    auto copiedSub = IntfCast<IContractUpdateSubType>(copy->getSubTypes()->Item(0));
    EXPECT_EQ(copiedSub->getId(), 30);
    EXPECT_EQ(copiedSub->getDescription(), QStringLiteral("Moved away"));
    EXPECT_TRUE(copiedSub->isDeprecated());
    // Pointers are compared here: the copied sub-type still refers to the source type, not to the
    // new one that now holds it in its list.
    EXPECT_EQ(copiedSub->getContractUpdateType(), type) << "the same type object, not a copy";
}

} // namespace
