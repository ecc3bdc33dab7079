#pragma once
// A list window that also serves as a modal picker: whenever it is shown
// modally (its own ShowModal, the modal seam, exec) it offers Select, which
// returns the current row's ID and text; shown as a window it offers none.
//
//   std::unique_ptr<TfmViewThings> f(TfmBasic::Create<TfmViewThings>());
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetSelectedID(), f->GetSelectedText());
#include "fm_DBSearchable.h"

class QToolBar;
class QToolButton;

struct TfmDBSearchableSelectDef {
    QString TextField;
};

class TfmDBSearchableSelect : public TfmDBSearchable {
    Q_OBJECT
public:
    explicit TfmDBSearchableSelect(QWidget* AOwner = nullptr);

    virtual TfmDBSearchableSelectDef GetSelectDefinition() const = 0;

    int GetSelectedID() const { return FSelectedID; }
    void SetSelectedID(int Value)
    {
        if (Value != FSelectedID)
            FSelectedID = Value;
    }
    QString GetSelectedText() const { return FSelectedText; }
    void SetSelectedText(const QString& Value)
    {
        if (Value != FSelectedText)
            FSelectedText = Value;
    }
    using TfmDBSearchable::GetSelectedItems;
    void GetSelectedItems(TOrvoIDStringList& List);

    void FormKeyDown(QKeyEvent* Key) override;

    QToolBar* tbMain = nullptr;
    QAction* tbtSelect = nullptr;
    QAction* tbtSeparator1 = nullptr;
    QAction* tbtEdit = nullptr;
    QAction* tbtAdd = nullptr;
    QAction* tbtRefresh = nullptr;
    QAction* tbtSeparator3 = nullptr;
    QAction* tbtClose = nullptr;
    TSecureAction* actSelect = nullptr;
    QAction* miSelect = nullptr;
    QAction* miSelectSeparator = nullptr;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;
    // A picker shown modally selects the row on Enter.
    TSecureAction* EnterAction() const override;

private:
    void ArrangeSelect();
    void UpdateSelect();
    int FSelectedID = -1;
    QString FSelectedText;
};
