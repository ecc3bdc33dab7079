/*
 * Wraps one browser frame in a window of its own and passes both navigation calls, with their
 * results, straight through to that frame.
 */
#include "fm_OrvoWebBrowser.h"
#include "fr_WebBrowser.h"
#include "platform/ui/ui_Layout.h"

TfmOrvoWebBrowser::TfmOrvoWebBrowser(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmOrvoWebBrowser"));
    setWindowTitle(QStringLiteral("Orvo Web Browser"));
    resize(1024, 768);
    // The frame is made with its parent: its permission step needs one.
    FfrWebBrowser = TfrWebBrowser::CreateWithoutName(this);
    using namespace ui::layout;
    Column{FfrWebBrowser}.Margins(0).AttachTo(this);
}

TfmOrvoWebBrowser::~TfmOrvoWebBrowser() = default;

void TfmOrvoWebBrowser::AfterConstruction()
{
    // The base class finishes its own step before the window is shown; the constructor itself only
    // builds the contents.
    TfmBasic::AfterConstruction();
    Show();
}

bool TfmOrvoWebBrowser::Navigate(const QString& url)
{
    return FfrWebBrowser->Navigate(url);
}

bool TfmOrvoWebBrowser::NavigateToString(const QString& AHTMLContent)
{
    return FfrWebBrowser->NavigateToString(AHTMLContent);
}
