/*
 * Shows one temporary-trigger record in read-only fields and offers three commands on it. Loading,
 * clearing and running a command all change the record first and then call ShowInfo, which copies
 * it into the controls and ends in UpdateActions. The buttons hold no state of their own: they
 * mirror their actions, so enabling, captions and visibility are set on the actions. The one input
 * that matters to the commands is the "Install Complete" box, which gates the port request.
 */
#include "fr_MtnTempTriggerInfo.h"
#include "shell/base/fm_Basic.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace MtnTempTrigger {
constexpr int CancelHuntGroupSecurityID = 467;

// Makes a button a view of an action: a click executes the action, and each change of the action
// is copied back to the button.
void Bind(QPushButton* Button, TSecureAction* Action)
{
    ui::Connect(Button, &QPushButton::clicked, Action, [Action] { TfrBasic::ExecuteAction(Action); });
    const auto follow = [Button, Action] {
        Button->setEnabled(Action->isEnabled());
        Button->setVisible(Action->isVisible());
        Button->setText(Action->text());
    };
    ui::Connect(Action, &QAction::changed, Button, follow);
    // The changed signal reports later changes only, so the state the action has now is copied by
    // hand.
    follow();
}

// JSON is shown indented by 4; any other text as it is.
QString PrettyComments(const QString& Text)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(Text.toUtf8(), &error);
    // Qt's parser accepts only an object or an array at the top level, so a comment that is just
    // 12 fails to parse and stays 12, while {"a":1} comes out on three lines.
    if (Text.isEmpty() || error.error != QJsonParseError::NoError || json.isNull())
        return Text;
    // Qt ends indented JSON with a line break; trimming keeps an empty last line out of the memo.
    return QString::fromUtf8(json.toJson(QJsonDocument::Indented)).trimmed();
}

QString Compact(const TNullable<rtl::TDateTime>& Value) { return fn::TNullableDateTimeToCompactString(Value); }
} // namespace MtnTempTrigger

