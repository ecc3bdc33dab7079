/*
 * Builds a radio group and translates between its item index and TOrvoYesNoBoth through a pair of
 * fn conversions, so the selected radio button is the only state.
 */
#include "fr_YesNoBoth.h"
#include "core/controls/un_RadioGroup.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"

#include <QBoxLayout>

TfrYesNoBoth::TfrYesNoBoth(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frYesNoBoth"));
    using namespace ui::layout;
    Column{Widget{&rgrYesNoBoth, "rgrYesNoBoth"}.Setup([](TRadioGroup& Radio) {
        Radio.setTitle(QStringLiteral("Caption"));
        // The order fixes the index: Yes is 0, No is 1 and Both is 2, which GetYesNoBoth and the
        // SetItemIndex(2) below rely on.
        for (const char* text : {"Yes", "No", "Both"})
            Radio.Items().Add(QLatin1String(text));
        Radio.ItemsChanged();
        Radio.SetItemIndex(2);
        // Three columns: the three choices side by side.
        if (auto* box = qobject_cast<QBoxLayout*>(Radio.layout()))
            box->setDirection(QBoxLayout::LeftToRight);
    })}
        .Margins(0)
        .AttachTo(this);
}

TOrvoYesNoBoth TfrYesNoBoth::GetYesNoBoth() const { return fn::IntToYesNoBoth(rgrYesNoBoth->ItemIndex()); }

void TfrYesNoBoth::SetYesNoBoth(TOrvoYesNoBoth Value) { rgrYesNoBoth->SetItemIndex(fn::YesNoBothToInt(Value)); }
