#pragma once
// "VAS Contract Tariff Type": adds or edits one value-added-service period of
// a contract (tariff type, its group and the dates). It stores nothing: the
// contract form copies the result into its VAS list.
//
//   std::unique_ptr<TfmVASContractTariffType> d(TfmBasic::Create<TfmVASContractTariffType>());
//   d->SetServiceID(serviceID);
//   d->SetDataMode(TUpdateKind::ukInsert);
//   if (d->ShowModal() == ui::ModalResult::mrOk) use(d->GetVASTariffTypeIDOutbound(), d->GetVASActiveDateOutbound());
#include "core/data/dm_Data.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_BasicEdit.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace ui { class NullDateTimePicker; }

class TfmVASContractTariffType : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmVASContractTariffType(QWidget* AOwner = nullptr);

    QString GetVASTariffTypeOutbound() const;
    void SetVASTariffTypeOutbound(const QString& Value);
    int GetVASTariffTypeIDOutbound() const { return FVASTariffTypeIDOutbound; }
    // Save is enabled only with a tariff type, the picker only without one.
    void SetVASTariffTypeIDOutbound(int Value);
    INullDateTimePtr GetVASActiveDateOutbound() const { return FActiveDate; }
    void SetVASActiveDateOutbound(const INullDateTimePtr& Value) { FActiveDate->Assign(Value); }
    INullDateTimePtr GetVASDisconDateOutbound() const { return FDisconDate; }
    void SetVASDisconDateOutbound(const INullDateTimePtr& Value) { FDisconDate->Assign(Value); }
    // -1 when the drop-down shows no group.
    int GetVasTariffTypeGroup() const;
    void SetVasTariffTypeGroup(int Value);
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    TUpdateKind GetDataMode() const { return FDataMode; }
    // The picker, the group and the tariff type edit only when adding.
    void SetDataMode(TUpdateKind Value);
    const TOrvoIDStringList& TariffTypeGroups() const { return FGroups; }

    QLineEdit* edtTariffType = nullptr;
    QPushButton* btnTariffType = nullptr;
    QComboBox* cboTariffTypeGroup = nullptr;
    ui::NullDateTimePicker* dtpActivated = nullptr;
    ui::NullDateTimePicker* dtpDisconnected = nullptr;
    TSecureAction* actTariffType = nullptr;

private:
    void ChooseTariffType();
    void UpdateActions();

    int FServiceID = -1;
    int FVASTariffTypeIDOutbound = -1;
    TUpdateKind FDataMode = TUpdateKind::ukModify;
    TOrvoIDStringList FGroups;
    INullDateTimePtr FActiveDate;
    INullDateTimePtr FDisconDate;
};
