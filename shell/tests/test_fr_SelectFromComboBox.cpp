// The combo-box picker frames and the yes/no/both choice on a fresh database,
// and the small frames' controls as their owners find them: names, captions,
// what Tab reaches and how the parts share the room.
#include "shell_users_fixture.h"
#include "shell/frames/fr_MasterDetail.h"
#include "shell/frames/fr_MessageList.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/fr_SelectDepartment.h"
#include "shell/frames/fr_SelectPersonIdentityNumberType.h"
#include "shell/frames/fr_StatusMult.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "core/domain/un_Exceptions.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/data/Connection.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks the small picker and choice frames: what they load and select, and how their controls are
// named, captioned and laid out. Tests that read tables use this database fixture and insert their
// rows before making a frame, because Create already loads its entries. Selections are then read
// through the frame or straight from its combo box, where each entry carries its ID as item data.
// The plain TEST cases need no fixture and inspect the finished controls.
class SelectFromComboBoxTest : public ShellUsersDbTest {
protected:
    // Reads the entries in display order, so a comparison checks the sorting as well as the
    // content.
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
        // The inherited step runs first; the list is then emptied, so a reload replaces the
        // entries and doesn't add to them.
        TfrSelectFromComboBox::LoadItems();
        ++Loads;
        auto items = GetItems();
        items->Clear();
        AddNullItem(QStringLiteral("<all>"));
        // The entry's text is the number of the load that made it, so the box itself shows whether
        // it was filled again.
        AddEntry(7, QString::number(Loads));
        items->SelectFirst();
    }
};

TEST_F(SelectFromComboBoxTest, LoadsOnceWhenCompletedAndAgainOnlyOnReload)
{
    std::unique_ptr<TfrCountingPicker> fr(TfrBasic::Create<TfrCountingPicker>());
    EXPECT_TRUE(fr->IsLoaded());
    EXPECT_EQ(fr->Loads, 1);
    // Asking for the items of a loaded frame must not load them a second time.
    fr->GetItems();
    EXPECT_EQ(fr->Loads, 1);
    // The entry added by AddNullItem carries ID -1, which is how "<all>" is told from a real
    // choice.
    EXPECT_EQ(fr->GetSelected()->getId(), -1);
    EXPECT_EQ(fr->GetSelected()->getDescription(), QStringLiteral("<all>"));

    int changes = 0;
    QObject* sender = nullptr;
    // Assigned after loading, so the selection made by SelectFirst isn't counted.
    fr->OnChange = [&](QObject* s) { ++changes; sender = s; };
    fr->FComboBox->setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    // The handler receives the frame as its sender, not the combo box inside it.
    EXPECT_EQ(sender, fr.get());
    EXPECT_EQ(fr->GetSelected()->getId(), 7);

    fr->ReloadItems();
    EXPECT_EQ(fr->Loads, 2);
    // The text "2" shows that the box was refilled by the second load.
    EXPECT_EQ(fr->FComboBox->itemText(1), QStringLiteral("2"));
}

TEST_F(SelectFromComboBoxTest, ReadOnlyDisablesTheComboBox)
{
    std::unique_ptr<TfrSelectFromComboBox> fr(TfrBasic::Create<TfrSelectFromComboBox>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("Caption: "));
    EXPECT_FALSE(fr->GetComboBoxReadOnly());
    fr->SetComboBoxReadOnly(true);
    EXPECT_TRUE(fr->GetComboBoxReadOnly());
    // Read-only is done by disabling the whole box, so the list can't be opened for a look either.
    EXPECT_FALSE(fr->FComboBox->isEnabled());
    fr->SetComboBoxReadOnly(false);
    EXPECT_TRUE(fr->FComboBox->isEnabled());
}

TEST_F(SelectFromComboBoxTest, IdentityNumberTypesStartWithNone)
{
    // Inserted against alphabetical order, so the order expected below shows that the entries are
    // sorted by description and not by ID.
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
    // "<all>" is taken out before the order of the names is compared, so the test doesn't depend
    // on where sorting puts it; its index is looked up further down.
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
    // The button positions are fixed as yes 0, no 1 and both 2, and each value is set and read
    // back to cover both directions.
    const struct { TOrvoYesNoBoth Value; int Index; } cases[] = {
        {TOrvoYesNoBoth::ynbYes, 0}, {TOrvoYesNoBoth::ynbNo, 1}, {TOrvoYesNoBoth::ynbBoth, 2}};
    for (const auto& c : cases) {
        fr->SetYesNoBoth(c.Value);
        EXPECT_EQ(fr->rgrYesNoBoth->ItemIndex(), c.Index);
        EXPECT_EQ(fr->GetYesNoBoth(), c.Value);
    }
    // With no button chosen there is no value to give, so reading throws and doesn't fall back to
    // "both".
    fr->rgrYesNoBoth->SetItemIndex(-1);
    EXPECT_ANY_THROW(fr->GetYesNoBoth());
}

