/*
 * Lists the profile data types in a searchable grid and shows the items of the current one beside
 * it when it is a list type. An observer on the main dataset calls SyncListItems as rows open,
 * scroll or close; that passes the type's ID to the data module, whose item dataset feeds the
 * second grid. The two check boxes filter the list and are handed to the module before a refresh.
 * Records are edited in TfmProfDataType, while deletion is handled here.
 */
#include "fm_ViewProfDataTypes.h"
#include "fm_ProfDataType.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QSplitter>

TfmViewProfDataTypes::TfmViewProfDataTypes(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewProfDataTypes"));
    setWindowTitle(QStringLiteral("Profile Data Types"));
    resize(640, 480);

    using namespace ui::layout;
    Group{&gbxAplicableTo, "gbxAplicableTo", "Applicable To:",
          Row{Check{&chkApllicCust, "chkApllicCust", "Customers ?"}.Checked(),
              Check{&chkApllicContact, "chkApllicContact", "Contacts ?"}.Checked()}}
        .AddTo(SecondaryLayout());

    // The items of the current list type sit beside the types.
    SetGridPage(ui::layout::Splitter{&splView, "splView", Qt::Horizontal,
                                     {Item(dbgView).Grow(3),
                                      Widget{&dbgListItems, "dbgListItems"}
                                          .Setup([](ui::DataGrid& Grid) {
                                              Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
                                              Grid.setFocusPolicy(Qt::ClickFocus);
                                          })
                                          .Grow(1)}});

    // Places Delete before the third entry. With fewer than three entries value(2) is null, and Qt
    // then appends the action.
    PopupMenu->insertAction(PopupMenu->actions().value(2), actDeleteRec);
    actEditRec->SetSecurityID(121);
    actViewRec->SetSecurityID(121);
    actInsertRec->SetSecurityID(122);
    actDeleteRec->SetSecurityID(122);
    actDeleteRec->OnExecute = [this](TSecureAction&) { DeleteRec(); };
    // The inherited handler is copied first, because the replacement below calls it and would
    // otherwise call itself.
    auto select = actSelect->OnExecute;
    actSelect->OnExecute = [this, select](TSecureAction& Sender) {
        if (!HasCurrentRow())
            return;
        select(Sender);
        SetBaseType(ProfBaseDataTypeOf(dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("BaseTypeID")))));
    };
}

// The observer captures this, so it has to go before the form does; 0 means none was added. The
// item grid lets go of a dataset that belongs to the data module, not to the form.
TfmViewProfDataTypes::~TfmViewProfDataTypes()
{
    if (FViewObserver != 0 && DataSource())
        DataSource()->RemoveObserver(FViewObserver);
    dbgListItems->SetDataSet(nullptr);
}

void TfmViewProfDataTypes::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    dbgListItems->SetDataSet(Front().ItemViewDataSet());
    // The returned handle is kept for the destructor. Closed is observed as well, so that the item
    // grid follows when the types are no longer open.
    FViewObserver = DataSource()->AddObserver([this](db::DataSetEvent Event) {
        if (Event == db::DataSetEvent::Opened || Event == db::DataSetEvent::Scrolled || Event == db::DataSetEvent::Closed)
            SyncListItems();
    });
}

TfmDBSearchableDef TfmViewProfDataTypes::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoProfileDataTypes>(), FormDBEditClassOf<TfmProfDataType>(), QStringLiteral("ProfDataTypeID")};
}

TfmDBSearchableSelectDef TfmViewProfDataTypes::GetSelectDefinition() const { return {QStringLiteral("Name")}; }

std::vector<TDBGridColumn> TfmViewProfDataTypes::GetGridColumns() const
{
    return {{QStringLiteral("Name"), QStringLiteral("Type"), 250}, {QStringLiteral("BaseTypeName"), QStringLiteral("Base Type"), 150}};
}

TOrvoProfileDataTypes& TfmViewProfDataTypes::Front() const { return *static_cast<TOrvoProfileDataTypes*>(DataModule()); }

bool TfmViewProfDataTypes::GetForCust() const { return chkApllicCust->isChecked(); }
void TfmViewProfDataTypes::SetForCust(bool Value) { chkApllicCust->setChecked(Value); }
bool TfmViewProfDataTypes::GetForContact() const { return chkApllicContact->isChecked(); }
void TfmViewProfDataTypes::SetForContact(bool Value) { chkApllicContact->setChecked(Value); }
bool TfmViewProfDataTypes::GetAllowChangeApplicableTo() const { return gbxAplicableTo->isEnabled(); }

// GetAllowChangeApplicableTo reads only the group box, so the box and both checks are switched
// together.
void TfmViewProfDataTypes::SetAllowChangeApplicableTo(bool Value)
{
    gbxAplicableTo->setEnabled(Value);
    chkApllicCust->setEnabled(Value);
    chkApllicContact->setEnabled(Value);
}

void TfmViewProfDataTypes::InitRefreshData()
{
    // Both filters must reach the module before the inherited step, or the refresh would work with
    // the previous choice.
    Front().SetForCust(GetForCust());
    Front().SetForContact(GetForContact());
    TfmDBSearchableSelect::InitRefreshData();
}

void TfmViewProfDataTypes::DeleteRec()
{
    int id = -1;
    if (HasCurrentRow())
        id = dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("ProfDataTypeID")));
    // Runs even without a current row, which sets the selected ID to -1.
    SetSelectedID(id);
    if (id == -1)
        return;
    // Anything but Yes, so No, Cancel or closing the dialog, stops before the database is touched.
    if (ui::MessageDlg(QStringLiteral("Delete Selected Profile Data Type ?"), ui::MsgDlgType::mtConfirmation, ui::mbYesNoCancel) !=
        ui::ModalResult::mrYes)
        return;
    // Set by the module when the type is still in use; the grid is refreshed only when it isn't.
    bool dependantsExists = false;
    Front().DeleteProfDataType(id, dependantsExists);
    if (dependantsExists)
        ui::MessageDlg(QStringLiteral("Cannot delete the selected datatype, since it is in use."), ui::MsgDlgType::mtInformation,
                       ui::MsgDlgButtons(ui::MsgDlgBtn::mbOK));
    else
        actRefresh->Execute();
}

// Only a list type yields an ID; other rows, or no row, give -1. Moving from list type 12 to a
// text type changes the viewed ID from 12 to -1, and a further text type returns early. For a real
// ID the item dataset must also be active, so a closed one is requested again even though the ID
// is the same.
void TfmViewProfDataTypes::SyncListItems()
{
    int id = -1;
    if (HasCurrentRow() &&
        dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("BaseTypeID"))) == int(TOrvoProfBaseDataType::pdtList))
        id = Front().GetSelTypeID();
    if (id == Front().GetViewedDataListID() && (id == -1 || Front().ItemViewDataSet()->Active()))
        return;
    Front().SetViewedDataListID(id);
}
