#pragma once
// The picker of a dialling country for the telephone-number entry: the
// countries with their international dialling codes. The selected ID is the
// dialling code itself (27), the selected text the country's name. Nothing is
// edited from here.
#include "shell/base/fm_DBSearchableSelect.h"

class TOrvoLocations;

class TfmViewCountriesForTelNo : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewCountriesForTelNo(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    // Lists the countries whose chosen column matches the text as typed; a
    // text shorter than the minimum search length stops it without a word.
    void RefreshData() override;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;

private:
    TOrvoLocations& Locations() const;
};
