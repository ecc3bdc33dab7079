/*
 * Hosts the industry editor edge to edge in a window of its own.
 */
#include "fm_IndustriesEdit.h"
#include "fr_Industries.h"
#include "platform/ui/ui_Layout.h"

TfmIndustriesEdit::TfmIndustriesEdit(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmIndustriesEdit"));
    setWindowTitle(QStringLiteral("Industries and Sub-industries"));
    resize(480, 560);
    frIndustries = TfrBasic::Create<TfrIndustries>(this);
    ui::layout::Column{frIndustries}.Margins(0).AttachTo(this);
}

TfmIndustriesEdit::~TfmIndustriesEdit()
{
    // Deleted here, the frame goes while its window is still a complete TfmIndustriesEdit.
    delete frIndustries;
    frIndustries = nullptr;
}
