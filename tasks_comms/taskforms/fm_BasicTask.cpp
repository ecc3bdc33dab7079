/*
 * Lets a form act as the task it edits: subject, note, category and sub-category live in controls,
 * the other values in fields. Copy_ brings a source task in and, for one with ID -1, lays the
 * new-task defaults over it. The two drop-downs depend on each other: SetSubCategoryID looks up
 * the category, SetCategoryID loads that category's list, and only then can the sub-category be
 * selected. FFillingCategories silences the category box's handler while code changes the box.
 */
#include "fm_BasicTask.h"
#include "un_TaskFormSeams.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/ui/ui_Layout.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/lookups/un_TaskSubCategories.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Used as a pair: company 8 leads to sub-category 48, both in the new-task defaults and when a
// first customer is set.
constexpr int SpecialCompanyID = 8;
constexpr int SpecialSubCategoryID = 48;
} // namespace

TfmBasicTask::TfmBasicTask(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmBasicTask"));
    setWindowTitle(QStringLiteral("Quick Note"));
    using namespace ui::layout;
    Column{Group{"  General Information  ",
                 Form{{"Subject:", Edit{&edtSubject, "edtSubject"}.MaxLength(50).MinWidth(300)},
                      {"Creator's Note:", Memo{&memCreatorNote, "memCreatorNote"}},
                      {Check{&chkWordWrap, "chkWordWrap", "Word Wrap?"}}}},
           Group{"  Categories  ", Form{{"Category:", Combo{&cbxCategory, "cbxCategory"}},
                                        {"Subcategory:", Combo{&cbxSubCategory, "cbxSubCategory"}}}}}
        .AddTo(MainLayout());
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    memCreatorNote->setFont(fixed);
    memCreatorNote->setLineWrapMode(QPlainTextEdit::NoWrap);
    memCreatorNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memCreatorNote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::Connect(chkWordWrap, &QCheckBox::toggled, this, [this](bool On) {
        memCreatorNote->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memCreatorNote->setHorizontalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        memCreatorNote->setVerticalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });
    ui::Connect(cbxCategory, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // SetCategoryID changes the box under this flag and loads the sub-categories itself, so
        // without the check they would be loaded twice.
        if (FFillingCategories)
            return;
        // Index -1, nothing chosen, becomes category -1, for which LoadSubCategories leaves the
        // list empty.
        FCategoryID = Index >= 0 && Index < FCategories.Count() ? FCategories.GetObjectID(Index) : -1;
        LoadSubCategories(FCategoryID);
    });
}

TfmBasicDBEditDef TfmBasicTask::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoTasks>(), IOrvoTask::IID};
}

int TfmBasicTask::CurrentUserID()
{
    const IOrvoPersistentObjectPtr user = OrvoGlobals().DBOrvo().getCurrentUser();
    return user ? user->GetID() : -1;
}

void TfmBasicTask::InitControls()
{
    TfmBasicDBEdit::InitControls();
    LoadCategories();
}

void TfmBasicTask::LoadCategories()
{
    TOrvoTaskCategories categories;
    categories.SetSearchText(QStringLiteral("%"));
    FCategories.Clear();
    categories.GetEntities(FCategories);
    // Refilling the box can move its index; without the flag the handler would overwrite
    // FCategoryID, which is still needed below to find the row.
    FFillingCategories = true;
    FCategories.AssignTo(*cbxCategory);
    cbxCategory->setCurrentIndex(FCategories.GetIndexOfID(FCategoryID));
    FFillingCategories = false;
}

void TfmBasicTask::LoadSubCategories(int CategoryID)
{
    const int current = FSubCategoryID;
    FSubCategories.Clear();
    if (CategoryID != -1) {
        TOrvoTaskSubCategories subCategories;
        subCategories.SetCategoryID(CategoryID);
        subCategories.SetViewSystemUse(GetID() != -1);
        subCategories.SetSearchText(QStringLiteral("%"));
        subCategories.GetEntities(FSubCategories);
    }
    FSubCategories.AssignTo(*cbxSubCategory);
    // The sub-category stays chosen while its category still lists it.
    cbxSubCategory->setCurrentIndex(FSubCategories.GetIndexOfID(current));
}

int TfmBasicTask::GetCategoryID() const { return FCategoryID; }

void TfmBasicTask::SetCategoryID(int Value)
{
    // An equal ID alone is not enough to skip the work: the box must show the matching row too, or
    // the selection and the sub-category list are set again.
    if (Value == FCategoryID && cbxCategory->currentIndex() == FCategories.GetIndexOfID(Value))
        return;
    FCategoryID = Value;
    FFillingCategories = true;
    cbxCategory->setCurrentIndex(FCategories.GetIndexOfID(Value));
    FFillingCategories = false;
    LoadSubCategories(Value);
}

