#pragma once
// The holiday name editor and the holiday name list (also the name picker
// of the holiday editor).
#include "un_HolidayDescriptions.h"
#include "shell/lookups/fm_Lookup.h"

class TfmHolidayDescription : public TfmLookupEdit, public virtual IOrvoHolidayDescription {
    Q_OBJECT
public:
    explicit TfmHolidayDescription(QWidget* AOwner = nullptr);
    // Shown and handed back without surrounding blanks.
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
};

class TfmViewHolidayDescriptions : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewHolidayDescriptions(QWidget* AOwner = nullptr);
};
