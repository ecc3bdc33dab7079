/*
 * The tasks report's form, filled entirely by a task search frame whose filter settings it passes
 * on to the caller.
 */
#include "fm_RptTasks.h"
#include "fr_TaskSearch.h"
#include "platform/ui/ui_Layout.h"

TfmRptTasks::TfmRptTasks(QWidget* AOwner) : TfmRPTBasic(AOwner) { Build(); }
TfmRptTasks::TfmRptTasks(QWidget* AOwner, QWidget* AParent) : TfmRPTBasic(AOwner, AParent) { Build(); }

// Shared by both constructors, so that either way of creating the form gives it the frame that
// GetTaskSearchFilterSettings relies on.
void TfmRptTasks::Build()
{
    setObjectName(QStringLiteral("fmRptTasks"));
    frTaskSearch = TfrBasic::Create<TfrTaskSearch>(this);
    using namespace ui::layout;
    Column{Item(frTaskSearch).Grow(1)}.Margins(0).AttachTo(this);
}

const IOrvoTaskSearchFilterSettings& TfmRptTasks::GetTaskSearchFilterSettings() const
{
    return frTaskSearch->GetTaskSearchFilterSettings();
}
