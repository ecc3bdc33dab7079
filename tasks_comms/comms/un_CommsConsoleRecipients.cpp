/*
 * Keeps the customers and contacts a message can go to, and turns the ticked ones into address
 * lists, trees to choose from, a verification view and a fax list. A customer owns its contact
 * list, which is created on first request, so code that just reads must allow for a missing one.
 * The customer list fills the choosing views and the verification view; the latter marks addresses
 * that fail the check. The fax list is built from the same ticks and joins contacts who share a
 * number. Some trees keep plain pointers to the customers, so they depend on the list staying as
 * it was.
 */
#include "un_CommsConsoleRecipients.h"
#include "core/controls/un_ControlData.h"
#include "core/system/un_EmailUtils.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include <QTreeWidget>
#include <vector>

void TFilterObj::Reset()
{
    // Walks pointers to the ID fields; a new ID field must be added to this list or it survives a
    // reset.
    for (int* id : {&Office, &Status, &Category, &Strategy, &Service, &Owner, &ServicePerson, &DebtCollector, &OpsPerson, &AccountType,
                    &MasterTariffType, &Customer})
        *id = -1;
    ServiceActivated = false;
    ServiceDisconnected = false;
}

void TOrvoCommsConsoleContactItem::Assign(const TOrvoItem& Source)
{
    if (const auto* src = dynamic_cast<const TOrvoCommsConsoleContactItem*>(&Source)) {
        Accounting = src->Accounting;
        Billing = src->Billing;
        CellNo = src->CellNo;
        ContactFaxNo = src->ContactFaxNo;
        ContactID = src->ContactID;
        CustomerFaxNo = src->CustomerFaxNo;
        EmailAddress = src->EmailAddress;
        Main = src->Main;
        ToName = src->ToName;
        Active = src->Active;
    }
    // The selection is not among the fields above; it is left to the base copy.
    TOrvoItem::Assign(Source);
}

TOrvoCommsConsoleContactList::TOrvoCommsConsoleContactList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCommsConsoleContactItem>()) {}

// After this call the list exists, though perhaps empty. The const methods test FContactList
// instead, so that reading does not create lists.
TOrvoCommsConsoleContactList& TOrvoCommsConsoleCustItem::GetContactList()
{
    if (!FContactList)
        FContactList = std::make_unique<TOrvoCommsConsoleContactList>();
    return *FContactList;
}

void TOrvoCommsConsoleCustItem::SetContactList(const TOrvoCommsConsoleContactList& Value)
{
    TOrvoCommsConsoleContactList& list = GetContactList();
    // Clearing the list would empty the source as well if both are the same.
    if (&list == &Value)
        return;
    list.Clear();
    // Makes new items and copies the values into them, so the two lists share no contacts and can
    // be freed separately.
    for (int i = 0; i < Value.Count(); ++i)
        list.Add()->Assign(*Value.GetItem(i));
}

void TOrvoCommsConsoleCustItem::Assign(const TOrvoItem& Source)
{
    if (auto* src = dynamic_cast<const TOrvoCommsConsoleCustItem*>(&Source)) {
        CustID = src->CustID;
        AcctNo = src->AcctNo;
        AcctName = src->AcctName;
        // A source without a list empties an existing list but does not create one, so no contacts
        // of the former customer remain.
        if (src->FContactList)
            SetContactList(*src->FContactList);
        else if (FContactList)
            FContactList->Clear();
        DebtCollectorID = src->DebtCollectorID;
        Office = src->Office;
        OwnerID = src->OwnerID;
        ServicePersonID = src->ServicePersonID;
        CustStatus = src->CustStatus;
    }
    TOrvoItem::Assign(Source);
}

TOrvoCommsConsoleCustList::TOrvoCommsConsoleCustList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCommsConsoleCustItem>()) {}

QStringList& TOrvoCommsConsoleCustItem::GetAddress()
{
    if (!FAddress)
        FAddress = std::make_unique<QStringList>();
    return *FAddress;
}

