/*
 * Shows modal dialogs, message boxes and file dialogs, and lets a registered Responder answer them
 * instead of the user. The public functions pack their arguments into a request and ask
 * CurrentResponder() first; only when there is none does a real Qt dialog run. Responders sit on
 * one process-wide stack that ResponderGuard pushes and pops, so the innermost live guard decides.
 * Answers come back as ModalResult, whether from a dialog's integer code or from the message box
 * button that was clicked. The remaining functions translate between button, result, caption and
 * filter notations.
 */
#include "ui_Modal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Holds plain pointers and owns none of them, so a responder must outlive its guard. The
// function-local static is built on first use, which lets a guard work even during static
// initialization elsewhere.
std::vector<Responder*>& Stack()
{
    static std::vector<Responder*> stack;
    return stack;
}

// The order here is the order Items() returns, whatever order the caller built the set in. A
// button value left out of this table would never reach a message box.
constexpr MsgDlgBtn kAllButtons[] = {MsgDlgBtn::mbYes,   MsgDlgBtn::mbNo,       MsgDlgBtn::mbOK,
                                     MsgDlgBtn::mbCancel, MsgDlgBtn::mbAbort,   MsgDlgBtn::mbRetry,
                                     MsgDlgBtn::mbIgnore, MsgDlgBtn::mbAll,     MsgDlgBtn::mbNoToAll,
                                     MsgDlgBtn::mbYesToAll, MsgDlgBtn::mbHelp,  MsgDlgBtn::mbClose};

// The role tells Qt where to place the button for the platform's layout; it doesn't decide the
// result, which ShowMessageBox looks up per button. Cancel, Abort, Ignore and Close fall to the
// default.
QMessageBox::ButtonRole RoleOf(MsgDlgBtn b)
{
    switch (b) {
    case MsgDlgBtn::mbYes:
    case MsgDlgBtn::mbYesToAll:
    case MsgDlgBtn::mbAll:
        return QMessageBox::YesRole;
    case MsgDlgBtn::mbNo:
    case MsgDlgBtn::mbNoToAll:
        return QMessageBox::NoRole;
    case MsgDlgBtn::mbOK:
    case MsgDlgBtn::mbRetry:
        return QMessageBox::AcceptRole;
    case MsgDlgBtn::mbHelp:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::RejectRole;
    }
}

