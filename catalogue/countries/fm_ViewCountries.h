#pragma once
// "View Countries": the country list, also the country picker of the forms
// that refer to a country (its selected ID and description). The VAT column
// is drawn by the form: "#,##0.00", right-aligned 2 pixels from the cell's
// right edge, centred vertically.
#include "un_Countries.h"
#include "shell/base/fm_DBSearchableSelect.h"

class TfmViewCountries : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewCountries(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // The text a cell of the list shows (the VAT as the form draws it).
    QString CellText(int Row, const QString& FieldName) const;
};
