// The profile data type windows over a fresh database: the list with its
// "Applicable To:" filter and delete, and the editor with its base types,
// applicability rule and list items.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/profiledata/fm_ProfDataType.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/un_PartiesInit.h"
#include "core/session/un_CommandLine.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/startup/fm_Main.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the profile data type list and editor by driving their real actions against a seeded
// database and reading the result back by SQL. SetUp writes three types and two list items and
// acts as a clerk holding rights 121 and 122, so each test starts from the same rows. Most list
// tests go through OpenList, move the dataset's cursor with Locate and run an action on that
// current row. Modal dialogs and messages are answered by a responder that must be told what to
// expect before the action runs, because Execute does not return until the dialog closes.
class ProfDataTypeWindowTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // Registered once for the suite rather than for each test. The menu test depends on it,
        // since the main form there opens the list as a registered form class.
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        // The base set-up comes first because the inserts below already use the database it
        // provides.
        OrvoDbTest::SetUp();
        // The flags differ on purpose: Birthday applies to contacts, Industry to customers and
        // Newsletter to both, so each setting of the filter gives a different list. Industry has
        // base type 6, the list type, and is the one that owns items.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust, ApplicableContact) values "
            "(1, 'Birthday', 4, 0, 1), (2, 'Industry', 6, 1, 0), (3, 'Newsletter', 1, 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfListItem (ProfListItemID, ProfDataTypeID, Name) values "
                                    "(10, 2, 'Mining'), (11, 2, 'Retail')"));
        // The list's Edit (121), and its Add, Delete and the type form's Save (122).
        const int clerk = People().AddPerson({.LastName = QStringLiteral("Profile clerk")});
        // The rights must be granted before the clerk becomes the acting user and before a window
        // is created, so that the windows' secured actions find them in force.
        orvotest::GrantRights(Db(), clerk, {121, 122});
        orvotest::ActAs(Db(), clerk);
    }
    // As a member initialised with the fixture, the hook is in place before SetUp runs and stays
    // for the whole test. Settings reads then answer with the same blank text on each machine.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Goes to the tables through the fixture's connection, so a check sees what was stored and not
    // what a window's dataset still holds.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }

    // Search column and text are set before the refresh because the refresh is what runs the
    // query. With "%" as the text all three seeded types come back, which leaves the check boxes
    // as the filter under test.
    std::unique_ptr<TfmViewProfDataTypes> OpenList()
    {
        std::unique_ptr<TfmViewProfDataTypes> list(TfmBasic::Create<TfmViewProfDataTypes>());
        list->SetSearchColumn(QStringLiteral("Type"));
        list->cboSearchText->setEditText(QStringLiteral("%"));
        list->actRefresh->Execute();
        return list;
    }
    // Walks the list's own dataset from first to last, so the names come in the order shown. It
    // leaves the cursor at the end; a test that next acts on a current row has to call Locate
    // again.
    static QStringList Names(TfmViewProfDataTypes& List)
    {
        QStringList names;
        db::DataSet* ds = List.DataSource();
        for (ds->First(); !ds->Eof(); ds->Next())
            names << ds->FieldByName(QStringLiteral("Name")).AsString();
        return names;
    }
    // Reads the top level of the tree, which is where the editor keeps its list items, in their
    // displayed order.
    static QStringList TreeTexts(ui::TreeControl* Tree)
    {
        QStringList texts;
        for (int i = 0; i < Tree->TopCount(); ++i)
            texts << Tree->TopItem(i)->Text();
        return texts;
    }
    // Picks by the shown text, as a user would. An unknown name makes findText return -1, which
    // clears the combo instead of failing here, so a misspelt name shows up as a missing base type
    // in the caller's next check.
    static void ChooseBaseType(TfmProfDataType& Form, const QString& Name)
    {
        Form.cboBaseDataType->setCurrentIndex(Form.cboBaseDataType->findText(Name));
    }
};

