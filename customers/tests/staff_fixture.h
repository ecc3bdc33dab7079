#pragma once
#include "testing/ui/ComboTexts.h"
// The staff the customers' dialogs offer: a one-person list for each people
// list (customer services, technicians, debt collectors), the texts of a
// combo box, and a user picked in "View Users / People" by log-in name.
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"

#include <QComboBox>
#include <QStringList>

namespace customerstest {

// Sue (21) serves customers, Tom (22) is a technician, Dan (23) collects debts.
struct StaffLists {
    orvotest::ScopedHook<TOrvoPeopleLists::TRetrieveContacts> Hook{
        TOrvoPeopleLists::RetrieveContacts, [](TOrvoIDStringList& List, int, TOrvoPeopleListKind Kind) {
            switch (Kind) {
            case TOrvoPeopleListKind::CustomerServices: List.Add(QStringLiteral("Service, Sue"), 21); break;
            case TOrvoPeopleListKind::Technicians: List.Add(QStringLiteral("Tech, Tom"), 22); break;
            case TOrvoPeopleListKind::DebtCollectors: List.Add(QStringLiteral("Debt, Dan"), 23); break;
            }
        }};
};

inline QStringList ComboItems(const QComboBox* Box) { return orvotest::ComboTexts(*Box); }

// The next users picker finds the user by log-in name and selects it.
inline void ExpectUserPicked(uitest::ModalResponder& Modal, const QString& Login)
{
    Modal.ExpectDialog<TfmViewUsers>([Login](TfmViewUsers& Picker) {
        Picker.SetShowOwnerCustomersOnly(false);
        Picker.cboSearchText->setEditText(Login);
        Picker.RefreshData();
        Picker.actSelect->Execute();
    });
}

} // namespace customerstest
