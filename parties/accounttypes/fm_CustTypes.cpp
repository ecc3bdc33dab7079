/*
 * Builds the edit window for one account type and the list window that opens it. The edit window
 * is itself an account type object whose flag is stored in its check box, so copying a record into
 * it fills the controls. The box and a permission-bound action are kept in step in both
 * directions, while one shared permission governs saving, editing and inserting.
 */
#include "fm_CustTypes.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
constexpr int CustTypeSecurityID = 42;
constexpr int CustTypeAcctOwnerFlagSecurityID = 496;
} // namespace

TfmCustType::TfmCustType(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Account Type"), QStringLiteral("&Description:"), DataInterfaceClassOf<TOrvoCustTypes>(),
                     IOrvoCustType::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmCustType"));
    edtDescription->setMaxLength(50);
    actSave->SetSecurityID(CustTypeSecurityID);
    secaAcctOwnerFlag = NewSecureAction(ActionList1, "secaAcctOwnerFlag", QStringLiteral("Acct Owner Flag"), {},
                                        CustTypeAcctOwnerFlagSecurityID);
    secaAcctOwnerFlag->setCheckable(true);
    using namespace ui::layout;
    // This creates the check box and fills chkAcctOwnerFlag, so it must come before the
    // connections below.
    Form{{Check{&chkAcctOwnerFlag, "chkAcctOwnerFlag", secaAcctOwnerFlag->text()}}}.AddTo(MainLayout());
    // The box and the action are one control: its tick is the action's, and
    // it is usable only while the action is.
    ui::Connect(chkAcctOwnerFlag, &QCheckBox::toggled, secaAcctOwnerFlag, &QAction::setChecked);
    // The two links do not run in circles, since Qt emits toggled only on a real change: ticking
    // the box checks the action, which then sets an already ticked box and stops.
    ui::Connect(secaAcctOwnerFlag, &QAction::toggled, chkAcctOwnerFlag, &QCheckBox::setChecked);
    ui::Connect(secaAcctOwnerFlag, &QAction::changed, chkAcctOwnerFlag,
            [this] { chkAcctOwnerFlag->setEnabled(secaAcctOwnerFlag->isEnabled()); });
    // The changed signal reports later changes only, so the starting state is copied once by hand.
    chkAcctOwnerFlag->setEnabled(secaAcctOwnerFlag->isEnabled());
}

void TfmCustType::Copy_(const IOrvoPersistentObject& Src)
{
    // A source that is not an account type leaves the flag as it was.
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoCustType*>(&Src))
        CopyOrvoCustType(*src, *this);
}

bool TfmCustType::GetAcctOwnerFlag() const { return chkAcctOwnerFlag->isChecked(); }
// setChecked also works on a disabled box, so the flag is shown to users who may not change it.
void TfmCustType::SetAcctOwnerFlag(bool Value) { chkAcctOwnerFlag->setChecked(Value); }

void TfmCustType::showEvent(QShowEvent* Event)
{
    TfmLookupEdit::showEvent(Event);
    edtDescription->setFocus();
}

TfmViewCustTypes::TfmViewCustTypes(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Account Types"), DataInterfaceClassOf<TOrvoCustTypes>(), FormDBEditClassOf<TfmCustType>(),
                     QStringLiteral("CustTypeID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 250},
                      {QStringLiteral("AcctOwnerFlag"), QStringLiteral("Acct Owner Flag"), 110}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewCustTypes"));
    actEditRec->SetSecurityID(CustTypeSecurityID);
    actInsertRec->SetSecurityID(CustTypeSecurityID);
}