TEST_F(ProfDataTypeWindowTest, ListIsRegisteredAndCarriesItsCaptionsAndSecurityIDs)
{
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(QStringLiteral("TfmViewProfDataTypes")));
    auto list = OpenList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Profile Data Types"));
    EXPECT_EQ(list->gbxAplicableTo->title(), QStringLiteral("Applicable To:"));
    // Opening a type for edit or view shares one right, while adding, deleting and the editor's
    // Save share the other. SetUp grants both.
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 121);
    EXPECT_EQ(list->actViewRec->GetSecurityID(), 121);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 122);
    EXPECT_EQ(list->actDeleteRec->GetSecurityID(), 122);
    EXPECT_TRUE(list->PopupMenu->actions().contains(list->actDeleteRec));
    EXPECT_EQ(list->GetSearchColumns(), (QStringList{QStringLiteral("Base Type"), QStringLiteral("Type")}));
    // The column is found by its field, Name, but is titled "Type". That title is also the search
    // column OpenList chooses, so a change to it affects both.
    const int type = list->dbgView->ColumnOfField(QStringLiteral("Name"));
    // Stops here when the field has no column, since the next line would pass a negative index.
    ASSERT_GE(type, 0);
    EXPECT_EQ(list->dbgView->ColumnTitle(type), QStringLiteral("Type"));
    std::unique_ptr<TfmProfDataType> form(TfmBasic::Create<TfmProfDataType>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Profile Data Type"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 122);
}

TEST_F(ProfDataTypeWindowTest, EditorControlsKeepTheirNamesCaptionsAndTabOrder)
{
    std::unique_ptr<TfmProfDataType> form(TfmBasic::Create<TfmProfDataType>());
    struct Control {
        QWidget* Widget;
        const char* Name;
        const char* Caption; // a check box's text, a group's title, a field's label
    };
    // One row for each control, so a new control on the form needs one more line here and no new
    // checks.
    const Control controls[] = {
        {form->edName, "edName", "Name:"},
        {form->cboBaseDataType, "cboBaseDataType", "Base Data Type:"},
        {form->chkAllowMultiple, "chkAllowMultiple", "Allow Multiple ?"},
        {form->chkAllowNull, "chkAllowNull", "Allow Blank ?"},
        {form->gbxAplicableTo, "gbxAplicableTo", "Applicable To:"},
        {form->chkApllicCust, "chkApllicCust", "Customers ?"},
        {form->chkApllicContact, "chkApllicContact", "Contacts ?"},
        {form->cboFrequency, "cboFrequency", "Frequency:"},
        {form->eltListItems, "eltListItems", ""},
    };
    // A field's caption belongs to a separate label, and the buddy link is the tie between the
    // two. Turning the links round gives a lookup from control to label text; labels without a
    // buddy are left out.
    QHash<QWidget*, QString> labelled;
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy())
            labelled.insert(label->buddy(), label->text());
    for (const Control& c : controls) {
        ASSERT_NE(c.Widget, nullptr) << c.Name;
        EXPECT_EQ(c.Widget->objectName(), QLatin1String(c.Name));
        // A control on a tab page has the page as its parent, so the test compares the enclosing
        // window, which must be the form at whatever depth the control sits.
        EXPECT_EQ(c.Widget->window(), form.get()) << c.Name;
        QString caption = labelled.value(c.Widget);
        // Check boxes and groups carry their own text, which replaces whatever the buddy lookup
        // gave.
        if (auto* check = qobject_cast<QCheckBox*>(c.Widget))
            caption = check->text();
        else if (auto* group = qobject_cast<QGroupBox*>(c.Widget))
            caption = group->title();
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption)) << c.Name;
    }
    EXPECT_EQ(form->edName->maxLength(), 50);
    EXPECT_EQ(form->chkAllowMultiple->layoutDirection(), Qt::RightToLeft) << "caption left of the box";
    EXPECT_EQ(form->chkAllowNull->layoutDirection(), Qt::RightToLeft);
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("pnlTop")), nullptr);

    // The pages are chosen by the base type, never by the user.
    EXPECT_EQ(form->pcTypeProps->objectName(), QStringLiteral("pcTypeProps"));
    // The form is not shown in this test, so isVisible would be false for everything in it.
    // isVisibleTo asks whether the widget would appear if the given ancestor were shown, and so
    // detects one that was hidden explicitly.
    EXPECT_FALSE(form->pcTypeProps->tabBar()->isVisibleTo(form->pcTypeProps));
    // No base type is chosen yet, so the whole page control is hidden, not just its tabs.
    EXPECT_FALSE(form->pcTypeProps->isVisibleTo(form.get()));
    const std::pair<QWidget*, const char*> pages[] = {
        {form->tsSimple, "tsSimple"}, {form->tsRecurringDate, "tsRecurringDate"}, {form->tsListItems, "tsListItems"}};
    // The count must hold before the loop, which compares the pages by position.
    ASSERT_EQ(form->pcTypeProps->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->pcTypeProps->widget(i), pages[i].first) << i;
        EXPECT_EQ(pages[i].first->objectName(), QLatin1String(pages[i].second));
    }

    // Tab goes down the top panel as it reads.
    const QList<QWidget*> top{form->edName,       form->cboBaseDataType, form->chkAllowMultiple,
                              form->chkAllowNull, form->chkApllicCust,   form->chkApllicContact};
    // Qt's focus chain is a ring that also holds widgets outside this list. The walk starts at the
    // name field, records just the six expected controls and stops when it is back at the start;
    // the recorded order must then equal the expected one.
    QList<QWidget*> chain;
    QWidget* w = form->edName;
    // The loop tests at the end because its start and its stop are the same widget; a test at the
    // top would end it before the first step.
    do {
        if (top.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != form->edName);
    EXPECT_EQ(chain, top);
}

