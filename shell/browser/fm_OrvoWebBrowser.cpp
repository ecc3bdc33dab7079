#include "fm_OrvoWebBrowser.h"
#include "fr_WebBrowser.h"
#include <QVBoxLayout>

TfmOrvoWebBrowser::TfmOrvoWebBrowser(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmOrvoWebBrowser"));
    setWindowTitle(QStringLiteral("Orvo Web Browser"));
    resize(1024, 768);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FfrWebBrowser = TfrWebBrowser::CreateWithoutName(this);
    l->addWidget(FfrWebBrowser);
}

TfmOrvoWebBrowser::~TfmOrvoWebBrowser() = default;

void TfmOrvoWebBrowser::AfterConstruction()
{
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
