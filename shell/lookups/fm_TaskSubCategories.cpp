/*
 * Provides the edit form for a task subcategory and the list that maintains them. The form loads
 * the categories once in InitControls and from then on translates between a category ID and a
 * combo position through FCategories, so the list and the combo must keep the same order. The list
 * window searches by the titles of its first two columns, which GetDBSearchColumn turns into
 * qualified database columns.
 */
#include "fm_TaskSubCategories.h"
#include "shell/frames/un_GridCellText.h"
#include "un_LookupMembers.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

TfmTaskSubCategory::TfmTaskSubCategory(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmTaskSubCategory"));
    setWindowTitle(QStringLiteral("Task Subcategory"));
    using namespace ui::layout;
    Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(100).MinWidth(300)},
         {"Category:", Combo{&cboTaskCategory, "cboTaskCategory"}},
         {Check{&chkSystemUse, "chkSystemUse", "System Use:"}.TextLeft()},
         {Check{&chkDeprecated, "chkDeprecated", "Not used any more?"}.TextLeft()}}
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmTaskSubCategory::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoTaskSubCategories>(), IOrvoTaskSubcategory::IID};
}

void TfmTaskSubCategory::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // Only a source that is a subcategory brings its own fields; another kind gets the base copy
    // alone.
    if (const auto* src = dynamic_cast<const IOrvoTaskSubcategory*>(&Src))
        CopyOrvoTaskSubcategory(*src, *this);
}

// Creates the list on first use. The ID getter and setter test FCategories directly instead, so
// they treat a list that was not loaded as having no match.
TOrvoIDStringList& TfmTaskSubCategory::Categories()
{
    if (!FCategories)
        FCategories = std::make_unique<TOrvoIDStringList>();
    return *FCategories;
}

void TfmTaskSubCategory::InitControls()
{
    TfmBasicDBEdit::InitControls();
    {
        // The front is needed only while loading and is destroyed at the end of this block; the ID
        // list stays with the form.
        TOrvoTaskCategories categories;
        categories.GetEntities(Categories());
    }
    // Fills the combo from the list, so that a combo index is also an index into FCategories.
    // Sorting or adding to the combo alone would make GetCategoryID return the wrong ID.
    Categories().AssignTo(*cboTaskCategory);
}

int TfmTaskSubCategory::GetCategoryID() const
{
    const int index = cboTaskCategory->currentIndex();
    // Gives -1 when nothing is selected, when no list was loaded, or when the index lies beyond
    // the list.
    if (index < 0 || !FCategories || index >= FCategories->Count())
        return -1;
    return FCategories->GetObjectID(index);
}

void TfmTaskSubCategory::SetCategoryID(int Value)
{
    // An unknown ID or a failed lookup clears the selection instead of stopping the load of the
    // record; GetCategoryID then returns -1. InitControls must have run first, or no ID can be
    // found.
    int index = -1;
    try {
        if (FCategories)
            index = FCategories->GetIndexOfID(Value);
    } catch (const std::exception&) {
        index = -1;
    }
    // An index past the end of the combo counts as no selection.
    cboTaskCategory->setCurrentIndex(index < cboTaskCategory->count() ? index : -1);
}

QString TfmTaskSubCategory::GetDescription() const { return edtDescription->text(); }
void TfmTaskSubCategory::SetDescription(const QString& Value) { edtDescription->setText(Value); }
bool TfmTaskSubCategory::GetSystemUse() const { return chkSystemUse->isChecked(); }
void TfmTaskSubCategory::SetSystemUse(bool Value) { chkSystemUse->setChecked(Value); }
bool TfmTaskSubCategory::GetDeprecated() const { return chkDeprecated->isChecked(); }
void TfmTaskSubCategory::SetDeprecated(bool Value) { chkDeprecated->setChecked(Value); }

TfmViewTaskSubCategories::TfmViewTaskSubCategories(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewTaskSubCategories"));
    setWindowTitle(QStringLiteral("Task Subcategories"));
    resize(640, 480);
    SetGridCellText(dbgView, [](const QString& Field, const QModelIndex& Index, const QString& Shown) {
        if (Field.compare(QLatin1String("Deprecated"), Qt::CaseInsensitive) != 0)
            return Shown;
        // Reads the raw value through the edit role, so the answer does not depend on how the grid
        // words a boolean.
        return Index.data(Qt::EditRole).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    });
}

void TfmViewTaskSubCategories::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    // The maintenance list shows the system's own sub-categories too.
    static_cast<TOrvoTaskSubCategories*>(DataModule())->SetViewSystemUse(true);
}

TfmDBSearchableDef TfmViewTaskSubCategories::GetDefinition() const
{
    // AfterConstruction casts the data module to TOrvoTaskSubCategories without a check, so the
    // front class named here must stay that type or derive from it.
    return {DataInterfaceClassOf<TOrvoTaskSubCategories>(), FormDBEditClassOf<TfmTaskSubCategory>(),
            QStringLiteral("TaskSubCategoryID")};
}

TfmDBSearchableSelectDef TfmViewTaskSubCategories::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewTaskSubCategories::GetGridColumns() const
{
    // The order matters: InitSearchColumns takes the first two entries as the searchable ones.
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 250},
            {QStringLiteral("CatDesc"), QStringLiteral("Category"), 200},
            {QStringLiteral("Deprecated"), QStringLiteral("Not used any more?"), 120}};
}

void TfmViewTaskSubCategories::InitSearchColumns()
{
    const std::vector<TDBGridColumn> columns = GetGridColumns();
    // Set before the base call so that the base finds the list in place. The "Not used any more?"
    // column is left out of the search.
    GetUseTheseSearchColumns() = QStringList{columns[0].Title, columns[1].Title};
    TfmDBSearchableSelect::InitSearchColumns();
}

QString TfmViewTaskSubCategories::GetDBSearchColumn() const
{
    // The accessor is not const, hence the cast; the list is only read here.
    const QStringList& offered = const_cast<TfmViewTaskSubCategories*>(this)->GetUseTheseSearchColumns();
    const QString caption = GetSearchColumn();
    // Both tables have a Description column, so the prefix tells them apart: the caption
    // "Description" gives TSC.Description and "Category" gives TC.Description.
    if (offered.size() > 0 && caption == offered[0])
        return QStringLiteral("TSC.Description");
    if (offered.size() > 1 && caption == offered[1])
        return QStringLiteral("TC.Description");
    // A caption that matches neither title yields an empty name.
    return QString();
}
