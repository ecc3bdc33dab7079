#include "fr_YesNoBoth.h"
#include "core/controls/un_RadioGroup.h"
#include "core/functions/un_functions.h"

#include <QVBoxLayout>

TfrYesNoBoth::TfrYesNoBoth(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frYesNoBoth"));
    rgrYesNoBoth = new TRadioGroup(this);
    rgrYesNoBoth->setObjectName(QStringLiteral("rgrYesNoBoth"));
    rgrYesNoBoth->setTitle(QStringLiteral("Caption"));
    rgrYesNoBoth->Items().Add(QStringLiteral("Yes"));
    rgrYesNoBoth->Items().Add(QStringLiteral("No"));
    rgrYesNoBoth->Items().Add(QStringLiteral("Both"));
    rgrYesNoBoth->ItemsChanged();
    rgrYesNoBoth->SetItemIndex(2);
    // Three columns: the three choices side by side.
    if (auto* box = qobject_cast<QBoxLayout*>(rgrYesNoBoth->layout()))
        box->setDirection(QBoxLayout::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rgrYesNoBoth);
}

TOrvoYesNoBoth TfrYesNoBoth::GetYesNoBoth() const { return fn::IntToYesNoBoth(rgrYesNoBoth->ItemIndex()); }

void TfrYesNoBoth::SetYesNoBoth(TOrvoYesNoBoth Value) { rgrYesNoBoth->SetItemIndex(fn::YesNoBothToInt(Value)); }
