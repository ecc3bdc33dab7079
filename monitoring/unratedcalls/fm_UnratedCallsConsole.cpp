/*
 * Builds a plain window with one frame filling it to the edges. Filters, buttons and loading
 * belong to the frame, so the window only sets its title and size.
 */
#include "fm_UnratedCallsConsole.h"
#include "fr_UnratedCallsConsole.h"

#include <QVBoxLayout>

TfmUnratedCallsConsole::TfmUnratedCallsConsole(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmUnratedCallsConsole"));
    setWindowTitle(QStringLiteral("Unratable and Unrated Calls Console"));
    resize(1000, 640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    frUnratedCallsConsole = TfrBasic::Create<TfrUnratedCallsConsole>(this);
    column->addWidget(frUnratedCallsConsole);
}
