#pragma once
// "View Services/Tariff Types": which tariff types each service may use. Pick
// a direction and a service on the left, tick its tariff types on the right;
// the ticks change the links in memory and Save writes their difference.
// Edit and Add open the tariff type form or the service form, whichever list
// was last clicked.
#include "un_ServiceTariffTypeLinks.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolBar;
class QToolButton;
class TRadioGroup;
class TSecureAction;

class TfmViewServiceTariffType : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmViewServiceTariffType(QWidget* AOwner = nullptr);
    ~TfmViewServiceTariffType() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    QToolBar* tbMain = nullptr;
    TRadioGroup* rgDirection = nullptr;
    QCheckBox* chkTariffTypeFilter = nullptr;
    QLineEdit* edtTariffTypeFilter = nullptr;
    QToolButton* btnClearFilter = nullptr;
    TRadioGroup* rgActive = nullptr;
    QGroupBox* gbServices = nullptr;
    QListWidget* lbServices = nullptr;
    QGroupBox* gbTariffTypes = nullptr;
    QListWidget* clbTariffTypes = nullptr;
    QMenu* pumLists = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actEdit = nullptr;
    TSecureAction* actAdd = nullptr;

    TOrvoViewServiceTariffType& Model() { return FModel; }
    // The services list when Inbound is chosen, else the outbound one.
    bool ShowsInbound() const;
    // Remembers the services list or the tariff type list as the one Edit
    // and Add act on (what a click on a list does).
    void SetTariffTypesFocused(bool Value) { FTariffTypesFocused = Value; }
    bool TariffTypesFocused() const { return FTariffTypesFocused; }
    // The lists as chosen and filtered, keeping both list positions, then the ticks.
    void FillLists();

protected:
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int SelectedServiceID() const;
    void SetTicks();
    void TariffTypeTicked(QListWidgetItem* Item);
    void LoadLists();
    void Refresh();
    void EditRecord(bool New);

    TImageList FImages;
    TOrvoViewServiceTariffType FModel;
    bool FFilling = false;
    bool FTariffTypesFocused = false;
};
