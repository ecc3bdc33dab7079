#pragma once
// A frame that narrows a task search by office, department and person, by
// category and sub-category (a check-box tree loaded as the user opens it)
// and by a From/To date range; hosts read the choice through
// IOrvoTaskSearchFilterSettings.
#include "core/domain/un_NullDateTime.h"
#include "shell/base/fr_basic.h"

#include <QString>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TElDTPNullDateTime;
namespace ui {
class NullDateTimePicker;
}

class IOrvoTaskSearchFilterSettings {
public:
    virtual ~IOrvoTaskSearchFilterSettings() = default;
    virtual QString GetSelectedCategories() const = 0;
    virtual QString GetSelectedSubCategories() const = 0;
    virtual QString GetSelectedOffices() const = 0;
    virtual QString GetSelectedDepartments() const = 0;
    virtual QString GetSelectedTaskOwners() const = 0;
    virtual INullDateTimePtr GetFromDT() const = 0;
    virtual INullDateTimePtr GetToDT() const = 0;
};

class TfrTaskSearchFilter : public TfrBasic, public IOrvoTaskSearchFilterSettings {
    Q_OBJECT
public:
    explicit TfrTaskSearchFilter(QWidget* AOwner = nullptr);
    ~TfrTaskSearchFilter() override;

    // The root node alone, and last week (Monday 00:00 to Sunday's end by the
    // server's date).
    void Clear();

    // Per level: "*" when every loaded item of the level is checked (or, not
    // opened, when the level above is chosen); else the IDs of its checked
    // and partly checked items joined by commas; empty when none is.
    QString GetSelectedCategories() const override;
    QString GetSelectedSubCategories() const override;
    QString GetSelectedOffices() const override;
    QString GetSelectedDepartments() const override;
    QString GetSelectedTaskOwners() const override;
    INullDateTimePtr GetFromDT() const override;
    INullDateTimePtr GetToDT() const override;

    // The tagged text of the whole tree; empty when the tree is empty.
    QString GetFilterAsXml() const;

    QTreeWidget* AnElTree = nullptr;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;

private:
    void ItemChanged(QTreeWidgetItem* Item);
    void ItemExpanded(QTreeWidgetItem* Item);
    QString SelectedOfLevel(const QString& TagName) const;

    std::shared_ptr<TElDTPNullDateTime> FFromDT;
    std::shared_ptr<TElDTPNullDateTime> FToDT;
    bool FChecking = false;
};
