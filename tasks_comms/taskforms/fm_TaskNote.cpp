/*
 * Shows one task note for editing, with the form itself acting as the note: the getters and
 * setters for subject and details read and write the two edit controls directly. Copy_ brings an
 * existing or blank note into the form. Save wraps the details first, then either stores the note
 * through the database form or, with DontSave, leaves the texts in the controls for the caller to
 * read.
 */
#include "fm_TaskNote.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

TfmTaskNote::TfmTaskNote(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmTaskNote"));
    setWindowTitle(QStringLiteral("Task Note Details"));
    actSave->SetHint(QStringLiteral("Save changes and close the form"));
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    actPreview->SetVisible(false);
    using namespace ui::layout;
    Form{{"Note Subject :", Edit{&edtSubject, "edtSubject"}.MinWidth(300)},
         {"Note Details :", Memo{&memDetails, "memDetails"}}}
        .AddTo(MainLayout());
    memDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A new note for the task named before the form was shown.
    actInsert->OnExecute = [this](TSecureAction&) {
        // Held across Copy_, so nothing the blank note brings in can replace the task set before
        // showing.
        const int taskID = FTaskID;
        Copy_(*TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>());
        SetID(-1);
        FTaskID = taskID;
    };
}

TfmBasicDBEditDef TfmTaskNote::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoTaskNotes>(), IOrvoTaskNote::IID};
}

void TfmTaskNote::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoTaskNote*>(&Src)) {
        CopyOrvoTaskNote(*src, *this);
        // This class has no setters for these two, so they are assigned to the fields directly.
        FCreatedDT = src->GetCreatedDT();
        FCreatorID = src->GetCreatorID();
    }
}

void TfmTaskNote::Save()
{
    // Wrapping comes before the branch, so a caller using DontSave also reads wrapped details.
    fn::WrapNoteText(memDetails, 1000);
    if (DontSave) {
        // Names the more basic form's Save on purpose, which bypasses the one in TfmBasicDBEdit.
        TfmBasicEdit::Save();
        return;
    }
    TfmBasicDBEdit::Save();
}

QString TfmTaskNote::GetDetails() const { return memDetails->toPlainText(); }
void TfmTaskNote::SetDetails(const QString& Value) { memDetails->setPlainText(Value); }
QString TfmTaskNote::GetSubject() const { return edtSubject->text(); }
void TfmTaskNote::SetSubject(const QString& Value) { edtSubject->setText(Value); }