QMessageBox::Icon IconOf(MsgDlgType t)
{
    switch (t) {
    case MsgDlgType::mtWarning: return QMessageBox::Warning;
    case MsgDlgType::mtError: return QMessageBox::Critical;
    case MsgDlgType::mtInformation: return QMessageBox::Information;
    case MsgDlgType::mtConfirmation: return QMessageBox::Question;
    case MsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// Runs a real box with buttons added by caption and role instead of Qt's standard buttons. An
// empty button set becomes a lone OK, which also guarantees an entry for the front() call below.
ModalResult ShowMessageBox(const MessageRequest& r, QWidget* parent)
{
    QMessageBox box(IconOf(r.Type), r.Title, r.Text, QMessageBox::NoButton, parent);
    // For buttons added by caption, the value exec() returns is not a ModalResult, so the clicked
    // button's pointer is the key to the answer.
    QHash<QAbstractButton*, ModalResult> results;
    QHash<int, QPushButton*> byButton;
    const MsgDlgButtons buttons = r.Buttons.IsEmpty() ? MsgDlgButtons(MsgDlgBtn::mbOK) : r.Buttons;
    for (MsgDlgBtn b : buttons.Items()) {
        QPushButton* pb = box.addButton(MsgDlgButtonCaption(b), RoleOf(b));
        results.insert(pb, ModalResultOf(b));
        byButton.insert(int(b), pb);
    }
    // Gives the first button of the list that this box really has, or null; value() yields null
    // for a button that was not added.
    auto first = [&](std::initializer_list<MsgDlgBtn> order) -> QPushButton* {
        for (MsgDlgBtn b : order)
            if (QPushButton* pb = byButton.value(int(b)))
                return pb;
        return nullptr;
    };
    // A requested default that is not among the buttons gives null and falls through to OK, then
    // Yes, then the first button in table order. For Abort, Retry, Ignore without a request that
    // is Abort.
    QPushButton* def = r.DefaultButton ? byButton.value(int(*r.DefaultButton)) : nullptr;
    if (!def)
        def = first({MsgDlgBtn::mbOK, MsgDlgBtn::mbYes});
    if (!def)
        def = byButton.value(int(buttons.Items().front()));
    box.setDefaultButton(def);
    // Escape and the window's close button pick the mildest answer present. Yes/No gives No;
    // Abort/Retry/Ignore has none of the four, so the default button, here Abort, serves for
    // Escape too.
    QPushButton* esc = first({MsgDlgBtn::mbCancel, MsgDlgBtn::mbNo, MsgDlgBtn::mbOK, MsgDlgBtn::mbClose});
    box.setEscapeButton(esc ? esc : def);
    box.exec();
    return results.value(box.clickedButton(), ModalResult::mrCancel);
}

// The request is taken by value because the caller's current filter is written into it before a
// responder sees it. selectedFilter works both ways: it carries the initial filter in and the
// chosen one out, and may be null.
QString AskFile(FileDialogRequest r, QWidget* parent, QString* selectedFilter)
{
    if (selectedFilter)
        r.SelectedFilter = *selectedFilter;
    if (Responder* responder = CurrentResponder())
        return responder->RespondFile(r, selectedFilter);
    switch (r.Kind) {
    case FileDialogKind::Open:
        return QFileDialog::getOpenFileName(parent, r.Caption, r.Dir, r.Filter, selectedFilter, r.Options);
    case FileDialogKind::Save:
        return QFileDialog::getSaveFileName(parent, r.Caption, r.Dir, r.Filter, selectedFilter, r.Options);
    case FileDialogKind::Directory:
        return QFileDialog::getExistingDirectory(parent, r.Caption, r.Dir, r.Options);
    }
    return {};
}

} // namespace

QString ModalResultName(ModalResult r)
{
    switch (r) {
    case ModalResult::mrNone: return QStringLiteral("mrNone");
    case ModalResult::mrOk: return QStringLiteral("mrOk");
    case ModalResult::mrCancel: return QStringLiteral("mrCancel");
    case ModalResult::mrAbort: return QStringLiteral("mrAbort");
    case ModalResult::mrRetry: return QStringLiteral("mrRetry");
    case ModalResult::mrIgnore: return QStringLiteral("mrIgnore");
    case ModalResult::mrYes: return QStringLiteral("mrYes");
    case ModalResult::mrNo: return QStringLiteral("mrNo");
    case ModalResult::mrClose: return QStringLiteral("mrClose");
    case ModalResult::mrHelp: return QStringLiteral("mrHelp");
    case ModalResult::mrAll: return QStringLiteral("mrAll");
    case ModalResult::mrNoToAll: return QStringLiteral("mrNoToAll");
    case ModalResult::mrYesToAll: return QStringLiteral("mrYesToAll");
    }
    return QString::number(int(r));
}

// Dialogs closed through plain accept() or reject() and those closed through CloseModal both end
// here. A code that matches no case counts as mrCancel, so a new ModalResult needs a case here or
// a dialog closed with it reads as cancelled.
ModalResult ModalResultOfCode(int code)
{
    switch (code) {
    case QDialog::Accepted: return ModalResult::mrOk;
    case QDialog::Rejected: return ModalResult::mrCancel;
    case int(ModalResult::mrCancel):
    case int(ModalResult::mrAbort):
    case int(ModalResult::mrRetry):
    case int(ModalResult::mrIgnore):
    case int(ModalResult::mrYes):
    case int(ModalResult::mrNo):
    case int(ModalResult::mrClose):
    case int(ModalResult::mrHelp):
    case int(ModalResult::mrAll):
    case int(ModalResult::mrNoToAll):
    case int(ModalResult::mrYesToAll):
        return ModalResult(code);
    default:
        return ModalResult::mrCancel;
    }
}

// Stores the result's number as the dialog's code, which ModalResultOfCode turns back into a
// ModalResult once ShowModal has it.
void CloseModal(QDialog& dialog, ModalResult result)
{
    dialog.done(int(result));
}

QList<MsgDlgBtn> MsgDlgButtons::Items() const
{
    QList<MsgDlgBtn> items;
    for (MsgDlgBtn b : kAllButtons)
        if (Contains(b))
            items.append(b);
    return items;
}

ModalResult ModalResultOf(MsgDlgBtn b)
{
    switch (b) {
    case MsgDlgBtn::mbYes: return ModalResult::mrYes;
    case MsgDlgBtn::mbNo: return ModalResult::mrNo;
    case MsgDlgBtn::mbOK: return ModalResult::mrOk;
    case MsgDlgBtn::mbCancel: return ModalResult::mrCancel;
    case MsgDlgBtn::mbAbort: return ModalResult::mrAbort;
    case MsgDlgBtn::mbRetry: return ModalResult::mrRetry;
    case MsgDlgBtn::mbIgnore: return ModalResult::mrIgnore;
    case MsgDlgBtn::mbAll: return ModalResult::mrAll;
    case MsgDlgBtn::mbNoToAll: return ModalResult::mrNoToAll;
    case MsgDlgBtn::mbYesToAll: return ModalResult::mrYesToAll;
    case MsgDlgBtn::mbHelp: return ModalResult::mrHelp;
    case MsgDlgBtn::mbClose: return ModalResult::mrClose;
    }
    return ModalResult::mrNone;
}

// A custom message has no title of its own and takes the application's display name.
QString MsgDlgTitle(MsgDlgType t)
{
    switch (t) {
    case MsgDlgType::mtWarning: return QStringLiteral("Warning");
    case MsgDlgType::mtError: return QStringLiteral("Error");
    case MsgDlgType::mtInformation: return QStringLiteral("Information");
    case MsgDlgType::mtConfirmation: return QStringLiteral("Confirm");
    case MsgDlgType::mtCustom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

QString MsgDlgButtonCaption(MsgDlgBtn b)
{
    switch (b) {
    case MsgDlgBtn::mbYes: return QStringLiteral("&Yes");
    case MsgDlgBtn::mbNo: return QStringLiteral("&No");
    case MsgDlgBtn::mbOK: return QStringLiteral("OK");
    case MsgDlgBtn::mbCancel: return QStringLiteral("Cancel");
    case MsgDlgBtn::mbAbort: return QStringLiteral("&Abort");
    case MsgDlgBtn::mbRetry: return QStringLiteral("&Retry");
    case MsgDlgBtn::mbIgnore: return QStringLiteral("&Ignore");
    case MsgDlgBtn::mbAll: return QStringLiteral("&All");
    // The mnemonic is the "o" because plain No already uses "N", and both can stand in one box.
    case MsgDlgBtn::mbNoToAll: return QStringLiteral("N&o to All");
    case MsgDlgBtn::mbYesToAll: return QStringLiteral("Yes to &All");
    case MsgDlgBtn::mbHelp: return QStringLiteral("&Help");
    case MsgDlgBtn::mbClose: return QStringLiteral("&Close");
    }
    return {};
}

ResponderGuard::ResponderGuard(Responder& responder) : FResponder(&responder)
{
    Stack().push_back(FResponder);
}

// Removes the latest entry for this responder rather than simply the top, so guards destroyed out
// of order don't drop someone else's. With A, B, A on the stack, a guard for A takes away the last
// A and leaves A, B.
ResponderGuard::~ResponderGuard()
{
    auto& stack = Stack();
    const auto it = std::find(stack.rbegin(), stack.rend(), FResponder);
    // A reverse iterator's base() points one element past it, so it is advanced first:
    // next(it).base() is the forward iterator to the very element found.
    if (it != stack.rend())
        stack.erase(std::next(it).base());
}

Responder* CurrentResponder()
{
    return Stack().empty() ? nullptr : Stack().back();
}

// With a responder there is no exec() and no nested event loop here: RespondDialog must have
// finished the dialog by the time it returns. If it sets no result, the Rejected stored beforehand
// makes the answer mrCancel, and a dialog shown a second time can't report its earlier result.
ModalResult ShowModal(QDialog& dialog)
{
    Responder* responder = CurrentResponder();
    if (!responder)
        return ModalResultOfCode(dialog.exec());
    // Shown (offscreen in tests) so that visibility, show events and focus
    // behave as in the program while the responder works on it.
    dialog.setResult(QDialog::Rejected);
    // Has to precede show(), since Qt doesn't apply a modality change to a window that is already
    // visible.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    responder->RespondDialog(dialog);
    const int code = dialog.result();
    // done() already hides the dialog; this covers a responder that returned while it was still
    // open.
    if (dialog.isVisible())
        dialog.hide();
    return ModalResultOfCode(code);
}

ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpCtx, QWidget* parent)
{
    MessageRequest r{text, MsgDlgTitle(type), type, buttons, std::nullopt, helpCtx};
    if (Responder* responder = CurrentResponder())
        return responder->RespondMessage(r);
    return ShowMessageBox(r, parent);
}

// Differs from the overload above only in naming the default button, which the other leaves to
// ShowMessageBox's fallback order.
ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpCtx,
                       MsgDlgBtn defaultButton, QWidget* parent)
{
    MessageRequest r{text, MsgDlgTitle(type), type, buttons, defaultButton, helpCtx};
    if (Responder* responder = CurrentResponder())
        return responder->RespondMessage(r);
    return ShowMessageBox(r, parent);
}

ModalResult MessageBox(const QString& text, const QString& caption, MsgDlgType type, MsgDlgButtons buttons,
                       QWidget* parent)
{
    MessageRequest r{text, caption, type, buttons, std::nullopt, 0};
    if (Responder* responder = CurrentResponder())
        return responder->RespondMessage(r);
    return ShowMessageBox(r, parent);
}

// Goes through MessageDlg, so a responder sees it too; the custom type means no icon and the
// application's name as title. The result is dropped, as OK is the only button.
void ShowMessage(const QString& text, QWidget* parent)
{
    MessageDlg(text, MsgDlgType::mtCustom, MsgDlgBtn::mbOK, 0, parent);
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options)
{
    return AskFile({FileDialogKind::Open, caption, dir, filter, {}, options}, parent, selectedFilter);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options)
{
    return AskFile({FileDialogKind::Save, caption, dir, filter, {}, options}, parent, selectedFilter);
}

QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                             QFileDialog::Options options)
{
    return AskFile({FileDialogKind::Directory, caption, dir, {}, {}, options}, parent, nullptr);
}

