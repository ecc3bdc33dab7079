// The company and office pickers: what each one loads, its "all" entry, the
// active-only readings the hosts rely on, and the IDs handed to the host.
#include "testing/ui/ComboTexts.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/registry/un_Registry.h"
#include "parties/pickers/fr_Company.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "parties/pickers/fr_Office.h"
#include "parties/pickers/fr_SelectCompaniesEx.h"
#include "parties/pickers/fr_SelectCompanies.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "name=ID" of every entry.
QStringList Entries(const TOrvoIDStringList& List)
{
    QStringList entries;
    for (int i = 0; i < List.Count(); ++i)
        entries << List.GetDescriptionValue(i) + QLatin1Char('=') + QString::number(List.GetObjectID(i));
    return entries;
}

// Companies: House Company (1, enabled, seeded), beta Telecom (2, enabled),
// Alpha (3, disabled), Zeta (4, disabled). Offices: Head Office (1) of the
// house company; Bloem, cape Town and Durban of beta Telecom, cape Town also
// of Alpha; Pretoria only of the disabled Alpha; Umtata of none.
class CompanyOfficePickersTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The small b of beta Telecom shows how names are sorted: by character code it would come
        // after Zeta, without regard to case it stands between Alpha and House Company.
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values "
                                    "(2, 'beta Telecom', 1), (3, 'Alpha', 0), (4, 'Zeta', 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values "
                                    "(10, 'Durban'), (11, 'cape Town'), (12, 'Pretoria'), (13, 'Umtata'), (14, 'Bloem')"));
        // cape Town is linked to an enabled and a disabled company, which makes it the telling
        // case for the active-only filter.
        Db().ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values "
                                    "(2, 10), (2, 11), (2, 14), (3, 11), (3, 12)"));
    }
    void TearDown() override
    {
        // The registry instance is shared, so it is dropped after each test to keep one test's
        // settings out of the next.
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
};