TEST_F(ProfDataTypeWindowTest, ListShowsItsFilterInTheFilterPanelAndTheItemsBesideTheTypes)
{
    // Created without OpenList, since layout and initial ticks need no loaded rows. Both boxes
    // must start ticked, so that a newly opened list hides no type for its applicability.
    std::unique_ptr<TfmViewProfDataTypes> list(TfmBasic::Create<TfmViewProfDataTypes>());
    EXPECT_EQ(list->gbxAplicableTo->objectName(), QStringLiteral("gbxAplicableTo"));
    EXPECT_EQ(list->gbxAplicableTo->parentWidget(), list->pnlSecondary);
    const std::pair<QCheckBox*, const char*> checks[] = {{list->chkApllicCust, "Customers ?"},
                                                         {list->chkApllicContact, "Contacts ?"}};
    for (const auto& [check, caption] : checks) {
        EXPECT_EQ(check->parentWidget(), list->gbxAplicableTo) << caption;
        EXPECT_EQ(check->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(check->isChecked()) << caption;
    }
    EXPECT_EQ(list->chkApllicCust->objectName(), QStringLiteral("chkApllicCust"));
    EXPECT_EQ(list->chkApllicContact->objectName(), QStringLiteral("chkApllicContact"));

    ASSERT_NE(list->splView, nullptr);
    EXPECT_EQ(list->splView->objectName(), QStringLiteral("splView"));
    ASSERT_EQ(list->splView->count(), 2);
    EXPECT_EQ(list->splView->widget(0), list->dbgView);
    EXPECT_EQ(list->splView->widget(1), list->dbgListItems);
    // QSplitter takes its stretch from the size policies of its widgets, so 3 and 1 give the types
    // three quarters of the width to be shared out.
    EXPECT_EQ(list->dbgView->sizePolicy().horizontalStretch(), 3);
    EXPECT_EQ(list->dbgListItems->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(list->dbgListItems->objectName(), QStringLiteral("dbgListItems"));
    // Qt::ClickFocus accepts the mouse but leaves the grid out of the tab order.
    EXPECT_EQ(list->dbgListItems->focusPolicy(), Qt::ClickFocus) << "Tab stays in the types";
}

TEST_F(ProfDataTypeWindowTest, MenuRowOpensTheRegisteredListUnderSecurity121)
{
    // Declared before the token so that it is destroyed after it: the paths stop pointing at the
    // directory before the directory is removed.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const rtl::TSeamToken rootToken = TOrvoPaths::SetRootForTests(root.path());
    // The arguments are shared by the whole process, so they are put back at the end of the test;
    // otherwise later tests would run with this switch as well.
    TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
    // With the reload replaced by an empty function, the main form cannot exchange the clerk's
    // rights for another set while the test runs.
    orvotest::ScopedHook noReload(TfmMain::ReloadPermissionSet, [] {});
    auto* main = new TfmMain;
    TSecureAction* action = main->SecureAction(QStringLiteral("actProfDataTypes"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetSecurityID(), 121);
    action->Execute();
    // Checked before first() is called, which is not allowed on an empty list. Exactly one window
    // also shows that the action did not open the list twice.
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    auto* list = qobject_cast<TfmViewProfDataTypes*>(main->MdiArea->subWindowList().first()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsCreated());
    main->FCloseWithoutWarning = true;
    // Deleted by hand while the hook, the root token and the arguments are still in place, because
    // the locals go out of scope after this line.
    delete main;
    TCommandLine::ResetArguments();
}

TEST_F(ProfDataTypeWindowTest, ApplicableToFiltersTheList)
{
    auto list = OpenList();
    EXPECT_EQ(Names(*list), (QStringList{QStringLiteral("Birthday"), QStringLiteral("Industry"), QStringLiteral("Newsletter")}));
    // A change of the box is followed by Refresh before the rows are compared. With customers
    // alone ticked, Birthday (0, 1) drops out. With both ticked it was listed beside Industry (1,
    // 0), so a type needs to match one ticked box and not both.
    list->chkApllicContact->setChecked(false);
    list->actRefresh->Execute();
    EXPECT_EQ(Names(*list), (QStringList{QStringLiteral("Industry"), QStringLiteral("Newsletter")}));
    EXPECT_TRUE(list->DataModule()->ViewDataset()->Active());

    // A caller that fixes the filter: the boxes are disabled and still count.
    list->SetForCust(false);
    list->SetForContact(true);
    // Locking the filter takes the choice from the user, not from the query. After the refresh
    // below contacts alone still count, which gives Birthday and Newsletter and leaves out
    // Industry.
    list->SetAllowChangeApplicableTo(false);
    EXPECT_FALSE(list->gbxAplicableTo->isEnabled());
    EXPECT_FALSE(list->chkApllicCust->isEnabled());
    EXPECT_FALSE(list->chkApllicContact->isEnabled());
    list->actRefresh->Execute();
    EXPECT_EQ(Names(*list), (QStringList{QStringLiteral("Birthday"), QStringLiteral("Newsletter")}));
}

TEST_F(ProfDataTypeWindowTest, ListItemsOfTheCurrentListTypeShowBeside)
{
    auto list = OpenList();
    // The static_cast has no check at run time, so it relies on this list's data module being a
    // TOrvoProfileDataTypes.
    auto& front = *static_cast<TOrvoProfileDataTypes*>(list->DataModule());
    // Moving the cursor is enough to bring up the items; no refresh is run. Type 2 is a list type,
    // so the items dataset opens with Mining and Retail.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 2));
    EXPECT_EQ(front.GetViewedDataListID(), 2);
    EXPECT_EQ(front.ItemViewDataSet()->RecordCount(), 2);
    const int itemName = list->dbgListItems->ColumnOfField(QStringLiteral("Name"));
    ASSERT_GE(itemName, 0);
    // Birthday is no list type. The viewed ID goes back to -1 and the items dataset is closed, so
    // Industry's two items cannot stay on screen beside it.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 1));
    EXPECT_EQ(front.GetViewedDataListID(), -1);
    EXPECT_FALSE(front.ItemViewDataSet()->Active());
}

TEST_F(ProfDataTypeWindowTest, SelectReturnsTheTypeAndItsBaseType)
{
    auto list = OpenList();
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 2));
    // Select takes ID, name and base type from the row under the cursor. The stored base type 6
    // comes back as pdtList.
    list->actSelect->Execute();
    EXPECT_EQ(list->GetSelectedID(), 2);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("Industry"));
    EXPECT_EQ(list->GetBaseType(), TOrvoProfBaseDataType::pdtList);
}

