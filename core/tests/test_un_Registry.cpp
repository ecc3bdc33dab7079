// The lookup registry: loading, the 600-second reload with an injected clock,
// nested and flat lists, and the lookups on identity lists.
#include "registry_fixture.h"
#include "core/domain/un_Exceptions.h"

namespace {

using RegistryTest = RegistryDbTest;

} // namespace

TEST_F(RegistryTest, AListIsReloadedOnlyOnceItIsSixHundredSecondsOld)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (telephoneTypeID, description) values (1, 'Cell'), (2, 'Fax')"));
    IOwnedItemListPtr first;
    Reg().getTelephoneTypes(first);
    ASSERT_EQ(first->Count(), 2);
    Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (telephoneTypeID, description) values (3, 'Work')"));

    // FNow is the clock the registry reads, so time passes only when a test moves it. At 599
    // seconds the list is still served from memory and the third row stays unseen.
    FNow = rtl::IncSecond(FNow, 599);
    IOwnedItemListPtr again;
    Reg().getTelephoneTypes(again);
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(again->Count(), 2);

    // This brings the age to exactly 600 seconds, the first moment at which a reload happens. The
    // reload refills the existing list object, so first, fetched long before, shows three entries
    // too.
    FNow = rtl::IncSecond(FNow, 1);
    Reg().getTelephoneTypes(again);
    EXPECT_EQ(first->Count(), 3);   // the list held by reference shows the reload
}

TEST_F(RegistryTest, ListsSortByDescriptionIgnoringCase)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerOrigin (CustomerOriginID, description) values (1, 'ABD'), (2, 'abc'), (3, 'Abe')"));
    IOwnedItemListPtr list;
    Reg().getCustomerOrigins(list);
    // Without case, "abc" comes before "ABD" because c precedes d. A comparison by character code
    // would put both capitalised names ahead of "abc".
    EXPECT_EQ(Descriptions(list), QStringList({"abc", "ABD", "Abe"}));
}

TEST_F(RegistryTest, NestedListsAttachChildrenAndFlatCopiesKeepTheirContents)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Zeta'), (2, 'Alpha')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId) values "
                                "(10, 'Peak', 1), (11, 'Basic', 1), (20, 'Off-peak', 2)"));
    IOwnedItemListPtr ptts;
    Reg().getPtts(ptts);
    ASSERT_EQ(Descriptions(ptts), QStringList({"Alpha", "Zeta"}));
    auto zeta = IntfCast<IPtt>(ptts->Item(1));
    EXPECT_EQ(Descriptions(zeta->getTariffTypes()), QStringList({"Basic", "Peak"}));
    // A child refers back to the same parent object that holds it, not to a copy.
    EXPECT_EQ(IntfCast<ITariffType>(zeta->getTariffTypes()->Item(0))->getPtt(), zeta);

    IOwnedItemListPtr flat;
    Reg().getTariffTypes(flat);
    // The flat list follows the parents: Alpha's Off-peak comes first, then Zeta's Basic and Peak.
    // It is sorted within each parent, not as a whole.
    EXPECT_EQ(Descriptions(flat), QStringList({"Off-peak", "Basic", "Peak"}));
    // Flat entries are objects of their own, so a change made to one does not show in the nested
    // list.
    EXPECT_NE(flat->Item(0), IntfCast<IPtt>(ptts->Item(0))->getTariffTypes()->Item(0));

    // The row is deleted and the clock moved by the full 600 seconds, so the next getPtts reloads.
    // The zeta object held here keeps its two children, and flat still has three entries because
    // it was not asked for again.
    Db().ExecSQL(QStringLiteral("delete from dbo.TariffType where tariffTypeID = 10"));
    FNow = rtl::IncSecond(FNow, 600);
    Reg().getPtts(ptts);
    EXPECT_EQ(Descriptions(zeta->getTariffTypes()).size(), 2);   // the old parent object is gone from the list
    EXPECT_EQ(flat->Count(), 3);
}

