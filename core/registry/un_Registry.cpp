/*
 * Reads reference data from the database into lists cached on one registry object, and supplies
 * the copiers that duplicate the items. A typical getter makes its cache field on first use, reads
 * again when the list is due, sorts and stamps it, then hands out the cached list itself. Getters
 * for nested data read the parents first, since child rows are attached by parent ID. Flat child
 * lists are built from copies of the nested items. The clock, the registry instance and the stale
 * mark are shared by the whole program.
 */
#include "un_Registry.h"
#include "un_RegistryRefresh.h"
#include "core/data/dm_Basic.h"
#include "core/session/un_Default.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include <QHash>

// ---- item types

IOwnedItemListPtr TParentIdentity::Children(const TInterfacedClass& ChildClass)
{
    // The child class counts only on the first call, when the list is made; later calls return the
    // same list whatever class they pass.
    if (!FChildren)
        FChildren = std::make_shared<TOrvoVanillaOwnedItemList>(ChildClass);
    return FChildren;
}

// Asking for the list is enough to create it, so a copier that merely reads a category without
// subcategories leaves an empty list behind in it.
IOwnedItemListPtr TTaskCategory::getSubcategories() { return Children(InterfacedClassOf<TTaskSubCategory>()); }

IInterfaceCopierPtr TTaskCategory::GetInterfaceCopier()
{
    // The copier is made at the first request and kept in the item, so repeated requests get the
    // same object.
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TTaskCategoryInterfaceCopier>();
    return FInterfaceCopier;
}

// The category goes through setCategory, so a null one raises ENullPointerException and no
// subcategory comes into being. Items created by a list use the plain constructor instead and are
// given their category afterwards.
TTaskSubCategory::TTaskSubCategory(int ID, const ITaskCategoryPtr& Category, const QString& Description)
    : TIdentityDescription(ID, Description)
{
    setCategory(Category);
}

void TTaskSubCategory::setCategory(const ITaskCategoryPtr& Value)
{
    // Null is refused before the field changes, so a failed call leaves the former category in
    // place.
    if (!Value)
        throw ENullPointerException(QStringLiteral("category (ITaskCategory)"));
    FCategory = Value;
}

IInterfaceCopierPtr TTaskSubCategory::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TTaskSubcategoryInterfaceCopier>();
    return FInterfaceCopier;
}

// A deep copy: the destination's list creates new subcategories and each is filled by its own
// copier. That copier passes on the category reference it finds, so a copied subcategory refers to
// the source's category.
void TTaskCategoryInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    // The arguments are checked before anything is written to Destination. The other copiers here
    // keep the same order: check, then ID and description, then the values of their own.
    CheckCopierArguments(QStringLiteral("TTaskCategoryInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const IOwnedItemListPtr src = IntfCast<ITaskCategory>(Source)->getSubcategories();
    const IOwnedItemListPtr dst = IntfCast<ITaskCategory>(Destination)->getSubcategories();
    TOrvoVanillaOwnedItemListInterfaceCopier().copy(src, dst);
}

IInterfaceCopierPtr TDeptContacts::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TDeptContactsInterfaceCopier>();
    return FInterfaceCopier;
}

// Same pattern as the task category copier, with the contacts as children: Destination ends up
// with contact items of its own.
void TDeptContactsInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TDeptContactsInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    TOrvoVanillaOwnedItemListInterfaceCopier().copy(IntfCast<IDeptContact>(Source)->getContacts(),
                                                    IntfCast<IDeptContact>(Destination)->getContacts());
}

void TTaskSubcategoryInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TTaskSubcategoryInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<ITaskSubCategory>(Source);
    auto dst = IntfCast<ITaskSubCategory>(Destination);
    dst->setSystemUse(src->isSystemUse());
    // setCategory throws on null, so a source without a category has to skip the call; Destination
    // then keeps whatever category it had.
    if (ITaskCategoryPtr category = src->getCategory())
        dst->setCategory(category);
}

namespace {
// Copiers of the children of the nested lists: ID and description, then the
// values the registry fills; the parent reference is shared.
template <class I, class F> class TRegistryChildCopier : public TIdentityDescriptionInterfaceCopier {
public:
    // F runs last and is created afresh for each copy, so it needs a default constructor and
    // cannot carry state from one item to the next.
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override
    {
        CheckCopierArguments(QStringLiteral("TRegistryChildCopier"), Source, Destination);
        TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
        F()(*IntfCast<I>(Source), *IntfCast<I>(Destination));
    }
};
// After ID and description: billing date (a copy of its own), group (the
// same object), short description.
struct CopyAccountCodeValues {
    void operator()(const IAccountCode& s, IAccountCode& d) const
    {
        // A null billing date is passed on and clears the destination's. A null group is skipped
        // instead, because setGroup refuses it, so a destination that already had a group keeps
        // it.
        d.setBillingDate(s.getBillingDate());
        if (IGroupAccountCodePtr group = s.getGroup())
            d.setGroup(group);
        d.setShortDescription(s.getShortDescription());
    }
};
// Slot is the item's own field: the first call puts a C into it and later calls return that
// object. The class already in the slot is not compared with C, so one slot must be used with one
// copier class.
template <class C> IInterfaceCopierPtr RegistryCopier(IInterfaceCopierPtr& Slot)
{
    if (!Slot)
        Slot = std::make_shared<C>();
    return Slot;
}
} // namespace

// The PTT is not duplicated: Destination is given the very object that Source returns.
void TTariffTypeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TTariffTypeInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<ITariffType>(Source);
    auto dst = IntfCast<ITariffType>(Destination);
    dst->setCode(src->getCode());
    dst->setPtt(src->getPtt());
}

// The tariff types become new items of the destination PTT. As their copier passes on the PTT it
// finds, the new types still refer to the source PTT.
void TPttInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TPttInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const IOwnedItemListPtr src = IntfCast<IPtt>(Source)->getTariffTypes();
    const IOwnedItemListPtr dst = IntfCast<IPtt>(Destination)->getTariffTypes();
    TOrvoVanillaOwnedItemListInterfaceCopier().copy(src, dst);
}

IInterfaceCopierPtr TTariffType::GetInterfaceCopier() { return RegistryCopier<TTariffTypeInterfaceCopier>(FInterfaceCopier); }
IInterfaceCopierPtr TPtt::GetInterfaceCopier() { return RegistryCopier<TPttInterfaceCopier>(FInterfaceCopier); }
IInterfaceCopierPtr TService::GetInterfaceCopier() { return RegistryCopier<TServiceInterfaceCopier>(FInterfaceCopier); }
IInterfaceCopierPtr TGroupService::GetInterfaceCopier() { return RegistryCopier<TGroupServiceInterfaceCopier>(FInterfaceCopier); }