TEST_F(ProfDataTypeWindowTest, DeleteAsksAndRefusesTypesInUse)
{
    // One stored profile value is enough to put type 1 in use; types 2 and 3 have none.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactProfileData (CustContactID, ProfDataTypeID, Value) values (4, 1, '2000/01/01')"));
    auto list = OpenList();
    uitest::ModalResponder modal;
    const QString ask = QStringLiteral("Delete Selected Profile Data Type ?");
    // No and Cancel must both leave the three rows alone. The row is located anew on each turn, so
    // the second answer is not tested on whatever row the first run left current.
    for (ui::ModalResult answer : {ui::ModalResult::mrNo, ui::ModalResult::mrCancel}) {
        ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 3));
        modal.ExpectMessage(ask, answer);
        list->actDeleteRec->Execute();
        EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType")).toInt(), 3);
    }

    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 1));
    // The two messages are expected in this order: the question comes first, and the refusal
    // follows the Yes. The use of the type is therefore reported after the user has confirmed.
    modal.ExpectMessage(ask, ui::ModalResult::mrYes)
        .ExpectMessage(QStringLiteral("Cannot delete the selected datatype, since it is in use."), ui::ModalResult::mrOk);
    list->actDeleteRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType where ProfDataTypeID = 1")).toInt(), 1);
    // After the refusal the same type is still the selected one.
    EXPECT_EQ(list->GetSelectedID(), 1);

    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("ProfDataTypeID"), 3));
    modal.ExpectMessage(ask, ui::ModalResult::mrYes);
    list->actDeleteRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType where ProfDataTypeID = 3")).toInt(), 0);
    EXPECT_EQ(Names(*list), (QStringList{QStringLiteral("Birthday"), QStringLiteral("Industry")})) << "the list is refreshed";
    // Five messages in all: two questions answered No and Cancel, then a question with its
    // refusal, then the question for type 3. Counted from zero, the refusal is number 3, which is
    // why that one is checked as information.
    ASSERT_EQ(modal.Asked().size(), 5u);
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtConfirmation);
    EXPECT_EQ(modal.Asked()[0].Buttons, ui::mbYesNoCancel);
    EXPECT_EQ(modal.Asked()[3].Type, ui::MsgDlgType::mtInformation);
}