// Turns "description|patterns" pairs into Qt's form. "Text files|*.txt;*.log|All files (*.*)|*.*"
// becomes "Text files (*.txt *.log);;All files (*.*)". Text without a pipe is returned unchanged,
// as it may be in Qt's form already.
QString QtFileFilter(const QString& pipeFilter)
{
    if (!pipeFilter.contains(u'|'))
        return pipeFilter;
    const QStringList parts = pipeFilter.split(u'|');
    QStringList filters;
    // Steps over whole pairs, so a last description without patterns is ignored: "A|*.a|B" yields
    // only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        // Qt takes the patterns from parentheses that end an entry.
        const qsizetype open = description.lastIndexOf(u'(');
        // True when the description already ends with the same patterns in parentheses, compared
        // after semicolons become spaces; this avoids "All files (*.*) (*.*)". Other parentheses,
        // as in "Report (old)", don't match, and the patterns are appended.
        const bool described = description.endsWith(u')') && open >= 0 &&
                               description.mid(open + 1, description.size() - open - 2)
                                       .split(u';', Qt::SkipEmptyParts)
                                       .join(u' ')
                                       .trimmed() == patterns;
        // The two-argument arg() fills both places in one pass, so a "%2" inside a description
        // stays as text.
        filters << (described ? description : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace ui
