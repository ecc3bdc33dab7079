#pragma once
// "Report Module": the catalogue of in-house reports. The tree lists the
// folders and the entries the user may run; choosing an entry shows its
// description, its parameter form and its sample picture; "Go!" (F5) queues
// the entry's report on the screen batcher that "Destination" names and
// runs it.
//
// The folders and entries are this unit's fixed table (ReportModuleEntries);
// an entry's parameter form and run come from TReportCatalogue, filled at
// start-up by the library owning the report. An entry nobody filled, or whose
// security ID the user lacks, is not in the tree; a folder stays even when
// all its entries went.
//
//   auto* m = TfmBasic::Create<TfmReportModule>();
//   m->Show();   // MDI child of the main window
#include "reporting/module/un_ReportCatalogue.h"
#include "shell/trees/fm_BasicTreeView.h"
#include "core/controls/un_ResourceHelper.h"

#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class TElXTreeDataTreeItem;
class TElXTreeDataTreeList;
class TOrvoRBScreenBatcher;
class TOrvoScreenBatcher;
class TSecureAction;

// One row of the catalogue table.
struct TReportModuleEntry {
    QString Folder;
    QString Text;
    QString ActionName;
    int SecurityID;
    QString FormClass;
    // What "Go!" runs; an entry with one can be run.
    QString ReportClass;
    QString Note;
    QString Hint;
    QString PictureName;
};

struct TReportModuleFolder {
    QString Text;
    QString Hint;
};

// The folders in their order, and the entries in their order.
const std::vector<TReportModuleFolder>& ReportModuleFolders();
const std::vector<TReportModuleEntry>& ReportModuleEntries();

class TfmReportModule : public TfmBasicTreeView {
    Q_OBJECT
public:
    explicit TfmReportModule(QWidget* AOwner = nullptr);
    ~TfmReportModule() override;

    // The inherited check, then the entries the user may not run leave the tree.
    void CheckViewPerm() override;

    // Shows the entry (null: none): note, parameter form, "Go!", access rights, picture.
    void SelectItem(TElXTreeDataTreeItem* AItem);
    // The tree's entry of that caption (folder or report); null when not shown.
    TElXTreeDataTreeItem* FindItem(const QString& Text) const;
    // Selects the entry of that caption in the tree; false when it is not shown.
    bool SelectItem(const QString& Text);

    void actGoExecute();
    void secaShowAccessRightsExecute();
    void pcMainChange();

    // The current entry's parameter form; null when it has none.
    TfmBasic* CurrentForm() const { return FCurrentForm; }
    // The batchers made so far (null until first used).
    TOrvoScreenBatcher* ScreenBatcher() const { return FScreenBatcher.get(); }
    TOrvoRBScreenBatcher* PreviewBatcher() const { return FPreviewBatcher.get(); }
    // The entry's action (every entry of the table has one, shown or not).
    TSecureAction* EntryAction(const QString& ActionName) const;

    static inline const QString NoPropertiesText = QStringLiteral("<No Properties To Display>");
    static inline const QString NoImageText = QStringLiteral("<No Image To Display>");

    QToolBar* tbMain = nullptr;
    TSecureAction* actGo = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* secaShowAccessRights = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsProperties = nullptr;
    QWidget* tsImage = nullptr;
    QLabel* lblNoProperties = nullptr;
    QLabel* imgSample = nullptr;
    QGroupBox* gbDescription = nullptr;
    QPlainTextEdit* memoNote = nullptr;
    QGroupBox* gbDestination = nullptr;
    QComboBox* cbxReportDestination = nullptr;
    QGroupBox* gbAccessRights = nullptr;
    QLineEdit* edtAccessRights = nullptr;
    TImageList ImageList;

protected:
    void AfterConstruction() override;

private:
    void BuildCatalogue();
    void RunEntry(const QString& ActionName);
    void FreeCurrentForm();
    void ShowSample();
    TOrvoCustomBatcher& ChosenBatcher();

    std::unique_ptr<TElXTreeDataTreeList> FCatalogue;
    std::vector<TSecureAction*> FEntryActions;
    QPointer<TfmBasic> FCurrentForm;
    TElXTreeDataTreeItem* FCurrentItem = nullptr;
    std::unique_ptr<TOrvoScreenBatcher> FScreenBatcher;
    std::unique_ptr<TOrvoRBScreenBatcher> FPreviewBatcher;
};