TfrMtnTempTriggerInfo::TfrMtnTempTriggerInfo(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frMtnTempTriggerInfo"));
    // The question marks stand until ShowInfo puts the port type into the caption.
    actRequestPort = TfmBasic::NewSecureAction(this, "actRequestPort", QStringLiteral("Request ??? Port"), {},
                                               [this] { Run(&TTempTriggerInfo::SubmitPortExecute); });
    actClearError = TfmBasic::NewSecureAction(this, "actClearError", QStringLiteral("Clear Error for Re-submission"), {},
                                              [this] { Run(&TTempTriggerInfo::ReleaseTempTrigger); });
    // This action carries a security ID, the same one CheckViewPerm asks about.
    actCancelHuntGroup = TfmBasic::NewSecureAction(this, "actCancelHuntGroup", QStringLiteral("Cancel Hunt Group"), {},
                                                   MtnTempTrigger::CancelHuntGroupSecurityID,
                                                   [this] { Run(&TTempTriggerInfo::CancelHuntGroup); });
    using namespace ui::layout;
    const auto field = [](QLineEdit** Member, const char* Name) { return Edit{Member, Name}.ReadOnly(); };
    Column{Tabs{&pcTempTrigger, "pcTempTrigger",
                Tab{"Hunt Group Details", Check{&chkHuntGroupWordWrap, "chkHuntGroupWordWrap", "Wordwrap?"},
                    Memo{&memHuntGroupDetails, "memHuntGroupDetails"}},
                Tab{"MTN Temp Trigger",
                    Row{Form{{"Office:", field(&edOffice, "edOffice")},
                             {"Temp Trigger No:", field(&edTempTriggerNo, "edTempTriggerNo")},
                             {"Trigger No:", field(&edTriggerNo, "edTriggerNo")},
                             {"File name:", field(&edFilename, "edFilename")},
                             {"Hunt Group Name:", field(&edHuntGroupName, "edHuntGroupName")},
                             {"Modified By:", field(&edModifiedBy, "edModifiedBy")},
                             {"Modified:", field(&edModified, "edModified")},
                             {"Processed:", field(&edProcessed, "edProcessed")},
                             {"Broadsoft:", field(&edBroadsoft, "edBroadsoft")},
                             {"Ready for port by:", field(&edReadyForPortBy, "edReadyForPortBy")},
                             {"Ready For Port:", field(&edReadyForPort, "edReadyForPort")},
                             {"Port Submitted by:", field(&edSubmittedPortBy, "edSubmittedPortBy")},
                             {"Submitted Port:", field(&edSubmittedPort, "edSubmittedPort")},
                             {"Ported:", field(&edPorted, "edPorted")}},
                        Column{Row{Label{&lblError, "lblError", "Error:"}, field(&edError, "edError")},
                               Button{&btnClearError, "btnClearError", "Clear Error for Re-submission"},
                               Button{&btnCancelHuntGroup, "btnCancelHuntGroup", "Cancel Hunt Group"},
                               Row{"Comments:", Check{&chkCommentsWordWrap, "chkCommentsWordWrap", "Wordwrap?"}},
                               Memo{&memComments, "memComments"}}}}},
           Row{Check{&chkInstallComplete, "chkInstallComplete", "Install Complete - Ready to Port"},
               Button{&btnRequestPort, "btnRequestPort", "Request ??? Port"}, Stretch()}}
        .AttachTo(this);
    for (QPlainTextEdit* memo : {memHuntGroupDetails, memComments})
        memo->setReadOnly(true);
    // This has to follow AttachTo, which puts the edits under the frame where findChildren can
    // find them. The memos are not line edits, so their arrow keys still move within the text.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->isReadOnly())
            edit->installEventFilter(this);
    // The boxes take their first state from the memos before the handlers are connected, so
    // setting them here does not write the wrap mode back.
    chkHuntGroupWordWrap->setChecked(memHuntGroupDetails->lineWrapMode() != QPlainTextEdit::NoWrap);
    chkCommentsWordWrap->setChecked(memComments->lineWrapMode() != QPlainTextEdit::NoWrap);
    ui::Connect(chkHuntGroupWordWrap, &QCheckBox::toggled, this, [this](bool On) {
        memHuntGroupDetails->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    ui::Connect(chkCommentsWordWrap, &QCheckBox::toggled, this,
                [this](bool On) { memComments->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
    ui::Connect(chkInstallComplete, &QCheckBox::toggled, this, [this] { UpdateActions(); });
    MtnTempTrigger::Bind(btnRequestPort, actRequestPort);
    MtnTempTrigger::Bind(btnClearError, actClearError);
    MtnTempTrigger::Bind(btnCancelHuntGroup, actCancelHuntGroup);
    pcTempTrigger->setCurrentIndex(0);
    // Comes last because it needs every control and action in place. It shows the still empty
    // record and gives the actions their first captions and enabled states.
    ShowInfo();
}

TfrMtnTempTriggerInfo::~TfrMtnTempTriggerInfo() = default;

bool TfrMtnTempTriggerInfo::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // Up and Down walk through the read-only fields as Shift+Tab and Tab do.
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                focusNextPrevChild(key == Qt::Key_Down);
                // The key is consumed, so the field does not handle it as well.
                return true;
            }
        }
        return TfrBasic::eventFilter(Watched, Event);
    });
}

TTempTriggerInfo& TfrMtnTempTriggerInfo::TempTriggerInfo()
{
    // Created on first use, which is the constructor's ShowInfo, and never replaced afterwards.
    // Clear and Load change the object in place, so a reference to it stays valid as long as the
    // frame lives.
    if (!FTempTriggerInfo)
        FTempTriggerInfo = std::make_unique<TTempTriggerInfo>();
    return *FTempTriggerInfo;
}

void TfrMtnTempTriggerInfo::Load(int LineID)
{
    TempTriggerInfo().Load(LineID);
    ShowInfo();
}

void TfrMtnTempTriggerInfo::ClearInfo()
{
    TempTriggerInfo().Clear();
    ShowInfo();
}

