/*
 * Defines an edit form and a list for each of four lookup tables by passing captions, classes and
 * field names to the shared lookup windows. The form and the list of a pair name the same front
 * class, and the list names the form as its editor. Where a pair has a security ID, the form's
 * save action and the list's edit and insert actions all carry it.
 */
#include "fm_LookupMembers.h"
#include "shell/base/un_SecureAction.h"

namespace {
// The four lists share this one column; its field name must match the text field that each of them
// passes last.
std::vector<TDBGridColumn> LookupDescriptionColumn() { return {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}; }
} // namespace

TfmJobTitle::TfmJobTitle(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Job Title"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoJobTitles>(), IOrvoJobTitle::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmJobTitle"));
}
// The arguments follow the member order of TLookupListDef: caption, front, edit form, ID field,
// columns, text field. Two of them are plain strings next to other types, so a new member should
// be checked against that order.
TfmViewJobTitles::TfmViewJobTitles(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Job Titles"), DataInterfaceClassOf<TOrvoJobTitles>(), FormDBEditClassOf<TfmJobTitle>(),
                     QStringLiteral("JobTitleID"), LookupDescriptionColumn(), QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewJobTitles"));
}

TfmPersonTitle::TfmPersonTitle(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Person Title"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoPersonTitles>(),
                     IOrvoPersonTitle::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmPersonTitle"));
    // The list's edit and insert actions use the same ID, so a change here has to be made there as
    // well.
    actSave->SetSecurityID(73);
}
// The key field of this table is plain "ID", unlike the other three, which put the table's name in
// front.
TfmViewPersonTitles::TfmViewPersonTitles(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Person Titles"), DataInterfaceClassOf<TOrvoPersonTitles>(), FormDBEditClassOf<TfmPersonTitle>(),
                     QStringLiteral("ID"), LookupDescriptionColumn(), QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewPersonTitles"));
    actEditRec->SetSecurityID(73);
    actInsertRec->SetSecurityID(73);
}

// In Qt the ampersand marks the next letter as the label's keyboard mnemonic.
TfmPriority::TfmPriority(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Priority"), QStringLiteral("&Description:"), DataInterfaceClassOf<TOrvoPriorities>(), IOrvoPriority::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmPriority"));
    actSave->SetSecurityID(26);
}
TfmViewPriorities::TfmViewPriorities(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Priorities"), DataInterfaceClassOf<TOrvoPriorities>(), FormDBEditClassOf<TfmPriority>(),
                     QStringLiteral("PriorityID"), LookupDescriptionColumn(), QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewPriorities"));
    // Must stay equal to the ID on TfmPriority's save action, or the list and the form would be
    // governed by different rights.
    actEditRec->SetSecurityID(26);
    actInsertRec->SetSecurityID(26);
}

// No security ID is set in this pair, so its actions keep whatever the base classes give them.
TfmTaskCategory::TfmTaskCategory(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Task Category"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoTaskCategories>(),
                     IOrvoTaskCategory::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmTaskCategory"));
}
// The rows kept here are also the ones offered in the category box of TfmTaskSubCategory, which
// loads them through the same front class.
TfmViewTaskCategories::TfmViewTaskCategories(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Task Categories"), DataInterfaceClassOf<TOrvoTaskCategories>(), FormDBEditClassOf<TfmTaskCategory>(),
                     QStringLiteral("TaskCategoryID"), LookupDescriptionColumn(), QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewTaskCategories"));
}