TEST(SmallFrames, ControlsKeepTheirNamesAndCaptions)
{
    struct Control {
        const char* Name;
        const char* Caption; // label or button text, group title
    };
    struct Case {
        const char* Frame;
        // A function and not a finished frame, so each frame is made in its own turn of the loop
        // and destroyed before the next.
        std::function<TfrBasic*()> Make;
        std::vector<Control> Controls;
    };
    const Case cases[] = {
        {"frSelectFromComboBox", [] { return TfrBasic::Create<TfrSelectFromComboBox>(); },
         {{"lblCaption", "Caption: "}, {"FComboBox", ""}}},
        {"frSelectAccount", [] { return TfrBasic::Create<TfrSelectAccount>(); },
         {{"lblCustomer", "Account:"}, {"elBtnEditAccount", ""}, {"btnClear", "X"}, {"btnSelect", "..."}}},
        {"frYesNoBoth", [] { return TfrBasic::Create<TfrYesNoBoth>(); }, {{"rgrYesNoBoth", "Caption"}}},
        {"", [] { return TfrBasic::Create<TfrMasterDetail>(); }, {{"sgMaster", ""}, {"lvDetail", ""}}},
        {"", [] { return TfrBasic::Create<TfrMessageList>(); }, {{"memoMessages", ""}}},
    };
    // Controls with no caption of their own, such as the combo box and the lists, give an empty
    // string, which the table expects for them.
    const auto captionOf = [](QWidget* W) {
        if (auto* b = qobject_cast<QAbstractButton*>(W))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(W))
            return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(W))
            return g->title();
        return QString();
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfrBasic> frame(c.Make());
        // The class name identifies the case in a failure message, since two of the frames have an
        // empty object name.
        SCOPED_TRACE(frame->metaObject()->className());
        EXPECT_EQ(frame->objectName(), QLatin1String(c.Frame));
        for (const Control& control : c.Controls) {
            // The search goes through all levels, so it also finds controls that sit inside a
            // splitter and not directly in the frame.
            auto* w = frame->findChild<QWidget*>(QLatin1String(control.Name));
            ASSERT_NE(w, nullptr) << control.Name;
            EXPECT_EQ(captionOf(w), QString::fromUtf8(control.Caption)) << control.Name;
        }
    }
}

TEST(SmallFrames, PickersTakeTabInTheBoxAndLetItGrow)
{
    std::unique_ptr<TfrSelectFromComboBox> combo(TfrBasic::Create<TfrSelectFromComboBox>());
    EXPECT_EQ(combo->lblCaption->buddy(), combo->FComboBox);
    auto* row = qobject_cast<QBoxLayout*>(combo->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    // The combo box has the stretch, so extra width goes to it and the caption keeps its size.
    EXPECT_EQ(row->stretch(row->indexOf(combo->FComboBox)), 1);
    EXPECT_FALSE(combo->FComboBox->isEditable());

    std::unique_ptr<TfrSelectAccount> account(TfrBasic::Create<TfrSelectAccount>());
    EXPECT_EQ(account->lblCustomer->buddy(), account->elBtnEditAccount);
    EXPECT_EQ(account->btnClear->toolTip(), QStringLiteral("Clear"));
    EXPECT_EQ(account->btnSelect->toolTip(), QStringLiteral("Select Account"));
    // Only the box takes Tab; the buttons are clicked.
    EXPECT_NE(account->elBtnEditAccount->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(account->btnClear->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(account->btnSelect->focusPolicy(), Qt::NoFocus);
    row = qobject_cast<QBoxLayout*>(account->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->spacing(), 2);
    // The expected order from left to right. The loop compares it with the layout, so index 1 in
    // the stretch check below is the account box.
    const QList<QWidget*> order{account->lblCustomer, account->elBtnEditAccount, account->btnClear, account->btnSelect};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(row->itemAt(i)->widget(), order[i]) << i;
    EXPECT_EQ(row->stretch(1), 1);
}

TEST(SmallFrames, MasterBesideDetailAndTheOtherFramesInTheirColumns)
{
    std::unique_ptr<TfrMasterDetail> md(TfrBasic::Create<TfrMasterDetail>());
    ASSERT_NE(md->Splitter1, nullptr);
    ASSERT_EQ(md->Splitter1->count(), 2);
    EXPECT_EQ(md->Splitter1->orientation(), Qt::Horizontal);
    EXPECT_EQ(md->Splitter1->widget(0), md->sgMaster);
    EXPECT_EQ(md->Splitter1->widget(1), md->lvDetail);
    // A splitter keeps its stretch factors in the size policies of its widgets, so this is where
    // the setting can be read.
    EXPECT_EQ(md->lvDetail->sizePolicy().horizontalStretch(), 1) << "the detail list takes the spare room";
    EXPECT_EQ(md->sgMaster->columnCount(), 2);
    EXPECT_EQ(md->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    std::unique_ptr<TfrMessageList> messages(TfrBasic::Create<TfrMessageList>());
    EXPECT_TRUE(messages->memoMessages->isReadOnly());
    EXPECT_EQ(messages->memoMessages->lineWrapMode(), QPlainTextEdit::NoWrap);

    std::unique_ptr<TfrYesNoBoth> yesNo(TfrBasic::Create<TfrYesNoBoth>());
    auto* choices = qobject_cast<QBoxLayout*>(yesNo->rgrYesNoBoth->layout());
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->direction(), QBoxLayout::LeftToRight) << "the three choices side by side";

    std::unique_ptr<TfrStatusMult> status(TfrBasic::Create<TfrStatusMult>());
    auto* column = qobject_cast<QBoxLayout*>(status->layout());
    ASSERT_NE(column, nullptr);
    // Four widgets and one stretch item at the end.
    ASSERT_EQ(column->count(), 5);
    const QList<QWidget*> parts{status->lbl1, status->pb1, status->lbl2, status->pb2};
    for (int i = 0; i < parts.size(); ++i)
        EXPECT_EQ(column->itemAt(i)->widget(), parts[i]) << i;
    // The stretch item takes the spare height; without it the labels and bars would spread over
    // the whole column.
    EXPECT_NE(column->itemAt(4)->spacerItem(), nullptr) << "the bars keep to the top";
    for (QProgressBar* bar : {status->pb1, status->pb2}) {
        // Both bars run to 100, so progress is given to them as a percentage.
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_FALSE(bar->isTextVisible());
    }
}

} // namespace
