#pragma once
// The paged picker of one rating location: a search by name or by code, the
// matches shown a page (40 rows) at a time with Prev and Next, and OK for a
// chosen location.
//
//   std::unique_ptr<TfmSelectLocation> f(TfmBasic::Create<TfmSelectLocation>());
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->SelectedID(), f->SelectedDescription());
#include "un_Locations.h"
#include "shell/base/fm_Basic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

class TfmSelectLocation : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmSelectLocation(QWidget* AOwner = nullptr);

    // -1, or empty, when no row is selected.
    int SelectedID() const;
    QString SelectedDescription() const;
    QString SelectedParentDescription() const;

    // The text searched: the box's text, with "%" added at its end unless it holds one.
    QString SearchPattern() const;
    void Search();
    void NextPage();
    void PrevPage();

    int Offset() const { return FOffset; }
    int Limit() const { return FLimit; }
    int RowsFetched() const { return FRowsFetched; }

    QToolBar* tbMain = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* actSearch = nullptr;
    QLineEdit* edtSearch = nullptr;
    QComboBox* cboSearchCol = nullptr;
    QTreeWidget* lvLocations = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* lblPage = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // Rewrites the page label as well.
    void SetRowsFetched(int Value);
    void UpdateControls();

    int FLimit = 40;
    int FOffset = 1;
    int FRowsFetched = 0;
};
