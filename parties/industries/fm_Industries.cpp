/*
 * Wraps the industry tree in a dialog that can be confirmed only on a stored sub-industry. Each
 * selection change in the frame calls UpdateSelect, which enables or disables Select, and the
 * action tests the same condition again before closing with mrOk. The Selected... methods only
 * forward to the frame, so the caller reads them while the dialog object still exists.
 */
#include "fm_Industries.h"
#include "fr_BaseIndustries.h"
#include "shell/base/un_SecureAction.h"

#include <QToolBar>
#include <QVBoxLayout>

TfmIndustries::TfmIndustries(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmIndustries"));
    setWindowTitle(QStringLiteral("Industries"));
    resize(420, 520);
    secaSelect = NewSecureAction(this, "secaSelect", QStringLiteral("Select"), {}, [this] {
        if (SelectedSubIndustryID() > 0)
            CloseWithResult(ui::ModalResult::mrOk);
    });
    secaCancel = NewSecureAction(this, "secaCancel", QStringLiteral("Cancel"), {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    ResourceHelper::AddActionImages(ImageList)(secaSelect, QStringLiteral("Save"))(secaCancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addActions({secaSelect, secaCancel});
    ControlBarLayout()->addWidget(tbMain);

    frIndustries = TfrBasic::Create<TfrBaseIndustries>(this);
    MainLayout()->addWidget(frIndustries);
    // Assigned once frIndustries is set, because UpdateSelect reads through it. The direct call
    // below gives Select its first state, as no selection change has reached this handler yet.
    frIndustries->OnSelectionChange = [this] { UpdateSelect(); };
    UpdateSelect();
}

// The ID is -1 for no selection, an industry or an unsaved row, so one test covers all three.
void TfmIndustries::UpdateSelect() { secaSelect->SetEnabled(SelectedSubIndustryID() > 0); }

QString TfmIndustries::SelectedIndustry() const { return frIndustries->SelectedIndustry(); }
int TfmIndustries::SelectedIndustryID() const { return frIndustries->SelectedIndustryID(); }
QString TfmIndustries::SelectedSubIndustry() const { return frIndustries->SelectedSubIndustry(); }
int TfmIndustries::SelectedSubIndustryID() const { return frIndustries->SelectedSubIndustryID(); }
void TfmIndustries::SelectSubIndystryByID(int ID) { frIndustries->SelectSubIndystryByID(ID); }