// Created empty at the first request and returned by later ones, so the service copier can ask a
// new service for its list and get one to fill.
IOwnedItemListPtr TService::getTariffTypes()
{
    if (!FTariffTypes)
        FTariffTypes = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TTariffType>());
    return FTariffTypes;
}

void TServiceInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TServiceInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const auto s = IntfCast<IService>(Source);
    const auto d = IntfCast<IService>(Destination);
    d->setActive(s->isActive());
    d->setAllowedSLA(s->isAllowedSLA());
    d->setAutoLineNo(s->isAutoLineNo());
    d->setBillable(s->isBillable());
    d->setBillInArrears(s->isBillInArrears());
    d->setBlocked(s->isBlocked());
    // Company and group are handed over as references, while the tariff types at the end get items
    // of their own.
    d->setCompany(s->getCompany());
    d->setProRataItemisedBill(s->isProRataItemisedBill());
    d->setProRataMinMonthlyCharge(s->isProRataMinMonthlyCharge());
    d->setGroup(s->getGroup());
    const IOwnedItemListPtr types = s->getTariffTypes();
    // The source list acts as its own copier, which leaves it to the list class how its items are
    // copied.
    IntfCast<IInterfaceCopier>(types)->copy(types, d->getTariffTypes());
}

// Copying goes down three levels, because each service is filled by the service copier, which
// copies its tariff types in turn. A group with 2 services of 3 types each yields 2 new services
// and 6 new types.
void TGroupServiceInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TGroupServiceInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const auto s = IntfCast<IGroupService>(Source);
    const auto d = IntfCast<IGroupService>(Destination);
    d->setInbound(s->isInbound());
    d->setDefaultContractLeaseCount(s->getDefaultContractLeaseCount());
    const IOwnedItemListPtr services = s->getServices();
    IntfCast<IInterfaceCopier>(services)->copy(services, d->getServices());
}
void TContractUpdateSubType::setContractUpdateType(const IContractUpdateTypePtr& Value)
{
    // Null is refused, so this setter can change the type of a sub-type but cannot take it away.
    if (!Value)
        throw ENullPointerException(QStringLiteral("ContractUpdateType (IContractUpdateType)"));
    FContractUpdateType = Value;
}
IInterfaceCopierPtr TContractUpdateSubType::GetInterfaceCopier()
{
    return RegistryCopier<TContractUpdateSubTypeInterfaceCopier>(FInterfaceCopier);
}
IInterfaceCopierPtr TContractUpdateType::GetInterfaceCopier()
{
    return RegistryCopier<TContractUpdateTypeInterfaceCopier>(FInterfaceCopier);
}
void TContractUpdateTypeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TContractUpdateTypeInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const IOwnedItemListPtr src = IntfCast<IContractUpdateType>(Source)->getSubTypes();
    const IOwnedItemListPtr dst = IntfCast<IContractUpdateType>(Destination)->getSubTypes();
    IntfCast<IInterfaceCopier>(src)->copy(src, dst);
}
void TContractUpdateSubTypeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TContractUpdateSubTypeInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const auto src = IntfCast<IContractUpdateSubType>(Source);
    const auto dst = IntfCast<IContractUpdateSubType>(Destination);
    dst->setDeprecated(src->isDeprecated());
    // Tested first because the setter throws on null; a source without a type leaves the
    // destination's type alone.
    if (IContractUpdateTypePtr type = src->getContractUpdateType())
        dst->setContractUpdateType(type);
}
INullDateTimePtr TAccountCode::getBillingDate() const
{
    // Null stands for no billing date. Otherwise the caller gets a separate object, and altering
    // it does not alter this account code; a change has to be stored with setBillingDate.
    if (!FBillingDate)
        return nullptr;
    INullDateTimePtr copy = CreateNullDateTime();
    copy->Assign(FBillingDate);
    return copy;
}
void TAccountCode::setBillingDate(const INullDateTimePtr& Value)
{
    // Null clears the date. Any other value is copied into a new object, so the caller may go on
    // using its own date without affecting the stored one.
    if (!Value) {
        FBillingDate.reset();
        return;
    }
    FBillingDate = CreateNullDateTime();
    FBillingDate->Assign(Value);
}
void TAccountCode::setGroup(const IGroupAccountCodePtr& Value)
{
    // Unlike the billing date, a group cannot be cleared with null.
    if (!Value)
        throw ENullPointerException(QStringLiteral("groupAccountCode (IGroupAccountCode)"));
    FGroup = Value;
}
IInterfaceCopierPtr TAccountCode::GetInterfaceCopier()
{
    // Account codes have no copier class of their own name: the child copier template is combined
    // with CopyAccountCodeValues.
    return RegistryCopier<TRegistryChildCopier<IAccountCode, CopyAccountCodeValues>>(FInterfaceCopier);
}

// ---- lists

namespace {
// Lists last read at or before this moment are read again on their next use.
rtl::TDateTime& RegistryStaleMark()
{
    // Held inside a function, as are the clock and the instance further down, so that each is
    // constructed on first use, whatever the order in which the program's other statics are
    // initialised.
    static rtl::TDateTime mark;
    return mark;
}
} // namespace

// Reads nothing by itself. It records the moment, and a list finds out when its getter next tests
// it. The time comes from the clock that also stamps the lists, so the two can be compared.
void MarkRegistryListsRefreshDue() { RegistryStaleMark() = TOrvoRegistry::Now(); }

bool TRegistryVanillaOwnedItemList::IsRefreshDue() const
{
    // A zero stamp means never loaded. Equality with the mark counts as due as well, since equal
    // times do not tell whether the list was read before or after the mark.
    if (FLastRefreshDateTime.Value == 0 || FLastRefreshDateTime.Value <= RegistryStaleMark().Value)
        return true;
    // The gap is taken without its sign, so a clock set back by the interval or more also makes
    // the list due. The bound is inclusive: with an interval of 600, a gap of 599 seconds keeps
    // the list and one of 600 reloads it.
    return std::llabs(rtl::SecondsBetween(TOrvoRegistry::Now(), FLastRefreshDateTime)) >= FRefreshInterval;
}

