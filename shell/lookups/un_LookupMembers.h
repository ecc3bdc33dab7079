/*
 * Declares five small families that differ in their types and constructor arguments but share
 * their behaviour. In each, the interface gives the common description interface an identity, the
 * domain class gets its description handling from TOrvoLookupID, the data module gets its two
 * queries from TdmLookup, and the front creates the data module it works on.
 */
#pragma once
// The plain members of the lookup-table pattern: job titles, person titles,
// priorities, task categories and task statuses (domain classes, data modules
// and fronts; their windows are in fm_LookupMembers.h).
#include "un_Lookups.h"

// Makes an interface with no method of its own, only a distinct type with an IID and a pointer
// alias, such as IOrvoPriorityPtr. The distinct type matters: TOrvoLookupID::Copy_ casts its
// source to it, so a priority does not take over the description of a task status. The expansion
// ends in a semicolon, so its uses need none.
#define ORVO_LOOKUP_INTERFACE(Name, Guid)                                                                  \
    class Name : public virtual IOrvoLookupDescription {                                                   \
    public:                                                                                                \
        static inline const QUuid IID{QStringLiteral(Guid)};                                               \
    };                                                                                                     \
    using Name##Ptr = std::shared_ptr<Name>;

// A new member needs a fresh GUID, not a copied one.
ORVO_LOOKUP_INTERFACE(IOrvoJobTitle, "{874371A2-573F-4C79-8132-34077FE3D3B8}")
ORVO_LOOKUP_INTERFACE(IOrvoPersonTitle, "{70BC9733-8804-4834-94EE-EC2AC92D37BB}")
ORVO_LOOKUP_INTERFACE(IOrvoPriority, "{4873C7EF-5F6F-42A6-A284-32DEC9954732}")
ORVO_LOOKUP_INTERFACE(IOrvoTaskCategory, "{5C369E1D-AA9D-499E-BDB6-842DA4D64D41}")
ORVO_LOOKUP_INTERFACE(IOrvoTaskStatus, "{DBA6C0F7-3E8A-481B-9F80-E90EA88C5BD5}")

inline void CopyOrvoJobTitle(const IOrvoJobTitle& S, IOrvoJobTitle& D) { CopyOrvoLookupDescription(S, D); }
// The typed parameters let the compiler reject a mix of two members, which the shared function
// would accept.
inline void CopyOrvoPersonTitle(const IOrvoPersonTitle& S, IOrvoPersonTitle& D) { CopyOrvoLookupDescription(S, D); }
inline void CopyOrvoPriority(const IOrvoPriority& S, IOrvoPriority& D) { CopyOrvoLookupDescription(S, D); }
inline void CopyOrvoTaskCategory(const IOrvoTaskCategory& S, IOrvoTaskCategory& D) { CopyOrvoLookupDescription(S, D); }
inline void CopyOrvoTaskStatus(const IOrvoTaskStatus& S, IOrvoTaskStatus& D) { CopyOrvoLookupDescription(S, D); }

// ---- domain classes

class TOrvoJobTitle : public TOrvoLookupID<IOrvoJobTitle> {
public:
    TOrvoJobTitle();
};
class TOrvoPersonTitle : public TOrvoLookupID<IOrvoPersonTitle> {
public:
    TOrvoPersonTitle();
};
class TOrvoPriority : public TOrvoLookupID<IOrvoPriority> {
public:
    TOrvoPriority();
};
class TOrvoTaskCategory : public TOrvoLookupID<IOrvoTaskCategory> {
public:
    TOrvoTaskCategory();
};
class TOrvoTaskStatus : public TOrvoLookupID<IOrvoTaskStatus> {
public:
    TOrvoTaskStatus();
};

// ---- data modules

class TdmJobTitles : public TdmLookup {
public:
    TdmJobTitles();
};
class TdmPersonTitle : public TdmLookup {
public:
    TdmPersonTitle();
};
class TdmPriorities : public TdmLookup {
public:
    TdmPriorities();
};
class TdmTaskCategories : public TdmLookup {
public:
    TdmTaskCategories();
};
class TdmTaskStatuses : public TdmLookup {
public:
    TdmTaskStatuses();
};

// ---- fronts

class TOrvoJobTitles : public TDataInterface {
public:
    // Each front makes a new module with queries of its own, so search parameters set through one
    // front do not reach another.
    TOrvoJobTitles() : TDataInterface(std::make_unique<TdmJobTitles>()) {}
};
class TOrvoPersonTitles : public TDataInterface {
public:
    // The module's name is singular here, unlike those of the other members.
    TOrvoPersonTitles() : TDataInterface(std::make_unique<TdmPersonTitle>()) {}
};
class TOrvoPriorities : public TDataInterface {
public:
    TOrvoPriorities() : TDataInterface(std::make_unique<TdmPriorities>()) {}
};
class TOrvoTaskCategories : public TDataInterface {
public:
    TOrvoTaskCategories() : TDataInterface(std::make_unique<TdmTaskCategories>()) {}
};
class TOrvoTaskStatuses : public TDataInterface {
public:
    TOrvoTaskStatuses() : TDataInterface(std::make_unique<TdmTaskStatuses>()) {}
};

// Registers the members' domain classes with the domain object factory.
void RegisterLookupDomainClasses();
