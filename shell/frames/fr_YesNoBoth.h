#pragma once
// A yes / no / both choice as a three-column radio group; "Both" at start.
#include "shell/base/fr_basic.h"
#include "core/types/un_TypesEnums.h"

class TRadioGroup;

class TfrYesNoBoth : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrYesNoBoth(QWidget* AOwner = nullptr);

    TRadioGroup* rgrYesNoBoth = nullptr;

    // Index 0, 1, 2 is Yes, No, Both; any other index raises fn's conversion error.
    TOrvoYesNoBoth GetYesNoBoth() const;
    void SetYesNoBoth(TOrvoYesNoBoth Value);
};
