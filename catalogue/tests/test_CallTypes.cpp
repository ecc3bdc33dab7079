// Call types over a fresh database: the record's null rules, the editor's
// group and route CDR type lists, and the list window.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "catalogue/calltypes/fm_CallType.h"
#include "catalogue/calltypes/fm_ViewCallTypes.h"
#include "catalogue/calltypes/un_CallTypes.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Gives each test three groups, two route CDR types and two call types, one complete and one with
// a group that does not exist. Tests change these rows through the classes and forms, then check
// the stored columns with plain SQL.
class CallTypeTest : public OrvoDbTest {
protected:
    // Every setting reads as an empty string, so the results do not depend on settings stored
    // where the tests run.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need its database.
        OrvoDbTest::SetUp();
        // The descriptions are deliberately not in alphabetical order by ID, which lets the editor
        // test tell sorting by text from sorting by ID.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupCallType (id, description) values (1, 'Voice'), (2, 'Data'), (3, 'SMS')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.RouteCdrType (id, description) values (7, 'Roaming'), (8, 'International')"));
        // Row 2 points to group 99, which is not among the groups above, and has no route type. It
        // serves both the missing-group and the null-route cases.
        Db().ExecSQL(QStringLiteral("insert into dbo.CallType (CallTypeID, Description, GroupCallTypeId, RouteCdrTypeId) values "
                                    "(1, 'Local', 1, 7), (2, 'Lost group', 99, null)"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static QStringList Texts(const QComboBox& Box)
    {
        QStringList texts;
        for (int i = 0; i < Box.count(); ++i)
            texts << Box.itemText(i);
        return texts;
    }
};

TEST_F(CallTypeTest, ANewCallTypeWithoutGroupOrRouteTypeStoresNullsAndReadsThemAsMinusOne)
{
    auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCallType>();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoCallType>(type));
    type->SetDescription(QStringLiteral("Premium"));
    type->Save();
    // The queries below look the row up by this ID, so the test stops here if saving did not
    // assign one.
    ASSERT_NE(type->GetID(), -1);
    // The first arg call fills %1 with the column name and the second fills %2 with the ID.
    // Reading the column directly shows a real null, which the getters would report as -1.
    const QString row = QStringLiteral("select %1 from dbo.CallType where CallTypeID = %2");
    EXPECT_TRUE(Cell(row.arg(QStringLiteral("GroupCallTypeId")).arg(type->GetID())).isNull());
    EXPECT_TRUE(Cell(row.arg(QStringLiteral("RouteCdrTypeId")).arg(type->GetID())).isNull());

    auto local = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCallType>();
    local->Load(1);
    EXPECT_EQ(local->GetDescription(), QStringLiteral("Local"));
    EXPECT_EQ(local->GetGroupCallTypeId(), 1);
    EXPECT_EQ(local->GetRouteCdrTypeId(), 7);
    // The target has null group and route type at this point, so the 1 and 7 expected below can
    // only come from the copy.
    type->Copy_(*local);
    EXPECT_EQ(type->GetDescription(), QStringLiteral("Local"));
    EXPECT_EQ(type->GetGroupCallTypeId(), 1);
    EXPECT_EQ(type->GetRouteCdrTypeId(), 7);

    local->Load(2);
    EXPECT_EQ(local->GetRouteCdrTypeId(), -1);
    // No row has the ID 55. Delete is then tried on the object whose load has just failed and must
    // be refused as well.
    EXPECT_THROW(local->Load(55), EDataSetIsEmpty);
    EXPECT_THROW(local->Delete(), EValidationException);
    EXPECT_EQ(TOrvoCallTypes().GetTableName(), QStringLiteral("MinSearchLen_CallType"));
}

TEST_F(CallTypeTest, TheEditorOffersGroupsWithoutNoneAndRouteTypesAfterNone)
{
    std::unique_ptr<TfmCallType> form(TfmBasic::Create<TfmCallType>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Call Type"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 48);
    // Alphabetical order, which corresponds to the IDs 2, 3, 1.
    EXPECT_EQ(Texts(*form->cbGroup), (QStringList{"Data", "SMS", "Voice"}));
    EXPECT_EQ(Texts(*form->cbRouteCdrType), (QStringList{"<none>", "International", "Roaming"}));

    form->Load(1);
    EXPECT_EQ(form->cbGroup->currentText(), QStringLiteral("Voice"));
    EXPECT_EQ(form->cbRouteCdrType->currentText(), QStringLiteral("Roaming"));
    form->cbRouteCdrType->setCurrentIndex(0);
    form->cbGroup->setCurrentText(QStringLiteral("SMS"));
    form->actSave->Execute();
    EXPECT_TRUE(Cell(QStringLiteral("select RouteCdrTypeId from dbo.CallType where CallTypeID = 1")).isNull()) << "\"<none>\" stores null";
    EXPECT_EQ(Cell(QStringLiteral("select GroupCallTypeId from dbo.CallType where CallTypeID = 1")).toInt(), 3);

    // A second form has to load the row from the database, so it shows what was saved and not what
    // the first form still holds.
    std::unique_ptr<TfmCallType> again(TfmBasic::Create<TfmCallType>());
    again->Load(1);
    EXPECT_EQ(again->cbRouteCdrType->currentText(), QStringLiteral("<none>")) << "a null route type opens as \"<none>\"";
}

TEST_F(CallTypeTest, AGroupMissingFromTheListOpensUnselectedAndIsSavedAsNull)
{
    std::unique_ptr<TfmCallType> form(TfmBasic::Create<TfmCallType>());
    form->Load(2);
    // Group 99 has no entry to select, so the box stays empty and the form reports -1.
    EXPECT_EQ(form->cbGroup->currentIndex(), -1);
    EXPECT_EQ(form->GetGroupCallTypeId(), -1);
    // Saving without touching anything is enough to replace the stored 99 with null.
    form->actSave->Execute();
    EXPECT_TRUE(Cell(QStringLiteral("select GroupCallTypeId from dbo.CallType where CallTypeID = 2")).isNull());
}

TEST_F(CallTypeTest, ACallTypeAddedFromTheListWithoutAGroupStoresANullGroup)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewCallTypes")));
    std::unique_ptr<TfmViewCallTypes> list(TfmBasic::Create<TfmViewCallTypes>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Call Types"));
    const std::vector<TDBGridColumn> columns = list->GetGridColumns();
    // Stops the test if the count differs, because columns[2] below would otherwise read past the
    // end.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2].FieldName, QStringLiteral("RouteCdrType"));
    EXPECT_EQ(columns[2].Title, QStringLiteral("Route Cdr Type"));
    EXPECT_EQ(columns[2].Width, 119);

    uitest::ModalResponder modal;
    // The responder must know the dialog before the insert action runs, since that action opens it
    // modally and returns only after it closes.
    modal.ExpectDialog<TfmCallType>([](TfmCallType& d) {
        EXPECT_EQ(d.cbGroup->currentIndex(), -1);
        EXPECT_EQ(d.cbRouteCdrType->currentIndex(), 0) << "a new call type starts as \"<none>\"";
        d.edtDescription->setText(QStringLiteral("Mobile"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    EXPECT_TRUE(Cell(QStringLiteral("select GroupCallTypeId from dbo.CallType where Description = 'Mobile'")).isNull());

    // "loc" in lower case has to find "Local" and nothing else: neither "Lost group" nor the
    // "Mobile" row just added contains it.
    list->cboSearchText->setEditText(QStringLiteral("loc"));
    list->actRefresh->Execute();
    ASSERT_EQ(list->DataSource()->RecordCount(), 1);
    // The list shows the descriptions of group 1 and route type 7, not their IDs.
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("Group")).AsString(), QStringLiteral("Voice"));
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("RouteCdrType")).AsString(), QStringLiteral("Roaming"));
    // Selecting takes the current row, the only one left after the search, and keeps its ID and
    // description for the caller.
    list->actSelect->Execute();
    EXPECT_EQ(list->GetSelectedID(), 1);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("Local"));
}

} // namespace
