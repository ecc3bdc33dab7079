/*
 * Collects a current person and up to four replacements, then sends them to the server in one
 * call. The owner comes from a picker dialog and its ID is kept in the frame; the other three come
 * from combos, each paired with an ID list that FillRoleList fills. Every change of person or role
 * ends in UpdateSaveState, which decides whether Save may run. Save reads the four IDs through the
 * same getters, so -1 passes unchanged from the lists to the procedure.
 */
#include "fm_MoveCustContactCustomers.h"
#include "dm_MoveCustContactCustomers.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "parties/persons/un_CustContact.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

TfmMoveCustContactCustomers::TfmMoveCustContactCustomers(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmMoveCustContactCustomers"));
    setWindowTitle(QStringLiteral("Move Person's Customers"));
    actUndo->SetVisible(false);
    actPreview->SetVisible(false);
    secaOwner = NewSecureAction(ActionList1, "secaOwner", QStringLiteral("..."), {}, [this] { PickOwner(); });

    using namespace ui::layout;
    Column{Group{&gbxCurrentPerson, "gbxCurrentPerson", "Current Person:", Edit{&edtCurrentPerson, "edtCurrentPerson"}.ReadOnly()},
           Group{&gbxOwner, "gbxOwner", "Change Owner to:",
                 Row{Widget<TkvxLabelEditButtonXID>{&lebOwner, "lebOwner"}.MinWidth(280).Grow(1),
                     ToolButton{&btnClearOwner, "btnClearOwner", "X", [this] { ClearOwner(); }}}},
           Group{&gbxServicer, "gbxServicer", "Change Servicer to:", Combo{&cboServicer, "cboServicer"}},
           Group{&gbxOps, "gbxOps", "Change Ops Person to:", Combo{&cboOps, "cboOps"}},
           Group{&gbxDebtCollector, "gbxDebtCollector", "Change Ops Debt Collector to:",
                 Combo{&cboDebtCollector, "cboDebtCollector"}},
           Stretch()}
        .AddTo(MainLayout());
    lebOwner->LabelControl().SetCaption(QString());
    // Read-only, so the name shown changes only together with the ID, in PickOwner and ClearOwner.
    lebOwner->EditControl().SetReadOnly(true);
    lebOwner->ButtonControl().SetCaption(QStringLiteral("..."));
    lebOwner->SetAction(secaOwner);
    // The three combos report their own changes. The owner is no combo, so PickOwner and
    // ClearOwner call UpdateSaveState themselves.
    for (QComboBox* box : {cboServicer, cboOps, cboDebtCollector})
        ui::Connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateSaveState(); });
}

TfmMoveCustContactCustomers::~TfmMoveCustContactCustomers() = default;

void TfmMoveCustContactCustomers::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    ClearOwner();
    TOrvoPeopleLists people;
    FillRoleList(cboServicer, FServicers, people.GetCustomerServices());
    FillRoleList(cboOps, FOpsPeople, people.GetTechnicians());
    FillRoleList(cboDebtCollector, FDebtCollectors, people.GetDebtCollectors());
    // Runs once more after the lists are filled, so that the state rests on their final content.
    UpdateSaveState();
}

// Gives the combo and its ID list the same entries in the same order, because the getters find the
// ID through the pair. People 12 and 30 become -1, 12, 30, so position 0 stands for no change.
void TfmMoveCustContactCustomers::FillRoleList(QComboBox* Box, TOrvoIDStringList& Target, const TOrvoIDStringList& People)
{
    Target.Clear();
    Target.Add(People);
    Target.Insert(UnchangedText, -1, 0);
    Target.AssignTo(*Box);
    Box->setCurrentIndex(0);
}

void TfmMoveCustContactCustomers::SetCurrentPersonID(int Value)
{
    // The field starts at -1, so setting -1 on a new dialog does nothing.
    if (Value == FCurrentPersonID)
        return;
    FCurrentPersonID = Value;
    if (Value >= 1) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(Value);
        edtCurrentPerson->setText(fn::CommaCatenate(QStringList{person->GetLastName(), person->GetFirstName()}));
    } else {
        edtCurrentPerson->clear();
    }
    // The person counts for Save as much as the roles do, and may be set before or after them.
    UpdateSaveState();
}

int TfmMoveCustContactCustomers::GetNewOwnerID() const { return lebOwner->GetID(); }
int TfmMoveCustContactCustomers::GetNewServicerID() const { return fn::IDFromComboBox(cboServicer, FServicers); }
int TfmMoveCustContactCustomers::GetNewOpsID() const { return fn::IDFromComboBox(cboOps, FOpsPeople); }
int TfmMoveCustContactCustomers::GetNewDebtCollectorID() const { return fn::IDFromComboBox(cboDebtCollector, FDebtCollectors); }

void TfmMoveCustContactCustomers::PickOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebOwner->SetID(picker->GetSelectedID());
    lebOwner->EditControl().SetText(picker->GetSelectedText());
    UpdateSaveState();
}

void TfmMoveCustContactCustomers::ClearOwner()
{
    lebOwner->SetID(-1);
    lebOwner->EditControl().SetText(UnchangedText);
    UpdateSaveState();
}

void TfmMoveCustContactCustomers::UpdateSaveState()
{
    // One replacement is enough. Person 17 with servicer 42 and -1 for the rest enables Save; four
    // times -1, or no current person, disables it.
    const bool anyRole = GetNewOwnerID() > 0 || GetNewServicerID() > 0 || GetNewOpsID() > 0 || GetNewDebtCollectorID() > 0;
    actSave->SetEnabled(FCurrentPersonID > 0 && anyRole);
}

void TfmMoveCustContactCustomers::Save()
{
    // Save can also be called directly, without the action, so its state is checked here again.
    if (!actSave->GetEnabled())
        return;
    // The data module is a temporary that lives for this one call. An exception from it skips the
    // base Save below.
    TdmMoveCustContactCustomers().MoveCustContactCustomers(FCurrentPersonID, GetNewOwnerID(), GetNewServicerID(), GetNewOpsID(),
                                                          GetNewDebtCollectorID());
    TfmBasicEdit::Save();
}
