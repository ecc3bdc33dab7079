/*
 * Builds the customer form's profile page, keeps its PBX lists in step with the database and turns
 * its controls into record values and back. The PBX methods ask the CustID callback for the
 * customer each time they run, and LoadPbxLists rebuilds both lists after a dialog may have
 * changed them. The industry is held as a sub-industry id in FSubIndustryID, with the two text
 * boxes merely showing its descriptions. The getters and setters come in pairs that share one
 * coding for "nothing chosen", so a change to one side has to be made to the other.
 */
#include "fr_CustomerProfile.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "customers/frames/fr_SiteInformation.h"
#include "customers/pabx/fm_CustPABXModels.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "parties/custpabx/un_CustPABX.h"
#include "parties/industries/fm_Industries.h"
#include "parties/pabx/fm_PABXModels.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

// Creates a flat list and hands it out twice: through Member for later use and as the return value
// for the layout expression. It is created without a parent, so it relies on the layout to take it
// over.
QTreeWidget* NewProfileList(QTreeWidget** Member, const char* Name, const QStringList& Columns)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(QLatin1String(Name));
    tree->setHeaderLabels(Columns);
    tree->setRootIsDecorated(false);
    *Member = tree;
    return tree;
}

} // namespace

TfrCustomerProfile::TfrCustomerProfile(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("frCustomerProfile"));
    // Created before the layout because the expression takes this pointer by value, unlike the
    // controls that are passed as the address of their member.
    frSiteInformation = TfrBasic::Create<TfrSiteInformation>();
    frSiteInformation->setObjectName(QStringLiteral("frSiteInformation"));
    QToolButton* scratchButton = nullptr;
    QPushButton* scratchPush = nullptr;
    QLabel* scratchLabel = nullptr;
    Column{
        Grid{{"Industry:", Edit{&edtIndustry, "edtIndustry"}.ReadOnly(), "Sub-Industry:", Edit{&edtSubIndustry, "edtSubIndustry"}.ReadOnly(),
              ToolButton{&scratchButton, "btnEditIndustry", "...", [this] {
                             // The click goes to the form, and without a handler it does nothing.
                             // EditIndustry is not opened directly from here, so the form decides
                             // whether the picker may appear.
                             if (OnEditIndustry)
                                 OnEditIndustry();
                         }}},
             {"Primary Segment:", Combo{&cboPrimSeg, "cboPrimSeg"}.Items({QStringLiteral("Local"), QStringLiteral("International")}),
              ToolButton{&scratchButton, "btnClearPrimSeg", "X", [this] { cboPrimSeg->setCurrentIndex(-1); }},
              "Property Type:", Combo{&cboPropType, "cboPropType"}.Items({QStringLiteral("Rented"), QStringLiteral("Owned")}),
              ToolButton{&scratchButton, "btnClearPropType", "X", [this] { cboPropType->setCurrentIndex(-1); }}},
             {"Years at Property:", Widget{&speYearsAtProp, "speYearsAtProp"},
              ToolButton{&scratchButton, "btnClearYears", "X", [this] { SetYearsAtProp(-1); }},
              "SOFS Quotation Ref No:", Edit{&edtSofsRef, "edtSofsRef"}.MaxLength(20),
              ToolButton{&scratchButton, "btnClearSofs", "X", [this] { edtSofsRef->clear(); }}}},
        Group{" Business ",
              Grid{{"Business:", Combo{&cboBusiness, "cboBusiness"}, "Volume:",
                    Combo{&cboVolume, "cboVolume"}.Hint(QStringLiteral("|The Volume Profile \"V\":"))},
                   {"Call frequency:", Spin{&speCallFreq, "speCallFreq"}.Range(0, 255), "Day(s)   (0 = Never)",
                    Check{&chkCallFreqOverride, "chkCallFreqOverride", "Override auto updates?"}},
                   {"Strategy:", Combo{&cboStrategy, "cboStrategy"}, Label{&imgBVInfo, "imgBVInfo", ""}}}},
        Group{"Sales Indicator",
              Row{Combo{&cboSalesIndicator, "cboSalesIndicator"}.Grow(1),
                  ToolButton{&btnClearSalesIndicator, "btnClearSalesIndicator", "X", [this] {
                                 // As with the industry button, a missing handler makes the click
                                 // do nothing; the page does not clear the box itself.
                                 if (OnClearSalesIndicator)
                                     OnClearSalesIndicator();
                             }}}},
        Group{"PBX",
              Row{Column{"Model(s)", NewProfileList(&lvPbxModels, "lvPbxModels", {"Manufacturer", "Model"}),
                         Button{&scratchPush, "btnManagePbxModels", "Manage", [this] { ManagePbxModels(); }}},
                  Column{Label{&scratchLabel, "lblExtensions", "No of extensions:"}, Spin{&speExtensions, "speExtensions"}.Range(0, 100)},
                  Column{"Technician(s)", NewProfileList(&lvPbxTechs, "lvPbxTechs", {"Supplier", "Technician"}),
                         Button{&scratchPush, "btnManagePbxTechs", "Manage", [this] { ManagePbxTechnicians(); }}}},
              Group{"Site Info", frSiteInformation}}
            .Grow(1)}
        .AttachTo(this);
    // Only the model list reacts to a double click; the technician list is changed through its
    // Manage button.
    ui::Connect(lvPbxModels, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { EditPbxModel(item); });
    // No method of this class enables the volume box again.
    cboVolume->setEnabled(false);
    imgBVInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    // The minimum of -1 is reserved for "not filled in", which leaves 0 free as a real answer.
    // GetYearsAtProp and SetYearsAtProp both rely on this minimum.
    speYearsAtProp->setRange(-1, 99.99);
    speYearsAtProp->setDecimals(2);
    speYearsAtProp->setSingleStep(1);
    // Qt shows this text in place of the number at the minimum. It has to be a space, since an
    // empty text switches the feature off and the box would show -1.00.
    speYearsAtProp->setSpecialValueText(QStringLiteral(" "));
    // A new spin box stands at 0, which is a real value here, so it is moved to the blank minimum.
    speYearsAtProp->setValue(speYearsAtProp->minimum());
    // Adding items to an empty combo box selects the first one, so both boxes are put back to no
    // choice.
    cboPrimSeg->setCurrentIndex(-1);
    cboPropType->setCurrentIndex(-1);
}