TEST_F(RegistryTest, ATariffTypeOfAnUnknownPttIsLeftOutAndTheRestLoads)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Only')"));
    // Id 9 matches no PTT and the last row has none at all. Both are left out without an error,
    // and only 'Kept' appears in the nested and the flat list.
    Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId) values "
                                "(10, 'Lost', 9), (11, 'Kept', 1), (12, 'No PTT', null)"));
    IOwnedItemListPtr ptts;
    Reg().getPtts(ptts);
    ASSERT_EQ(ptts->Count(), 1);
    EXPECT_EQ(Descriptions(IntfCast<IPtt>(ptts->Item(0))->getTariffTypes()), QStringList({"Kept"}));
    IOwnedItemListPtr flat;
    Reg().getTariffTypes(flat);
    EXPECT_EQ(Descriptions(flat), QStringList({"Kept"}));
    try {
        // A search by id raises for a missing entry and names the id in its message, instead of
        // returning null.
        FindItemByID(ptts, 9);
        FAIL() << "no error";
    } catch (const EItemNotFoundException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("(id=9)"))) << e.Message().toStdString();
    }
}

TEST_F(RegistryTest, FlatTariffTypesAndCopiedPttsCarryCodeAndPttReference)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PTT (pttID, description) values (1, 'Netco')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId) values (10, 'Peak', 1)"));
    IOwnedItemListPtr ptts;
    Reg().getPtts(ptts);
    auto netco = IntfCast<IPtt>(ptts->Item(0));
    auto peak = IntfCast<ITariffType>(netco->getTariffTypes()->Item(0));
    // Loading leaves the code empty. It is set by hand so that the copy below has a value to carry
    // over.
    EXPECT_TRUE(peak->getCode().isEmpty());
    peak->setCode(QStringLiteral("PK"));

    auto copy = std::make_shared<TPtt>();
    // Copying a PTT also makes new tariff types, but their PTT reference is taken over as it
    // stands: the copied entry still points to netco, not to the new parent.
    IntfCast<IInterfaceCopier>(netco)->copy(netco, copy);
    EXPECT_EQ(copy->getId(), 1);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Netco"));
    ASSERT_EQ(copy->getTariffTypes()->Count(), 1);
    auto copied = IntfCast<ITariffType>(copy->getTariffTypes()->Item(0));
    EXPECT_NE(copied, peak);
    EXPECT_EQ(copied->getId(), 10);
    EXPECT_EQ(copied->getCode(), QStringLiteral("PK"));
    EXPECT_EQ(copied->getPtt(), netco) << "the reference is shared, not copied";
}

TEST_F(RegistryTest, AccountCodesAreBuiltOnceForTheRun)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCodeGroup (groupID, Description) values (1, 'Monthly')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, shortDesc, billingDate) values "
                                "(1, 1, 'Jan', 'JAN', '2024-01-31'), (2, 1, 'Feb', 'FEB', null)"));
    IOwnedItemListPtr codes;
    Reg().getAccountCodes(codes);
    // Sorted by description, Feb is entry 0 and Jan entry 1, the reverse of their ids. The checks
    // below depend on this.
    ASSERT_EQ(Descriptions(codes), QStringList({"Feb", "Jan"}));
    // A null date in the database becomes a null pointer, so callers must test it before reading
    // the date.
    EXPECT_EQ(IntfCast<IAccountCode>(codes->Item(0))->getBillingDate(), nullptr);
    EXPECT_DOUBLE_EQ(IntfCast<IAccountCode>(codes->Item(1))->getBillingDate()->GetDateTime().Value, rtl::EncodeDate(2024, 1, 31).Value);
    EXPECT_EQ(IntfCast<IAccountCode>(codes->Item(1))->getBillingDate()->GetAsCompactString(), QStringLiteral("2024/01/31"));
    EXPECT_EQ(IntfCast<IAccountCode>(codes->Item(1))->getShortDescription(), QStringLiteral("JAN"));
    EXPECT_EQ(IntfCast<IAccountCode>(codes->Item(1))->getGroup()->getDescription(), QStringLiteral("Monthly"));

    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description) values (3, 1, 'Mar')"));
    // An hour is far beyond the 600 seconds that make other lists reload. The groups now hold
    // three codes, yet the flat list is the same object with its two codes, so a code added later
    // does not show there during the run.
    FNow = rtl::IncSecond(FNow, 3600);
    IOwnedItemListPtr groups;
    Reg().getGroupAccountCodes(groups);
    EXPECT_EQ(IntfCast<IGroupAccountCode>(groups->Item(0))->getAccountCodes()->Count(), 3);
    IOwnedItemListPtr later;
    Reg().getAccountCodes(later);
    EXPECT_EQ(later.get(), codes.get());
    EXPECT_EQ(later->Count(), 2);
}

