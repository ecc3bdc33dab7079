/*
 * Sets two customers side by side in a check tree and hands the ticked rows to the customers front
 * as a set of merge types. A change of either customer's ID leads to BuildTree, which loads both
 * customers afresh and adds rows through AddRow. The merge type travels in each row's tag: AddRow
 * writes it, GetMergeTypes reads it back, and Save passes the set on with both IDs. The
 * duplicate's ID is kept in the picker frame, not in a field of the form, so it has to be set
 * there before the tree is built.
 */
#include "fm_CustMerge.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace {

const QString Instructions = QStringLiteral(
    "First select the duplicate customer.\r\n"
    "Some information from both customers will then be shown below.\r\n"
    "Where required, tick the items whose data from the duplicate customer must be used instead of the main "
    "customer's.");

// Line Index of an address; empty when the address has fewer lines.
QString AddressLine(const rtl::TStringList& Lines, int Index)
{
    // With a two-line address, Index 2 fails the test 2 < 2, so the "Address 3" row still appears,
    // with an empty cell.
    return Index < Lines.Count() ? Lines.Strings(Index) : QString();
}

} // namespace

TfmCustMerge::TfmCustMerge(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustMerge"));
    setWindowTitle(QStringLiteral("Merge Accounts"));
    actUndo->SetEnabled(false);
    actCancel->OnExecute = [this](TSecureAction&) { CloseWithResult(ui::ModalResult::mrCancel); };
    // Made before the layout because the picker frame's button is bound to it further down.
    actShowDupCustomer = NewSecureAction(ActionList1, "actShowDupCustomer", QStringLiteral("..."), {}, [this] { ShowDupCustomer(); });

    using namespace ui::layout;
    Column{Row{Label{&lblDuplicate, "lblDuplicate", "Duplicate Customer: "}.Buddy(&edtDupAcctNo),
               Edit{&edtDupAcctNo, "edtDupAcctNo"}.ReadOnly(),
               Widget<TkvxLabelEditButtonXID>{&lebDupCustomer, "lebDupCustomer"}.MinWidth(320).Grow(1)},
           Memo{&memInstructions, "memInstructions"}.Text(Instructions).ReadOnly().Setup([](QPlainTextEdit& Memo) {
               // Room for four text lines plus 12 pixels: a line spacing of 16 gives 16 * 4 + 12 =
               // 76. The memo stays small and the tree takes the remaining height.
               Memo.setMaximumHeight(Memo.fontMetrics().lineSpacing() * 4 + 12);
           }),
           Widget<ui::GridTreeControl>{&ElXTree, "ElXTree"}.Grow(1)}
        .AddTo(MainLayout());
    // The frame's own caption is blanked because lblDuplicate already names the field at the start
    // of the row.
    lebDupCustomer->LabelControl().SetCaption(QString());
    // The name cannot be typed, since typed text would no longer belong to the ID the frame holds.
    lebDupCustomer->EditControl().SetReadOnly(true);
    lebDupCustomer->ButtonControl().SetCaption(QStringLiteral("..."));
    lebDupCustomer->SetAction(actShowDupCustomer);

    // The columns are added in the order of the enum colField, colMain, colDuplicate, which AddRow
    // uses as cell indexes. A new or moved column needs the enum changed with it.
    ElXTree->AddColumn(QStringLiteral("Field"), 160, ui::EditorKind::None);
    ElXTree->AddColumn(QStringLiteral("Main Cust Data"), 260, ui::EditorKind::None);
    ElXTree->AddColumn(QStringLiteral("Duplicated Cust Data"), 260, ui::EditorKind::None);
    ElXTree->SetShowCheckboxes(true);
    ElXTree->SetReadOnly(true);
    resize(760, 520);
}

TfmCustMerge::~TfmCustMerge() = default;

TfmBasicDBEditDef TfmCustMerge::GetDefinition() const { return {DataInterfaceClassOf<TOrvoCustomers>(), IOrvoCustomer::IID}; }

