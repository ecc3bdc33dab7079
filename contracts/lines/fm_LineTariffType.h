#pragma once
// "Line Tariff Type": one tariff period of a line (tariff type, activation and
// optional disconnection, to the second). The tariff type of a stored period
// cannot be changed; Save is enabled once a tariff type is chosen.
//
//   auto* f = TfmBasic::Create<TfmLineTariffType>();
//   f->SetServiceID(inServiceID);     // the picker's filter
//   f->SetTariffTypeIDOutbound(-1);
//   f->SetDataMode(TUpdateKind::ukInsert);
//   if (ui::ShowModal(*f) == ui::ModalResult::mrOk) use(f->GetActiveDateOutbound(), ...);
#include "core/data/dm_Data.h"
#include "core/domain/un_NullDateTime.h"
#include "shell/base/fm_BasicEdit.h"

class TkvxLabelEditButtonXID;
class TSecureAction;
namespace ui { class NullDateTimePicker; }

class TfmLineTariffType : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmLineTariffType(QWidget* AOwner = nullptr);

    // The activation picker (never null) and the disconnection picker (null
    // while unticked), milliseconds cleared.
    INullDateTimePtr GetActiveDateOutbound() const;
    void SetActiveDateOutbound(const INullDateTimePtr& Value);
    INullDateTimePtr GetDisconDateOutbound() const;
    void SetDisconDateOutbound(const INullDateTimePtr& Value);
    int GetTariffTypeIDOutbound() const;
    // Save is enabled exactly when the ID is not -1.
    void SetTariffTypeIDOutbound(int Value);
    QString GetTariffTypeOutbound() const;
    void SetTariffTypeOutbound(const QString& Value);
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    TUpdateKind GetDataMode() const { return FDataMode; }
    void SetDataMode(TUpdateKind Value) { FDataMode = Value; }
    // The tariff type may be chosen only for a period not yet stored.
    void SetID(int Value) override;

    // The picker of the service's tariff types; on OK its ID and text are taken.
    void ChooseTariffType();

    TkvxLabelEditButtonXID* lebTariffType = nullptr;
    ui::NullDateTimePicker* dtpActivated = nullptr;
    ui::NullDateTimePicker* dtpDisconnected = nullptr;
    TSecureAction* actChooseTariffType = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    mutable INullDateTimePtr FActiveDateOutbound, FDisconDateOutbound;
    int FServiceID = -1;
    TUpdateKind FDataMode = TUpdateKind::ukInsert;
};