// The operations reload the record themselves, so showing it is all that is left to do. If one
// throws, as SubmitPortExecute does for an unknown port type, ShowInfo is skipped and the controls
// keep what they showed.
void TfrMtnTempTriggerInfo::Run(void (TTempTriggerInfo::*Operation)())
{
    (TempTriggerInfo().*Operation)();
    ShowInfo();
}

// Goes through the action rather than calling Run, so the conditions set in UpdateActions also
// hold for a request made from code.
void TfrMtnTempTriggerInfo::TrySubmitPort() { TfrBasic::ExecuteAction(actRequestPort); }

void TfrMtnTempTriggerInfo::CheckViewPerm()
{
    TfrBasic::CheckViewPerm();
    const bool allowed = TSecureAction::GetSecureActionList()->HasPermission(MtnTempTrigger::CancelHuntGroupSecurityID);
    actCancelHuntGroup->SetVisible(allowed);
    // The button is set as well, so its visibility does not hang on the action signalling a
    // change.
    btnCancelHuntGroup->setVisible(allowed);
}

void TfrMtnTempTriggerInfo::ShowInfo()
{
    using MtnTempTrigger::Compact;
    const TTempTriggerInfo& info = TempTriggerInfo();
    memHuntGroupDetails->setPlainText(info.HuntGroupDetails);
    edOffice->setText(info.Office);
    edTempTriggerNo->setText(info.TempTriggerNo);
    edTriggerNo->setText(info.TriggerNo);
    edFilename->setText(info.Filename);
    edHuntGroupName->setText(info.HuntGroupName);
    edModifiedBy->setText(info.ModifiedBy);
    edModified->setText(Compact(info.Modified));
    edProcessed->setText(Compact(info.Processed));
    edBroadsoft->setText(Compact(info.Broadsoft));
    edReadyForPortBy->setText(info.ReadyForPortBy);
    edReadyForPort->setText(Compact(info.ReadyForPort));
    edSubmittedPortBy->setText(info.SubmittedPortBy);
    edSubmittedPort->setText(Compact(info.SubmittedPort));
    edPorted->setText(Compact(info.Ported));
    // The error is a point in time, not a message. When it has a value, label and field turn red;
    // otherwise the empty style sheet takes the red away again.
    edError->setText(Compact(info.Error));
    const QString colour = info.Error.HasValue() ? QStringLiteral("color: red") : QString();
    lblError->setStyleSheet(colour);
    edError->setStyleSheet(colour);
    memComments->setPlainText(MtnTempTrigger::PrettyComments(info.Comments));
    // The tick follows the record, so a tick the user made is replaced on every load or command.
    // It is set only for the value 1.
    chkInstallComplete->setChecked(info.PortSubmitable.Value == 1);
    const QString port = info.IsMnp.IsNull() ? QStringLiteral("???") : info.IsMnp.ToBoolean() ? QStringLiteral("MNP") : QStringLiteral("GNP");
    actRequestPort->setText(QStringLiteral("Request %1 Port").arg(port));
    // Needed even though the box's toggled signal also leads here: Qt sends that signal only when
    // the tick really changes, and the new record may differ in other ways.
    UpdateActions();
}

void TfrMtnTempTriggerInfo::UpdateActions()
{
    const TTempTriggerInfo& info = TempTriggerInfo();
    // With the value 0 the box is open and the port can be requested once it is ticked. With 1 the
    // box shows ticked but locked, and the request is disabled.
    const bool portOpen = info.PortSubmitable.Value == 0;
    // Must come before the next line, which reads the box's enabled state. In Qt that state is
    // also false while a parent widget is disabled, which then blocks the request too.
    chkInstallComplete->setEnabled(portOpen);
    actRequestPort->SetEnabled(chkInstallComplete->isChecked() && chkInstallComplete->isEnabled() && portOpen);
    actClearError->SetEnabled(info.TempTriggerReleasable);
    actCancelHuntGroup->SetEnabled(info.CanCancelHuntGroup);
}