namespace {

// Empty until SetClock installs something, and Now tests for that.
std::function<rtl::TDateTime()>& RegistryClock()
{
    static std::function<rtl::TDateTime()> clock;
    return clock;
}

std::unique_ptr<TOrvoRegistry>& RegistryInstance()
{
    static std::unique_ptr<TOrvoRegistry> instance;
    return instance;
}

// Runs a list statement on the session connection: the search column empty,
// the search text "%", other parameters as given (null otherwise).
std::unique_ptr<db::Query> RegistryOpen(const QString& Sql, const QHash<QString, QVariant>& Values = {})
{
    // The query is returned open and owned by the caller, so it must be kept until its rows have
    // been read.
    auto q = std::make_unique<db::Query>(TdmBasic::SessionConnection());
    q->SetSQL(Sql);
    for (int i = 0; i < q->Params().Count(); ++i) {
        db::Param& p = q->Params()[i];
        // Names are lower-cased before the comparison, so keys in Values must be lower case:
        // TaskCategoryID is found under taskcategoryid, and a key with capitals would not match.
        // The two search parameters are settled first, so Values cannot override them.
        const QString name = p.Name().toLower();
        if (name == QLatin1String("searchcolumn"))
            p.SetAsString(QString());
        else if (name == QLatin1String("searchtext"))
            p.SetAsString(QStringLiteral("%"));
        else if (Values.contains(name))
            p.SetValue(Values.value(name));
        else
            p.Clear();
    }
    // Opened only once the loop has set the parameters. One that Values does not mention, such as
    // DeprecatedFilter in the subcategory statement, goes out as null.
    q->Open();
    return q;
}

// Makes the cache field on first use; true when the list must be (re)loaded.
bool RegistryLoadDue(IRegistryOwnedItemListPtr& Field, const TInterfacedClass& ItemClass)
{
    // ItemClass matters only while the field is empty. A new list has no stamp yet, so it is due
    // and its first use loads it. The list is made before a row is read, so a field that is set
    // does not prove that a load succeeded.
    if (!Field)
        Field = std::make_shared<TRegistryVanillaOwnedItemList>(ItemClass);
    return Field->IsRefreshDue();
}

using TRegistryRowFill = std::function<void(const db::DataSet&, const IInterfacePtr&)>;

// Clears the list and adds one item per row, in the order read.
void RegistryFill(const IOwnedItemListPtr& List, db::DataSet& Rows, const TRegistryRowFill& Fill)
{
    // The list is emptied and refilled in place, so whoever kept it from an earlier call sees the
    // new contents. Items taken from it earlier live on through the pointers held to them, but no
    // longer belong to the list.
    List->Clear();
    List->setCapacity(Rows.RecordCount());
    // Add puts the new item into the list before Fill gives it values. If Fill throws, the
    // stamping that follows a load is not reached and a cached list stays due.
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Fill(Rows, List->Add());
    // Closed here, so callers need not do it after RegistryFill.
    Rows.Close();
}

// The ID is taken by position, so a statement read with this helper must return it in the first
// column. The three helpers below go by column name instead.
int RegistryId(const db::DataSet& Rows) { return Rows.Fields(0).AsInteger(); }
QString RegistryText(const db::DataSet& Rows, const char* Name) { return Rows.FieldByName(QString::fromLatin1(Name)).AsString(); }
bool RegistryBool(const db::DataSet& Rows, const char* Name) { return Rows.FieldByName(QString::fromLatin1(Name)).AsBoolean(); }
int RegistryInt(const db::DataSet& Rows, const char* Name) { return Rows.FieldByName(QString::fromLatin1(Name)).AsInteger(); }

void RegistryIdDescription(const db::DataSet& Rows, const IInterfacePtr& Item, const char* Description = "description")
{
    // The item class must implement IIdentityDescription. The name of the text column can be
    // passed in, as the account code groups do.
    IntfCast<IIdentityDescription>(Item)->setIdDescription(RegistryId(Rows), RegistryText(Rows, Description));
}

void RegistrySortStamp(const IRegistryOwnedItemListPtr& List, const TIntfListSortCompare& Compare = CompareIdentityDescriptionsByDescription)
{
    // The list must be complete before this call: items added later would stay unsorted at its end
    // until the next refresh. Stamping comes last, and until then the list counts as due, so a
    // load that throws halfway is repeated at the next request.
    List->Sort(Compare);
    List->SetLastRefreshDateTime(TOrvoRegistry::Now());
}

// A plain ID/description list.
void RegistryPlainList(IRegistryOwnedItemListPtr& Field, const TInterfacedClass& ItemClass, const QString& Sql,
                       IOwnedItemListPtr& List)
{
    // A list that is not due costs no statement, and the caller gets the same object as before. If
    // a load throws, List still holds what the caller had in it.
    if (RegistryLoadDue(Field, ItemClass)) {
        auto q = RegistryOpen(Sql);
        RegistryFill(Field, *q, [](const db::DataSet& r, const IInterfacePtr& item) { RegistryIdDescription(r, item); });
        RegistrySortStamp(Field);
    }
    List = Field;
}

// Sorts every parent's children by description.
template <class I> void RegistrySortChildren(const IOwnedItemListPtr& Parents, IOwnedItemListPtr (I::*Children)())
{
    // Sorts the child lists where they are, inside the cached parents. shared_ptr has no operator
    // for member pointers, hence get(); the temporary pointer keeps the parent alive until its
    // sort is done.
    for (int i = 0; i < Parents->Count(); ++i)
        (IntfCast<I>(Parents->Item(i)).get()->*Children)()->Sort(CompareIdentityDescriptionsByDescription);
}

// A new list of copies of every child of every parent, in order.
template <class I>
IOwnedItemListPtr RegistryFlatList(const IOwnedItemListPtr& Parents, IOwnedItemListPtr (I::*Children)(),
                                   const TInterfacedClass& ChildClass)
{
    // The list is a new one at each call, so sorting or extending it leaves the nested lists as
    // they were. Parents A with children b and d, and B with child a, give b, d, a: the order runs
    // parent by parent and is not sorted across them.
    auto flat = std::make_shared<TRegistryVanillaOwnedItemList>(ChildClass);
    for (int i = 0; i < Parents->Count(); ++i) {
        const IOwnedItemListPtr children = (IntfCast<I>(Parents->Item(i)).get()->*Children)();
        for (int j = 0; j < children->Count(); ++j) {
            const IInterfacePtr child = children->Item(j);
            // The source child does the copying, so ChildClass must create objects that its copier
            // accepts. The copiers pass on the parent reference, so a copied child still leads to
            // its parent in the nested list.
            IntfCast<IInterfaceCopier>(child)->copy(child, flat->Add());
        }
    }
    return flat;
}

} // namespace

TOrvoRegistry& TOrvoRegistry::getInstance()
{
    // A reference to the static pointer, not a copy of it, so filling it here serves later calls
    // too. The registry lives until FreeInstance, and references to it must not be used after
    // that.
    auto& instance = RegistryInstance();
    if (!instance)
        instance = std::make_unique<TOrvoRegistry>();
    return *instance;
}

// Asks without creating, whereas getInstance would bring a registry into being.
bool TOrvoRegistry::HasInstance() { return RegistryInstance() != nullptr; }