namespace {

// Collects one value per selected contact, in list order. Empty values are dropped and duplicates
// kept; a missing list gives an empty result.
template <class F> QStringList SelectedContactValues(const TOrvoCommsConsoleContactList* Contacts, F Value)
{
    QStringList result;
    if (!Contacts)
        return result;
    for (const TOrvoItem* item : *Contacts) {
        const auto* contact = static_cast<const TOrvoCommsConsoleContactItem*>(item);
        if (!contact->GetSelected())
            continue;
        const QString value = Value(*contact);
        if (!value.isEmpty())
            result.append(value);
    }
    return result;
}

// Trees and grid trees both batch with BeginUpdate/EndUpdate.
template <class T> class TUpdateBracket {
public:
    // Ends the update in the destructor, so the tree is released even when filling it throws.
    explicit TUpdateBracket(T& Tree) : FTree(Tree) { FTree.BeginUpdate(); }
    ~TUpdateBracket() { FTree.EndUpdate(); }
private:
    T& FTree;
};

// Rows are filled off the tree and join it in one step: a row in the tree
// tells the view of every cell set. Owned until they join.
void JoinTree(ui::TreeControl& Tree, std::vector<std::unique_ptr<ui::TreeItem>>& Rows)
{
    std::vector<ui::TreeItem*> rows;
    // Reserved before the first release, so push_back cannot fail on memory and lose a row that no
    // longer has an owner.
    rows.reserve(Rows.size());
    for (std::unique_ptr<ui::TreeItem>& row : Rows)
        rows.push_back(row.release());
    Tree.AddExistingItems(nullptr, rows);
}

const QColor ValidColour(0, 128, 0);
const QColor InvalidColour(255, 0, 0);

} // namespace

QStringList TOrvoCommsConsoleCustItem::GetSelectedEmailAddresses() const
{
    return SelectedContactValues(FContactList.get(), [](const TOrvoCommsConsoleContactItem& c) {
        // An invalid address is turned into an empty string, which the helper then leaves out.
        return IsValidEmail(c.EmailAddress) ? c.EmailAddress : QString();
    });
}

QStringList TOrvoCommsConsoleCustItem::GetSelectedCellNos() const
{
    // Unlike e-mail addresses, numbers are not checked for validity here; just the empty ones drop
    // out.
    return SelectedContactValues(FContactList.get(), [](const TOrvoCommsConsoleContactItem& c) { return c.CellNo; });
}

QStringList TOrvoCommsConsoleCustItem::GetSelectedFaxNos() const
{
    return SelectedContactValues(FContactList.get(), [](const TOrvoCommsConsoleContactItem& c) { return c.ContactFaxNo; });
}

// Needs at least 8 counted characters, where the plus sign counts like a digit while blanks,
// brackets and hyphens are skipped. "+12 345 67" has one plus and seven digits, so it just passes;
// "12 345 67" counts 7 and fails. A leading 0 or a character of another kind fails at once.
bool IsValidCommsNumber(const QString& Number)
{
    if (Number.isEmpty() || Number.startsWith(QLatin1Char('0')))
        return false;
    int counted = 0;
    for (const QChar ch : Number) {
        // QChar also accepts digits of other scripts; the limit of 128 sends those to the switch,
        // where they are refused.
        if (ch.isDigit() && ch.unicode() < 128) {
            ++counted;
            continue;
        }
        switch (ch.unicode()) {
        case '+':
            ++counted;
            break;
        case ' ':
        case '(':
        case ')':
        case '-':
            break;
        default:
            return false;
        }
    }
    return counted >= 8;
}

void TOrvoCommsConsoleCustList::Assign(const TOrvoItemList& Source)
{
    // Without this test Clear would destroy the items about to be copied.
    if (&Source == this)
        return;
    Clear();
    // Add makes an item of the list's own class, and the virtual Assign copies the customer
    // together with its contacts.
    for (const TOrvoItem* item : Source)
        Add()->Assign(*item);
}

void TOrvoCommsConsoleCustList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    auto& map = TOrvoItemListViewMap::GetInstance();
    for (const TOrvoItem* item : *this) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        QTreeWidgetItem* row = map.Add(ListView);
        map.SetSelected(*row, cust->GetSelected());
        map.SetDescription(*row, cust->AcctNo);
        // The row carries the customer ID and no pointer, so this view does not depend on the life
        // of the items.
        map.SetID(*row, cust->CustID);
        row->setText(1, cust->AcctName);
        row->setText(2, cust->Office);
        row->setText(3, cust->CustStatus);
    }
}