TEST_F(CompanyOfficePickersTest, TheCompanyPickerListsEveryCompanyWithAnOptionalAllEntryFirst)
{
    std::unique_ptr<TfrCompany> fr(TfrBasic::Create<TfrCompany>());
    EXPECT_EQ(fr->lblCompany->text(), QStringLiteral("Company:"));
    fr->Load(true);
    EXPECT_EQ(orvotest::ComboTexts(*fr->cboCompany), (QStringList{"<all>", "Alpha", "beta Telecom", "House Company", "Zeta"}));
    // For this picker -1 stands both for no selection and for the <all> entry, so the ID alone
    // cannot tell them apart; the tests look at the combo's text or index.
    EXPECT_EQ(fr->GetCompanyID(), -1) << "nothing selected after loading";
    fr->SetCompanyID(3);
    EXPECT_EQ(fr->cboCompany->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(fr->GetCompanyID(), 3);
    fr->SetCompanyID(-1);
    EXPECT_EQ(fr->cboCompany->currentText(), QStringLiteral("<all>"));

    fr->Load(false);
    EXPECT_EQ(orvotest::ComboTexts(*fr->cboCompany), (QStringList{"Alpha", "beta Telecom", "House Company", "Zeta"}));
    // A real company is chosen first, so that the next call has a selection to clear.
    fr->SetCompanyID(2);
    fr->SetCompanyID(-1);
    EXPECT_EQ(fr->cboCompany->currentIndex(), -1) << "-1 without <all> selects nothing, without an error";
    EXPECT_EQ(fr->GetCompanyID(), -1);
    // Only -1 is accepted without a matching entry; another ID that is not listed raises an error.
    EXPECT_EQ(orvotest::ErrorOf([&] { fr->SetCompanyID(99); }), QStringLiteral("TfrCompany.SetCompanyID: CompanyID 99 not found."));
    fr->Disable();
    EXPECT_FALSE(fr->cboCompany->isEnabled());
    fr->Enable();
    EXPECT_TRUE(fr->cboCompany->isEnabled());
}

TEST_F(CompanyOfficePickersTest, TheOfficePickerListsEveryOfficeAndRefusesAnUnknownOne)
{
    std::unique_ptr<TfrOffice> fr(TfrBasic::Create<TfrOffice>());
    EXPECT_EQ(fr->lblOffice->text(), QStringLiteral("Office: "));
    // The offices are there straight after creation, with no Load call as the company picker
    // needs.
    EXPECT_EQ(orvotest::ComboTexts(*fr->cbxOffice), (QStringList{"Bloem", "cape Town", "Durban", "Head Office", "Pretoria", "Umtata"}));
    EXPECT_EQ(fr->GetOfficeID(), -1);
    fr->SetOfficeID(12);
    EXPECT_EQ(fr->cbxOffice->currentText(), QStringLiteral("Pretoria"));
    EXPECT_EQ(fr->GetOfficeID(), 12);
    EXPECT_EQ(orvotest::ErrorOf([&] { fr->SetOfficeID(99); }), QStringLiteral("Item was not found: \"(id=99)\""));
    EXPECT_EQ(fr->GetOfficeID(), 12) << "a refused ID keeps the selection";
    // -1 clears the selection here, since this picker has no <all> entry it could stand for.
    fr->SetOfficeID(-1);
    EXPECT_EQ(fr->GetOfficeID(), -1);
}

TEST_F(CompanyOfficePickersTest, ActiveOnlyOfTheOfficePickerKeepsTheOfficesWithoutAnEnabledCompany)
{
    std::unique_ptr<TfrSelectOffice> fr(TfrBasic::Create<TfrSelectOffice>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Office:"));
    EXPECT_EQ(fr->miActiveOnly->text(), QStringLiteral("Active only"));
    EXPECT_FALSE(fr->GetActiveOnly());
    EXPECT_EQ(orvotest::ComboTexts(*fr->FComboBox), (QStringList{"Bloem", "cape Town", "Durban", "Head Office", "Pretoria", "Umtata"}));
    // Bloem is first by name but has the highest ID, so 14 shows that the choice goes by position
    // in the list.
    EXPECT_EQ(fr->GetItems()->GetSelectedID(), 14) << "the first entry is chosen";

    // Triggering the menu item flips its check mark and reloads the combo. An office with at least
    // one enabled company drops out: cape Town goes because of beta Telecom, although Alpha is
    // disabled.
    fr->miActiveOnly->trigger();
    EXPECT_TRUE(fr->GetActiveOnly());
    // Pretoria's only company is disabled; Umtata has none.
    EXPECT_EQ(orvotest::ComboTexts(*fr->FComboBox), (QStringList{"Pretoria", "Umtata"}));
    EXPECT_EQ(fr->GetItems()->GetSelectedID(), 12);

    // Setting the property has to keep the menu item in step and reload the list, just as a click
    // does.
    fr->SetActiveOnly(false);
    EXPECT_FALSE(fr->miActiveOnly->isChecked());
    EXPECT_EQ(fr->FComboBox->count(), 6);
}

TEST_F(CompanyOfficePickersTest, TheCompanyPickerWithAllListsAllFirstAndActiveOnlyKeepsTheEnabledCompanies)
{
    std::unique_ptr<TfrSelectCompanyIncludeSelectAll> fr(TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Company:"));
    EXPECT_EQ(fr->miActiveOnly->text(), QStringLiteral("Active Only"));
    EXPECT_EQ(orvotest::ComboTexts(*fr->FComboBox), (QStringList{"<all>", "Alpha", "beta Telecom", "House Company", "Zeta"}));
    EXPECT_EQ(fr->GetItems()->GetSelectedID(), -1) << "<all> is chosen";
    // Entry 2 is beta Telecom, which the filter keeps. It could have stayed selected, so finding
    // <all> afterwards shows that a reload resets the choice.
    fr->FComboBox->setCurrentIndex(2);
    fr->miActiveOnly->trigger();
    EXPECT_TRUE(fr->GetActiveOnly());
    // <all> is no company, so the filter leaves it in place; only the disabled Alpha and Zeta go.
    EXPECT_EQ(orvotest::ComboTexts(*fr->FComboBox), (QStringList{"<all>", "beta Telecom", "House Company"}));
    EXPECT_EQ(fr->FComboBox->currentText(), QStringLiteral("<all>")) << "a reload chooses <all> again";
    fr->SetActiveOnly(false);
    EXPECT_EQ(fr->FComboBox->count(), 5);
}

TEST_F(CompanyOfficePickersTest, TheRegistryCompanyPickerSortsByNameWithoutRegardToCaseAndChoosesTheFirst)
{
    std::unique_ptr<TfrSelectCompany> fr(TfrBasic::Create<TfrSelectCompany>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Company:"));
    EXPECT_EQ(orvotest::ComboTexts(*fr->FComboBox), (QStringList{"Alpha", "beta Telecom", "House Company", "Zeta"}));
    // The first name is Alpha, ID 3. That it is disabled does not matter, as this list is not
    // filtered.
    EXPECT_EQ(fr->GetItems()->GetSelectedID(), 3);
}

TEST_F(CompanyOfficePickersTest, TheCompanyOfficePickerStartsOnAllWithoutOfficesAndTicksEveryOfficeOfTheChosenCompany)
{
    std::unique_ptr<TfrCompanyOffice> fr(TfrBasic::Create<TfrCompanyOffice>());
    EXPECT_EQ(fr->lblCompany->text(), QStringLiteral("Company: "));
    // This picker tells its states apart by ID: -1 before Init, and 0 once <all> is chosen. A host
    // must not expect -1 for <all> as with the other company pickers.
    EXPECT_EQ(fr->GetCompanyID(), -1) << "nothing before Init";
    fr->Init();
    EXPECT_EQ(orvotest::ComboTexts(*fr->cboCompany), (QStringList{"<all>", "Alpha", "beta Telecom", "House Company", "Zeta"}));
    EXPECT_EQ(fr->cboCompany->currentText(), QStringLiteral("<all>"));
    EXPECT_EQ(fr->GetCompanyID(), 0);
    EXPECT_EQ(fr->lvOffices->topLevelItemCount(), 0) << "selecting by program lists no offices";
    EXPECT_EQ(fr->GetSelectedOffices().Count(), 0);

    fr->cboCompany->setCurrentIndex(2);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself to have the offices listed.
    emit fr->cboCompany->activated(2);
    EXPECT_EQ(fr->GetCompanyID(), 2);
    // Stops the test on a wrong count, because the row taken by index below would be null if it
    // were missing.
    ASSERT_EQ(fr->lvOffices->topLevelItemCount(), 3);
    EXPECT_EQ(Entries(fr->GetSelectedOffices()), (QStringList{"Bloem=14", "cape Town=11", "Durban=10"}))
        << "every office starts ticked";

    // Row 1 is cape Town. The selection is read from the check marks, so unticking the row is
    // enough to leave it out.
    fr->lvOffices->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Entries(fr->GetSelectedOffices()), (QStringList{"Bloem=14", "Durban=10"}));

    fr->cboCompany->setCurrentIndex(0);
    emit fr->cboCompany->activated(0);
    // The six include Umtata, which belongs to no company, so <all> is more than the sum of the
    // companies' offices. The tick removed from cape Town is not remembered either.
    EXPECT_EQ(fr->GetSelectedOffices().Count(), 6) << "<all> lists every office";
}

TEST_F(CompanyOfficePickersTest, TheCompanyTreeHidesTheDisabledCompaniesAndHandsOnlyTheShownTickedOnes)
{
    std::unique_ptr<TfrSelectCompanies> fr(TfrBasic::Create<TfrSelectCompanies>());
    EXPECT_EQ(fr->AnElTree->SectionText(0), QStringLiteral("Companies:"));
    ASSERT_EQ(fr->AnElTree->TopCount(), 4);
    // The pointer is used until the end of the test, which relies on the menu actions changing the
    // items in place and not rebuilding the tree.
    ui::TreeItem* alpha = fr->AnElTree->TopItem(0);
    EXPECT_EQ(alpha->Text(), QStringLiteral("Alpha"));
    EXPECT_FALSE(alpha->Checked());
    EXPECT_EQ(alpha->Color(), QColor(128, 128, 128));
    EXPECT_TRUE(alpha->Hidden());
    EXPECT_EQ(fr->AnElTree->TopItem(1)->Color(), QColor(Qt::black));
    EXPECT_TRUE(fr->miShowActiveCompaniesOnly->isChecked());
    // The IDs are joined by commas in the order of the tree, by name: beta Telecom (2) comes
    // before House Company (1).
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("2,1"));

    fr->miAll->trigger();
    EXPECT_TRUE(alpha->Checked()) << "hidden items are ticked too";
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("2,1")) << "but not handed on while hidden";
    // The filter was on from the start, so this click turns it off. Alpha and Zeta, ticked while
    // hidden, now count and the list grows from two IDs to four.
    fr->miShowActiveCompaniesOnly->trigger();
    EXPECT_FALSE(alpha->Hidden());
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("3,2,1,4"));
    fr->AnElTree->TopItem(1)->SetChecked(false);
    // Before this only beta Telecom is unticked. Toggling turns every mark round, which leaves it
    // as the only one ticked.
    fr->miToggle->trigger();
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("2"));
    fr->miNone->trigger();
    EXPECT_EQ(fr->GetCompanyList(), QString());
}