void TfmBasicTask::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoTask*>(&Src)) {
        CopyOrvoTask(*src, *this);
        // The defaults must follow the copy, which would otherwise overwrite them with the
        // source's values.
        if (src->GetID() == -1)
            ApplyNewTaskDefaults();
    }
}

void TfmBasicTask::ApplyNewTaskDefaults()
{
    const int user = CurrentUserID();
    FCreatorID = user;
    FOwnerID = user;
    FOwnerName = TTaskFormSeams::PersonFullName ? TTaskFormSeams::PersonFullName(user) : QString();
    // Read from the server once and used for the completed date as well, so both carry the same
    // moment.
    FCreatedDT = TOrvoDefaults::ServerDateTime();
    GetCompletedDT()->SetDateTime(false, FCreatedDT);
    FPriorityID = TaskPriority::Default;
    FStatusID = TaskStatus::Complete;
    FServiceID = -1;
    // Without the parties subsystem there is no company to go by.
    const IOrvoPersistentObjectPtr company =
        TOrvoGlobalVariables::CurrentUserCompanyLoader ? OrvoGlobals().GetCurrentUserCompany() : nullptr;
    if (company && company->GetID() == SpecialCompanyID)
        SetSubCategoryID(SpecialSubCategoryID);
}

INullDateTimePtr TfmBasicTask::GetCompletedDT() const
{
    // Created on first request, so callers get an object even before a date is set; a derived form
    // can put its own object in the field beforehand.
    if (!FCompletedDT)
        const_cast<TfmBasicTask*>(this)->FCompletedDT = CreateNullDateTime();
    return FCompletedDT;
}

void TfmBasicTask::SetCompletedDT(const INullDateTimePtr& Value)
{
    // The value goes into the existing object instead of replacing it, so one that a derived form
    // has tied to a control stays tied.
    GetCompletedDT()->Assign(Value);
}

INullDateTimePtr TfmBasicTask::GetDueDT() const
{
    if (!FDueDT)
        const_cast<TfmBasicTask*>(this)->FDueDT = CreateNullDateTime();
    return FDueDT;
}

void TfmBasicTask::SetDueDT(const INullDateTimePtr& Value)
{
    GetDueDT()->Assign(Value);
}

void TfmBasicTask::SetNotes(const IListPtr& Value)
{
    // A null list is refused because users of GetNotes call the list without checking it. The form
    // shares the given list and does not copy it.
    if (!Value)
        throw ENullPointerException(QStringLiteral("notes list"));
    FNotes = Value;
}

void TfmBasicTask::SetCustomerID(int Value)
{
    // FCustomerID still holds the old customer here, so this must come before the assignment.
    // Going from -1 to a customer of company 8 selects sub-category 48; going from one customer to
    // another leaves the sub-category alone.
    if (FCustomerID < 1 && Value > 0 && TTaskFormSeams::CustomerCompanyID &&
        TTaskFormSeams::CustomerCompanyID(Value) == SpecialCompanyID && GetSubCategoryID() != SpecialSubCategoryID)
        SetSubCategoryID(SpecialSubCategoryID);
    FCustomerID = Value;
}

int TfmBasicTask::GetSubCategoryID() const
{
    // Reads the box and not FSubCategoryID, which a pick by the user does not change.
    const int index = cbxSubCategory->currentIndex();
    if (index >= 0 && index < FSubCategories.Count())
        return FSubCategories.GetObjectID(index);
    return -1;
}

void TfmBasicTask::SetSubCategoryID(int Value)
{
    if (Value == GetSubCategoryID())
        return;
    // Set before SetCategoryID so that the reload of the list there already looks for the new
    // sub-category.
    FSubCategoryID = Value;
    int category = -1;
    // For 48 the stored record names the category, whose list is then loaded so that 48 can be
    // found in it. With -1 no record is read and the category becomes -1 too.
    if (Value > 0) {
        auto subCategory = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskSubcategory>();
        subCategory->Load(Value);
        category = subCategory->GetCategoryID();
    }
    SetCategoryID(category);
    cbxSubCategory->setCurrentIndex(FSubCategories.GetIndexOfID(Value));
    // A sub-category that its category does not list cannot be shown, so both are reset rather
    // than leaving a category without the requested choice.
    if (cbxSubCategory->currentIndex() < 0) {
        FSubCategoryID = -1;
        SetCategoryID(-1);
    }
}

QString TfmBasicTask::GetCreatorNote() const { return memCreatorNote->toPlainText(); }
void TfmBasicTask::SetCreatorNote(const QString& Value) { memCreatorNote->setPlainText(Value); }
QString TfmBasicTask::GetSubject() const { return edtSubject->text(); }
void TfmBasicTask::SetSubject(const QString& Value) { edtSubject->setText(Value); }
