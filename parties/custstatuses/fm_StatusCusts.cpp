/*
 * Builds the edit window of a status and the list window over all of them. The edit window
 * implements IOrvoStatusCust straight on its controls, so the copy routine that serves the records
 * also fills the window. The memo works with single line feeds, while the text handed out has CR
 * LF, and the length limit is measured on the latter.
 */
#include "fm_StatusCusts.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
constexpr int StatusCustDescriptionMaxLen = 50;
constexpr int StatusCustPopupMessageMaxLen = 200;
const QString StatusCustLineBreak = QStringLiteral("\r\n");

// Expects bare line feeds, as the memo delivers them: "a", line feed, "b" is 3 characters there
// and 4 here. Text that already had CR LF would get a second CR.
QString StatusCustStoredText(const QString& MemoText)
{
    QString text = MemoText;
    text.replace(QLatin1Char('\n'), StatusCustLineBreak);
    return text;
}
} // namespace

TfmStatusCust::TfmStatusCust(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmStatusCust"));
    setWindowTitle(QStringLiteral("Status"));
    using namespace ui::layout;
    Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(StatusCustDescriptionMaxLen).MinWidth(300)},
         {"Popup Message:", Memo{&memPopupMessage, "memPopupMessage"}.Setup([](QPlainTextEdit& Memo) {
              Memo.setLineWrapMode(QPlainTextEdit::NoWrap);
          })},
         {Row{Stretch(), Button{&btnClearPopupMessage, "btnClearPopupMessage", "Clear popup message",
                                [this] { memPopupMessage->clear(); }}}}}
        .AddTo(MainLayout());
    // Connected after the form is built, because memPopupMessage is null until then.
    ui::Connect(memPopupMessage, &QPlainTextEdit::textChanged, this, [this] { LimitPopupMessage(); });
}

TfmBasicDBEditDef TfmStatusCust::GetDefinition() const { return {DataInterfaceClassOf<TOrvoStatusCusts>(), IOrvoStatusCust::IID}; }

void TfmStatusCust::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source without this interface fills only what the base copies.
    if (const auto* src = dynamic_cast<const IOrvoStatusCust*>(&Src))
        CopyOrvoStatusCust(*src, *this);
}

QString TfmStatusCust::GetDescription() const { return edtDescription->text(); }
void TfmStatusCust::SetDescription(const QString& Value) { edtDescription->setText(Value); }

QString TfmStatusCust::GetPopupMessage() const { return StatusCustStoredText(memPopupMessage->toPlainText()).trimmed(); }

void TfmStatusCust::SetPopupMessage(const QString& Value)
{
    QString text = Value.trimmed();
    text.replace(StatusCustLineBreak, QStringLiteral("\n"));
    memPopupMessage->setPlainText(text);
}

void TfmStatusCust::LimitPopupMessage()
{
    const QString text = memPopupMessage->toPlainText();
    if (StatusCustStoredText(text).size() <= StatusCustPopupMessageMaxLen)
        return;
    QString kept = text;
    // Cuts from the end until the stored form fits. 199 letters followed by a line break count as
    // 201, so the break is dropped and 199 remain.
    while (StatusCustStoredText(kept).size() > StatusCustPopupMessageMaxLen)
        kept.chop(1);
    // setPlainText emits textChanged, which would enter this method again. It also puts the cursor
    // at the start, so the cursor is moved back to the end for typing to go on there.
    const QSignalBlocker blocker(memPopupMessage);
    memPopupMessage->setPlainText(kept);
    memPopupMessage->moveCursor(QTextCursor::End);
}

TfmViewStatusCusts::TfmViewStatusCusts(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Status"), DataInterfaceClassOf<TOrvoStatusCusts>(), FormDBEditClassOf<TfmStatusCust>(),
                     QStringLiteral("StatusCustID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 250},
                      {QStringLiteral("HasPopupMessage"), QStringLiteral("Has Popup Message?"), 120}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewStatusCusts"));
}
