/*
 * Lets the user choose one model from a drop-down list and closes with mrOk or mrCancel; the merge
 * itself is left to the caller. SetModels fills the combo box and FModels in step, so a position
 * in one is the same position in the other. The caller reads GetSelectedModelID after the dialog
 * closes.
 */
#include "fm_MergePABXModels.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

TfmMergePABXModels::TfmMergePABXModels(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmMergePABXModels"));
    setWindowTitle(QStringLiteral("Merge PABX Models"));
    // Checks the choice again when triggered, so mrOk is not returned without a model. The combo
    // box is created further down, which is fine because this body runs only on a trigger.
    secaMerge = NewSecureAction(this, "secaMerge", QStringLiteral("Merge"), {}, [this] {
        if (GetSelectedModelID() != -1)
            CloseWithResult(ui::ModalResult::mrOk);
    });
    secaCancel = NewSecureAction(this, "secaCancel", QStringLiteral("Cancel"), {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    ResourceHelper::AddActionImages(ImageList)(secaMerge, QStringLiteral("Save"))(secaCancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addActions({secaMerge, secaCancel});
    ControlBarLayout()->addWidget(tbMain);

    using namespace ui::layout;
    Column{Label{&lblMaster, "lblMaster", "Please select MASTER PABX model to merge into: "}.Buddy(&cboModels),
           Combo{&cboModels, "cboModels"}.MinWidth(300)}
        .AddTo(MainLayout());
    ui::Connect(cboModels, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { UpdateMerge(); });
    // Nothing has changed in the combo box yet, so the first state of Merge is set by hand.
    UpdateMerge();
}

void TfmMergePABXModels::SetModels(const TOrvoIDStringList& Models)
{
    FModels.Clear();
    cboModels->clear();
    for (int i = 0; i < Models.Count(); ++i) {
        FModels.Add(Models.GetDescriptionValue(i), Models.GetObjectID(i));
        cboModels->addItem(Models.GetDescriptionValue(i));
    }
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the user
    // choose the master deliberately.
    cboModels->setCurrentIndex(-1);
    UpdateMerge();
}

int TfmMergePABXModels::GetSelectedModelID() const
{
    const int index = cboModels->currentIndex();
    // With the third entry chosen, index is 2 and the ID at position 2 of FModels is returned; an
    // index outside the list gives -1.
    return index < 0 || index >= FModels.Count() ? -1 : FModels.GetObjectID(index);
}

void TfmMergePABXModels::UpdateMerge() { secaMerge->SetEnabled(cboModels->currentIndex() >= 0); }
