/*
 * Edits one required stock entry in a modal dialog whose controls are the storage behind the
 * IOrvoServiceRequiredStock getters and setters. Edit copies the caller's entry in through Assign,
 * shows the dialog and copies the values back on OK. FKept holds the entry as last assigned, which
 * is what Undo returns to.
 */
#include "fm_ServiceStock.h"
#include "core/domain/un_Exceptions.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QSpinBox>
#include <QToolBar>
#include <memory>

TfmServiceStock::TfmServiceStock(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmServiceStock"));
    setWindowTitle(QStringLiteral("Stock assignable to lines with this inbound service"));
    actPreview->SetVisible(false);
    // The separator before the preview button goes with it.
    const QList<QAction*> bar = tbMain->actions();
    // Starts at 1 because each step looks at the action to the left of the current one.
    for (int i = 1; i < bar.size(); ++i)
        if (bar[i] == tbtPreview->defaultAction() && bar[i - 1]->isSeparator())
            bar[i - 1]->setVisible(false);
    // Undo passes a temporary copy, because Assign writes to FKept while it reads from its source.
    actUndo->OnExecute = [this](TSecureAction&) { Assign(TOrvoServiceRequiredStock(FKept)); };
    using namespace ui::layout;
    Column{Widget<TkvxLabelEditButtonXID>{&lebStock, "lebStock"}.MinWidth(360),
           Form{{"Min Required:", Spin{&speMinRequired, "speMinRequired"}.Range(0, 9999)},
                {"Max Allowed:", Spin{&speMaxAllowed, "speMaxAllowed"}.Range(0, 9999)}}}
        .AddTo(MainLayout());
    lebStock->LabelControl().SetCaption(QStringLiteral("Stock: "));
    lebStock->EditControl().SetReadOnly(true);
    lebStock->ButtonControl().SetCaption(QStringLiteral("..."));
    lebStock->OnButtonClick = [this](QObject*) { PickStock(); };
}

bool TfmServiceStock::Edit(QWidget* Owner, IOrvoServiceRequiredStock& Stock)
{
    std::unique_ptr<TfmServiceStock> dialog(TfmBasic::Create<TfmServiceStock>(Owner));
    dialog->Assign(Stock);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return false;
    // The dialog is itself a stock entry, so this reads the values from its controls. On any other
    // result the caller's entry is left untouched.
    Stock.Assign(*dialog);
    return true;
}

int TfmServiceStock::GetStockID() const { return lebStock->GetID(); }
void TfmServiceStock::SetStockID(int Value) { lebStock->SetID(Value); }
QString TfmServiceStock::GetStockDescr() const { return lebStock->EditControl().GetText(); }
void TfmServiceStock::SetStockDescr(const QString& Value) { lebStock->EditControl().SetText(Value); }
int TfmServiceStock::GetMinRequired() const { return speMinRequired->value(); }
void TfmServiceStock::SetMinRequired(int Value) { speMinRequired->setValue(Value); }
int TfmServiceStock::GetMaxAllowed() const { return speMaxAllowed->value(); }
void TfmServiceStock::SetMaxAllowed(int Value) { speMaxAllowed->setValue(Value); }

void TfmServiceStock::Assign(const IOrvoServiceRequiredStock& Source)
{
    FKept.Assign(Source);
    SetStockID(Source.GetStockID());
    SetStockDescr(Source.GetStockDescr());
    SetMinRequired(Source.GetMinRequired());
    SetMaxAllowed(Source.GetMaxAllowed());
}

void TfmServiceStock::Save()
{
    // An ID below 1 counts as no stock type. Equal limits pass: 3 and 3 is accepted, 4 and 3 is
    // refused. Both checks come before the inherited Save, so a refused entry does not reach it.
    if (GetStockID() < 1)
        throw EOrvoException(NoStockText);
    if (GetMinRequired() > GetMaxAllowed())
        throw EOrvoException(MinAboveMaxText);
    TfmBasicEdit::Save();
}

void TfmServiceStock::PickStock()
{
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>(this));
    if (stocks->ShowModal() != ui::ModalResult::mrOk)
        return;
    // ID and description are set together so that the text shown belongs to the stored ID.
    SetStockID(stocks->GetSelectedID());
    SetStockDescr(stocks->GetSelectedText());
}