TEST_F(CompanyOfficePickersTest, TheCompanyGridHidesTheTickedCompaniesOnAClickAndHandsEveryTickedOne)
{
    std::unique_ptr<TfrSelectCompaniesEx> fr(TfrBasic::Create<TfrSelectCompaniesEx>());
    EXPECT_EQ(fr->AnElXTree->ColumnCaption(0), QStringLiteral("Companies"));
    EXPECT_EQ(fr->AnElXTree->ColumnCaption(1), QStringLiteral("Disconnected?"));
    EXPECT_EQ(fr->AnElXTree->FixedColumns(), 1);
    ASSERT_EQ(fr->AnElXTree->TopCount(), 4);
    QStringList rows;
    for (int i = 0; i < 4; ++i) {
        const ui::GridRow* row = fr->AnElXTree->TopRow(i);
        // The four parts are the name, the Disconnected? column, the company ID kept in the row's
        // tag, and the check mark as 0 or 1. A disabled company reads Yes and starts unticked.
        rows << QStringLiteral("%1 %2 %3 %4").arg(row->CellText(0), row->CellText(1)).arg(row->Tag()).arg(row->Checked());
        EXPECT_FALSE(row->Hidden()) << "nothing is hidden after loading";
    }
    EXPECT_EQ(rows, (QStringList{"Alpha Yes 3 0", "beta Telecom No 2 1", "House Company No 1 1", "Zeta Yes 4 0"}));
    EXPECT_TRUE(fr->miShowActiveCompaniesOnly->isChecked());
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("2,1"));

    // The menu item starts checked although no row is hidden yet, so it takes two clicks to apply
    // the filter: one to uncheck it and one to check it again.
    fr->miShowActiveCompaniesOnly->trigger();   // unchecked: everything shows
    EXPECT_FALSE(fr->AnElXTree->TopRow(1)->Hidden());
    fr->miShowActiveCompaniesOnly->trigger();   // checked: the ticked rows go
    EXPECT_TRUE(fr->AnElXTree->TopRow(1)->Hidden());
    EXPECT_TRUE(fr->AnElXTree->TopRow(2)->Hidden());
    // Alpha is disabled but not ticked, so it stays: here the check mark decides what is hidden,
    // not whether the company is enabled.
    EXPECT_FALSE(fr->AnElXTree->TopRow(0)->Hidden());
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("2,1")) << "hidden ticked rows are handed on";

    // Toggling reaches the hidden rows as well: 2 and 1 lose their marks, 3 and 4 gain them.
    fr->miToggle->trigger();
    EXPECT_EQ(fr->GetCompanyList(), QStringLiteral("3,4"));
    fr->miNone->trigger();
    EXPECT_EQ(fr->GetCompanyList(), QString());
}

} // namespace