TEST_F(ProfDataTypeWindowTest, AddingAListTypeWithItemsThroughTheEditor)
{
    auto list = OpenList();
    uitest::ModalResponder modal;
    // The handler runs while the Insert action below is still waiting for its dialog, so all work
    // in the editor has to happen inside it.
    modal.ExpectDialog<TfmProfDataType>([&](TfmProfDataType& d) {
        EXPECT_EQ(d.GetID(), -1);
        // Seven base types are offered, yet none is chosen for the user: the ID is -1 and no page
        // is active.
        EXPECT_EQ(d.cboBaseDataType->count(), 7);
        EXPECT_EQ(d.GetBaseTypeID(), -1);
        EXPECT_EQ(d.ActivePage(), nullptr);
        EXPECT_TRUE(d.chkApllicCust->isChecked());
        // Save needs a name and a base type together. The steps below supply them one at a time
        // and then blank the name again, and Save must follow each change.
        EXPECT_FALSE(d.actSave->GetEnabled());
        d.edName->setText(QStringLiteral("Region"));
        EXPECT_FALSE(d.actSave->GetEnabled()) << "no base type yet";
        ChooseBaseType(d, QStringLiteral("List"));
        EXPECT_TRUE(d.actSave->GetEnabled());
        EXPECT_EQ(d.ActivePage(), d.tsListItems);
        EXPECT_EQ(d.eltListItems->TopCount(), 0);
        d.edName->setText(QStringLiteral("   "));
        EXPECT_FALSE(d.actSave->GetEnabled()) << "a blank name";
        d.edName->setText(QStringLiteral("Region"));

        // The name prompts open on top of the type dialog, so they get a responder of their own
        // that lives as long as this handler.
        uitest::ModalResponder inner;
        inner.ExpectDialog<QInputDialog>([](QInputDialog& q) {
            EXPECT_EQ(q.windowTitle(), QStringLiteral("Add List Item"));
            EXPECT_EQ(q.labelText(), QStringLiteral("Name"));
            EXPECT_EQ(q.textValue(), QString());
            q.setTextValue(QStringLiteral("North"));
            uitest::Press(q, "OK");
        });
        inner.ExpectDialog<QInputDialog>([](QInputDialog& q) {
            q.setTextValue(QStringLiteral("South"));
            uitest::Press(q, "OK");
        });
        // The third prompt is cancelled. Three runs of the action must therefore leave two items
        // and no blank third one.
        inner.ExpectDialog<QInputDialog>([](QInputDialog& q) { q.reject(); });
        for (int i = 0; i < 3; ++i)
            d.actInsertListItem->Execute();
        EXPECT_EQ(TreeTexts(d.eltListItems), (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    const int id = Cell(QStringLiteral("select ProfDataTypeID from dbo.ProfDataType where Name = 'Region'")).toInt();
    // A missing row would read as 0, and the seeded types end at 3, so a greater ID means that a
    // new row was stored.
    ASSERT_GT(id, 3);
    // Joins the three columns into one text: base type 6, customers 1, contacts 0. The last two
    // are the editor's own defaults, as the handler ticked nothing.
    EXPECT_EQ(Cell(QStringLiteral("select BaseTypeID || ApplicableCust || ApplicableContact from dbo.ProfDataType where ProfDataTypeID = %1")
                       .arg(id))
                  .toString(),
              QStringLiteral("610"));
    // The inner query puts the items in ID order before they are joined, so the text also shows
    // that they were stored in the order they were added.
    EXPECT_EQ(Cell(QStringLiteral("select group_concat(Name, ',') from (select Name from dbo.ProfListItem where ProfDataTypeID = %1 "
                                  "order by ProfListItemID)")
                       .arg(id))
                  .toString(),
              QStringLiteral("North,South"));
    EXPECT_TRUE(Names(*list).contains(QStringLiteral("Region"))) << "the list reloads after OK";
}

TEST_F(ProfDataTypeWindowTest, EditingRenamesItemsKeepingTheirIDsAndUndoRebuildsTheCombo)
{
    std::unique_ptr<TfmProfDataType> form(TfmBasic::Create<TfmProfDataType>());
    // Mode and ID are both set before DoDataModeAction, which uses them to load the stored type
    // into the controls.
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(2);
    form->DoDataModeAction();
    EXPECT_EQ(form->GetName(), QStringLiteral("Industry"));
    EXPECT_EQ(form->cboBaseDataType->currentText(), QStringLiteral("List"));
    EXPECT_EQ(form->ActivePage(), form->tsListItems);
    EXPECT_EQ(TreeTexts(form->eltListItems), (QStringList{QStringLiteral("Mining"), QStringLiteral("Retail")}));
    EXPECT_TRUE(form->actSave->GetEnabled());
    // -1 stands for no selected item; selecting the second one below gives its stored ID, 11.
    EXPECT_EQ(form->DataListItemID(), -1);

    form->eltListItems->TopItem(1)->SetSelected(true);
    EXPECT_EQ(form->DataListItemID(), 11);
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& q) {
        EXPECT_EQ(q.windowTitle(), QStringLiteral("Edit List Item"));
        EXPECT_EQ(q.textValue(), QStringLiteral("Retail"));
        q.setTextValue(QStringLiteral("Retail trade"));
        uitest::Press(q, "OK");
    });
    form->actEditListItem->Execute();
    EXPECT_EQ(form->eltListItems->TopItem(1)->ImageIndex(), 1);
    EXPECT_EQ(form->eltListItems->TopItem(1)->Text(), QStringLiteral("Retail trade"));

    // The rename was not saved, so Undo brings back the stored text "Retail". The combo is filled
    // again as well and must hold 7 entries, not 14.
    form->actUndo->Execute();
    EXPECT_EQ(form->cboBaseDataType->count(), 7) << "each base type once";
    EXPECT_EQ(TreeTexts(form->eltListItems), (QStringList{QStringLiteral("Mining"), QStringLiteral("Retail")}));

    // The item is looked up and selected again after the undo instead of relying on the earlier
    // selection.
    form->eltListItems->TopItem(1)->SetSelected(true);
    modal.ExpectDialog<QInputDialog>([](QInputDialog& q) {
        q.setTextValue(QStringLiteral("Retail trade"));
        uitest::Press(q, "OK");
    });
    form->actEditListItem->Execute();
    // Set before Save, which would otherwise be free to close the form.
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    // Row 11 itself carries the new name and the type still has two items, so the rename was saved
    // as an update and not as a new row beside the old one.
    EXPECT_EQ(Cell(QStringLiteral("select Name from dbo.ProfListItem where ProfListItemID = 11")).toString(), QStringLiteral("Retail trade"));
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfListItem where ProfDataTypeID = 2")).toInt(), 2) << "no item added twice";
}

TEST_F(ProfDataTypeWindowTest, BaseTypePagesAndTheApplicabilityRule)
{
    std::unique_ptr<TfmProfDataType> form(TfmBasic::Create<TfmProfDataType>());
    form->DataModule()->SetDataMode(TUpdateKind::ukInsert);
    form->DoDataModeAction();
    // The page is held as a pointer to member, so the table can be written without a form and is
    // applied to the one under test in the loop.
    struct Case {
        const char* Type;
        QWidget* TfmProfDataType::*Page;
    } cases[] = {
        {"Logical", &TfmProfDataType::tsSimple},       {"Date", &TfmProfDataType::tsSimple},
        {"Recurring Date", &TfmProfDataType::tsRecurringDate}, {"List", &TfmProfDataType::tsListItems},
        {"Name and E-mail", &TfmProfDataType::tsListItems},   // keeps the page shown before
        {"Text", &TfmProfDataType::tsSimple},          {"Name and E-mail", &TfmProfDataType::tsSimple},
    };
    // The order of the cases matters. "Name and E-mail" has no page of its own, so it is tried
    // once after List and once after Text and must keep a different page each time.
    for (const Case& c : cases) {
        ChooseBaseType(*form, QString::fromLatin1(c.Type));
        EXPECT_EQ(form->ActivePage(), form.get()->*c.Page) << c.Type;
    }
    // With the base type cleared no page may remain, unlike the choice above that keeps the
    // previous one.
    form->SetBaseTypeID(-1);
    EXPECT_EQ(form->ActivePage(), nullptr);

    form->chkApllicCust->setChecked(true);
    form->chkApllicContact->setChecked(false);
    // A type must apply to customers or contacts. Unticking the last ticked box ticks the other:
    // from customers alone, this click leaves contacts alone, and the click on contacts further
    // down turns it back. click() is used because it acts as the user's mouse does, whereas
    // setChecked emits no clicked signal.
    form->chkApllicCust->click();
    EXPECT_FALSE(form->chkApllicCust->isChecked());
    EXPECT_TRUE(form->chkApllicContact->isChecked());
    form->chkApllicContact->click();
    EXPECT_FALSE(form->chkApllicContact->isChecked());
    EXPECT_TRUE(form->chkApllicCust->isChecked());
    EXPECT_EQ(form->GetProfDataTypeGroupID(), 0);
}

} // namespace