void TfmCustMerge::SetCustomerID(int Value)
{
    // Binding the same customer again reloads nothing, so ticks already made in the tree stay.
    if (Value == GetCustomerID())
        return;
    // The base takes the new ID first, because BuildTree reads the kept customer back through
    // GetCustomerID.
    TfmBasicDBEditCust::SetCustomerID(Value);
    // Opened by class name, the form is already on screen when it is bound.
    if (isVisible()) {
        ShowCustomerHeader();
        LoadCustomerHeader();
    }
    // The tree's main column would show another customer than the one kept.
    if (GetDuplicateCustID() != -1)
        BuildTree();
}

int TfmCustMerge::GetDuplicateCustID() const { return lebDupCustomer->GetID(); }

void TfmCustMerge::SetDuplicateCustID(int Value)
{
    // Choosing the same duplicate again returns here; a rebuild would clear the rows and the
    // user's ticks with them.
    if (Value == lebDupCustomer->GetID())
        return;
    // Stored before the build, as BuildTree takes the duplicate from GetDuplicateCustID and not
    // from a parameter.
    lebDupCustomer->SetID(Value);
    BuildTree();
}

void TfmCustMerge::ShowDupCustomer()
{
    std::unique_ptr<TfmViewCustomers> picker(TfmBasic::Create<TfmViewCustomers>());
    // Leaving the list with anything but OK keeps the present duplicate and its comparison.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebDupCustomer->EditControl().SetText(picker->GetSelectedText());
    SetDuplicateCustID(picker->GetSelectedID());
    edtDupAcctNo->setText(picker->SelectedAcctNo());
}

// Adds one comparison row, at the top level when Parent is null. Without a MergeType the row gets
// cmtBlank, which makes it display only: no check box, and nothing for GetMergeTypes to collect.
ui::GridRow* TfmCustMerge::AddRow(ui::GridRow* Parent, const QString& Field, const QString& Main, const QString& Duplicate,
                                  TOrvoCustMergeType MergeType)
{
    ui::GridRow* row = ElXTree->AddRow(Parent);
    row->SetCellText(colField, Field);
    row->SetCellText(colMain, Main);
    row->SetCellText(colDuplicate, Duplicate);
    // The tag is the only link from a row to what it merges; GetMergeTypes casts it back to the
    // enum, so it must hold nothing else.
    row->SetTag(int(MergeType));
    row->SetShowCheckBox(MergeType != TOrvoCustMergeType::cmtBlank);
    return row;
}

