// The company, office and link lists: copies into ID/string lists, what a
// copy of an item carries, and the picker's plain list.
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Writes each entry as "description=ID" in list order, so one comparison covers text, ID and
// position.
QStringList CompanyOfficeEntries(const TOrvoIDStringList& List)
{
    QStringList entries;
    for (int i = 0; i < List.Count(); ++i)
        entries << QStringLiteral("%1=%2").arg(List.GetDescriptionValue(i)).arg(List.GetObjectID(i));
    return entries;
}

// Works for companies and offices alike, because it needs only an Add whose result converts to
// TOrvoItem*. The item is filled in after it has joined the list.
template <class L> void CompanyOfficeAdd(L& List, int ID, const QString& Name)
{
    TOrvoItem* item = List.Add();
    item->SetID(ID);
    item->SetDescription(Name);
}

} // namespace

TEST(CompanyOfficeLists, AssigningToAnIDStringListReplacesItsEntriesInListOrder)
{
    TOrvoIDStringList ids;
    // These entries are there to be replaced; if AssignTo appended, they would show up in the
    // first comparison.
    ids.Add(QStringLiteral("Old"), 99);
    ids.Add(QStringLiteral("Older"), 98);

    TOrvoCompanyList companies;
    CompanyOfficeAdd(companies, 3, QStringLiteral("Zulu Telecoms"));
    CompanyOfficeAdd(companies, 1, QStringLiteral("Alpha Comms"));
    CompanyOfficeAdd(companies, 2, QStringLiteral("Mike Mobile"));
    // The companies were added as 3, 1, 2, an order that is sorted neither by name nor by ID, so
    // any sorting on the way would show.
    companies.AssignTo(ids);
    EXPECT_EQ(CompanyOfficeEntries(ids), (QStringList{"Zulu Telecoms=3", "Alpha Comms=1", "Mike Mobile=2"}));

    TOrvoOfficeList offices;
    CompanyOfficeAdd(offices, 10, QStringLiteral("Head Office"));
    offices.AssignTo(ids);
    EXPECT_EQ(CompanyOfficeEntries(ids), (QStringList{"Head Office=10"}));
    // An empty source still clears the target, so the office from the step before is gone.
    TOrvoOfficeList().AssignTo(ids);
    EXPECT_EQ(ids.Count(), 0);
}

TEST(CompanyOfficeLists, ACompanyCopyCarriesItsDisplayNameAndALinkCopyOnlyItsIDs)
{
    TOrvoCompanyItem company;
    company.SetID(3);
    company.SetDescription(QStringLiteral("Zulu Telecoms (Pty) Ltd"));
    company.SetDisplayAs(QStringLiteral("Zulu"));
    company.SetSelected(true);
    company.SetEnabled(true);
    TOrvoCompanyItem copy;
    copy.Assign(company);
    EXPECT_EQ(copy.GetID(), 3);
    EXPECT_EQ(copy.GetDescription(), QStringLiteral("Zulu Telecoms (Pty) Ltd"));
    EXPECT_EQ(copy.GetDisplayAs(), QStringLiteral("Zulu"));
    EXPECT_TRUE(copy.GetSelected());
    // Enabled was set on the source but is not copied, unlike Selected; the copy keeps its own
    // initial value.
    EXPECT_FALSE(copy.GetEnabled());

    TOrvoCompanyOffice link;
    link.SetID(5);
    link.SetDescription(QStringLiteral("Zulu at Head Office"));
    link.SetCompanyID(3);
    link.SetOfficeID(10);
    TOrvoCompanyOffice linkCopy;
    linkCopy.Assign(link);
    EXPECT_EQ(linkCopy.GetCompanyID(), 3);
    EXPECT_EQ(linkCopy.GetOfficeID(), 10);
    // Assigning link to link carries only the company and office IDs. The description and the
    // link's own ID stay as they were in the new object.
    EXPECT_EQ(linkCopy.GetDescription(), QString());
    EXPECT_EQ(linkCopy.GetID(), 0);

    // From any other item, the item's own copy.
    TOrvoCompanyOffice fromItem;
    // With a source that is not a link, the item's ID comes across and the company ID stays 0.
    fromItem.Assign(company);
    EXPECT_EQ(fromItem.GetID(), 3);
    EXPECT_EQ(fromItem.GetCompanyID(), 0);

    TOrvoCompaniesOfficesList links;
    EXPECT_EQ(links.ItemType(), TOrvoItemClass::Of<TOrvoCompanyOffice>());
}

TEST(CompanyOfficeLists, ThePickersPlainListOwnsItsItemsAndRefusesBadIndexes)
{
    TOrvoViewCompanyItemList list;
    list.Add()->SetDescription(QStringLiteral("First"));
    auto inserted = std::make_unique<TOrvoViewCompanyItem>();
    inserted->SetID(7);
    inserted->SetDescription(QStringLiteral("Inserted"));
    // The list takes ownership through the moved pointer. Inserting at 0 pushes First to index 1,
    // and inserting at 2, equal to the count, appends.
    list.Insert(0, std::move(inserted));
    list.Insert(2, std::make_unique<TOrvoViewCompanyItem>());
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetViewCompanyItem(0)->GetID(), 7);
    EXPECT_EQ(list.GetViewCompanyItem(1)->GetDescription(), QStringLiteral("First"));
    list.Delete(0);
    EXPECT_EQ(list.GetViewCompanyItem(0)->GetDescription(), QStringLiteral("First"));
    // Two items are left, so 0 and 1 are valid and the nearest bad indexes are -1 and 2.
    for (int bad : {-1, 2})
        EXPECT_THROW(list.GetViewCompanyItem(bad), EOrvoListError) << bad;
    EXPECT_THROW(list.Delete(2), EOrvoListError);
    // Insert also accepts the count itself as an index, so with two items the first refused
    // position is 3, not 2.
    EXPECT_THROW(list.Insert(3, std::make_unique<TOrvoViewCompanyItem>()), EOrvoListError);
    try {
        list.Delete(5);
    } catch (const EOrvoListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List class TOrvoViewCompanyItemList index out of bounds: 5"));
    }
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}
