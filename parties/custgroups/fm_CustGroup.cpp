/*
 * Edits one customer group, with the form itself acting as the group object: its getters and
 * setters read and write the controls directly. Loading and copying therefore fill the screen, and
 * saving takes what the screen shows. The office combo depends on the company combo and is
 * refilled whenever the company changes. The FTP page exists only if its hook is filled when the
 * form is built; without it the form keeps the destinations in a list of its own. In the combos
 * and the parent field, -1 means nothing chosen.
 */
#include "fm_CustGroup.h"
#include "fm_ViewCustGroups.h"
#include "fr_CustGroupCustomers.h"
#include "un_CustGroupSeams.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <memory>

namespace {

// An entry that carries no ID counts as no choice, like an empty combo.
int ComboID(const QComboBox* Box)
{
    const QVariant id = Box->currentIndex() < 0 ? QVariant() : Box->currentData(OrvoIDRole);
    return id.isValid() ? id.toInt() : -1;
}

// -1 clears the choice; an ID the combo does not list is refused.
void SelectComboID(QComboBox* Box, int ID, const QString& What)
{
    if (ID == -1) {
        Box->setCurrentIndex(-1);
        return;
    }
    const int index = Box->findData(ID, OrvoIDRole);
    // Raising keeps the earlier choice and names the missing entry, as in "Office 12 is not in the
    // list."; silently showing nothing would let the next save lose the stored office.
    if (index < 0)
        throw EOrvoException(QStringLiteral("%1 %2 is not in the list.").arg(What).arg(ID));
    Box->setCurrentIndex(index);
}

} // namespace

TfmCustGroup::TfmCustGroup(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustGroup"));
    setWindowTitle(QStringLiteral("Customer Group"));
    actSelectParent = NewSecureAction(ActionList1, "actSelectParent", QStringLiteral("Parent:"), {}, [this] { SelectParent(); });
    using namespace ui::layout;
    Column{Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(50).MinWidth(250)},
                {Widget<TkvxLabelEditButtonXID>{&kvxParent, "kvxParent"}},
                {"Company:", Combo{&cboCompany, "cboCompany"}},
                {"Office:", Combo{&cboOffice, "cboOffice"}}},
           Tabs{&pcMain, "pcMain",
                Tab{&tsAccounts, "tsAccounts", "Accounts", Widget<TfrCustGroupCustomers>{&frCustGroupCustomers, "frCustGroupCustomers"}}}}
        .AddTo(MainLayout());
    kvxParent->LabelControl().SetCaption(QStringLiteral("Parent:"));
    // The text is just the name belonging to the control's ID. Typing into it would separate the
    // two, so a parent is changed through the button or SetParentGroupID.
    kvxParent->EditControl().SetReadOnly(true);
    // The action gives the button its caption ("Parent:"); the button shows "...".
    kvxParent->SetAction(actSelectParent);
    kvxParent->ButtonControl().SetCaption(QStringLiteral("..."));
    cboCompany->setPlaceholderText(QStringLiteral("<Required>"));
    ui::Connect(cboCompany, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { LoadOffices(); });
    // Tested once, while the form is built. The other methods ask whether the page exists, not
    // whether the hook is filled.
    if (TCustGroupSeams::CdrFtpPage.Create) {
        frCdrExportFtpSettings = TCustGroupSeams::CdrFtpPage.Create(pcMain);
        frCdrExportFtpSettings->setObjectName(QStringLiteral("frCdrExportFtpSettings"));
        pcMain->addTab(frCdrExportFtpSettings, QStringLiteral("Cdr Export"));
    }
    pcMain->setCurrentWidget(tsAccounts);
}

TfmBasicDBEditDef TfmCustGroup::GetDefinition() const { return {DataInterfaceClassOf<TOrvoCustGroups>(), IOrvoCustGroup::IID}; }

void TfmCustGroup::InitControls()
{
    TfmBasicDBEdit::InitControls();
    TOrvoIDStringList companies;
    TOrvoCompanies().GetCompanies(companies);
    companies.AssignTo(*cboCompany);
    // Called outright so that the offices are listed even if filling the companies changes no
    // current index.
    LoadOffices();
}

// A group's office is one of its company's; every office while no company is chosen.
void TfmCustGroup::LoadOffices()
{
    // Refilling loses the current office, so its ID is kept and looked up again. With office 12
    // chosen, a new company with offices 3 and 12 keeps it; one with 3 and 4 makes findData return
    // -1, which clears the choice.
    const int office = ComboID(cboOffice);
    TOrvoIDStringList offices;
    if (GetCompanyID() == -1)
        TOrvoOffices().GetOffices(offices);
    else
        TOrvoOffices().GetOffices(GetCompanyID(), offices);
    // Holds back the office combo's change signals for the whole refill, including when the choice
    // ends up cleared.
    const QSignalBlocker quiet(cboOffice);
    offices.AssignTo(*cboOffice);
    cboOffice->setCurrentIndex(office == -1 ? -1 : cboOffice->findData(office, OrvoIDRole));
}

