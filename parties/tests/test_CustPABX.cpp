// Customers' PABX links: the link fronts over the alter procedures, the PABX
// supplier customers and their technicians, and the model list as a list view.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "core/controls/un_ControlData.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "parties/custpabx/dm_CustPABX.h"
#include "parties/custpabx/un_CustPABX.h"
#include "platform/data/DataSet.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The tests run the customer PABX fronts against a seeded database and read the results back
// through list objects. Add and Remove write a link at once, without a save step, while GetItems
// hands over what the last Load fetched, so the tests load again after changing links. Technicians
// are fetched in the same two steps, RefreshTechsForSupplier and then GetTechsForSupplier. This
// helper turns a list into strings such as "A1=11", with a star after the ID of a selected item,
// so that one comparison covers order, texts, IDs and selection. The last test fills its list by
// hand and checks how it is shown and copied.
QStringList Items(const TOrvoItemList& List)
{
    QStringList items;
    for (const TOrvoItem* item : List)
        items << QStringLiteral("%1=%2%3").arg(item->GetDescription()).arg(item->GetID()).arg(item->GetSelected() ? "*" : "");
    return items;
}

// Ardent (1) makes A1 (11) and A2 (12), Kestrel (2) makes K1 (21). Customer
// 10 is a PABX supplier with the technicians Tau Ann (501) and Ray Bo (502);
// customer 20 runs A1.
class CustPABXTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of the customers' PABX windows.
        orvotest::ActWithRights(Db(), {137, 138});
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (1, 'Ardent'), (2, 'Kestrel')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, PABXID) values (11, 'A1', 1), (12, 'A2', 1), (21, 'K1', 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (10, 'Switch Supply', 'SS1'), "
                                    "(20, 'Client Co', 'CC1')"));
        // Customer 20 gets no such row, which is why the supplier test expects customer 10 alone.
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (10, 3)"));
        // Person 503 belongs to the client: the list of all technicians must leave him out, while
        // a refresh for customer 20 must return him.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName) values "
                                    "(501, 10, 'Tau', 'Ann'), (502, 10, 'Ray', 'Bo'), (503, 20, 'Client', 'Cy')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustPABXModel (CustID, PABXModelID) values (20, 11)"));
    }
    // The table name is joined into the text because SQL cannot bind a name as a parameter; the
    // customer ID is bound.
    int Links(const QString& Table, int CustID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.") + Table + QStringLiteral(" where CustID = :c"), {CustID}).toInt();
    }
};

TEST_F(CustPABXTest, TheModelFrontKeepsItsCustomerInTheAlterProcedureAndListsModelsWithTheirManufacturers)
{
    TOrvoCustPABXModels models;
    // The cast reaches the data module behind the front, so the test can read the parameters that
    // the front sets.
    auto& dm = static_cast<TdmCustPABXModels&>(*models.GetDataModule());
    EXPECT_EQ(models.GetCustID(), -1);
    models.SetCustID(20);
    // SetCustID fills the procedure's parameter straight away, before any Load or Add.
    EXPECT_EQ(dm.spPABXModel->ParamByName(QStringLiteral("@CustID")).AsInteger(), 20);
    models.Load();
    EXPECT_EQ(dm.qryViewCustPABXModels->ParamByName(QStringLiteral("CustID")).AsInteger(), 20);

    models.Add(21);
    models.Add(21);   // a link that exists is accepted
    models.Remove(12);   // so is an unlink of a link that does not
    models.Load();
    TOrvoCustPABXModelList list;
    // GetItems must replace the content of the list, so this entry may not show up in the result.
    list.Add()->SetDescription(QStringLiteral("stale"));
    models.GetItems(list);
    // A1 comes from the seed and K1 appears once in spite of two calls of Add.
    EXPECT_EQ(Items(list), (QStringList{"A1=11", "K1=21"}));
    auto* k1 = static_cast<TOrvoCustPABXModelItem*>(list.GetItem(1));
    EXPECT_EQ(k1->GetManufacturer(), QStringLiteral("Kestrel"));
    EXPECT_EQ(k1->GetManufacturerID(), 2);

    models.Remove(11);
    EXPECT_EQ(Links(QStringLiteral("CustPABXModel"), 20), 1);
    EXPECT_EQ(orvotest::ErrorOf([&] { models.Add(99); }), QStringLiteral("PABX model 99 does not exist."));
    // The -1 of a front without a customer reaches the procedure as null, not as a number.
    models.SetCustID(-1);
    EXPECT_TRUE(dm.spPABXModel->ParamByName(QStringLiteral("@CustID")).IsNull());
}