TEST_F(RegistryTest, AnAccountCodeRefusesANullGroupAndItsCopiesKeepABillingDateOfTheirOwn)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCodeGroup (groupID, Description) values (1, 'Monthly')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, shortDesc, billingDate) values "
                                "(1, 1, 'Jan', 'JAN', '2024-01-31')"));
    IOwnedItemListPtr groups;
    Reg().getGroupAccountCodes(groups);
    auto group = IntfCast<IGroupAccountCode>(groups->Item(0));
    auto jan = IntfCast<IAccountCode>(group->getAccountCodes()->Item(0));

    try {
        // The null is refused before anything is changed, so the earlier group is still in place
        // afterwards.
        jan->setGroup(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"groupAccountCode (IGroupAccountCode)\" may not be null."));
    }
    EXPECT_EQ(jan->getGroup(), group) << "the refused value leaves the group";

    // The copy gets its own billing date but shares the group, so a change to the group object
    // shows through both account codes.
    auto copy = std::make_shared<TAccountCode>();
    IntfCast<IInterfaceCopier>(jan)->copy(jan, copy);
    EXPECT_EQ(copy->getId(), 1);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Jan"));
    EXPECT_EQ(copy->getShortDescription(), QStringLiteral("JAN"));
    EXPECT_EQ(copy->getGroup(), group) << "the group is shared, not copied";
    ASSERT_NE(copy->getBillingDate(), nullptr);
    EXPECT_EQ(copy->getBillingDate()->GetAsCompactString(), QStringLiteral("2024/01/31"));

    // A date read is a fresh copy: changing it, or the copy's own, leaves the registry's.
    jan->getBillingDate()->SetDateTime(false, rtl::EncodeDate(2030, 5, 1));
    INullDateTimePtr feb = CreateNullDateTime();
    feb->SetDateTime(false, rtl::EncodeDate(2024, 2, 29));
    // The setter copies the value: moving feb to 2031 afterwards leaves the stored date at
    // 2024/02/29.
    copy->setBillingDate(feb);
    feb->SetDateTime(false, rtl::EncodeDate(2031, 1, 1));
    EXPECT_EQ(jan->getBillingDate()->GetAsCompactString(), QStringLiteral("2024/01/31"));
    EXPECT_EQ(copy->getBillingDate()->GetAsCompactString(), QStringLiteral("2024/02/29"));
    // Null is allowed here, unlike for the group, and clears the date of this copy alone.
    copy->setBillingDate(nullptr);
    EXPECT_EQ(copy->getBillingDate(), nullptr);
    EXPECT_NE(jan->getBillingDate(), nullptr);
}

