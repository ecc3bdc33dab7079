#pragma once
// The one way the program puts up a modal window, a message box or a file
// dialog. Each call goes to the responder on top of a process-wide stack when
// there is one (tests script the answers that way), else the real window is
// shown with exec().
#include <QFileDialog>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

class QDialog;
class QWidget;

namespace ui {

// Results of modal windows, with the numbering of the original platform.
enum class ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};
QString ModalResultName(ModalResult r); // "mrOk", ...

// The result a dialog closed with: Accepted is mrOk, Rejected is mrCancel, and
// a dialog may close with done(int(ModalResult::mrYes)) and the like.
ModalResult ModalResultOfCode(int dialogCode);
// Closes a dialog with the given result.
void CloseModal(QDialog& dialog, ModalResult result);

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class MsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };

class MsgDlgButtons {
public:
    constexpr MsgDlgButtons() = default;
    constexpr MsgDlgButtons(MsgDlgBtn b) : FBits(Bit(b)) {}
    constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons)
    {
        for (MsgDlgBtn b : buttons)
            FBits |= Bit(b);
    }
    constexpr bool Contains(MsgDlgBtn b) const { return FBits & Bit(b); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const MsgDlgButtons&) const = default;
    QList<MsgDlgBtn> Items() const; // in the order of MsgDlgBtn

private:
    static constexpr unsigned Bit(MsgDlgBtn b) { return 1u << unsigned(b); }
    unsigned FBits = 0;
};

inline constexpr MsgDlgButtons mbYesNo{MsgDlgBtn::mbYes, MsgDlgBtn::mbNo};
inline constexpr MsgDlgButtons mbYesNoCancel{MsgDlgBtn::mbYes, MsgDlgBtn::mbNo, MsgDlgBtn::mbCancel};
inline constexpr MsgDlgButtons mbYesAllNoAllCancel{MsgDlgBtn::mbYes, MsgDlgBtn::mbYesToAll, MsgDlgBtn::mbNo,
                                                   MsgDlgBtn::mbNoToAll, MsgDlgBtn::mbCancel};
inline constexpr MsgDlgButtons mbOKCancel{MsgDlgBtn::mbOK, MsgDlgBtn::mbCancel};
inline constexpr MsgDlgButtons mbAbortRetryIgnore{MsgDlgBtn::mbAbort, MsgDlgBtn::mbRetry, MsgDlgBtn::mbIgnore};
inline constexpr MsgDlgButtons mbAbortIgnore{MsgDlgBtn::mbAbort, MsgDlgBtn::mbIgnore};

ModalResult ModalResultOf(MsgDlgBtn b); // mbYes -> mrYes, mbOK -> mrOk, ...
QString MsgDlgTitle(MsgDlgType t);      // "Warning", "Error", "Information", "Confirm"; custom: the application's name
QString MsgDlgButtonCaption(MsgDlgBtn b);

struct MessageRequest {
    QString Text;
    QString Title;
    MsgDlgType Type = MsgDlgType::mtInformation;
    MsgDlgButtons Buttons;
    std::optional<MsgDlgBtn> DefaultButton;
    int HelpCtx = 0;
};

enum class FileDialogKind { Open, Save, Directory };

struct FileDialogRequest {
    FileDialogKind Kind = FileDialogKind::Open;
    QString Caption;
    QString Dir;
    QString Filter; // Qt form: "Rich Text Files (*.RTF);;Text Files (*.TXT)"
    QString SelectedFilter;
    QFileDialog::Options Options;
};

// Receives what would otherwise be shown.
class Responder {
public:
    virtual ~Responder() = default;
    // May fill the dialog's controls, then accept, reject or CloseModal it;
    // a dialog left open counts as cancelled.
    virtual void RespondDialog(QDialog& dialog) = 0;
    virtual ModalResult RespondMessage(const MessageRequest& request) = 0;
    // The chosen path, or empty for cancel; may set *selectedFilter.
    virtual QString RespondFile(const FileDialogRequest& request, QString* selectedFilter) = 0;
};

// Puts a responder on top of the stack for its lifetime.
class ResponderGuard {
public:
    explicit ResponderGuard(Responder& responder);
    ~ResponderGuard();
    ResponderGuard(const ResponderGuard&) = delete;
    ResponderGuard& operator=(const ResponderGuard&) = delete;

private:
    Responder* FResponder;
};

Responder* CurrentResponder();

ModalResult ShowModal(QDialog& dialog);

ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpCtx = 0,
                       QWidget* parent = nullptr);
ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpCtx,
                       MsgDlgBtn defaultButton, QWidget* parent = nullptr);
// A message box with its own caption in place of the type's title.
ModalResult MessageBox(const QString& text, const QString& caption, MsgDlgType type, MsgDlgButtons buttons,
                       QWidget* parent = nullptr);
// A plain message with OK, titled with the application's name.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

QString GetOpenFileName(QWidget* parent = nullptr, const QString& caption = {}, const QString& dir = {},
                        const QString& filter = {}, QString* selectedFilter = nullptr,
                        QFileDialog::Options options = {});
QString GetSaveFileName(QWidget* parent = nullptr, const QString& caption = {}, const QString& dir = {},
                        const QString& filter = {}, QString* selectedFilter = nullptr,
                        QFileDialog::Options options = {});
QString GetExistingDirectory(QWidget* parent = nullptr, const QString& caption = {}, const QString& dir = {},
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);

// "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT" (the original's
// filter form) -> "Rich Text Files (*.RTF);;Text Files (*.TXT)". A filter
// without '|' is returned unchanged.
QString QtFileFilter(const QString& pipeFilter);

} // namespace ui
