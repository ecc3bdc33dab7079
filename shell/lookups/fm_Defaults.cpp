/*
 * Builds the edit form for one setting and the searchable list of settings. The form asks
 * IsPasswordDefaultKey about the description text to decide how the value is treated, so the
 * description has to be in its box before SetValue runs. SetValue then either shows the value or
 * puts it aside in FStoredSecret, and GetValue chooses between that copy and the box. The list
 * passes each value through DisplayedDefaultValue at two exits, the grid cell and the line written
 * to a file.
 */
#include "fm_Defaults.h"
#include "shell/base/un_CustomEditPopupMenu.h"
#include "shell/frames/un_GridCellText.h"
#include "shell/base/un_SecureAction.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

TfmDefault::TfmDefault(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmDefault"));
    setWindowTitle(QStringLiteral("Default"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    actSave->SetSecurityID(49);

    using namespace ui::layout;
    Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(255).MinWidth(360)},
         {"&Value:", Edit{&edtValue, "edtValue"}.MaxLength(4000)},
         {"Notes:", Memo{&memoNotes, "memoNotes"}},
         {Check{&chkWordWrap, "chkWordWrap", "Wordwrap?"}.TextLeft()}}
        .Grow(1)
        .AddTo(MainLayout());

    // Execute runs this handler, which flips the check itself and then makes the key box follow
    // it, so a second Execute locks the key again.
    secaUnlockDescription = NewSecureAction(ActionList1, "secaUnlockDescription", "Unlock Description", {}, [this] {
        secaUnlockDescription->setChecked(!secaUnlockDescription->isChecked());
        edtDescription->setEnabled(secaUnlockDescription->isChecked());
    });
    secaUnlockDescription->setProperty("Category", QStringLiteral("Secure Actions"));
    secaUnlockDescription->setCheckable(true);
    // A menu click has toggled the check already; Execute does the toggling.
    disconnect(secaUnlockDescription, &QAction::triggered, secaUnlockDescription, nullptr);
    // With the key locked, a click has already set the check; this line clears it and Execute sets
    // it again, so the box ends up enabled. Without the first flip the click would finish
    // unchecked with the key still locked. If Execute does not reach the handler, the check is
    // back where it was before the click.
    ui::Connect(secaUnlockDescription, &QAction::triggered, secaUnlockDescription, [this](bool) {
        secaUnlockDescription->setChecked(!secaUnlockDescription->isChecked());
        secaUnlockDescription->Execute();
    });
    PopupMenu = new QMenu(edtDescription);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(secaUnlockDescription);

    ui::Connect(chkWordWrap, &QCheckBox::toggled, this,
            [this](bool On) { memoNotes->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
    // textChanged also fires when code sets the text, so loading a description updates the echo
    // mode as typing does.
    ui::Connect(edtDescription, &QLineEdit::textChanged, this, [this] { UpdateValueEcho(); });
    // textEdited fires for the user's edits but not for setText, so SetValue can fill or clear the
    // box without marking it as retyped.
    ui::Connect(edtValue, &QLineEdit::textEdited, this, [this] { FValueRetyped = true; });
    resize(520, 360);
}

void TfmDefault::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    // The standard edit items join the unlock item on the key's menu.
    new TCustomEditPopupMenu(PopupMenu);
    SetPopupMenu(edtDescription, PopupMenu);
    // Takes the starting check from the memo's real wrap mode, so that the two agree before the
    // first click.
    chkWordWrap->setChecked(memoNotes->lineWrapMode() != QPlainTextEdit::NoWrap);
    edtDescription->setFocus();
}

TfmBasicDBEditDef TfmDefault::GetDefinition() const { return {DataInterfaceClassOf<TOrvoDefaults>(), IOrvoDefault::IID}; }

void TfmDefault::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source that is not an IOrvoDefault gets the base copy alone.
    if (const auto* src = dynamic_cast<const IOrvoDefault*>(&Src))
        CopyOrvoDefault(*src, *this);
}

