#pragma once
// "Service Group": the editor of one service group. The lease count and the
// allocation type belong to outbound groups only and show while "&Inbound:"
// is unticked; an existing group's allocation type may be changed only with
// the permission of secaAllowChangeAllocationType.
#include "un_ServiceGroups.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TfmServiceGroup : public TfmBasicDBEdit, public virtual IOrvoServiceGroup {
    Q_OBJECT
public:
    explicit TfmServiceGroup(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QCheckBox* chkInbound = nullptr;
    QWidget* pnlLeaseCount = nullptr;
    QSpinBox* speDefaultLeasecount = nullptr;
    QLabel* lblDefaultAllocateType = nullptr;
    QComboBox* cboDefaultAllocateType = nullptr;
    TSecureAction* secaAllowChangeAllocationType = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void SetID(int Value) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    bool GetInbound() const override;
    void SetInbound(bool Value) override;
    int GetDefaultLeasecount() const override;
    void SetDefaultLeasecount(int Value) override;
    TContractAllocType GetDefaultAllocateType() const override;
    void SetDefaultAllocateType(TContractAllocType Value) override;
    QString GetDefaultAllocateTypeDescr() const override { return FDefaultAllocateTypeDescr; }
    void SetDefaultAllocateTypeDescr(const QString& Value) override { FDefaultAllocateTypeDescr = Value; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ShowOutboundDefaults();

    QString FDefaultAllocateTypeDescr;
};
