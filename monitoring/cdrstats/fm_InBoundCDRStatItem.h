#pragma once
// "CDR Import Stat": marks one call day of an inbound service complete or not
// complete, with a reason. The editor writes nothing to the database: it is
// a day item over its controls, so the console copies the selected day in,
// shows it and on OK copies it back and saves it:
//
//   std::unique_ptr<TfmInBoundCDRStatItem> d(TfmBasic::Create<TfmInBoundCDRStatItem>());
//   d->StatItem()->Assign(day);
//   if (d->ShowModal() == ui::ModalResult::mrOk) { day->Assign(d->StatItem()); dm.SaveIOrvoServiceCDRStatAny(day); }
//
// A day that was complete opens locked; "Allow changes to complete date"
// (its own right) unlocks the completion, its date and the reason.
#include "un_OrvoInServiceCDRStats.h"
#include "shell/base/fm_BasicEdit.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;
class TElDTPNullDateTime;
namespace ui { class NullDateTimePicker; }

class TfmInBoundCDRStatItem : public TfmBasicEdit {
    Q_OBJECT
public:
    static inline const QString CompleteDTFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    // Shown while the completion date is null: the era alone, no date.
    static inline const QString NullDTFormat = QStringLiteral("gg");
    static constexpr int secEditCDRStat = 181;
    static constexpr int secAllowEditCompleteData = 184;

    explicit TfmInBoundCDRStatItem(QWidget* AOwner = nullptr);
    ~TfmInBoundCDRStatItem() override;

    // The day item over the controls.
    IOrvoInServicesCDRStatItemPtr StatItem() const;
    // The day last assigned in.
    IOrvoInServicesCDRStatItemPtr SourceDay() const { return FSourceDay; }

    QLineEdit* edtInService = nullptr;
    QLineEdit* edtCallDate = nullptr;
    QCheckBox* chkComplete = nullptr;
    ui::NullDateTimePicker* dtpCompleteDT = nullptr;
    QToolButton* btnClearCompleteDT = nullptr;
    QLineEdit* edtReason = nullptr;
    QLineEdit* edtUsagePercentage = nullptr;
    QLineEdit* edtUsageMinutes = nullptr;
    QLineEdit* edtRatedPercent = nullptr;
    QMenu* pumMain = nullptr;
    TSecureAction* secAllowEditCompleteDate = nullptr;

private:
    class TStatItem;
    friend class TStatItem;
    void SourceAssigned(const IOrvoInServicesCDRStatItemPtr& Source);
    void CompleteClicked();
    void ClearCompleteDT();
    void ShowCompleteDTFormat();
    void AllowEditToggled();
    void ApplyLocks();
    void UpdateSave();

    std::shared_ptr<TStatItem> FStatItem;
    std::shared_ptr<TElDTPNullDateTime> FCompleteDT;
    IOrvoInServicesCDRStatItemPtr FSourceDay;
};
