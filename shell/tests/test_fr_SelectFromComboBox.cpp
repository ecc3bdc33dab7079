// The combo-box picker frames and the yes/no/both choice on a fresh database.
#include "shell_users_fixture.h"
#include "shell/frames/fr_SelectDepartment.h"
#include "shell/frames/fr_SelectPersonIdentityNumberType.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "core/domain/un_Exceptions.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/data/Connection.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SelectFromComboBoxTest : public ShellUsersDbTest {
protected:
    static QStringList Texts(const QComboBox& Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo.count(); ++i)
            texts << Combo.itemText(i);
        return texts;
    }
};

// A picker whose entries count how often they were loaded.
class TfrCountingPicker : public TfrSelectFromComboBox {
public:
    using TfrSelectFromComboBox::TfrSelectFromComboBox;
    int Loads = 0;
    void LoadItems() override
    {
        TfrSelectFromComboBox::LoadItems();
        ++Loads;
        auto items = GetItems();
        items->Clear();
        AddNullItem(QStringLiteral("<all>"));
        AddEntry(7, QString::number(Loads));
        items->SelectFirst();
    }
};

TEST_F(SelectFromComboBoxTest, LoadsOnceWhenCompletedAndAgainOnlyOnReload)
{
    std::unique_ptr<TfrCountingPicker> fr(TfrBasic::Create<TfrCountingPicker>());
    EXPECT_TRUE(fr->IsLoaded());
    EXPECT_EQ(fr->Loads, 1);
    fr->GetItems();
    EXPECT_EQ(fr->Loads, 1);
    EXPECT_EQ(fr->GetSelected()->getId(), -1);
    EXPECT_EQ(fr->GetSelected()->getDescription(), QStringLiteral("<all>"));

    int changes = 0;
    QObject* sender = nullptr;
    fr->OnChange = [&](QObject* s) { ++changes; sender = s; };
    fr->FComboBox->setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, fr.get());
    EXPECT_EQ(fr->GetSelected()->getId(), 7);

    fr->ReloadItems();
    EXPECT_EQ(fr->Loads, 2);
    EXPECT_EQ(fr->FComboBox->itemText(1), QStringLiteral("2"));
}

TEST_F(SelectFromComboBoxTest, ReadOnlyDisablesTheComboBox)
{
    std::unique_ptr<TfrSelectFromComboBox> fr(TfrBasic::Create<TfrSelectFromComboBox>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Caption: "));
    EXPECT_FALSE(fr->GetComboBoxReadOnly());
    fr->SetComboBoxReadOnly(true);
    EXPECT_TRUE(fr->GetComboBoxReadOnly());
    EXPECT_FALSE(fr->FComboBox->isEnabled());
    fr->SetComboBoxReadOnly(false);
    EXPECT_TRUE(fr->FComboBox->isEnabled());
}

TEST_F(SelectFromComboBoxTest, IdentityNumberTypesStartWithNone)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PersonIdNumberType (id, Description) values (1, 'Passport'), (2, 'ID Book')"));
    std::unique_ptr<TfrSelectPersonIdentityNumberType> fr(TfrBasic::Create<TfrSelectPersonIdentityNumberType>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("ID Type: "));
    EXPECT_EQ(Texts(*fr->FComboBox), (QStringList{"<none>", "ID Book", "Passport"}));
    EXPECT_EQ(fr->GetSelected()->getId(), -1);
    EXPECT_EQ(fr->FComboBox->itemData(1).toInt(), 2);
}

TEST_F(SelectFromComboBoxTest, DepartmentsOfAllOfficesSortedWithAll)
{
    std::unique_ptr<TfrSelectDepartment> fr(TfrBasic::Create<TfrSelectDepartment>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Department: "));
    const QStringList texts = Texts(*fr->FComboBox);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts.contains(QStringLiteral("<all>")));
    QStringList names = texts;
    names.removeAll(QStringLiteral("<all>"));
    EXPECT_EQ(names, (QStringList{"Customer Services", "Debt Collection", "Technicians"}));
    // The first entry of the sorted list is chosen.
    EXPECT_EQ(fr->FComboBox->currentIndex(), 0);
    const int all = texts.indexOf(QStringLiteral("<all>"));
    EXPECT_EQ(fr->FComboBox->itemData(all).toInt(), -1);
}

TEST(YesNoBothFrame, StartsWithBothAndMapsTheThreeChoices)
{
    std::unique_ptr<TfrYesNoBoth> fr(TfrBasic::Create<TfrYesNoBoth>());
    EXPECT_EQ(fr->rgrYesNoBoth->title(), QStringLiteral("Caption"));
    EXPECT_EQ(fr->rgrYesNoBoth->ItemIndex(), 2);
    EXPECT_EQ(fr->GetYesNoBoth(), TOrvoYesNoBoth::ynbBoth);
    const struct { TOrvoYesNoBoth Value; int Index; } cases[] = {
        {TOrvoYesNoBoth::ynbYes, 0}, {TOrvoYesNoBoth::ynbNo, 1}, {TOrvoYesNoBoth::ynbBoth, 2}};
    for (const auto& c : cases) {
        fr->SetYesNoBoth(c.Value);
        EXPECT_EQ(fr->rgrYesNoBoth->ItemIndex(), c.Index);
        EXPECT_EQ(fr->GetYesNoBoth(), c.Value);
    }
    fr->rgrYesNoBoth->SetItemIndex(-1);
    EXPECT_ANY_THROW(fr->GetYesNoBoth());
}

} // namespace
