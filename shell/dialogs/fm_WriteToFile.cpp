/*
 * Implements the export dialog as a view over its widgets: apart from the file filter and default
 * extension, the settings live in the controls, and the getters read them from there. The
 * constructor builds the controls and the starting choices. Write calls back into the owning
 * component, which does the work and returns a line count for the status bar. The delimiter is
 * held twice, as a checked radio button and as the text in edtOther, and DelimiterChosen brings
 * the text in line with the button. The end of the code registers a factory through which the
 * component obtains the dialog.
 */
#include "fm_WriteToFile.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

TfmWriteToFile::TfmWriteToFile(TkvxWriteToFile& AOwner, QWidget* Parent) : QDialog(Parent), FOwner(AOwner)
{
    setObjectName(QStringLiteral("fmWriteToFile"));
    setWindowTitle(QStringLiteral("Write records to disk"));
    setModal(true);

    actWrite = new QAction(QStringLiteral("&Write"), this);
    actWrite->setToolTip(QStringLiteral("Write records to disk"));
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setToolTip(QStringLiteral("Close form"));
    actFileNameSaveAs = new QAction(QStringLiteral("&Filename: "), this);
    ui::Connect(actWrite, &QAction::triggered, this, [this] { actWriteExecute(); });
    ui::Connect(actClose, &QAction::triggered, this, &QDialog::close);
    ui::Connect(actFileNameSaveAs, &QAction::triggered, this, [this] { actFileNameSaveAsExecute(); });

    auto* toolBar = new QToolBar(this);
    toolBar->addAction(actWrite);
    toolBar->addAction(actClose);

    // A radio button answers to its group with the value it stands for.
    rgDelimiterButtons = new QButtonGroup(this);
    rgWriteButtons = new QButtonGroup(this);
    // The enum value becomes the button's id, so the getters can cast checkedId straight back to
    // the enum. The button has no parent yet; it gets one when the layout places it.
    const auto radio = [](QButtonGroup* Group, auto Value, const char* Caption) {
        auto* button = new QRadioButton(QString::fromLatin1(Caption));
        Group->addButton(button, int(Value));
        return button;
    };

    using namespace ui::layout;
    // The body is wider at the sides than above and below.
    QLayout* body =
        Column{Widget{&lebFileName, "lebFileName"}.Setup([this](TkvxLabelEditButtonX& FileName) {
                   FileName.LabelControl().SetCaption(QStringLiteral("FileName: "));
                   FileName.ButtonControl().SetCaption(QStringLiteral("..."));
                   FileName.EditControl().SetReadOnly(false);
                   FileName.EditControl().SetWidth(300);
                   // Goes through the action, so the button and the action share one path.
                   FileName.OnButtonClick = [this](QObject*) { actFileNameSaveAs->trigger(); };
               }),
               Row{Group{&rgDelimiterList, nullptr, " &Delimiters ",
                         Grid{{radio(rgDelimiterButtons, TDelimiter::dlComma, "Comma"),
                               radio(rgDelimiterButtons, TDelimiter::dlSemicolon, "Semicolon")},
                              {radio(rgDelimiterButtons, TDelimiter::dlDash, "Dash"),
                               radio(rgDelimiterButtons, TDelimiter::dlTab, "Tab")},
                              {radio(rgDelimiterButtons, TDelimiter::dlOther, "Other")}}},
                   // Level with the bottom of the delimiters.
                   Column{Stretch(), Edit{&edtOther, "edtOther"}.Setup([](QLineEdit& Other) {
                              Other.setMaximumWidth(40);
                              // The edit holds the delimiter even while hidden, because
                              // GetDelimiter reads its text whichever button is checked.
                              Other.setText(DelimiterText(TDelimiter::dlComma));
                              Other.setVisible(false);
                          })},
                   Group{&rgWrite, nullptr, " &Selection ", radio(rgWriteButtons, TSelection::slAll, "All"),
                         radio(rgWriteButtons, TSelection::slCurrent, "Current"),
                         radio(rgWriteButtons, TSelection::slSelected, "Selected"),
                         radio(rgWriteButtons, TSelection::slNotSelected, "Not Selected")}},
               Group{" &Options ",
                     Check{&chkBoxUseHeaders, nullptr, "Put header columns in the file?"}.Checked(),
                     Check{&chkWrap, nullptr, "Wrap each field in quotes?"}}}
            .Build();
    body->setContentsMargins(8, 4, 8, 4);
    Column{toolBar, body,
           Widget{&StatusBar1, nullptr}.Setup([](QStatusBar& Status) { Status.setSizeGripEnabled(false); })}
        .Margins(0)
        .AttachTo(this);
    // The dialog follows its size hint, so it adapts when edtOther appears or disappears, and the
    // user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    rgDelimiterButtons->button(int(TDelimiter::dlComma))->setChecked(true);
    rgWriteButtons->button(int(TSelection::slAll))->setChecked(true);
    // idClicked reports clicks by the user only. Code that checks a button itself, as
    // SetDelimiterType does, has to call DelimiterChosen on its own.
    ui::Connect(rgDelimiterButtons, &QButtonGroup::idClicked, this, [this](int id) { DelimiterChosen(id); });
}

TfmWriteToFile::~TfmWriteToFile() = default;

QString TfmWriteToFile::GetFileName() const { return lebFileName->EditControl().GetText(); }