// Clears both lists before anything else, so that a new customer, or a page without a CustID
// callback, ends with empty lists and not with those of the previous customer.
void TfrCustomerProfile::LoadPbxLists()
{
    lvPbxModels->clear();
    lvPbxTechs->clear();
    const int cust = CurrentCustID();
    if (cust <= 0)
        return;
    TOrvoCustPABXModels models;
    models.SetCustID(cust);
    models.Load();
    TOrvoCustPABXModelList modelList;
    models.GetItems(modelList);
    modelList.AssignTo(*lvPbxModels);
    TOrvoCustPABXTechs techs;
    techs.SetCustID(cust);
    techs.Load();
    TOrvoCustPABXTechList techList;
    techs.GetItems(techList);
    techList.AssignTo(*lvPbxTechs);
}

// Opens the form of the double-clicked model and reloads when it reports true. The reload clears
// the tree and deletes its items, so Item must not be used after it.
void TfrCustomerProfile::EditPbxModel(QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    // In a list of two columns the id is read from the second, the model; with any other number of
    // columns it is read from the first.
    const int column = lvPbxModels->columnCount() == 2 ? 1 : 0;
    std::unique_ptr<TfmPABXModel> form(TfmBasic::Create<TfmPABXModel>());
    if (form->ShowInMode(TUpdateKind::ukModify, Item->data(column, OrvoIDRole).toInt()))
        LoadPbxLists();
}

