/*
 * Shows or takes in a longer text in a modal memo dialog, and connects the shell's small dialogs
 * to the core. The memo widget itself holds the text and the read-only state, and the accessors
 * read and write it directly. RegisterSmallDialogHooks stores ShowInMemo and the date prompt in
 * function hooks, so core code can open them without including the dialog classes.
 */
#include "fm_InputMemo.h"
#include "core/functions/un_functions.h"
#include "fm_DatePrompt.h"
#include "platform/ui/ui_Layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfmInputMemo::TfmInputMemo(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmInputMemo"));
    setWindowTitle(QStringLiteral("Input Memo"));
    // Memo is still null here; the lambda reads it only when it runs.
    const auto wrapText = [this] {
        Memo->setLineWrapMode(chkWrapText->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    };

    // The memo box is this window's member Memo: the factory is named in full.
    using namespace ui::layout;
    Column{Label{&lblInstructions, nullptr, "Instructions"}.Setup([](QLabel& Text) { Text.setWordWrap(true); }),
           ui::layout::Memo{&Memo, "Memo"}
               .Setup([](QPlainTextEdit& Box) { Box.setLineWrapMode(QPlainTextEdit::NoWrap); })
               .Grow(1),
           Row{Check{&chkWrapText, nullptr, "Wrap", wrapText}, Stretch(),
               Button{&btnOK, nullptr, "OK", [this] { SetModalResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&bbtCancel, nullptr, "Cancel", [this] { SetModalResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    // Takes the check mark from the memo's real mode, so the two agree at the start: NoWrap gives
    // an unchecked box.
    chkWrapText->setChecked(Memo->lineWrapMode() != QPlainTextEdit::NoWrap);
}

QString TfmInputMemo::GetMemoTitle() const { return lblInstructions->text(); }
void TfmInputMemo::SetMemoTitle(const QString& Value) { lblInstructions->setText(Value); }
QString TfmInputMemo::GetMemoText() const { return Memo->toPlainText(); }
void TfmInputMemo::SetMemoText(const QString& Value) { Memo->setPlainText(Value); }

QStringList TfmInputMemo::GetMemoTextLines() const
{
    const QString text = Memo->toPlainText();
    // Splitting an empty text would give one empty line, so it is handled apart. A final line
    // break does count: "a", break, "b", break gives three lines, the last one empty.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfmInputMemo::SetMemoTextLines(const QStringList& Value) { Memo->setPlainText(Value.join(QLatin1Char('\n'))); }
bool TfmInputMemo::GetMemoReadOnly() const { return Memo->isReadOnly(); }
void TfmInputMemo::SetMemoReadOnly(bool Value) { Memo->setReadOnly(Value); }

// An empty caption or title leaves the constructor's "Input Memo" or "Instructions" in place. The
// modal result and any edited text are dropped, so this only displays; to get text back, create
// the form and read GetMemoText.
void TfmInputMemo::ShowInMemo(const QString& ACaption, const QString& AMemoTitle, const QString& AText, bool AReadOnly)
{
    std::unique_ptr<TfmInputMemo> form(TfmBasic::Create<TfmInputMemo>());
    if (!ACaption.isEmpty())
        form->SetMemoCaption(ACaption);
    if (!AMemoTitle.isEmpty())
        form->SetMemoTitle(AMemoTitle);
    form->SetMemoText(AText);
    form->SetMemoReadOnly(AReadOnly);
    form->ShowModal();
}

void RegisterSmallDialogHooks()
{
    // The hooks are plain assignments: a later one replaces the dialog used.
    fn::ShowInMemoHook = &TfmInputMemo::ShowInMemo;
    fn::PromptForDateHook = &TfmDatePrompt::PromptForDate;
}
