// Telephone types and persons' telephone numbers over a fresh database: the
// type windows' list, edit and add round trip with the texts' storage rules,
// the number record's insert, update and delete, and the typed list.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/telephones/dm_CustContactTelephoneNos.h"
#include "parties/telephones/fm_TelephoneTypes.h"
#include "parties/telephones/un_CustContactTelephoneNos.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Runs telephone types and persons' numbers against a fresh schema and checks many results by
// plain SQL, not through the objects under test. Types are reached through the list window with
// its edit dialog and through TOrvoTelephoneTypes, while numbers are built by the domain object
// factory, whose classes have to be registered first. A number without an ID is inserted by Save
// and then carries the new row's ID; a loaded one updates its row. Delete on a number that was
// never saved must not touch the table. The last test needs no rows and covers the typed list and
// its iterator.
class TelephoneTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The IDs skip from 2 to 5 and type 2 has a null short description. Tests rely on 5 being
        // the highest ID when they check a newly inserted type.
        Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (TelephoneTypeID, description, ShortDesc) values "
                                    "(1, 'Work', 'W'), (2, 'Home', null), (5, 'Cellphone', 'C')"));
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Returns the single value of a query as a QVariant, so a test can tell a null from an empty
    // text with isNull.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static TOrvoDomainObjectFactory& Factory() { return TOrvoDomainObjectFactory::GetInstance(); }
};

TEST_F(TelephoneTest, TypeListEditsAndAddsTypesKeepingBlankDescriptionsAsEmptyText)
{
    std::unique_ptr<TfmViewTelephoneTypes> list(TfmBasic::Create<TfmViewTelephoneTypes>());
    EXPECT_EQ(list->GetSearchColumns(), QStringList{QStringLiteral("Description")});
    list->SetSearchColumn(QStringLiteral("Description"));
    // Work, Home and Cellphone all contain an "o" but none begins with it, so three rows prove a
    // search inside the text. Nothing is read until the refresh runs.
    list->cboSearchText->setEditText(QStringLiteral("o"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 3);
    // Editing works on the current record, so the list has to stand on type 1 before the edit
    // action is executed.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("TelephoneTypeID"), 1));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTelephoneType>([](TfmTelephoneType& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Telephone Type"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("Description:"));
        EXPECT_EQ(d.lblShortDesc->text(), QStringLiteral("Short Desc:"));
        EXPECT_EQ(d.edtDescription->maxLength(), 50);
        EXPECT_EQ(d.edtShortDesc->maxLength(), 15);
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Work"));
        EXPECT_EQ(d.edtShortDesc->text(), QStringLiteral("W"));
        d.edtDescription->setText(QStringLiteral("Office"));
        d.edtShortDesc->setText(QStringLiteral("  "));
        d.actSave->Execute();
    });
    // Returns only after the dialog has closed, so the row can be read straight away.
    list->actEditRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.TelephoneType where TelephoneTypeID = 1")).toString(), QStringLiteral("Office"));
    EXPECT_TRUE(Cell(QStringLiteral("select ShortDesc from dbo.TelephoneType where TelephoneTypeID = 1")).isNull())
        << "a blank short description is null";

    int newID = -1;
    // Captures by reference because the new ID must outlive the dialog.
    modal.ExpectDialog<TfmTelephoneType>([&](TfmTelephoneType& d) {
        EXPECT_EQ(d.GetID(), -1);
        d.edtDescription->setText(QStringLiteral("   "));
        d.edtShortDesc->setText(QStringLiteral("F"));
        d.actSave->Execute();
        // Read after the save: the ID was -1 on opening and is the new row's ID now.
        newID = d.GetID();
    });
    list->actInsertRec->Execute();
    // Fails as well when the dialog never opened, since newID would still be -1. The query below
    // needs a real ID.
    ASSERT_GT(newID, 5);
    // In SQL a null joined with || makes the whole result null, so a description stored as null
    // would give an empty text here. The brackets make the three blanks visible.
    EXPECT_EQ(Cell(QStringLiteral("select '[' || description || ']' || ShortDesc from dbo.TelephoneType where TelephoneTypeID = %1")
                       .arg(newID))
                  .toString(),
              QStringLiteral("[   ]F"))
        << "the description is stored as typed, never as null";
}

TEST_F(TelephoneTest, TypeFrontFillsIdStringListsAndTypesCopyBothTexts)
{
    TOrvoTelephoneTypes front;
    TOrvoIDStringList types;
    front.GetTelephoneTypes(types);
    ASSERT_EQ(types.Count(), 3);
    // Cellphone with ID 5 comes before Work with ID 1, so the list is not in ID order. The index
    // has to be turned into an ID with GetObjectID.
    EXPECT_EQ(types.GetDescriptionValue(0), QStringLiteral("Cellphone"));
    EXPECT_EQ(types.GetObjectID(0), 5);

    auto source = Factory().Create<IOrvoTelephoneType>();
    source->Load(5);
    auto copy = Factory().Create<IOrvoTelephoneType>();
    // The copy takes over the ID along with both texts, so it stands for the same row as its
    // source.
    copy->Copy_(*source);
    EXPECT_EQ(copy->GetID(), 5);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("Cellphone"));
    EXPECT_EQ(copy->GetShortDesc(), QStringLiteral("C"));
}

