#pragma once
// Shows an error of the database engine: one row and one memo line per error
// item, and the command text that failed.

#include "shell/base/fm_Basic.h"

#include "platform/data/DatabaseError.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfmOrvoFireDACErrorDlg : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmOrvoFireDACErrorDlg(QWidget* AOwner = nullptr);

    void DisplayErrors(const db::EDatabaseError& e);

    // The name of the error kind as the error dialog shows it ("ekOther", ...).
    static QString ErrorKindName(db::ErrorKind Kind);

    QTabWidget* pcMain = nullptr;
    QWidget* tsGrid = nullptr;
    QWidget* tsMemo = nullptr;
    QWidget* tsSQL = nullptr;
    QTreeWidget* tvErrors = nullptr;
    QPlainTextEdit* memErrors = nullptr;
    QPlainTextEdit* memSQL = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