// Rebuilds the whole tree from freshly loaded customers, so earlier ticks are lost. Both address
// groups are added even when they are equal, while the single values get a row only where the
// customers differ.
void TfmCustMerge::BuildTree()
{
    ElXTree->DoWithinUpdate([this] {
        // Two separate objects are needed, since the data of both customers is read in turn for
        // each row.
        auto& factory = TOrvoDomainObjectFactory::GetInstance();
        const IOrvoCustomerPtr kept = factory.Create<IOrvoCustomer>();
        const IOrvoCustomerPtr dup = factory.Create<IOrvoCustomer>();
        // Both load before the tree is cleared: an unknown customer leaves the rows as they were.
        kept->Load(GetCustomerID());
        dup->Load(GetDuplicateCustID());
        ElXTree->Clear();

        const rtl::TStringList keptPostal = kept->GetAddress();
        const rtl::TStringList dupPostal = dup->GetAddress();
        // The check box sits on the group row alone. The five rows below it carry no merge type,
        // so a postal address is taken over as a whole and not line by line.
        ui::GridRow* postal = AddRow(nullptr, QStringLiteral("Postal Address"), {}, {}, TOrvoCustMergeType::cmtPostalAddress);
        for (int i = 0; i < 3; ++i)
            AddRow(postal, QStringLiteral("Address %1").arg(i + 1), AddressLine(keptPostal, i), AddressLine(dupPostal, i));
        AddRow(postal, QStringLiteral("City"), kept->GetCity(), dup->GetCity());
        AddRow(postal, QStringLiteral("Postal Code"), kept->GetZip(), dup->GetZip());

        // This group works like the postal one, but its lines come from three separate getters, so
        // no line count has to be checked.
        ui::GridRow* street = AddRow(nullptr, QStringLiteral("Physical Address"), {}, {}, TOrvoCustMergeType::cmtStreetAddress);
        AddRow(street, QStringLiteral("Address 1"), kept->GetStreetAddress1(), dup->GetStreetAddress1());
        AddRow(street, QStringLiteral("Address 2"), kept->GetStreetAddress2(), dup->GetStreetAddress2());
        AddRow(street, QStringLiteral("Address 3"), kept->GetStreetAddress3(), dup->GetStreetAddress3());
        AddRow(street, QStringLiteral("City"), kept->GetStreetCity(), dup->GetStreetCity());
        AddRow(street, QStringLiteral("Postal Code"), kept->GetStreetZip(), dup->GetStreetZip());

        // Equal values leave the user nothing to choose, so they get no row and their merge type
        // can't be in the set.
        if (kept->GetURL() != dup->GetURL())
            AddRow(nullptr, QStringLiteral("URL"), kept->GetURL(), dup->GetURL(), TOrvoCustMergeType::cmtURL);
        if (kept->GetMasterTelNo() != dup->GetMasterTelNo())
            AddRow(nullptr, QStringLiteral("Master Tel No"), kept->GetMasterTelNo(), dup->GetMasterTelNo(),
                   TOrvoCustMergeType::cmtMasterTelNo);
        // The IDs are compared first, so that the two offices are loaded only when they differ.
        // The descriptions then decide: offices 4 and 9 that are both called "North" add no row.
        if (kept->GetOfficeID() != dup->GetOfficeID()) {
            const auto keptOffice = factory.Create<IOrvoOffice>();
            const auto dupOffice = factory.Create<IOrvoOffice>();
            keptOffice->Load(kept->GetOfficeID());
            dupOffice->Load(dup->GetOfficeID());
            if (keptOffice->GetDescription() != dupOffice->GetDescription())
                AddRow(nullptr, QStringLiteral("Office"), keptOffice->GetDescription(), dupOffice->GetDescription(),
                       TOrvoCustMergeType::cmtOffice);
        }
        // The same two steps as for the office: differing IDs cause the loads, differing names the
        // row.
        if (kept->GetCompanyID() != dup->GetCompanyID()) {
            const auto keptCompany = factory.Create<IOrvoCompany>();
            const auto dupCompany = factory.Create<IOrvoCompany>();
            keptCompany->Load(kept->GetCompanyID());
            dupCompany->Load(dup->GetCompanyID());
            if (keptCompany->GetCompanyName() != dupCompany->GetCompanyName())
                AddRow(nullptr, QStringLiteral("Company"), keptCompany->GetCompanyName(), dupCompany->GetCompanyName(),
                       TOrvoCustMergeType::cmtCompany);
        }
    });
    // Opens the address groups, whose values stand in child rows and would otherwise be hidden
    // under a group row with empty cells.
    ElXTree->FullExpand();
}

TOrvoCustMergeTypes TfmCustMerge::GetMergeTypes() const
{
    TOrvoCustMergeTypes types;
    ElXTree->ForEachRow([&types](ui::GridRow* Row) {
        // A row counts when it shows a check box, is ticked and has a real merge type. Ticking
        // "Postal Address" and "URL" gives cmtPostalAddress and cmtURL; with no tick the set is
        // empty and the kept customer takes over none of these items.
        if (Row->ShowCheckBox() && Row->Checked() && Row->Tag() != int(TOrvoCustMergeType::cmtBlank))
            types.Include(TOrvoCustMergeType(Row->Tag()));
    });
    return types;
}

void TfmCustMerge::Save()
{
    // The front refuses a missing duplicate and the kept customer itself
    // before anything is written.
    CustomerInterface().DeduplicateAccount(GetCustomerID(), GetDuplicateCustID(), GetMergeTypes());
    // Reached only when the merge has returned without an exception; after a failure the form
    // stays open with its ticks.
    CloseWithResult(ui::ModalResult::mrOk);
}
