#pragma once
// The PTT list, also the PTT picker of the tariff type editor.
#include "un_PTTs.h"
#include "shell/lookups/fm_Lookup.h"

class TfmViewPTTs : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewPTTs(QWidget* AOwner = nullptr);

protected:
    // The list shows the country too, but is searched by the description only.
    void InitSearchColumns() override;
};
