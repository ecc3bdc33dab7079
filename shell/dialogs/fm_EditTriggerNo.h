#pragma once
// Picks a trigger number from a list or types one through the telephone-number dialog.
#include "shell/base/fm_Basic.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class TfmEditTriggerNo : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmEditTriggerNo(QWidget* AOwner = nullptr);

    QLabel* lblTriggerNo = nullptr;
    QComboBox* elcboTriggerNo = nullptr;
    QToolButton* sbtnEdit = nullptr;
    QToolButton* sbtnClear = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bbtCancel = nullptr;

    QString GetTriggerNo() const;
    // A value not in the list is appended and selected; empty selects nothing.
    void SetTriggerNo(const QString& Value);
    void SetTriggerNoList(const QStringList& Value);

    // The telephone-number entry dialog (parties): edits Number with the
    // required digit count and compulsory country code; true on OK.
    // Installed by: the parties' Init (RegisterPartiesForms).
    static inline std::function<bool(QString& Number, int RequiredDigits, const QString& CountryCode)>
        EditTelephoneNumber;
};
