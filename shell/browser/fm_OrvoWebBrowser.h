#pragma once
// A stand-alone window with one embedded browser frame; shown as soon as it
// is made, it frees itself when closed.
//   auto* w = TfmBasic::Create<TfmOrvoWebBrowser>();
//   w->Navigate(url);
#include "shell/base/fm_Basic.h"

class TfrWebBrowser;

class TfmOrvoWebBrowser : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmOrvoWebBrowser(QWidget* AOwner = nullptr);
    ~TfmOrvoWebBrowser() override;

    bool Navigate(const QString& url);
    bool NavigateToString(const QString& AHTMLContent);

    TfrWebBrowser* FfrWebBrowser = nullptr;

protected:
    void AfterConstruction() override;
};