void TfmWriteToFile::SetFileName(const QString& Value)
{
    if (Value != GetFileName())
        lebFileName->EditControl().SetText(Value);
}

// checkedId is -1 while no button is checked; the max turns that into 0, so the cast gets a value
// from zero up.
TDelimiter TfmWriteToFile::GetDelimiterType() const { return TDelimiter(std::max(rgDelimiterButtons->checkedId(), 0)); }

// Set the type before the text: a change of type overwrites edtOther. With Comma checked,
// SetDelimiter("|") followed by SetDelimiterType(dlOther) loses the "|", while the reverse order
// keeps it. Setting the type already in force returns early and leaves typed text alone.
void TfmWriteToFile::SetDelimiterType(TDelimiter Value)
{
    if (Value == GetDelimiterType())
        return;
    rgDelimiterButtons->button(int(Value))->setChecked(true);
    DelimiterChosen(int(Value));
}

void TfmWriteToFile::DelimiterChosen(int Index)
{
    const auto type = TDelimiter(Index);
    edtOther->setVisible(type == TDelimiter::dlOther);
    edtOther->setText(DelimiterText(type));   // empty for Other: the user types it
}

QString TfmWriteToFile::GetDelimiter() const { return edtOther->text(); }

// Changes the text only; the checked radio button, and so GetDelimiterType, stay as they were.
void TfmWriteToFile::SetDelimiter(const QString& Value)
{
    if (Value != edtOther->text())
        edtOther->setText(Value);
}

TSelection TfmWriteToFile::GetSelection() const { return TSelection(std::max(rgWriteButtons->checkedId(), 0)); }

// Value must belong to one of the group's buttons, since the lookup result is used without a null
// check.
void TfmWriteToFile::SetSelection(TSelection Value)
{
    if (Value != GetSelection())
        rgWriteButtons->button(int(Value))->setChecked(true);
}

bool TfmWriteToFile::GetUseQuotes() const { return chkWrap->isChecked(); }

void TfmWriteToFile::SetUseQuotes(bool Value)
{
    if (Value != chkWrap->isChecked())
        chkWrap->setChecked(Value);
}

bool TfmWriteToFile::GetUseHeaders() const { return chkBoxUseHeaders->isChecked(); }

void TfmWriteToFile::SetUseHeaders(bool Value)
{
    if (Value != chkBoxUseHeaders->isChecked())
        chkBoxUseHeaders->setChecked(Value);
}

void TfmWriteToFile::SetFileFilter(const QString& Value)
{
    if (Value != FFileFilter)
        FFileFilter = Value;
}

void TfmWriteToFile::SetDefaultExt(const QString& Value)
{
    if (Value != FDefaultExt)
        FDefaultExt = Value;
}

void TfmWriteToFile::ShowModalForm()
{
    ui::ShowModal(*this);
}

QString TfmWriteToFile::StatusText() const { return StatusBar1->currentMessage(); }

void TfmWriteToFile::actWriteExecute()
{
    try {
        const int lines = FOwner.ExecCore();
        // Reached only when ExecCore returns normally, so a failed write does not report a count.
        // No timeout is given, so the message stays until another replaces it.
        StatusBar1->showMessage(rtl::Format(QStringLiteral("No. of lines created: %d"), {lines}));
    } catch (const rtl::EAbort&) {
        StatusBar1->showMessage(QStringLiteral("An error ocurred."));
    } catch (const std::exception& e) {
        StatusBar1->showMessage(QStringLiteral("An error ocurred."));
        EOrvoException::ShowException(e);
    }
}

void TfmWriteToFile::actFileNameSaveAsExecute()
{
    // The filter is stored as the caller gave it and converted to Qt's form only here. An empty
    // result means the user cancelled, and the name in the edit is then kept.
    QString chosen = ui::GetSaveFileName(this, QStringLiteral("Save As ..."), GetFileName(), ui::QtFileFilter(FFileFilter));
    if (chosen.isEmpty())
        return;
    // The default extension is added only to a name without a suffix: with "txt", "report" becomes
    // "report.txt" and "report.csv" stays. An empty default adds nothing.
    if (QFileInfo(chosen).suffix().isEmpty() && !FDefaultExt.isEmpty())
        chosen += QLatin1Char('.') + FDefaultExt;
    // Kept as chosen: on this platform file names are case-sensitive.
    lebFileName->EditControl().SetText(chosen);
}

// The function-local static is initialised on the first call only, so later calls do not install
// the factory again.
void RegisterWriteToFileForm()
{
    // Kept for the program's life; a test's own factory stands before it
    // while its token lives.
    static const rtl::TSeamToken registered =
        TkvxWriteToFile::SetFormFactory([](TkvxWriteToFile& Owner) -> std::unique_ptr<IWriteToFileForm> {
            // A control that is not a widget, or none at all, gives a dialog without a parent.
            // Otherwise the parent is the control's top-level window, so the dialog is modal over
            // the whole window and not tied to the control.
            auto* parent = qobject_cast<QWidget*>(Owner.GetWinControl());
            auto form = std::make_unique<TfmWriteToFile>(Owner, parent ? parent->window() : nullptr);
            return form;
        });
}

namespace {
// Whenever this unit is linked in, the component finds its dialog; the
// start-up also registers it, for programs that do not link this unit otherwise.
const bool WriteToFileFormRegistered = (RegisterWriteToFileForm(), true);
}
