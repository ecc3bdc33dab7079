#pragma once
// "Task Note Details": one note's subject and details. It saves the note, or
// with DontSave only collects the two texts for its caller.
#include "shell/base/fm_BasicDBEdit.h"
#include "tasks_comms/tasks/un_TaskNotes.h"

class QLineEdit;
class QPlainTextEdit;

class TfmTaskNote : public TfmBasicDBEdit, public virtual IOrvoTaskNote {
    Q_OBJECT
public:
    explicit TfmTaskNote(QWidget* AOwner = nullptr);

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Details wrapped to lines of at most 1000 characters; with DontSave the
    // form closes with OK and nothing is written.
    void Save() override;

    rtl::TDateTime GetCreatedDT() const override { return FCreatedDT; }
    int GetCreatorID() const override { return FCreatorID; }
    IOrvoNamePtr GetCreatorName() const override { return FCreatorName; }
    void SetCreatorName(const IOrvoNamePtr& Value) override { FCreatorName = Value; }
    QString GetDetails() const override;
    void SetDetails(const QString& Value) override;
    QString GetSubject() const override;
    void SetSubject(const QString& Value) override;
    int GetTaskID() const override { return FTaskID; }
    // Written before showing; kept by the insert action.
    void SetTaskID(int Value) override { FTaskID = Value; }

    bool DontSave = false;

    QLineEdit* edtSubject = nullptr;
    QPlainTextEdit* memDetails = nullptr;

private:
    rtl::TDateTime FCreatedDT;
    int FCreatorID = -1;
    IOrvoNamePtr FCreatorName;
    int FTaskID = -1;
};
