#pragma once
// "Mass update Sales Indicator": chooses the sales indicator the customers
// selected in the workbench's list shall get; clearing the choice gives -1
// (no indicator). The dialog changes nothing itself:
//
//   std::unique_ptr<TfmCustMassUpdatesSalesIndicators> f(TfmBasic::Create<TfmCustMassUpdatesSalesIndicators>());
//   if (f->ShowModal() == ui::ModalResult::mrOk)
//       ... f->GetSalesIndicatorId() for each selected customer
#include "shell/base/fm_BasicEdit.h"
#include "core/types/un_Types.h"

#include <QColor>
#include <QList>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QToolButton;

class TfmCustMassUpdatesSalesIndicators : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmCustMassUpdatesSalesIndicators(QWidget* AOwner = nullptr);
    ~TfmCustMassUpdatesSalesIndicators() override;

    // The indicator at the combo's position; -1 when none is chosen.
    int GetSalesIndicatorId() const;
    // -1 clears the choice; an ID no entry carries chooses nothing.
    void SetSalesIndicatorId(int Value);
    // The combo's own background colour.
    QColor GetSalesIndicatorColour() const;

    QLabel* lblSalesIndicator = nullptr;
    QComboBox* cboSalesIndicator = nullptr;
    QToolButton* btnClear = nullptr;
    QAction* miUnlockSearchAllButton = nullptr;

protected:
    void AfterConstruction() override;

private:
    // "select*from dbo.SalesIndicator order by seq", read once per dialog.
    const QList<TSalesIndicator>& GetSalesIndicatorList();
    std::optional<QList<TSalesIndicator>> FSalesIndicatorList;
};
