#pragma once
// "View Services": every inbound service on the left and every outbound one
// on the right. Selecting a service ticks the services linked to it in the
// other tree; ticking or clearing a row there links or unlinks the pair in
// memory, and Save writes the difference. Edit and Add open the service form.
#include "un_ViewServices.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"

class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class TElXTreeManagePopup;
class TSecureAction;
namespace ui { class GridTreeControl; class GridRow; }

class TfmViewServices : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmViewServices(QWidget* AOwner = nullptr);
    ~TfmViewServices() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    QToolBar* tbMain = nullptr;
    ui::GridTreeControl* elxtInboundServices = nullptr;
    ui::GridTreeControl* elxtOutboundServices = nullptr;
    QSplitter* splServices = nullptr;
    QMenu* pumInbound = nullptr;
    QMenu* pumOutbound = nullptr;
    QTimer* tmrInbound = nullptr;
    QTimer* tmrOutbound = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* actInsertRec = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actEditRec = nullptr;
    TSecureAction* secActiveServicesOnly = nullptr;

    TOrvoViewServices& Model() const;
    // Which tree Edit and Add act on: the outbound one when it has the focus.
    bool OutboundFocused() const;
    // The inbound tree, the outbound tree, then the ticks for the selected
    // outbound row and those for the selected inbound row.
    void FillTrees();

protected:
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillTree(ui::GridTreeControl* Tree, const TOrvoViewServiceItemList& Services, bool Outbound);
    void TickLinkedTo(ui::GridTreeControl* Selected);
    void RowTicked(ui::GridTreeControl* Tree, ui::GridRow* Row);
    void LoadServices();
    void Refresh();
    void EditRec();
    void InsertRec();

    mutable std::unique_ptr<TOrvoViewServices> FViewServices;
    TImageList FImages;
    bool FFilling = false;
    bool FOutboundFocused = false;
};