TEST_F(RegistryTest, ContractUpdateTypesGroupTheirSubTypesInTheOrderRead)
{
    // Emptying the table first makes the two rows inserted next its whole content, so the exact
    // list can be compared.
    Db().ExecSQL(QStringLiteral("delete from dbo.ContractUpdateType"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'Upgrade'), (2, 'Move')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) "
                                "values (10, 1, 'Tariff'), (11, 1, 'Handset'), (20, 2, 'Address')"));
    IOwnedItemListPtr types;
    Reg().getContractUpdateTypes(types);
    ASSERT_EQ(Descriptions(types), QStringList({"Move", "Upgrade"}));
    auto upgrade = IntfCast<IContractUpdateType>(types->Item(1));
    // Handset comes before Tariff although Tariff was inserted first: the sub-types are in order
    // of description, like the types themselves.
    EXPECT_EQ(Descriptions(upgrade->getSubTypes()), QStringList({"Handset", "Tariff"}));
    EXPECT_EQ(IntfCast<IContractUpdateSubType>(upgrade->getSubTypes()->Item(0))->getContractUpdateType(), upgrade);
    IOwnedItemListPtr subs;
    Reg().getContractUpdateSubTypes(subs);
    // The flat list gathers the sub-types of both types, two from Upgrade and one from Move.
    EXPECT_EQ(subs->Count(), 3);
}

TEST_F(RegistryTest, AFreshDatabaseAnswersEveryListOfTheSubsystemsBelow)
{
    using Getter = void (TOrvoRegistry::*)(IOwnedItemListPtr&);
    // The getters share one signature, so a table of member pointers can run them all. A getter
    // added to the registry is covered only once it is entered here.
    const Getter getters[] = {
        &TOrvoRegistry::getDefaults, &TOrvoRegistry::getCountries, &TOrvoRegistry::getGroupServices,
        &TOrvoRegistry::getServices, &TOrvoRegistry::getPtts, &TOrvoRegistry::getTariffTypes,
        &TOrvoRegistry::getGroupAccountCodes, &TOrvoRegistry::getAccountCodes, &TOrvoRegistry::getCustomerCategoryStatuses,
        &TOrvoRegistry::getCustomerOrigins, &TOrvoRegistry::getCustomerAccountTypes, &TOrvoRegistry::getCustomerTypes,
        &TOrvoRegistry::getCustomerProfilePrecedences, &TOrvoRegistry::getCustomerProfileBusinesses,
        &TOrvoRegistry::getCustomerProfileVolumes, &TOrvoRegistry::getCustomerStrategyTypes, &TOrvoRegistry::getTelephoneTypes,
        &TOrvoRegistry::getStockClassifications, &TOrvoRegistry::getContactLoginStatus, &TOrvoRegistry::getChargeInterestTypes,
        &TOrvoRegistry::getContractUpdateTypes, &TOrvoRegistry::getContractUpdateSubTypes, &TOrvoRegistry::getDeptContacts,
        &TOrvoRegistry::getCPAConsumerType};
    int index = 0;
    for (Getter getter : getters) {
        // Member pointers have no readable name, so a failure is identified by its position in the
        // table, counted from 0.
        SCOPED_TRACE(index++);
        IOwnedItemListPtr list;
        ASSERT_NO_THROW((Reg().*getter)(list));
        // A list may be empty but not null, so callers can use Count without testing the pointer
        // first.
        ASSERT_NE(list, nullptr);
    }
}

TEST_F(RegistryTest, FindItemByIDAndByDescription)
{
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    IntfCast<IIdentityDescription>(list->Add())->setIdDescription(4, QStringLiteral("Four"));
    EXPECT_EQ(FindItemByID(list, 4)->getId(), 4);
    EXPECT_THROW(FindItemByID(list, 5), EItemNotFoundException);
    // The search by description respects case and answers null when nothing matches, whereas the
    // search by id above raises. Callers therefore have to check this result.
    EXPECT_NE(FindItemByDescription(list, QStringLiteral("Four")), nullptr);
    EXPECT_EQ(FindItemByDescription(list, QStringLiteral("four")), nullptr);
}
