// VAS tariff type groups over a fresh database: the record keeps the
// description as typed, and the list window adds groups that the tariff type
// group list then offers.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "catalogue/un_CatalogueInit.h"
#include "catalogue/vasgroups/fm_VASTariffTypeGroups.h"
#include "catalogue/vasgroups/un_VASTariffTypeGroups.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Starts each test with a single group, Music with ID 5, so a second group in a list must come
// from the test itself.
class VasTariffTypeGroupTest : public OrvoDbTest {
protected:
    // Settings reads get an empty string for as long as the fixture exists, which includes SetUp
    // and TearDown.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSettingHook{THelperSeams::ReadSetting, [](const QString&) { return QString(); }};
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.VASTariffTypeGroup (VASTariffTypeGroupID, Description) values (5, 'Music')"));
    }
};

// Save accepts a group without a description. The column then holds an empty string and not null,
// although the QString passed in is a null one, so SQL that looks for null would miss this row.
TEST_F(VasTariffTypeGroupTest, AnEmptyDescriptionGoesToTheDatabaseAsItIs)
{
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoVASContractOutTariffTypeGroup>();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoVASCountractOutTariffTypeGroup>(group));
    group->SetDescription(QString());
    group->Save();
    const QVariant stored =
        Db().ExecSQLScalar(QStringLiteral("select Description from dbo.VASTariffTypeGroup where VASTariffTypeGroupID = %1").arg(group->GetID()));
    EXPECT_FALSE(stored.isNull());
    EXPECT_EQ(stored.toString(), QString());

    auto music = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoVASContractOutTariffTypeGroup>();
    music->Load(5);
    EXPECT_EQ(music->GetDescription(), QStringLiteral("Music"));
    TOrvoVASCountractOutTariffTypeGroups front;
    // The front returns a prefixed name here, not the plain table name used in the SQL above.
    EXPECT_EQ(front.GetTableName(), QStringLiteral("MinSearchLen_VASTariffTypeGroup"));
}

// Adds a group through the list window and its dialog, then reads the groups through the tariff
// types, which shows that both work on the same table.
TEST_F(VasTariffTypeGroupTest, AGroupAddedInTheListIsOfferedWithTheTariffTypesNextTime)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewVASTariffTypeGroup")));
    std::unique_ptr<TfmViewVASTariffTypeGroup> list(TfmBasic::Create<TfmViewVASTariffTypeGroup>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View VAS Tariff TypeGroup"));
    // Neither action carries a security ID of its own; both report -1.
    EXPECT_EQ(list->actEditRec->GetSecurityID(), -1);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), -1);

    uitest::ModalResponder modal;
    // Set up before the insert action runs, since Execute blocks until the dialog has been
    // answered.
    modal.ExpectDialog<TfmVASTariffTypeGroup>([](TfmVASTariffTypeGroup& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("VAS Tariff Type Group"));
        EXPECT_EQ(d.lblDescription->text(), QStringLiteral("Description:"));
        d.eDescription()->setText(QStringLiteral("Alerts"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();

    TOrvoTariffTypes tariffTypes;
    TOrvoIDStringList groups;
    tariffTypes.GetTariffTypeGroups(groups);
    // The seeded Music and the new Alerts. Alerts comes first although it was added last, so the
    // list goes by description and not by age.
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.GetDescriptionValue(0), QStringLiteral("Alerts"));
}

} // namespace