// The page is told only when its ID differs, which spares it a needless change of group.
void TfmCustGroup::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // The page lists the services not yet assigned for this group.
    if (frCdrExportFtpSettings && TCustGroupSeams::CdrFtpPage.GetCustGroupID(frCdrExportFtpSettings) != Value)
        TCustGroupSeams::CdrFtpPage.SetCustGroupID(frCdrExportFtpSettings, Value);
}

// A source that is not a customer group gives just what the base class copies. The group's values
// pass through this form's setters, so a company or office missing from the combos raises an error
// here.
void TfmCustGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustGroup*>(&Source))
        CopyOrvoCustGroup(*src, *this);
}

// Listeners are told after the base save has returned; if it raises, no notice goes out.
void TfmCustGroup::Save()
{
    TfmBasicDBEdit::Save();
    if (TCustGroupSeams::NotifyCustGroupChanged)
        TCustGroupSeams::NotifyCustGroupChanged();
}

// Any listed group is accepted here, even the edited one; TdmCustGroups::BeforeSave refuses a
// parent that would close a circle. Leaving the list without OK keeps the present parent.
void TfmCustGroup::SelectParent()
{
    std::unique_ptr<TfmViewCustGroups> list(TfmBasic::Create<TfmViewCustGroups>());
    if (list->ShowModal() == ui::ModalResult::mrOk)
        SetParentGroupID(list->GetSelectedID());
}

QString TfmCustGroup::GetDescription() const { return edtDescription->text(); }
void TfmCustGroup::SetDescription(const QString& Value) { edtDescription->setText(Value); }
int TfmCustGroup::GetParentGroupID() const { return kvxParent->GetID(); }

void TfmCustGroup::SetParentGroupID(int Value)
{
    if (Value == -1) {
        kvxParent->SetID(-1);
        kvxParent->EditControl().SetText(QString());
        return;
    }
    // The parent is loaded for its name before either control is touched, so a failed load leaves
    // the previous ID and name together.
    const auto parent = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>();
    parent->Load(Value);
    kvxParent->SetID(Value);
    kvxParent->EditControl().SetText(parent->GetDescription());
}

int TfmCustGroup::GetCompanyID() const { return ComboID(cboCompany); }
// A change of company refills the offices through the combo's signal. Set the company before the
// office: an office is looked up among those then listed, and one set earlier stays only if the
// new company has it.
void TfmCustGroup::SetCompanyID(int Value) { SelectComboID(cboCompany, Value, QStringLiteral("Company")); }
IListPtr TfmCustGroup::GetCustomers() const { return frCustGroupCustomers->GetCustomers(); }
void TfmCustGroup::SetCustomers(const IListPtr& Value) { frCustGroupCustomers->SetCustomers(Value); }
int TfmCustGroup::GetOfficeID() const { return ComboID(cboOffice); }
void TfmCustGroup::SetOfficeID(int Value) { SelectComboID(cboOffice, Value, QStringLiteral("Office")); }

// Without the page the list is made on the first call and the same one is returned from then on,
// so a caller can fill it in place.
IOwnedItemListPtr TfmCustGroup::GetCdrFTPAddresses() const
{
    if (frCdrExportFtpSettings)
        return TCustGroupSeams::CdrFtpPage.GetList(frCdrExportFtpSettings);
    // No page: the group's destinations pass through unchanged.
    if (!FCdrFTPAddresses)
        FCdrFTPAddresses = TCustGroupSeams::CdrFtp.NewList ? TCustGroupSeams::CdrFtp.NewList()
                                                           : std::make_shared<TOrvoVanillaOwnedItemList>(nullptr);
    return FCdrFTPAddresses;
}

void TfmCustGroup::SetCdrFTPAddresses(const IOwnedItemListPtr& Value)
{
    if (frCdrExportFtpSettings) {
        TCustGroupSeams::CdrFtpPage.SetList(frCdrExportFtpSettings, Value);
        return;
    }
    // The contents are copied into the form's own list instead of adopting Value, so the two lists
    // stay separate. Getting back the list this form handed out needs no copy, and null empties
    // the form's list.
    const IOwnedItemListPtr own = GetCdrFTPAddresses();
    if (Value == own)
        return;
    if (!Value)
        own->Clear();
    else if (TCustGroupSeams::CdrFtp.CopyList)
        TCustGroupSeams::CdrFtp.CopyList(*Value, *own);
}