void TOrvoCommsConsoleCustList::AssignTo(ui::TreeControl& Tree) const
{
    TUpdateBracket update(Tree);
    Tree.Clear();
    std::vector<std::unique_ptr<ui::TreeItem>> nodes;
    for (const TOrvoItem* item : *this) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        ui::TreeItem* node = nodes.emplace_back(Tree.NewItem()).get();
        node->SetText(cust->AcctName);
        // A plain pointer into this list: refill or clear the tree before the customers are
        // removed, or the node points to a freed item.
        node->SetDataPointer(cust);
        node->SetShowCheckBox(true);
        node->SetChecked(cust->GetSelected());
        node->SetColumnText(0, cust->CustStatus);
        node->SetColumnText(1, cust->Office);
        // One blank child makes a customer with contacts expandable. The contacts themselves are
        // not filled in here.
        if (cust->FContactList && cust->FContactList->Count() > 0)
            node->addChild(Tree.NewItem());
    }
    JoinTree(Tree, nodes);
}

void TOrvoCommsConsoleCustList::AssignTo(ui::GridTreeControl& Tree) const
{
    TUpdateBracket update(Tree);
    Tree.Clear();
    for (const TOrvoItem* item : *this) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        ui::GridRow* row = Tree.AddRow();
        row->SetCellText(0, cust->AcctName);
        // As in the tree version, the row points at the item in the list and must not be used
        // after that item is gone. The column numbers are one higher here, because the name takes
        // cell 0.
        row->SetDataPointer(cust);
        row->SetShowCheckBox(true);
        row->SetCheckBoxEnabled(true);
        row->SetChecked(cust->GetSelected());
        row->SetCellText(1, cust->CustStatus);
        row->SetCellText(2, cust->Office);
        // A blank child row again stands in for the contacts.
        if (cust->FContactList && cust->FContactList->Count() > 0)
            Tree.AddRow(row);
    }
}

// Shows one row per selected contact of a selected customer, with the address the action would
// use. Addresses that fail the check are still listed, but in red, so the user can see whom the
// message would miss or misdirect.
void TOrvoCommsConsoleCustList::AssignToVerification(ui::TreeControl& Tree, TOrvoCommsConsoleAction Action) const
{
    TUpdateBracket update(Tree);
    Tree.Clear();
    switch (Action) {
    case TOrvoCommsConsoleAction::Email: Tree.SetSectionText(3, QStringLiteral("Email Address")); break;
    case TOrvoCommsConsoleAction::Fax: Tree.SetSectionText(3, QStringLiteral("Fax No")); break;
    case TOrvoCommsConsoleAction::SMS: Tree.SetSectionText(3, QStringLiteral("Cell No.")); break;
    case TOrvoCommsConsoleAction::Letter: break;
    }
    std::vector<std::unique_ptr<ui::TreeItem>> rows;
    std::size_t contacts = 0;
    // An upper limit for the reservation: it counts the contacts of selected customers, including
    // those not ticked.
    for (const TOrvoItem* item : *this)
        if (const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item); cust->GetSelected() && cust->FContactList)
            contacts += std::size_t(cust->FContactList->Count());
    rows.reserve(contacts);
    for (const TOrvoItem* item : *this) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        if (!cust->GetSelected() || !cust->FContactList)
            continue;
        for (const TOrvoItem* c : *cust->FContactList) {
            const auto* contact = static_cast<const TOrvoCommsConsoleContactItem*>(c);
            if (!contact->GetSelected())
                continue;
            // Stays null for a letter, which has no address to check and so keeps valid at true.
            // Otherwise it points into the contact, avoiding a copy of the string.
            const QString* address = nullptr;
            bool valid = true;
            switch (Action) {
            case TOrvoCommsConsoleAction::Email:
                address = &contact->EmailAddress;
                valid = IsValidEmail(*address);
                break;
            case TOrvoCommsConsoleAction::Fax:
                address = &contact->ContactFaxNo;
                valid = IsValidCommsNumber(*address);
                break;
            case TOrvoCommsConsoleAction::SMS:
                address = &contact->CellNo;
                valid = IsValidCommsNumber(*address);
                break;
            case TOrvoCommsConsoleAction::Letter:
                break;
            }
            ui::TreeItem* row = rows.emplace_back(Tree.NewItem()).get();
            // The row gets colours of its own, so the parent's must be switched off first.
            row->SetParentColors(false);
            row->SetUseBkColor(true);
            row->SetBkColor(Qt::white);
            row->SetRowBkColor(Qt::white);
            row->SetColor(valid ? ValidColour : InvalidColour);
            row->SetText(QString::number(contact->ContactID));
            // The ID is kept as data besides being shown as text, so it can be read back without
            // parsing.
            row->SetData(contact->ContactID);
            // The columns in one step; a letter has no address column.
            if (address)
                row->SetColumnTexts({contact->ToName, cust->AcctName, *address});
            else
                row->SetColumnTexts({contact->ToName, cust->AcctName});
        }
    }
    JoinTree(Tree, rows);
}