TEST_F(TelephoneTest, NumbersAreInsertedUpdatedListedAndDeleted)
{
    // A person's numbers are removed by the person form's Save.
    const int clerk = People().AddPerson({.LastName = QStringLiteral("Person clerk")});
    // The clerk is granted right 107, and the insert, update and delete below run under this user
    // instead of an administrator.
    orvotest::GrantRights(Db(), clerk, {107});
    orvotest::ActAs(Db(), clerk);
    auto number = Factory().Create<IOrvoCustContactTelephoneNo>();
    number->SetCustContactID(7);
    number->SetNumber(QStringLiteral("+27 (11) 1234567"));
    number->SetTelephoneTypeID(5);
    number->Save();
    const int id = number->GetID();
    // Fatal on failure, because the queries and the second object below are built on this ID.
    ASSERT_GT(id, 0) << "a new number takes the new row's ID";
    EXPECT_EQ(Cell(QStringLiteral("select ContactID || '|' || Number || '|' || TelephoneTypeID from dbo.CustContactTelephoneType "
                                  "where CustContactTelephoneTypeID = %1")
                       .arg(id))
                  .toString(),
              QStringLiteral("7|+27 (11) 1234567|5"));

    // A second object loads the row, so the update is tested on a record read from the database
    // and not on the one that inserted it.
    auto again = Factory().Create<IOrvoCustContactTelephoneNo>();
    again->Load(id);
    again->SetNumber(QStringLiteral("0115551234"));   // not normalised
    again->SetTelephoneTypeID(-1);
    again->Save();
    EXPECT_EQ(again->GetID(), id);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustContactTelephoneType")).toInt(), 1) << "updated, not inserted";
    // Needs no where clause, since the count above has shown that there is only one row.
    EXPECT_EQ(Cell(QStringLiteral("select Number from dbo.CustContactTelephoneType")).toString(), QStringLiteral("0115551234"));
    EXPECT_TRUE(Cell(QStringLiteral("select TelephoneTypeID from dbo.CustContactTelephoneType")).isNull()) << "-1 is null";

    TdmCustContactTelephoneNos dm;
    // The parameter has to be set before Open, which runs the query with it.
    dm.qryViewCustContactTelephoneNos->ParamByName(QStringLiteral("CustContactID")).SetAsInteger(7);
    dm.qryViewCustContactTelephoneNos->Open();
    // The number's type is null by now, so this also shows that the view keeps numbers without a
    // type.
    EXPECT_EQ(dm.qryViewCustContactTelephoneNos->RecordCount(), 1);
    dm.qryViewCustContactTelephoneNos->Close();

    again->Delete();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustContactTelephoneType")).toInt(), 0);
}

TEST_F(TelephoneTest, DeletingANumberNeverSavedLeavesTheDatabaseAlone)
{
    // The row belongs to contact 7, as does the unsaved number below. A delete by contact instead
    // of by the number's own ID would hit it.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (CustContactTelephoneTypeID, ContactID, Number) values "
                                "(1, 7, '123')"));
    // A delete that reached the database would fail here.
    Db().ExecSQL(QStringLiteral("create trigger dbo.trNoDelete before delete on CustContactTelephoneType "
                                "begin select raise(abort, 'no delete expected'); end"));
    auto number = Factory().Create<IOrvoCustContactTelephoneNo>();
    number->SetCustContactID(7);
    EXPECT_NO_THROW(number->Delete());
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustContactTelephoneType")).toInt(), 1);
}

TEST_F(TelephoneTest, TypedListTakesOnlyNumbers)
{
    // Held by a shared pointer, from which the iterator is obtained further down.
    auto list = std::make_shared<TOrvoCustContactTelephoneNoList>();
    auto number = Factory().Create<IOrvoCustContactTelephoneNo>();
    number->SetNumber(QStringLiteral("+1 (212) 5550100"));
    list->Add(number);
    try {
        // The check has to come before the insertion: the count must still be 1 after the
        // exception.
        list->Add(Factory().Create<IOrvoTelephoneType>());
        ADD_FAILURE() << "a telephone type was added";
    } catch (const ETypeMismatch& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot add a non-CustContactTelephoneNo to a TOrvoCustContactTelephoneNoList"));
    }
    EXPECT_EQ(list->Count(), 1) << "the list is unchanged";
    // CreateIterator gives the general iterator. The cast to the typed interface is what offers
    // CurrentCustContactTelephoneNo.
    auto it = IntfCast<IOrvoCustContactTelephoneNoListIterator>(list->CreateIterator());
    it->First();
    ASSERT_FALSE(it->IsDone());
    // Compares the objects themselves, not their texts: the list hands back the very object that
    // was added.
    EXPECT_EQ(it->CurrentCustContactTelephoneNo(), number);
    it->Next();
    EXPECT_TRUE(it->IsDone());

    auto copy = Factory().Create<IOrvoCustContactTelephoneNo>();
    copy->Copy_(*number);
    EXPECT_EQ(copy->GetNumber(), QStringLiteral("+1 (212) 5550100"));
}

} // namespace
