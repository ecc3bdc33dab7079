/*
 * Edits one PABX model and lists the models, with a merge of several selected rows. The edit form
 * implements IOrvoPABXModel on top of its controls, so CopyOrvoPABXModel can move values between a
 * record and the form in either direction. In the list, MergeSelected collects the selected rows,
 * asks for the master in TfmMergePABXModels, passes the IDs to TOrvoPABXModels and then refreshes.
 */
#include "fm_PABXModels.h"
#include "fm_MergePABXModels.h"
#include "fm_PABXManufacturers.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

TfmPABXModel::TfmPABXModel(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmPABXModel"));
    setWindowTitle(QStringLiteral("PABX Model"));
    using namespace ui::layout;
    Form{{Widget<TkvxLabelEditButtonXID>{&lebManufacturer, "lebManufacturer"}.MinWidth(320)},
         {Label{&lblModel, "lblModel", "Mo&del:"}.Buddy(&edtModel), Edit{&edtModel, "edtModel"}},
         {Label{&lblTips, "lblTips", "Programming &Tips:"}.Buddy(&memTips), Memo{&memTips, "memTips"}}}
        .AddTo(MainLayout());
    lebManufacturer->LabelControl().SetCaption(QStringLiteral("&Manufacturer: "));
    // The text only displays the manufacturer whose ID the control holds. Typing is blocked so
    // that the name cannot drift away from that ID; the button is the user's way to change it.
    lebManufacturer->EditControl().SetReadOnly(true);
    lebManufacturer->ButtonControl().SetCaption(QStringLiteral("..."));
    lebManufacturer->OnButtonClick = [this](QObject*) { PickManufacturer(); };
    setFocusProxy(lebManufacturer->Edit());
}

TfmBasicDBEditDef TfmPABXModel::GetDefinition() const { return {DataInterfaceClassOf<TOrvoPABXModels>(), IOrvoPABXModel::IID}; }

void TfmPABXModel::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source that is not a PABX model raises no error here: only the inherited part is copied.
    if (const auto* src = dynamic_cast<const IOrvoPABXModel*>(&Src))
        CopyOrvoPABXModel(*src, *this);
}

QString TfmPABXModel::GetDescription() const { return edtModel->text(); }
void TfmPABXModel::SetDescription(const QString& Value) { edtModel->setText(Value); }
QString TfmPABXModel::GetNote() const { return memTips->toPlainText(); }
void TfmPABXModel::SetNote(const QString& Value) { memTips->setPlainText(Value); }
int TfmPABXModel::GetPABXManufacturerID() const { return lebManufacturer->GetID(); }

void TfmPABXModel::SetPABXManufacturerID(int Value)
{
    lebManufacturer->SetID(Value);
    QString text;
    // For -1 nothing is loaded and the empty text replaces any name shown before. Any other ID
    // costs a load of the manufacturer, also when a model is copied into the form.
    if (Value != -1) {
        auto manufacturer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPABXManufacturer>();
        manufacturer->Load(Value);
        text = manufacturer->GetDescription();
    }
    lebManufacturer->EditControl().SetText(text);
}

void TfmPABXModel::PickManufacturer()
{
    std::unique_ptr<TfmViewPABXManufacturers> picker(TfmBasic::Create<TfmViewPABXManufacturers>());
    // Leaving the picker any other way keeps the current manufacturer.
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetPABXManufacturerID(picker->GetSelectedID());
}

TfmViewPABXModels::TfmViewPABXModels(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Pabx Models"), DataInterfaceClassOf<TOrvoPABXModels>(), FormDBEditClassOf<TfmPABXModel>(),
                     QStringLiteral("ModelID"),
                     {{QStringLiteral("supplierDesc"), QStringLiteral("Manufacturer"), 200},
                      {QStringLiteral("description"), QStringLiteral("Model"), 250}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewPABXModels"));
    resize(560, 480);
    secaMerge = NewSecureAction(ActionList, "secaMerge", QStringLiteral("Merge"), {}, 208, [this] { MergeSelected(); });
    PopupMenu->addAction(secaMerge);
    // Selection decides whether Merge is available, so its state is worked out again each time the
    // controls are refreshed.
    actRefreshControls->AppendToExecute([this] { UpdateMerge(); });
}

void TfmViewPABXModels::AfterConstruction()
{
    TfmViewLookup::AfterConstruction();
    // Sets the starting state of Merge, after the inherited set-up has run.
    UpdateMerge();
}

void TfmViewPABXModels::InitSearchColumns()
{
    TfmViewLookup::InitSearchColumns();
    // front() must not be called on an empty list, hence the check.
    if (!GetSearchColumns().isEmpty())
        SetSearchColumn(GetSearchColumns().front());
}

// A merge needs at least two rows: a master and one to merge into it.
void TfmViewPABXModels::UpdateMerge() { secaMerge->SetEnabled(dbgView->SelectedCount() > 1); }

void TfmViewPABXModels::MergeSelected()
{
    // Repeats the condition of UpdateMerge, because this method is public and can be called
    // without the action.
    if (dbgView->SelectedCount() <= 1)
        return;
    TOrvoIDStringList models;
    GetSelectedItems(QStringLiteral("ModelID"), QStringLiteral("Description"), models);
    std::unique_ptr<TfmMergePABXModels> dialog(TfmBasic::Create<TfmMergePABXModels>());
    dialog->SetModels(models);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    std::vector<int> ids;
    for (int i = 0; i < models.Count(); ++i)
        ids.push_back(models.GetObjectID(i));
    // The list holds every selected model, the master included. With 4, 7 and 9 selected and 7
    // chosen, the call is MergePABXModels(7, {4, 7, 9}). The static_cast relies on the constructor
    // naming TOrvoPABXModels as the data interface class.
    static_cast<TOrvoPABXModels*>(DataModule())->MergePABXModels(dialog->GetSelectedModelID(), ids);
    // Reloads the list, which still shows the rows as they were before the merge.
    actRefresh->Execute();
}