// Needs a saved customer; with an id of 0 or less it returns without opening anything.
void TfrCustomerProfile::ManagePbxModels()
{
    const int cust = CurrentCustID();
    if (cust <= 0)
        return;
    std::unique_ptr<TfmCustPABXModels> d(TfmBasic::Create<TfmCustPABXModels>());
    d->SetCustID(cust);
    // Ties the dialog to this customer, so the lists reloaded below belong to the one that was
    // edited.
    d->SetCanChangeCustID(false);
    d->ShowModal();
    // The dialog's result is not looked at: the lists are reloaded however it was closed.
    LoadPbxLists();
}

void TfrCustomerProfile::ManagePbxTechnicians()
{
    const int cust = CurrentCustID();
    if (cust <= 0)
        return;
    ShowCustPABXTechniciansForCustomer(cust);
    LoadPbxLists();
}

// Takes the id and both descriptions straight from the picker, so no query is needed as in
// SetSubIndustryId. On cancel it returns before any of them changes.
void TfrCustomerProfile::EditIndustry()
{
    std::unique_ptr<TfmIndustries> picker(TfmBasic::Create<TfmIndustries>());
    picker->SelectSubIndystryByID(FSubIndustryID);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    FSubIndustryID = picker->SelectedSubIndustryID();
    edtIndustry->setText(picker->SelectedIndustry());
    edtSubIndustry->setText(picker->SelectedSubIndustry());
    ShowIndustryTips();
}

void TfrCustomerProfile::SetSubIndustryId(int Value)
{
    // The id is stored before the lookup, so GetSubIndustryId returns the new value whatever the
    // query yields.
    FSubIndustryID = Value;
    if (Value < 0) {
        edtIndustry->clear();
        edtSubIndustry->clear();
        return;
    }
    // The callback runs for each row, and this flag lets only the first one fill the boxes. Column
    // 0 is the industry and column 1 the sub-industry.
    bool first = true;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetIndustryAndSubIndustryDescr @SubIndustryID = :SubIndustryID"), {Value},
                          [&](db::DataSet& Row) {
                              if (!first)
                                  return;
                              first = false;
                              edtIndustry->setText(Row.Fields(0).AsString());
                              edtSubIndustry->setText(Row.Fields(1).AsString());
                          });
    ShowIndustryTips();
}

void TfrCustomerProfile::ShowIndustryTips()
{
    edtIndustry->setToolTip(edtIndustry->text());
    edtSubIndustry->setToolTip(edtSubIndustry->text());
}

// The index doubles as the value: 0 (Local) is false, 1 (International) is true, and no selection
// is null. The order of the items in the constructor must therefore stay as it is.
TNullBoolean TfrCustomerProfile::GetPrimSegInternat() const
{
    return cboPrimSeg->currentIndex() < 0 ? TNullBoolean(-1) : TNullBoolean(cboPrimSeg->currentIndex());
}

void TfrCustomerProfile::SetPrimSegInternat(TNullBoolean Value)
{
    cboPrimSeg->setCurrentIndex(Value.IsNull() ? -1 : (Value.ToBoolean() ? 1 : 0));
}

// Ids are the index plus one: no selection (-1) gives 0, Rented gives 1 and Owned gives 2.
std::uint8_t TfrCustomerProfile::GetPropTypeId() const { return std::uint8_t(cboPropType->currentIndex() + 1); }

void TfrCustomerProfile::SetPropTypeId(std::uint8_t Value)
{
    // Any id other than 1 or 2 clears the selection, so 0 and 3 both show nothing, and reading the
    // box back then gives 0.
    cboPropType->setCurrentIndex(Value == 1 || Value == 2 ? Value - 1 : -1);
}

double TfrCustomerProfile::GetYearsAtProp() const
{
    return speYearsAtProp->value() <= speYearsAtProp->minimum() ? -1 : speYearsAtProp->value();
}

// Every negative value becomes the blank minimum, while 0 is shown as 0.00. The spin box limits
// larger values to its range, so 120 is held as 99.99.
void TfrCustomerProfile::SetYearsAtProp(double Value)
{
    speYearsAtProp->setValue(Value < 0 ? speYearsAtProp->minimum() : Value);
}
