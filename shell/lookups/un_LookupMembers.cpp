/*
 * Supplies the constructors that turn the generic lookup classes into concrete ones. Each domain
 * class passes on its data module class and the rule for its description column; each data module
 * passes on its domain class, table name and stored procedure calls. The work itself is done by
 * the base classes, so a change here is a change of data, not of behaviour. The registration at
 * the end ties each interface to the class that implements it.
 */
#include "un_LookupMembers.h"
#include "core/domain/un_DomainObjectFactory.h"

// The rule lists the column, blank-as-null and the caption. With this caption set, a title of
// spaces only makes Validate raise ECannotBeEmpty.
TOrvoJobTitle::TOrvoJobTitle()
    : TOrvoLookupID(DataModuleClassOf<TdmJobTitles>(), {QStringLiteral("description"), true, QStringLiteral("Job title description")})
{
}
// An empty person title is kept as the empty text, not null.
TOrvoPersonTitle::TOrvoPersonTitle()
    : TOrvoLookupID(DataModuleClassOf<TdmPersonTitle>(), {QStringLiteral("Description"), false, QStringLiteral("Person title description")})
{
}
// The empty caption turns the required check off, so a blank description passes Validate here.
TOrvoPriority::TOrvoPriority() : TOrvoLookupID(DataModuleClassOf<TdmPriorities>(), {QStringLiteral("description"), true, QString()}) {}
TOrvoTaskCategory::TOrvoTaskCategory() : TOrvoLookupID(DataModuleClassOf<TdmTaskCategories>(), {QStringLiteral("description"), true, QString()}) {}
TOrvoTaskStatus::TOrvoTaskStatus() : TOrvoLookupID(DataModuleClassOf<TdmTaskStatuses>(), {QStringLiteral("description"), true, QString()}) {}

// The fourth text has to name the parameter of the get statement without its colon: ID for :ID.
TdmJobTitles::TdmJobTitles()
    : TdmLookup({LookupClassOf<TOrvoJobTitle>(), QStringLiteral("JobTitle"), QStringLiteral("exec dbo.spGetJobTitle @JobTitleID = :ID"),
                 QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewJobTitles @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmJobTitles")})
{
}
TdmPersonTitle::TdmPersonTitle()
    : TdmLookup({LookupClassOf<TOrvoPersonTitle>(), QStringLiteral("PersonTitle"), QStringLiteral("EXEC dbo.spGetPersonTitle @ID = :ID"),
                 QStringLiteral("ID"),
                 QStringLiteral("EXEC dbo.spViewPersonTitle @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmPersonTitle")})
{
}
// The parameter is called PriorityID here, not ID as in the other modules, so the statement and
// the name after it must change together.
TdmPriorities::TdmPriorities()
    : TdmLookup({LookupClassOf<TOrvoPriority>(), QStringLiteral("Priority"),
                 QStringLiteral("EXEC dbo.spGetPriority @PriorityID = :PriorityID"), QStringLiteral("PriorityID"),
                 QStringLiteral("EXEC dbo.spViewPriorities @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmPriorities")})
{
}
TdmTaskCategories::TdmTaskCategories()
    : TdmLookup({LookupClassOf<TOrvoTaskCategory>(), QStringLiteral("TaskCategory"),
                 QStringLiteral("exec dbo.spGetTaskCategory @TaskCategoryID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewTaskCategories @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmTaskCategories")})
{
}
TdmTaskStatuses::TdmTaskStatuses()
    : TdmLookup({LookupClassOf<TOrvoTaskStatus>(), QStringLiteral("TaskStatus"),
                 QStringLiteral("exec dbo.spGetTaskStatus @TaskStatusID = :ID"), QStringLiteral("ID"),
                 QStringLiteral("exec dbo.spViewTaskStatuses @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmTaskStatuses")})
{
}

// Has to run before an object is asked of the factory by one of these interfaces.
void RegisterLookupDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoJobTitle, TOrvoJobTitle>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPersonTitle, TOrvoPersonTitle>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoPriority, TOrvoPriority>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTaskCategory, TOrvoTaskCategory>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTaskStatus, TOrvoTaskStatus>();
}
