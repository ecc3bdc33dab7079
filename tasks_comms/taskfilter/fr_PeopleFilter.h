#pragma once
// A frame that narrows a customer search by a responsible person: a role
// (owner, services, operations, debt collector...) and the person, chosen
// from the role's people list or, for owners, with the user picker.
#include "shell/base/fr_basic.h"

#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class TOrvoPeopleLists;

class TfrPeopleFilter : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrPeopleFilter(QWidget* AOwner = nullptr);
    ~TfrPeopleFilter() override;

    // The owner ID for "Owner" or while "..." is enabled; else the person of
    // the people box (-1 for none).
    int GetContactID() const;
    // The role's position less one: -1 "<all>", 0 "Owner", 1 "Services" ...
    int GetFilterColumnID() const;
    bool GetEnableButtonForSearchAll() const { return FEnableButtonForSearchAll; }
    void SetEnableButtonForSearchAll(bool Value) { FEnableButtonForSearchAll = Value; }
    // Sets the controls for the chosen role and loads its people.
    void cboPersonFilterChange();
    void sbSelectOwnerClick();
    // For a role without a people list of its own (BRM, Sales Admin): any
    // user through the owner picker, none picked yet.
    void OfferUserPicker();

    QComboBox* cboPersonFilter = nullptr;
    QLabel* lblPeople = nullptr;
    QComboBox* cboPeople = nullptr;
    QToolButton* sbSelectOwner = nullptr;

private:
    TOrvoPeopleLists& PeopleLists();
    int FOwnerID = -1;
    bool FEnableButtonForSearchAll = false;
    std::unique_ptr<TOrvoPeopleLists> FPeopleLists;
};
