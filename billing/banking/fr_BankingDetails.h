#pragma once
// A customer's banking details on the customer form's billing tab: bank,
// branch number, bank account type and account number. What the user may see
// and change follows the access level: ReadOnlyPartial shows the account
// number as nine "X" and its last four characters, ReadOnlyAll shows it
// whole, both read only; ReadAndEdit makes every control editable. The
// masked text is never read back: at the read-only levels the stored number
// is what getBankAccountNo gives.
//
//   frBankingDetails->SetAccessLevel(BankingDetailsAccessLevel::ReadAndEdit);
//   frBankingDetails->SetCompanyID(companyID);
//   frBankingDetails->setBankAccountNo(stored);
//   ...  QString number = frBankingDetails->getBankAccountNo();
#include "core/types/un_TypesEnums.h"
#include "shell/base/fr_basic.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TfrSelectBank;
class TfrSelectBankAccountType;

class TfrBankingDetails : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrBankingDetails(QWidget* AOwner = nullptr);

    TfrSelectBank* frSelectBank = nullptr;
    // Sets the bank to none.
    QToolButton* sbtnClearBank = nullptr;
    QLabel* lblBranchNo = nullptr;
    QLineEdit* edtBranchNo = nullptr;
    TfrSelectBankAccountType* frSelectBankAccountType = nullptr;
    QLabel* lblBankAccNo = nullptr;
    QLineEdit* edtBankAccNo = nullptr;

    // IDs are -1 when nothing is chosen.
    int getBankId();
    // -1 chooses none; an ID no bank has raises EItemNotFoundException.
    void setBankId(int Value);
    QString getBankBranchNo() const;
    void setBankBranchNo(const QString& Value);
    int getBankAccountType();
    // A type the company does not offer (or -1) leaves none chosen.
    void setBankAccountType(int Value);
    QString getBankAccountNo() const;
    void setBankAccountNo(const QString& Value);

    BankingDetailsAccessLevel GetAccessLevel() const { return FAccessLevel; }
    void SetAccessLevel(BankingDetailsAccessLevel Value);
    // Forwarded to the account type picker.
    int GetCompanyID() const;
    void SetCompanyID(int Value);

    // Nine "X" and the last four characters of the number.
    static QString MaskedAccountNo(const QString& AccountNo);

private:
    void ShowAccountNo();
    void BankChanged();

    // Starts at the most restrictive level until the host sets the user's.
    BankingDetailsAccessLevel FAccessLevel = BankingDetailsAccessLevel::ReadOnlyPartial;
    QString FBankAccountNo;
};