// The search does not stop at the first hit: if a contact ID stands under two customers, the last
// one is returned. The item still belongs to its list; nullptr means there is none.
TOrvoCommsConsoleContactItem* TOrvoCommsConsoleCustList::GetContactByID(int ContactID) const
{
    TOrvoCommsConsoleContactItem* found = nullptr;
    for (const TOrvoItem* item : *this) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        if (!cust->FContactList)
            continue;
        for (TOrvoItem* c : *cust->FContactList)
            if (static_cast<TOrvoCommsConsoleContactItem*>(c)->ContactID == ContactID)
                found = static_cast<TOrvoCommsConsoleContactItem*>(c);
    }
    return found;
}

// Here too the last match wins, and the result stays owned by this list.
TOrvoCommsConsoleCustItem* TOrvoCommsConsoleCustList::GetCustomerByID(int CustID) const
{
    TOrvoCommsConsoleCustItem* found = nullptr;
    for (TOrvoItem* item : *this)
        if (static_cast<TOrvoCommsConsoleCustItem*>(item)->CustID == CustID)
            found = static_cast<TOrvoCommsConsoleCustItem*>(item);
    return found;
}

void TOrvoCommsConsoleFaxItem::Assign(const TOrvoItem& Source)
{
    if (const auto* src = dynamic_cast<const TOrvoCommsConsoleFaxItem*>(&Source)) {
        FaxNo = src->FaxNo;
        ToList = src->ToList;
        CustomerName = src->CustomerName;
        CustomerID = src->CustomerID;
        ContactID = src->ContactID;
    }
    TOrvoItem::Assign(Source);
}

TOrvoCommsConsoleFaxList::TOrvoCommsConsoleFaxList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCommsConsoleFaxItem>()) {}

// Adds to what the list already holds and does not clear it, so a second call merges into the
// earlier faxes. Contacts are matched across customers: "(12) 345" for A and "12-345" for B become
// one fax to 12345, addressed to "A, B".
void TOrvoCommsConsoleFaxList::Assign(const TOrvoCommsConsoleCustList& Customers)
{
    for (const TOrvoItem* item : Customers) {
        const auto* cust = static_cast<const TOrvoCommsConsoleCustItem*>(item);
        if (!cust->GetSelected() || !cust->FContactList)
            continue;
        TOrvoCommsConsoleContactList contacts;
        // A temporary copy; the fax entries take over strings and IDs by value, so nothing refers
        // to it after this customer is done.
        contacts.Assign(*cust->FContactList);
        for (const TOrvoItem* c : contacts) {
            const auto* contact = static_cast<const TOrvoCommsConsoleContactItem*>(c);
            // A contact the user unticked is neither faxed nor named.
            if (!contact->GetSelected())
                continue;
            // Compared digits only, so a number stored with blanks or brackets
            // does not get a second fax.
            QString digits;
            for (const QChar ch : contact->ContactFaxNo)
                if (ch.isDigit())
                    digits += ch;
            bool matched = false;
            for (TOrvoItem* f : *this) {
                auto* fax = static_cast<TOrvoCommsConsoleFaxItem*>(f);
                // Contacts without any digit must not match one another, hence the test for an
                // empty string.
                if (!digits.isEmpty() && fax->FaxNo == digits) {
                    fax->ToList += QStringLiteral(", ") + contact->ToName;
                    matched = true;
                }
            }
            // A matched contact is already named on an existing fax, and one without a number
            // cannot be faxed.
            if (matched || contact->ContactFaxNo.isEmpty())
                continue;
            auto* fax = static_cast<TOrvoCommsConsoleFaxItem*>(Add());
            // Stored as digits, because the comparison above expects that form when later contacts
            // are matched.
            fax->FaxNo = digits;
            fax->ToList = contact->ToName;
            // The customer and contact IDs are those of the first contact with this number; later
            // ones add just their names to ToList.
            fax->CustomerName = cust->AcctName;
            fax->CustomerID = cust->CustID;
            fax->ContactID = contact->ContactID;
        }
    }
}