TEST_F(CustPABXTest, TheTechnicianFrontLinksPersonsAndListsThemWithTheirSupplier)
{
    TOrvoCustPABXTechs techs;
    techs.SetCustID(20);
    techs.Add(502);
    techs.Add(501);
    techs.Load();
    TOrvoCustPABXTechList list;
    techs.GetItems(list);
    EXPECT_EQ(Items(list), (QStringList{"Ray, Bo=502", "Tau, Ann=501"}));
    auto* ray = static_cast<TOrvoCustPABXTechItem*>(list.GetItem(0));
    EXPECT_EQ(ray->GetSupplier(), QStringLiteral("Switch Supply"));
    // The supplier is the customer the technician belongs to (10), not the customer he is linked
    // to (20).
    EXPECT_EQ(ray->GetSupplierID(), 10);
    techs.Remove(502);
    EXPECT_EQ(Links(QStringLiteral("CustPABXTechnician"), 20), 1);
}

TEST_F(CustPABXTest, SuppliersAndTheirTechniciansComeFromThePABXSupplierAccounts)
{
    TOrvoPABXCustomers suppliers;
    TOrvoIDStringList ids;
    suppliers.GetEntities(ids);
    ASSERT_EQ(ids.Count(), 1);
    EXPECT_EQ(ids.GetDescriptionValue(0), QStringLiteral("Switch Supply"));
    EXPECT_EQ(ids.GetObjectID(0), 10);

    TOrvoPABXTechs techs;
    TOrvoItemList all;
    techs.GetTechs(all);
    EXPECT_EQ(Items(all), (QStringList{"Ray, Bo=502", "Tau, Ann=501"})) << "the client's person is no technician";
    techs.RefreshTechsForSupplier(20);
    TOrvoItemList ofClient;
    techs.GetTechsForSupplier(ofClient);
    EXPECT_EQ(Items(ofClient), (QStringList{"Client, Cy=503"}));
    techs.RefreshTechsForSupplier(10);
    // The list still holds the client's person from the call before; a count of 2 and not 3 shows
    // that it is replaced.
    techs.GetTechsForSupplier(ofClient);
    EXPECT_EQ(ofClient.Count(), 2);
}

TEST_F(CustPABXTest, TheModelListShowsModelsInOneColumnAndManufacturersBesideThemInTwo)
{
    TOrvoCustPABXModelList list;
    auto* model = static_cast<TOrvoCustPABXModelItem*>(list.Add());
    model->SetID(21);
    model->SetDescription(QStringLiteral("K1"));
    model->SetManufacturerID(2);
    model->SetManufacturer(QStringLiteral("Kestrel"));
    model->SetSelected(true);
    // With one column the model stands alone; with two the manufacturer takes column 0 and the
    // model moves to column 1, each cell with its own ID.
    const struct {
        int Columns;
        QStringList Texts;
        QList<int> IDs;
    } cases[] = {{1, {"K1"}, {21}}, {2, {"Kestrel", "K1"}, {2, 21}}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Columns);
        QTreeWidget view;
        view.setColumnCount(tc.Columns);
        // The view owns this row; AssignTo has to clear it, or the count below would be 2.
        new QTreeWidgetItem(&view, QStringList{QStringLiteral("old")});
        list.AssignTo(view);
        ASSERT_EQ(view.topLevelItemCount(), 1);
        QTreeWidgetItem* row = view.topLevelItem(0);
        EXPECT_EQ(row->checkState(0), Qt::Checked);
        for (int c = 0; c < tc.Columns; ++c) {
            EXPECT_EQ(row->text(c), tc.Texts[c]);
            EXPECT_EQ(row->data(c, OrvoIDRole).toInt(), tc.IDs[c]);
        }
    }

    TOrvoCustPABXModelList copy;
    // The copy must carry the manufacturer's name and ID too, which the PABX model item adds to
    // the plain item.
    copy.Assign(list);
    auto* copied = static_cast<TOrvoCustPABXModelItem*>(copy.GetItem(0));
    EXPECT_EQ(copied->GetManufacturer(), QStringLiteral("Kestrel"));
    EXPECT_EQ(copied->GetManufacturerID(), 2);
}

} // namespace
