/*
 * Fills the term combo box from a stored procedure and keeps each term, with its months, in
 * FMonthsList at the same index. The selected term is read back by that index, so whatever adds,
 * removes or reorders entries must do the same to both lists. LoadItems rebuilds the two together,
 * and AddAndSelectTerm appends to both.
 */
#include "fr_SelectContractTerm.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

#include <QComboBox>
#include <QLabel>

TfrSelectContractTerm::TfrSelectContractTerm(QWidget* AOwner)
    : TfrSelectFromComboBox(AOwner), FMonthsList(std::make_unique<std::vector<TContractTermItem>>())
{
    setObjectName(QStringLiteral("frSelectContractTerm"));
    lblCaption->setText(QStringLiteral("Term:"));
}

TfrSelectContractTerm::~TfrSelectContractTerm() = default;

void TfrSelectContractTerm::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    // Both lists are emptied before the customer check, so a reload without a customer doesn't
    // leave the previous customer's terms on offer.
    items->Clear();
    FMonthsList->clear();
    if (FCustId <= 0)
        return;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewSelectableContractTermsForCustOrContract @custID = :custID, "
                                         "@contractID = :contractID"),
                          {FCustId, FContractID}, [this](db::DataSet& Row) {
                              TContractTermItem term{Row.FieldByName(QStringLiteral("id")).AsInteger(),
                                                     Row.FieldByName(QStringLiteral("description")).AsString(),
                                                     Row.FieldByName(QStringLiteral("months")).AsInteger()};
                              AddEntry(term.id, term.description);
                              FMonthsList->push_back(term);
                          });
    // The caller selects the contract's own term.
    IIdentityDescriptionPtr none;
    items->SelectID(-1, none);
}

TContractTermItem TfrSelectContractTerm::GetSelectedTermItem()
{
    GetItems();
    const int index = FComboBox->currentIndex();
    // With three terms, indexes 0 to 2 are valid; -1 (nothing selected) or an index past the list
    // gives the default item.
    if (index < 0 || index >= int(FMonthsList->size()))
        return {};
    return (*FMonthsList)[std::size_t(index)];
}

void TfrSelectContractTerm::AddAndSelectTerm(const TContractTermItem& Term)
{
    ISelectableIdStrListPtr items = GetItems();
    // No check for duplicates is made here: a term already listed gets a second entry, which a
    // caller can prevent by asking Offers first.
    AddEntry(Term.id, Term.description);
    FMonthsList->push_back(Term);
    IIdentityDescriptionPtr added;
    items->SelectID(Term.id, added);
}

bool TfrSelectContractTerm::Offers(int TermID)
{
    GetItems();
    for (const TContractTermItem& term : *FMonthsList)
        if (term.id == TermID)
            return true;
    return false;
}