void TfmDefault::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // An ID of 0 or below means a new setting. The box and the check are set as a pair because
    // setChecked does not emit triggered: SetID(0) leaves the key open and checked, SetID(12)
    // locked and unchecked.
    const bool isNew = Value <= 0;
    edtDescription->setEnabled(isNew);
    secaUnlockDescription->setChecked(isNew);
}

QString TfmDefault::GetDescription() const { return edtDescription->text(); }
void TfmDefault::SetDescription(const QString& Value) { edtDescription->setText(Value); }

// Write-only: an empty box leaves the stored password as it is.
QString TfmDefault::GetValue() const
{
    // With a stored password S, an untouched box gives S, typing "abc" gives "abc", and typing
    // then clearing gives S again. A value that is not masked comes straight from the box, so it
    // can be emptied.
    return FValueMasked && (!FValueRetyped || edtValue->text().isEmpty()) ? FStoredSecret : edtValue->text();
}

void TfmDefault::SetValue(const QString& Value)
{
    FValueRetyped = false;
    // An empty password is not masked: nothing is stored, so the box shows no placeholder.
    FValueMasked = !Value.isEmpty() && IsPasswordDefaultKey(edtDescription->text());
    FStoredSecret = FValueMasked ? Value : QString();
    edtValue->setText(FValueMasked ? QString() : Value);
    UpdateValueEcho();
}

QString TfmDefault::GetNotes() const { return memoNotes->toPlainText(); }
void TfmDefault::SetNotes(const QString& Value)
{
    // The stored memo ends its last line with a line break; the box does not show it as an empty line.
    QString text = Value;
    // Takes off one line break at most: "a\r\n\r\n" keeps its first one.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    memoNotes->setPlainText(text);
}

void TfmDefault::UpdateValueEcho()
{
    const bool secret = IsPasswordDefaultKey(edtDescription->text());
    // The echo mode follows the description as it reads now, while the placeholder and tooltip
    // follow the state set by the last SetValue.
    edtValue->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    edtValue->setPlaceholderText(FValueMasked ? QString::fromLatin1(DefaultSecretMask) : QString());
    edtValue->setToolTip(FValueMasked ? QStringLiteral("Type a new value to replace the stored one") : QString());
}

TfmViewDefaults::TfmViewDefaults(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewDefaults"));
    setWindowTitle(QStringLiteral("View Defaults"));
    resize(860, 520);
    SetGridCellText(dbgView, [this](const QString& Field, const QModelIndex& Index, const QString& Shown) {
        // Only the Value column is altered; the Description of the same row decides whether its
        // text is replaced.
        if (Field.compare(QLatin1String("Value"), Qt::CaseInsensitive) != 0)
            return Shown;
        return DisplayedDefaultValue(GridRowFieldText(dbgView, Index, QStringLiteral("Description")), Shown);
    });
}

void TfmViewDefaults::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    // Results written to a file carry the mask too.
    WriteToFile->OnExecuting = [this](QObject*, int, QString& Line, bool&) {
        db::DataSet* ds = DataSource();
        if (!ds || !ds->Active() || ds->IsEmpty())
            return;
        const QString value = ds->FieldByName(QStringLiteral("Value")).AsString();
        const QString shown = DisplayedDefaultValue(ds->FieldByName(QStringLiteral("Description")).AsString(), value);
        if (shown == value)
            return;
        // With quoting on, the quotes are part of the search text, so the value 12 matches the
        // field "12" but not the digits inside "3124".
        const QString q = WriteToFile->GetOptions().Contains(TWriteToFileOption::optUseQuotes) ? QStringLiteral("\"") : QString();
        Line.replace(q + value + q, q + shown + q);
    };
}

TfmDBSearchableDef TfmViewDefaults::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoDefaults>(), FormDBEditClassOf<TfmDefault>(), QStringLiteral("DefaultID")};
}

TfmDBSearchableSelectDef TfmViewDefaults::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewDefaults::GetGridColumns() const
{
    // The masking code looks up Description and Value by these same field names, so a renaming has
    // to reach it too.
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 195},
            {QStringLiteral("Value"), QStringLiteral("Value"), 308},
            {QStringLiteral("Notes"), QStringLiteral("Notes"), 308}};
}
