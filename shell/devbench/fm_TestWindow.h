#pragma once
// The developers' test bench: a page control of small experiments on parts of
// the system and a few tools that inspect the running program (its units,
// windows, secure actions and data-module queries). Commands that need a
// subsystem this build lacks go through the hooks below; without a hook they
// raise an error naming what is missing.
#include "shell/base/fm_Basic.h"
#include "core/session/un_DbSrv.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class GridTreeControl;
namespace layout { class Item; }
}

// What the bench reaches in subsystems built elsewhere.
struct TTestBenchHooks {
    // Customer attachments (customers): upload a file; the attachment's file name; download it.
    std::function<void(int ACustomerID, const QString& AFileName, const QString& ASubject, int AAttachmentType, bool ADebug)> SaveAttachment;
    std::function<QString(int AAttachmentID)> AttachmentFileName;
    std::function<void(int AAttachmentID, const QString& AFileName)> DownloadAttachment;
    // Inventory (stock): the transaction form in insert mode for a source account; the transfer access rights.
    std::function<void(int ASourceAccountID)> ShowInventoryTran;
    std::function<void()> ShowInventoryTransferAccessRights;
    // The browser-runtime prerequisite dialog; the web-page log-in test window.
    std::function<void()> ShowEdgeChromiumPrerequisites;
    std::function<void()> ShowRecaptchaLoginTestWindow;
    // The account codes of a group through the account-code data module (billing).
    std::function<QStringList(int AGroupID)> AccountCodeDescriptions;
    // The page control of the customer services workbench (customers).
    std::function<QWidget*()> CustomerServicesPageControl;
    // The customer record (customers): load through the factory; the timed steps of "Test 1"; the edit form.
    std::function<void(int ACustomerID)> LoadCustomer;
    std::function<void(int ACustomerID, const std::function<void(const QString& AStep)>& AStepDone)> TimedCustomerFormLoad;
    std::function<void(int ACustomerID)> ShowCustomerEdit;
    // "Orphaned Calls Detail" of a line (monitoring), the line typed on the bench.
    std::function<void(const QString& ALineNo)> ShowOrphanedCallsDetail;
    // The workstation's domain role (0 to 5); a workstation in no domain is standalone.
    std::function<int()> DomainRole;
    // The server profile in use.
    std::function<TDbSrv()> CurrentDbSrv;
};

class TfmTestWindow : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmTestWindow(QWidget* AOwner = nullptr);
    ~TfmTestWindow() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    static inline TTestBenchHooks Hooks;

    // Test data of the developers' database and workstation.
    int TestCustomerID = 61433;
    int TestAttachmentID = 742718;
    int TestStockAccountID = 96231;
    int TestAccountCodeGroup = 5;
    int TestOfficeID = 1;
    QString RatingClientDownloadURL;   // empty: "Test fn.Download" has no address

    // The button of a page (the top panel is page "").
    QPushButton* Button(const QString& APage, const QString& ACaption) const;
    // Index of a page by its caption; -1 when there is none.
    int PageIndex(const QString& APage) const;
    QStringList PageCaptions() const;

    // Each command, callable as its button runs it (errors propagate).
    void RunCommand(const QString& APage, const QString& ACaption);

    // The instance-temp file for a downloaded attachment (created empty).
    static QString AttachmentTempFileName(const QString& AFolder, const QString& AFileName);
    // Text of the domain role as the management service reports it.
    static QString DomainRoleText(int ARole);

    QTabWidget* pcMain = nullptr;
    QWidget* pnlTop = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* memoAttachments = nullptr;
    QCheckBox* chkRestDebug = nullptr;
    QPlainTextEdit* memoInventory = nullptr;
    QPlainTextEdit* memoAttachementsTest = nullptr;
    ui::GridTreeControl* ElXTree1 = nullptr;
    QPlainTextEdit* memoTabSheet2 = nullptr;
    QPlainTextEdit* memoRecaptcha = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QComboBox* cbxDomain = nullptr;
    QPlainTextEdit* memoLogin = nullptr;
    QPlainTextEdit* memoUnits = nullptr;
    QPlainTextEdit* memoResources = nullptr;
    QPlainTextEdit* memoVarious = nullptr;
    QPlainTextEdit* memoFDQueries = nullptr;
    QPlainTextEdit* memoFDExclusions = nullptr;
    QPlainTextEdit* memoSystemInfo = nullptr;
    // The line "TfmViewOrphanedCallsDetail" opens.
    QLineEdit* edtOrphanedLineNo = nullptr;
    QLineEdit* edtLoadDuration = nullptr;
    QPlainTextEdit* memoCustLoad = nullptr;

protected:
    void AfterConstruction() override;

private:
    using TCommand = std::function<void()>;
    void BuildPages();
    // A button named by its caption; it is registered under its page, with
    // its command, once the pages are laid out (RegisterButtons).
    ui::layout::Item Command(const char* ACaption, TCommand ACommand = {});
    void RegisterButtons();
    void ShowOnPage(QPlainTextEdit* AMemo, const QStringList& ALines);

    // Commands
    void SecureActionsList();
    void ResourcesText();
    void RestAttachmentsLoad();
    void SaveDbConstants();
    void QueryUsingADO();
    void XTreeEnumTest();
    void QueryEnumeratorTest();
    void QryEnumVariantArrayTest();
    void LoginTest();
    void ListUnits(bool AQualified);
    void CreateAllClasses();
    void ListSplitters();
    void EnumerateResources(int AHeaderKind);
    void TestFDQueries();

    QHash<QString, QPushButton*> FButtons;
    QHash<QString, TCommand> FCommands;
    std::vector<std::pair<QPushButton*, TCommand>> FNewButtons;   // made, not yet registered
};