void TOrvoRegistry::FreeInstance()
{
    // Lists that a caller still holds survive through their shared pointers. The stale mark is
    // reset too, so it does not carry over to the next instance, but an installed clock stays.
    RegistryInstance().reset();
    RegistryStaleMark() = rtl::TDateTime();
}
// Passing an empty function returns the registry to the ordinary time.
void TOrvoRegistry::SetClock(std::function<rtl::TDateTime()> Clock) { RegistryClock() = std::move(Clock); }
// Stamps, marks and the due test take their time from here, so a replaced clock moves them
// together. If the clock stands still after a mark, a reloaded list is due again at once, because
// its stamp equals the mark.
rtl::TDateTime TOrvoRegistry::Now() { return RegistryClock() ? RegistryClock()() : rtl::Now(); }

void TOrvoRegistry::getDefaults(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FDefaults, InterfacedClassOf<TDefault>())) {
        TdmDefaults source;
        // The search values must be in place before SetSearchParams, and that call must come
        // before Open. They are the same values RegistryOpen supplies; this list takes its query
        // from a data module instead.
        source.SearchColumn = QString();
        source.SearchText = QStringLiteral("%");
        source.SetSearchParams();
        source.qryViewDefaults->Open();
        RegistryFill(FDefaults, *source.qryViewDefaults, [](const db::DataSet& r, const IInterfacePtr& item) {
            RegistryIdDescription(r, item);
            IntfCast<IDefault>(item)->setValue(RegistryText(r, "value"));
        });
        RegistrySortStamp(FDefaults);
    }
    List = FDefaults;
}

void TOrvoRegistry::getTaskCategories(IOwnedItemListPtr& List)
{
    // Two statements build one tree: the categories first, then the subcategories, each attached
    // to the category it names. Both have to succeed before the list is stamped.
    if (RegistryLoadDue(FTaskCategories, InterfacedClassOf<TTaskCategory>())) {
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewTaskCategories @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        RegistryFill(FTaskCategories, *q, [](const db::DataSet& r, const IInterfacePtr& item) { RegistryIdDescription(r, item); });
        // DeprecatedFilter is not among the values given, so RegistryOpen sends it as null.
        auto subs = RegistryOpen(QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = :SearchColumn, "
                                                "@SearchText = :SearchText, @TaskCategoryID = :TaskCategoryID, "
                                                "@ViewSystemUse = :ViewSystemUse, @DeprecatedFilter = :DeprecatedFilter"),
                                 {{QStringLiteral("taskcategoryid"), -1}, {QStringLiteral("viewsystemuse"), true}});
        for (subs->First(); !subs->Eof(); subs->Next()) {
            // An ID that is not among the categories raises EItemNotFoundException and ends the
            // load before the stamp, so the next call starts over. getPtts skips such rows
            // instead.
            auto category = IntfCast<ITaskCategory>(FindItemByID(FTaskCategories, RegistryInt(*subs, "taskCategoryId")));
            auto sub = IntfCast<ITaskSubCategory>(category->getSubcategories()->Add());
            sub->setIdDescription(RegistryId(*subs), RegistryText(*subs, "description"));
            sub->setSystemUse(RegistryBool(*subs, "systemUse"));
            sub->setCategory(category);
        }
        subs->Close();
        // Sorting rearranges references to the categories, so the subcategories attached above
        // stay with their parent. Their own lists are sorted separately afterwards.
        RegistrySortStamp(FTaskCategories);
        RegistrySortChildren<ITaskCategory>(FTaskCategories, &ITaskCategory::getSubcategories);
    }
    List = FTaskCategories;
}

void TOrvoRegistry::getTaskSubCategories(IOwnedItemListPtr& List)
{
    IOwnedItemListPtr parents;
    // A refresh that is due happens through this call. The caller then gets copies in a new list
    // and may change them without touching the cached categories.
    getTaskCategories(parents);
    List = RegistryFlatList<ITaskCategory>(parents, &ITaskCategory::getSubcategories, InterfacedClassOf<TTaskSubCategory>());
}

