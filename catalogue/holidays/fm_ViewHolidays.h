#pragma once
// "Holidays": the holiday list, a child of the main window. Its filters are a
// year (ticked: that year only, else every year) and a country ("<all>", or
// one of the countries with ID 1 or 2, starting on the workstation's default
// country); the search controls are not used. The two country columns show
// only for "<all>". A holiday opened from the list is prepared with today's
// day and month in the list's year, which a new holiday shows; a year without
// today's 29 February refuses the new holiday with a message.
#include "un_Holidays.h"
#include "shell/base/fm_DBSearchableSelect.h"

#include "platform/ui/ui_ItemViews.h"
#include <QStyledItemDelegate>

class QLabel;
class TfrSelectFromComboBox;
namespace ui { class NullDateTimePicker; }

// Draws a grid column's cells centred.
class TCentredColumnDelegate : public ui::TextCellDelegate {
    Q_OBJECT
public:
    using ui::TextCellDelegate::TextCellDelegate;
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

class TfmViewHolidays : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewHolidays(QWidget* AOwner = nullptr);

    QLabel* lblYear = nullptr;
    ui::NullDateTimePicker* dtpYear = nullptr;
    TfrSelectFromComboBox* frCountry = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    // No search column: the list is filtered by year and country only.
    QString GetDBSearchColumn() const override { return {}; }
    void RefreshData() override;

    // The chosen country's ID, -1 for "<all>" (the selector fills first).
    int GetCountryID() const;
    TOrvoHolidays& Holidays() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PrepareEditForm(TfmBasicDBEdit& Form);
    // Keeps the year part selected for typing over.
    void QueueYearSelection();
};