void TOrvoRegistry::getTaskStatuses(IOwnedItemListPtr& List)
{
    // Statuses, priorities and job titles consist of an ID and a description, so RegistryPlainList
    // does the whole work and only the class and the statement differ.
    RegistryPlainList(FTaskStatuses, InterfacedClassOf<TTaskStatus>(),
                      QStringLiteral("exec dbo.spViewTaskStatuses @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getTaskPriorities(IOwnedItemListPtr& List)
{
    RegistryPlainList(FTaskPriorities, InterfacedClassOf<TTaskPriority>(),
                      QStringLiteral("EXEC dbo.spViewPriorities @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getJobTitles(IOwnedItemListPtr& List)
{
    RegistryPlainList(FJobTitles, InterfacedClassOf<TJobTitle>(),
                      QStringLiteral("exec dbo.spViewJobTitles @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getCountries(IOwnedItemListPtr& List)
{
    // getCompanies depends on this list: a company finds its country here by ID, and the country
    // in its postal address by description.
    if (RegistryLoadDue(FCountries, InterfacedClassOf<TCountry>())) {
        auto q = RegistryOpen(QStringLiteral("EXEC dbo.spViewCountries @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        RegistryFill(FCountries, *q, [](const db::DataSet& r, const IInterfacePtr& item) {
            RegistryIdDescription(r, item);
            auto c = IntfCast<ICountry>(item);
            c->setCurrencyCode(RegistryText(r, "currencyCode"));
            c->setCurrencyDescription(RegistryText(r, "currencyDesc"));
            c->setVatPercent(r.FieldByName(QStringLiteral("vatPercent")).AsCurrency());
            c->setMainComparativeTelecomSupplier(RegistryText(r, "mainComparativeTelecomSupplier"));
            c->setMainCellularTelecomSupplier(RegistryText(r, "mainCellularTelecomSupplier"));
        });
        RegistrySortStamp(FCountries);
    }
    List = FCountries;
}

namespace {
// A bank from the named columns; none when the bank's name is null.
IBankPtr RegistryBank(const db::DataSet& Rows, const char* Name, const char* AccountNo, const char* AccountType,
                      const char* BranchName, const char* BranchNo)
{
    // The name alone decides. With a null name there is no bank, even if the other columns hold
    // values, while an empty name that is not null still gives one.
    const db::Field& name = Rows.FieldByName(QString::fromLatin1(Name));
    if (name.IsNull())
        return nullptr;
    auto bank = std::make_shared<TBank>();
    bank->setName(name.AsString());
    // The column names are passed in because they differ by source: companies use bankAccNo where
    // offices use bankAcctNo.
    bank->setAccountNo(RegistryText(Rows, AccountNo));
    bank->setAccountType(BankAccountTypeFromName(RegistryText(Rows, AccountType)));
    bank->setBranchName(RegistryText(Rows, BranchName));
    bank->setBranchNo(RegistryText(Rows, BranchNo));
    return bank;
}

ITelephoneNoPtr RegistryTelephoneNo(const db::DataSet& Rows, const char* Name)
{
    const db::Field& number = Rows.FieldByName(QString::fromLatin1(Name));
    // A null column means no number, and the parser is not called for it.
    return number.IsNull() ? nullptr : TTelephoneNo::parse(number.AsString());
}

void RegistryFillCompany(const db::DataSet& r, const IInterfacePtr& Item, const IOwnedItemListPtr& Countries)
{
    auto company = IntfCast<ICompany>(Item);
    company->setId(RegistryId(r));
    company->setName(RegistryText(r, "companyName"));
    company->setDisplayAs(RegistryText(r, "displayAs"));
    company->setBank(RegistryBank(r, "bankName", "bankAccNo", "bankAcctType", "bankBranchName", "bankBranchNo"));
    company->setStatementMessage(RegistryText(r, "statementMsg"));
    company->setVatRegNo(RegistryText(r, "vatRegNo"));
    const db::Field& postal = r.FieldByName(QStringLiteral("postalAddress"));
    // Without a postal address the company's address is set to none. Otherwise the text is parsed
    // with carriage return and line feed as the separator, and a country found in it is exchanged
    // for the registry's own entry.
    if (postal.IsNull()) {
        company->setAddress(nullptr);
    } else {
        IAddressPtr address = TAddress::parse(postal.AsString(), QStringLiteral("\r\n"));
        // Only a country spelled exactly as the registry's stays.
        if (ICountryPtr named = address->getCountry())
            address->setCountry(IntfCast<ICountry>(FindItemByDescription(Countries, named->getDescription())));
        company->setAddress(address);
    }
    company->setLogoName(RegistryText(r, "logoName"));
    company->setFooterLogoName(RegistryText(r, "footerLogoName"));
    company->setBankLogoName(RegistryText(r, "bankLogoName"));
    company->setBankDepositSlipInfo(RegistryText(r, "bankDespositSlipInfo"));
    const db::Field& country = r.FieldByName(QStringLiteral("countryId"));
    // A null countryId gives a company without a country, but an ID that Countries does not
    // contain raises EItemNotFoundException and stops the load.
    company->setCountry(country.IsNull() ? nullptr : IntfCast<ICountry>(FindItemByID(Countries, country.AsInteger())));
    company->setInvoiceId(RegistryInt(r, "invoiceId"));
    company->setTelephoneNo(RegistryTelephoneNo(r, "telephoneNumber"));
    company->setEmailAddress(RegistryText(r, "emailAddress"));
    company->setShortDesc(RegistryText(r, "ShortDesc"));
}

void RegistryFillOffice(const db::DataSet& r, const IInterfacePtr& Item)
{
    auto office = IntfCast<IOffice>(Item);
    office->setIdDescription(RegistryId(r), RegistryText(r, "description"));
    office->setStatementMessage(RegistryText(r, "statementMessage"));
    office->setBank(RegistryBank(r, "bankName", "bankAcctNo", "bankAcctType", "bankBranchName", "bankBranchNo"));
    office->setFaxNo(RegistryTelephoneNo(r, "faxNo"));
    office->setTelephoneNo(RegistryTelephoneNo(r, "telNo"));
    office->setOpsAdminEmailAddress(RegistryText(r, "opsAdminEmailAddr"));
    office->setUpdateUrl(RegistryText(r, "updateUrl"));
    office->setSmtpUrl(RegistryText(r, "smtpUrl"));
    office->setBlueChipThreshold(r.FieldByName(QStringLiteral("blueChipThreshold")).AsCurrency());
}
} // namespace

void TOrvoRegistry::getCompanies(IOwnedItemListPtr& List)
{
    // Companies, offices and links are read in this order, because a link row names a company and
    // an office by ID. FOffices has no due test of its own; it is replaced whenever the companies
    // are read again.
    if (RegistryLoadDue(FCompanies, InterfacedClassOf<TCompany>())) {
        IOwnedItemListPtr countries;
        // The countries must be there before the first company row is filled, and this call
        // refreshes them if they are due. Capturing the local list by reference is enough, since
        // RegistryFill is done with the lambda when it returns.
        getCountries(countries);
        auto q = RegistryOpen(QStringLiteral("select *from dbo.company order by 2"));
        RegistryFill(FCompanies, *q, [&countries](const db::DataSet& r, const IInterfacePtr& item) {
            RegistryFillCompany(r, item, countries);
        });

        // Filled and sorted in a local variable and only then assigned, so a failed office read
        // leaves FOffices as it was.
        auto offices = std::make_shared<TRegistryVanillaOwnedItemList>(InterfacedClassOf<TOffice>());
        auto o = RegistryOpen(QStringLiteral("select * from dbo.office order by 2"));
        RegistryFill(offices, *o, RegistryFillOffice);
        offices->Sort(CompareIdentityDescriptionsByDescription);
        FOffices = offices;

        // Rows come grouped by company: the company is looked up once per group.
        auto links = RegistryOpen(QStringLiteral("EXEC dbo.spGetCompaniesOffices"));
        ICompanyPtr company;
        // Link rows (1, 10), (1, 11), (2, 10) give company 1 copies of offices 10 and 11, company
        // 2 another copy of 10, and office 10 both companies. Company 1 is looked up once. Rows in
        // mixed order would give the same links with more lookups.
        for (links->First(); !links->Eof(); links->Next()) {
            const int companyID = links->Fields(0).AsInteger();
            if (!company || company->getId() != companyID)
                company = IntfCast<ICompany>(FindItemByID(FCompanies, companyID));
            auto office = IntfCast<IOffice>(FindItemByID(FOffices, links->Fields(1).AsInteger()));
            // The company gets an office item of its own, filled from the office in FOffices,
            // whereas that office records the company object itself.
            const IInterfacePtr copy = company->getOffices()->Add();
            IntfCast<IInterfaceCopier>(copy)->copy(office, copy);
            office->getCompanies()->Add(company);
        }
        links->Close();
        // A company row fills a name and not a description, so the default comparison is replaced
        // with one by name.
        RegistrySortStamp(FCompanies, CompareCompanyNames);
    }
    List = FCompanies;
}

void TOrvoRegistry::getOffices(IOwnedItemListPtr& List)
{
    // Both fields are tested because FCompanies is made before its rows are read: after a failed
    // first load it can be set while FOffices is still null. FCompanies then has no stamp, so
    // getCompanies loads again.
    if (!FCompanies || !FOffices) {
        IOwnedItemListPtr companies;
        getCompanies(companies);
    }
    auto copies = std::make_shared<TRegistryVanillaOwnedItemList>(InterfacedClassOf<TOffice>());
    // Callers receive copies in a new list at each call, so their changes stay out of FOffices.
    TOrvoVanillaOwnedItemListInterfaceCopier().copy(FOffices, copies);
    List = copies;
}

void TOrvoRegistry::getGroupServices(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FGroupServices, InterfacedClassOf<TGroupService>())) {
        // Cleared once, before both passes. RegistryFill would clear at each pass, and the
        // outbound pass would wipe out the inbound groups.
        FGroupServices->Clear();
        // Inbound groups first, then outbound, before sorting.
        for (bool inbound : {true, false}) {
            auto q = RegistryOpen(QStringLiteral("EXEC dbo.spViewServiceGroups @SearchColumn = :SearchColumn, "
                                                 "@SearchText = :SearchText, @Inbound = :Inbound"),
                                  {{QStringLiteral("inbound"), inbound}});
            for (q->First(); !q->Eof(); q->Next()) {
                auto group = IntfCast<IGroupService>(FGroupServices->Add());
                group->setIdDescription(RegistryId(*q), RegistryText(*q, "description"));
                group->setDefaultContractLeaseCount(RegistryInt(*q, "defaultContractLeasCount"));
                group->setInbound(RegistryBool(*q, "inbound"));
            }
        }
        // Companies are fetched before the services, since a service row can name one. The call
        // may reload companies, offices and countries if they are due.
        IOwnedItemListPtr companies;
        getCompanies(companies);
        auto s = RegistryOpen(QStringLiteral("select * from dbo.service order by description"));
        for (s->First(); !s->Eof(); s->Next()) {
            // The groups from both passes must be present by now. A GroupID found in neither
            // raises EItemNotFoundException and leaves the list due.
            auto group = IntfCast<IGroupService>(FindItemByID(FGroupServices, RegistryInt(*s, "GroupID")));
            auto service = IntfCast<IService>(group->getServices()->Add());
            service->setIdDescription(RegistryId(*s), RegistryText(*s, "Description"));
            service->setActive(RegistryBool(*s, "isActive"));
            service->setAutoLineNo(RegistryBool(*s, "AutoLineNo"));
            service->setAllowedSLA(RegistryBool(*s, "AllowSLA"));
            service->setBillable(RegistryBool(*s, "Billable"));
            service->setBillInArrears(RegistryBool(*s, "BillInArrears"));
            service->setBlocked(RegistryBool(*s, "Blocked"));
            // A company the registry does not list leaves the service without one.
            const db::Field& company = s->FieldByName(QStringLiteral("CompanyID"));
            // The companies are walked here because FindItemByID would throw on an unknown ID, and
            // a service without a match is to be kept. A null CompanyID skips the walk.
            if (!company.IsNull())
                for (int i = 0; i < companies->Count(); ++i)
                    if (auto c = IntfCast<ICompany>(companies->Item(i)); c->getId() == company.AsInteger())
                        service->setCompany(c);
            service->setGroup(group);
            service->setProRataItemisedBill(RegistryBool(*s, "ProRataItemisedBill"));
            service->setProRataMinMonthlyCharge(RegistryBool(*s, "ProRataMinMonthlyCharge"));
        }
        s->Close();
        RegistrySortStamp(FGroupServices);
        RegistrySortChildren<IGroupService>(FGroupServices, &IGroupService::getServices);
    }
    List = FGroupServices;
}

void TOrvoRegistry::getServices(IOwnedItemListPtr& List)
{
    IOwnedItemListPtr parents;
    // The copies keep the reference to their group, so a service from the flat list can still be
    // traced to it.
    getGroupServices(parents);
    List = RegistryFlatList<IGroupService>(parents, &IGroupService::getServices, InterfacedClassOf<TService>());
}

void TOrvoRegistry::getPtts(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FPtts, InterfacedClassOf<TPtt>())) {
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewPTTs @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        RegistryFill(FPtts, *q, [](const db::DataSet& r, const IInterfacePtr& item) { RegistryIdDescription(r, item); });
        // The table points to the same PTT objects as the list, so tariff types added through it
        // land in the cache. It saves searching the list for each tariff row, and has to be built
        // after RegistryFill, which creates the items.
        QHash<int, IPttPtr> byID;
        for (int i = 0; i < FPtts->Count(); ++i) {
            auto ptt = IntfCast<IPtt>(FPtts->Item(i));
            if (!byID.contains(ptt->getId()))   // the first of an ID, as the item search finds it
                byID.insert(ptt->getId(), ptt);
        }
        auto t = RegistryOpen(QStringLiteral("exec dbo.spViewTariffTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        for (t->First(); !t->Eof(); t->Next()) {
            // A tariff type of an unknown PTT is left out: one bad row must
            // not take every PTT list of the program down with it.
            const IPttPtr ptt = byID.value(RegistryInt(*t, "pttId"));
            // An ID missing from the table yields a null pointer instead of an exception. With
            // PTTs 1 and 2 loaded, a tariff type with pttId 3 is skipped and the remaining rows
            // are still read.
            if (!ptt)
                continue;
            auto type = IntfCast<ITariffType>(ptt->getTariffTypes()->Add());
            type->setIdDescription(RegistryId(*t), RegistryText(*t, "description"));
            type->setPtt(ptt);
        }
        t->Close();
        RegistrySortStamp(FPtts);
        RegistrySortChildren<IPtt>(FPtts, &IPtt::getTariffTypes);
    }
    List = FPtts;
}

void TOrvoRegistry::getTariffTypes(IOwnedItemListPtr& List)
{
    IOwnedItemListPtr parents;
    // Tariff types that getPtts left out are missing here as well, since the flat list is made
    // from the nested one.
    getPtts(parents);
    List = RegistryFlatList<IPtt>(parents, &IPtt::getTariffTypes, InterfacedClassOf<TTariffType>());
}

void TOrvoRegistry::getGroupAccountCodes(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FGroupAccountCodes, InterfacedClassOf<TGroupAccountCode>())) {
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewAccountCodeGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        RegistryFill(FGroupAccountCodes, *q,
                     [](const db::DataSet& r, const IInterfacePtr& item) { RegistryIdDescription(r, item, "Description"); });
        auto a = RegistryOpen(QStringLiteral("exec dbo.spViewAccountCodes @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        for (a->First(); !a->Eof(); a->Next()) {
            // The groups must be complete before this loop, as an unknown groupId raises
            // EItemNotFoundException.
            auto group = IntfCast<IGroupAccountCode>(FindItemByID(FGroupAccountCodes, RegistryInt(*a, "groupId")));
            auto code = IntfCast<IAccountCode>(group->getAccountCodes()->Add());
            code->setIdDescription(RegistryId(*a), RegistryText(*a, "description"));
            code->setShortDescription(RegistryText(*a, "shortDesc"));
            const db::Field& billing = a->FieldByName(QStringLiteral("billingDate"));
            // A null column leaves the new code without a billing date. Otherwise the date object
            // only carries the value over, because setBillingDate stores a copy.
            if (!billing.IsNull()) {
                INullDateTimePtr date = CreateNullDateTime();
                date->SetDateTime(false, billing.AsDateTime());
                code->setBillingDate(date);
            }
            code->setGroup(group);
        }
        a->Close();
        RegistrySortStamp(FGroupAccountCodes);
        RegistrySortChildren<IGroupAccountCode>(FGroupAccountCodes, &IGroupAccountCode::getAccountCodes);
    }
    List = FGroupAccountCodes;
}

void TOrvoRegistry::getAccountCodes(IOwnedItemListPtr& List)
{
    // Built once from the groups and kept for the whole run.
    if (!FAccountCodes) {
        // Once the field is set, later calls return the same list without a due test, so
        // MarkRegistryListsRefreshDue does not reach it. A registry created after FreeInstance
        // builds it anew.
        IOwnedItemListPtr parents;
        getGroupAccountCodes(parents);
        auto flat = RegistryFlatList<IGroupAccountCode>(parents, &IGroupAccountCode::getAccountCodes,
                                                        InterfacedClassOf<TAccountCode>());
        // The flat list is handed back under a more general interface. The cast succeeds because
        // RegistryFlatList makes a TRegistryVanillaOwnedItemList, and the stamp can only be set
        // through the registry interface.
        FAccountCodes = std::dynamic_pointer_cast<IRegistryOwnedItemList>(flat);
        FAccountCodes->SetLastRefreshDateTime(Now());
    }
    List = FAccountCodes;
}

void TOrvoRegistry::getCustomerCategoryStatuses(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FCustomerCategoryStatus, InterfacedClassOf<TCustomerCategoryStatus>())) {
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewCustCategoryStatuses @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
        RegistryFill(FCustomerCategoryStatus, *q, [](const db::DataSet& r, const IInterfacePtr& item) {
            // ID and description are set one by one here. The description has to be filled,
            // because the sort after the load compares by it.
            auto s = IntfCast<ICustomerCategoryStatus>(item);
            s->setId(RegistryId(r));
            s->setCheckData(RegistryBool(r, "CheckCustData"));
            s->setColor(RegistryText(r, "colour"));
            s->setDescription(RegistryText(r, "description"));
        });
        RegistrySortStamp(FCustomerCategoryStatus);
    }
    List = FCustomerCategoryStatus;
}

void TOrvoRegistry::getCustomerOrigins(IOwnedItemListPtr& List)
{
    RegistryPlainList(FCustomerOrigins, InterfacedClassOf<TCustomerOrigin>(),
                      QStringLiteral("exec dbo.spViewCustomerOrigins @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getCustomerAccountTypes(IOwnedItemListPtr& List)
{
    RegistryPlainList(FCustomerAccountTypes, InterfacedClassOf<TCustomerAccountType>(),
                      QStringLiteral("exec dbo.spViewAccountTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getCustomerTypes(IOwnedItemListPtr& List)
{
    RegistryPlainList(FCustomerTypes, InterfacedClassOf<TCustomerType>(),
                      QStringLiteral("exec dbo.spViewCustTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getCustomerProfilePrecedences(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FCustomerProfilePrecedences, InterfacedClassOf<TCustomerProfilePrecedence>())) {
        auto q = RegistryOpen(QStringLiteral("select *from dbo.custProfilePrecedence order by 1"));
        RegistryFill(FCustomerProfilePrecedences, *q, [](const db::DataSet& r, const IInterfacePtr& item) {
            auto p = IntfCast<ICustomerProfilePrecedence>(item);
            p->setId(RegistryId(r));
            // The casts keep only the low bits, so call frequency and due days must lie in 0 to
            // 65535 and the precedence in 0 to 255; a precedence of 256 would arrive as 0.
            p->setFrequencyOfCustomerServiceCalls(quint16(RegistryInt(r, "freqCSCalls")));
            p->setPrecedence(quint8(RegistryInt(r, "precedence")));
            p->setServiceCallTaskDueDays(quint16(RegistryInt(r, "serviceCallTaskDueDays")));
        });
        // These rows fill no description, so the list is ordered by ID.
        RegistrySortStamp(FCustomerProfilePrecedences, CompareIdentitiesByID);
    }
    List = FCustomerProfilePrecedences;
}

namespace {
void RegistryRankList(TOrvoRegistry& Registry, IRegistryOwnedItemListPtr& Field, const TInterfacedClass& ItemClass,
                      const QString& Sql)
{
    // Field is the registry's own member, made here on first use, so the callers can assign it to
    // their List whether or not a load took place.
    if (!RegistryLoadDue(Field, ItemClass))
        return;
    // Fetched before the ranks, because each row looks up its precedence in this list. It has its
    // own due test and may run a statement first.
    IOwnedItemListPtr precedences;
    Registry.getCustomerProfilePrecedences(precedences);
    auto q = RegistryOpen(Sql);
    RegistryFill(Field, *q, [&precedences](const db::DataSet& r, const IInterfacePtr& item) {
        RegistryIdDescription(r, item);
        // A row whose precedence is not among the precedences gets none.
        const db::Field& precedenceID = r.FieldByName(QStringLiteral("custProfilePrecedenceId"));
        ICustomerProfilePrecedencePtr precedence;
        // The loop does not start for a null ID and stops at the first match, since precedence is
        // then set. FindItemByID would throw where a missing precedence is acceptable.
        for (int i = 0; !precedenceID.IsNull() && !precedence && i < precedences->Count(); ++i) {
            auto candidate = IntfCast<ICustomerProfilePrecedence>(precedences->Item(i));
            if (candidate->getId() == precedenceID.AsInteger())
                precedence = candidate;
        }
        IntfCast<ICustomerProfileRank>(item)->setPrecedence(precedence);
    });
    RegistrySortStamp(Field);
}
} // namespace

void TOrvoRegistry::getCustomerProfileBusinesses(IOwnedItemListPtr& List)
{
    // Businesses and volumes share one loader because the items of both implement
    // ICustomerProfileRank.
    RegistryRankList(*this, FCustomerProfileBusinesses, InterfacedClassOf<TCustomerProfileBusiness>(),
                     QStringLiteral("exec dbo.spViewCustProfileBusinesses @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
    List = FCustomerProfileBusinesses;
}

void TOrvoRegistry::getCustomerProfileVolumes(IOwnedItemListPtr& List)
{
    RegistryRankList(*this, FCustomerProfileVolumes, InterfacedClassOf<TCustomerProfileVolume>(),
                     QStringLiteral("exec dbo.spViewCustProfileVolumes @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
    List = FCustomerProfileVolumes;
}

void TOrvoRegistry::getCustomerStrategyTypes(IOwnedItemListPtr& List)
{
    // This statement has no parameters, so RegistryOpen has nothing to bind.
    RegistryPlainList(FCustomerStrategyTypes, InterfacedClassOf<TCustomerStrategyType>(),
                      QStringLiteral("exec dbo.spViewCustStrategyTypes"), List);
}

void TOrvoRegistry::getTelephoneTypes(IOwnedItemListPtr& List)
{
    RegistryPlainList(FTelephoneTypes, InterfacedClassOf<TTelephoneType>(),
                      QStringLiteral("exec dbo.spViewTelephoneTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"), List);
}

void TOrvoRegistry::getStockClassifications(IOwnedItemListPtr& List)
{
    RegistryPlainList(FStockClassifications, InterfacedClassOf<TStockClassification>(),
                      QStringLiteral("exec dbo.spViewStockClassifications @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                      List);
}

void TOrvoRegistry::getContactLoginStatus(IOwnedItemListPtr& List)
{
    // The list is sorted by description after reading, so that sort and not the statement's order
    // settles the final sequence.
    RegistryPlainList(FContactLoginStatuses, InterfacedClassOf<TContactLoginStatus>(),
                      QStringLiteral("select * from dbo.custContactLoginStatus order by 2"), List);
}

void TOrvoRegistry::getChargeInterestTypes(IOwnedItemListPtr& List)
{
    RegistryPlainList(FInterestChargeTypes, InterfacedClassOf<TInterestChargeType>(),
                      QStringLiteral("exec dbo.spViewChargeInterestTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                      List);
}

void TOrvoRegistry::getContractUpdateTypes(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FContractUpdateTypes, InterfacedClassOf<TContractUpdateType>())) {
        // The rows are not read through RegistryFill, so the list must be cleared here. Otherwise
        // a refresh would find the types of the previous load and append their sub-types a second
        // time.
        FContractUpdateTypes->Clear();
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewContractUpdateDetails @SearchColumn = :SearchColumn, "
                                             "@SearchText = :SearchText, @TypeID = :TypeID"));
        // Each row holds one sub-type together with its type, so a type recurs on several rows.
        // Rows (1, 10), (1, 11), (2, 20) make type 1 with sub-types 10 and 11, and type 2 with
        // sub-type 20.
        for (q->First(); !q->Eof(); q->Next()) {
            const int typeID = RegistryId(*q);
            IContractUpdateType* type = nullptr;
            std::shared_ptr<IContractUpdateType> typePtr;
            try {
                // Here the exception is the normal sign that a type has not occurred yet: it is
                // then created, and later rows with the same ID find it. The rows of a type need
                // not be adjacent.
                typePtr = IntfCast<IContractUpdateType>(FindItemByID(FContractUpdateTypes, typeID));
            } catch (const EItemNotFoundException&) {
                typePtr = IntfCast<IContractUpdateType>(FContractUpdateTypes->Add());
                typePtr->setIdDescription(typeID, RegistryText(*q, "typeDescription"));
            }
            // A shorthand that owns nothing; typePtr keeps the type alive and is what the sub-type
            // receives below.
            type = typePtr.get();
            auto sub = IntfCast<IContractUpdateSubType>(type->getSubTypes()->Add());
            sub->setIdDescription(RegistryInt(*q, "subTypeId"), RegistryText(*q, "subTypeDescription"));
            sub->setDeprecated(q->FieldByName(QStringLiteral("obsolete")).AsBoolean());
            sub->setContractUpdateType(typePtr);
        }
        q->Close();
        RegistrySortStamp(FContractUpdateTypes);   // sub-types keep the order read
    }
    List = FContractUpdateTypes;
}

void TOrvoRegistry::getContractUpdateSubTypes(IOwnedItemListPtr& List)
{
    IOwnedItemListPtr parents;
    // The flat order follows the types by description and, within a type, the order in which its
    // sub-types were read.
    getContractUpdateTypes(parents);
    List = RegistryFlatList<IContractUpdateType>(parents, &IContractUpdateType::getSubTypes,
                                                 InterfacedClassOf<TContractUpdateSubType>());
}

void TOrvoRegistry::getDeptContacts(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FDeptContacts, InterfacedClassOf<TDeptContacts>())) {
        auto q = RegistryOpen(QStringLiteral("exec dbo.spViewDepartments"));
        RegistryFill(FDeptContacts, *q,
                     [](const db::DataSet& r, const IInterfacePtr& item) {
                         // The department ID is read by name, so it need not be the first column
                         // as RegistryId requires.
                         IntfCast<IIdentityDescription>(item)->setIdDescription(RegistryInt(r, "DeptID"), RegistryText(r, "Department"));
                     });
        // One further statement runs for each department, so 12 departments take 13 statements.
        // The departments must be loaded first, because their IDs are the parameter.
        for (int i = 0; i < FDeptContacts->Count(); ++i) {
            auto dept = IntfCast<IDeptContact>(FDeptContacts->Item(i));
            auto c = RegistryOpen(QStringLiteral("exec dbo.spViewDeptContacts @DeptID = :DeptID"),
                                  {{QStringLiteral("deptid"), dept->getId()}});
            // Contacts keep the order in which the statement returns them; only the departments
            // are sorted afterwards.
            RegistryFill(dept->getContacts(), *c, [](const db::DataSet& r, const IInterfacePtr& item) {
                IntfCast<IIdentityDescription>(item)->setIdDescription(RegistryInt(r, "contactID"), RegistryText(r, "ContactName"));
            });
        }
        RegistrySortStamp(FDeptContacts);
    }
    List = FDeptContacts;
}

void TOrvoRegistry::getCPAConsumerType(IOwnedItemListPtr& List)
{
    if (RegistryLoadDue(FCPAConsumerType, InterfacedClassOf<TCPAConsumerType>())) {
        auto q = RegistryOpen(QStringLiteral("select*from dbo.CPAConsumerType order by Description"));
        RegistryFill(FCPAConsumerType, *q, [](const db::DataSet& r, const IInterfacePtr& item) {
            auto t = IntfCast<ICPAConsumerType>(item);
            // The columns are taken by position: ID, description, then the flag. As the statement
            // selects all columns, their order in the table must stay the same.
            t->setIdDescription(r.Fields(0).AsInteger(), r.Fields(1).AsString());
            t->setUseCPA(r.Fields(2).AsBoolean());
        });
        // RegistrySortStamp would sort the list again, so only the stamp is set here and the
        // statement's order by Description stands.
        FCPAConsumerType->SetLastRefreshDateTime(Now());   // kept as read
    }
    List = FCPAConsumerType;
}
