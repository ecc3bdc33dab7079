/*
 * Edits one profile data value in an editor that fits the base type of the chosen data type. The
 * row of the type combo indexes FProfDataTypes, which gives the base type; that decides which
 * editor shows, which characters may be typed and how the value turns into stored text and back. A
 * type must therefore be chosen before a value is set. Code that changes the combo blocks its
 * signals and rebuilds the editor itself. Changes of data mode arrive through a callback on the
 * data module.
 */
#include "fm_ProfileData.h"
#include "dm_ProfileData.h"
#include "parties/profiledata/fm_ViewProfDataTypes.h"
#include "parties/profiledata/un_ProfileDataTypes.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/system/un_EmailUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int ChooseDataTypeSecurityID = 161;
const QString StoredDateFormat = QStringLiteral("yyyy/MM/dd");

TfmProfileData::TCharSet AllChars()
{
    TfmProfileData::TCharSet set;
    set.set();
    return set;
}

TfmProfileData::TCharSet NumberChars()
{
    TfmProfileData::TCharSet set;
    // Codes 0 to 31 are control characters. Backspace, for one, arrives as code 8 and would be
    // refused without them.
    for (int c = 0; c <= 31; ++c)
        set.set(std::size_t(c));
    // Single characters are checked, not the number as a whole: "-1.5" can be typed, while in
    // "1,5" the comma is dropped.
    for (const char c : {'+', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        set.set(std::size_t(c));
    return set;
}

TfmProfileData::TCharSet CharsOf(char C)
{
    TfmProfileData::TCharSet set;
    // A plain char may be signed; without the cast a code above 127 would turn into a huge index
    // and set would throw.
    set.set(std::size_t(static_cast<unsigned char>(C)));
    return set;
}

bool InSet(const TfmProfileData::TCharSet& Set, QChar C)
{
    // The range is tested first because the set throws for an index beyond its size. A character
    // above 255 is in no set.
    return C.unicode() <= 255 && Set.test(C.unicode());
}

// A typed character passes unless refused, or unless an accepted set applies
// and does not hold it.
bool CharPasses(QChar C, const TfmProfileData::TCharSet& Refused, const TfmProfileData::TCharSet& Accepted)
{
    if (InSet(Refused, C))
        return false;
    // An empty accepted set means no limit, so for the additional value the refused set alone
    // decides.
    return Accepted.none() || InSet(Accepted, C);
}

// "yyyy/mm/dd hh:mm:ss" or the date alone, whatever the workstation's date
// form; an invalid QDateTime otherwise.
QDateTime TryStoredTextToDate(const QString& Text)
{
    const QString text = Text.trimmed();
    // The whole text has to match, so the order runs from the fullest form to the shortest:
    // "2024/03/05" fails the first two and is read by the third, as midnight.
    for (const char* format : {"yyyy/M/d H:m:s", "yyyy/M/d H:m", "yyyy/M/d"}) {
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    return {};
}

QDateTime StoredTextToDate(const QString& Text)
{
    // For text that has to be a date. Where a missing date is normal, TryStoredTextToDate is used
    // instead.
    const QDateTime value = TryStoredTextToDate(Text);
    if (!value.isValid())
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
    return value;
}

} // namespace

TfmProfileData::TfmProfileData(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmProfileData"));
    setWindowTitle(QStringLiteral("Profile Data"));

    actChooseDataType = NewSecureAction(ActionList1, "actChooseDataType", "...", {}, [this] { ChooseDataTypeExecute(); });
    actChooseDataType->SetSecurityID(ChooseDataTypeSecurityID);

    using namespace ui::layout;
    Group{&gbxData, "gbxData", "Data",
          Grid{{Label{&lblDataTypeName, "lblDataTypeName", "Data Field:"}.Buddy(&cbxDataTypeName),
                Row{Combo{&cbxDataTypeName, "cbxDataTypeName"}.MinWidth(220).Grow(1),
                    ToolButton{&spbDataType, "spbDataType", "..."}}},
               {Label{&lblValue, "lblValue", "Value:"},
                Row{Check{&chkDataValue, "chkDataValue", QString()}, Edit{&medDataValue, "medDataValue"}.Grow(1),
                    Widget{&dtpDataValue, "dtpDataValue"}.Setup([](ui::NullDateTimePicker& Picker) {
                        Picker.SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
                        Picker.SetShowCheckBox(true);
                        Picker.Edit()->setCalendarPopup(true);
                        Picker.SetMinimumDateTime(QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
                        Picker.SetMaximumDateTime(QDateTime(QDate(4637, 11, 25), QTime(23, 59, 59)));
                    }),
                    Combo{&cbxDataValue, "cbxDataValue"}.Grow(1)}},
               {Label{&lblAdditionalValue, "lblAdditionalValue", QString()}, Edit{&medtAdditionalValue, "medtAdditionalValue"}}}}
        .AddTo(MainLayout());
    lblValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The button takes its text and its enabled state from the action, so enabling or disabling
    // the action is enough.
    spbDataType->setDefaultAction(actChooseDataType);
    // No type is chosen yet; BuildValueEditor shows the editors a type needs.
    for (QWidget* editor : std::initializer_list<QWidget*>{lblValue, chkDataValue, medDataValue, lblAdditionalValue, medtAdditionalValue,
                                                            dtpDataValue, cbxDataValue})
        editor->setVisible(false);

    // The form sees the keys of both edits before they do, which lets eventFilter drop a
    // character.
    medDataValue->installEventFilter(this);
    medtAdditionalValue->installEventFilter(this);
    // Runs for a choice made by the user. LoadDataTypes and SetProfDataTypeID block this signal
    // and do the work themselves.
    ui::Connect(cbxDataTypeName, &QComboBox::currentIndexChanged, this, [this] {
        BuildValueEditor();
        UpdateSaveEnabled();
    });
    ui::Connect(chkDataValue, &QCheckBox::clicked, this, [this] { UpdateSaveEnabled(); });
    ui::Connect(medDataValue, &QLineEdit::textChanged, this, [this] { UpdateSaveEnabled(); });
    ui::Connect(medtAdditionalValue, &QLineEdit::textChanged, this, [this] { UpdateSaveEnabled(); });
    ui::Connect(cbxDataValue, &QComboBox::currentIndexChanged, this, [this] { UpdateSaveEnabled(); });
    ui::Connect(dtpDataValue, &ui::NullDateTimePicker::changed, this, [this] { UpdateSaveEnabled(); });
    // Saving goes through SaveExecute, so that the email part is checked first.
    actSave->OnExecute = [this](TSecureAction&) { SaveExecute(); };
}

TfmProfileData::~TfmProfileData()
{
    // The callback holds this form, so it has to go before the form does; a later change of mode
    // would otherwise call into a destroyed object.
    if (FModeSource)
        FModeSource->OnDataModeChange = nullptr;
}

void TfmProfileData::DoDataModeAction()
{
    UpdateTypeChoice();
    TfmBasicDBEdit::DoDataModeAction();
}

void TfmProfileData::InitControls()
{
    TfmBasicDBEdit::InitControls();
    auto& front = *static_cast<TOrvoProfileData*>(DataModule());
    // The cast is unchecked, so GetDefinition has to name a descendant of TOrvoProfileData.
    actChooseDataType->SetEnabled(front.GetDataMode() == TUpdateKind::ukInsert);
    // The opener sets the mode after making the form; "..." follows it.
    FModeSource = &front.ProfileDataModule();
    // The module has room for one listener, so another form on the same module would replace this
    // one.
    FModeSource->OnDataModeChange = [this](TUpdateKind Mode) {
        actChooseDataType->SetEnabled(Mode == TUpdateKind::ukInsert);
    };
    FValidValueChars = AllChars();
    LoadDataTypes();
    UpdateTypeChoice();
    UpdateSaveEnabled();
}

TOrvoProfileDataTypes& TfmProfileData::ProfileDataTypes()
{
    // Made on first use and kept as long as the form, so type lists and list items come through
    // one front.
    if (!FProfileDataTypes)
        FProfileDataTypes = std::make_unique<TOrvoProfileDataTypes>();
    return *FProfileDataTypes;
}

IOrvoProfileDataItem& TfmProfileData::EditedValue() { return *IntfCast<IOrvoProfileDataItem>(GetEntity()); }

const IOrvoProfileDataItem& TfmProfileData::EditedValue() const { return const_cast<TfmProfileData*>(this)->EditedValue(); }

void TfmProfileData::LoadDataTypes()
{
    if (!FProfDataTypes)
        FProfDataTypes = std::make_unique<TOrvoProfDataTypeInfoList>();
    // The choice is remembered by ID, because rows may shift when types are added or removed.
    const int chosen = GetProfDataTypeID();
    ProfileDataTypes().GetProfDataTypes(*FProfDataTypes, GetForCust(), GetForContact());
    {
        // Without the blocker, clearing and refilling would rebuild the value editor on the way,
        // for types nobody chose.
        const QSignalBlocker blocker(cbxDataTypeName);
        cbxDataTypeName->clear();
        // Combo row i has to stay item i of FProfDataTypes, since GetBaseDataType looks the type
        // up by row. Sorting or filtering the combo alone would break that.
        for (int i = 0; i < FProfDataTypes->Count(); ++i) {
            const TOrvoItem* item = FProfDataTypes->GetItem(i);
            cbxDataTypeName->addItem(item->GetDescription(), item->GetID());
        }
        // A type that is no longer listed gives row -1, which leaves nothing chosen.
        cbxDataTypeName->setCurrentIndex(cbxDataTypeName->findData(chosen));
    }
    // The editor is rebuilt only if the choice was lost, so a value being typed survives a reload.
    // If type 12 was chosen and is gone, the ID is now -1 and the editor is hidden.
    if (GetProfDataTypeID() != chosen)
        BuildValueEditor();
}

void TfmProfileData::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // The form is itself a profile data item, so copying into it goes through its setters and
    // fills the editors.
    if (const auto* src = dynamic_cast<const IOrvoProfileDataItem*>(&Src))
        CopyOrvoProfileDataItem(*src, *this);
}

TOrvoProfBaseDataType TfmProfileData::GetBaseDataType() const
{
    const int index = cbxDataTypeName->currentIndex();
    // No chosen row, or no list loaded yet, counts as pdtNone.
    if (index < 0 || !FProfDataTypes || index >= FProfDataTypes->Count())
        return TOrvoProfBaseDataType::pdtNone;
    return ProfBaseDataTypeOf(static_cast<const TOrvoProfDataTypeInfo*>(FProfDataTypes->GetItem(index))->GetBaseTypeID());
}

void TfmProfileData::SetBaseDataType(TOrvoProfBaseDataType Value)
{
    // The comparison is with the type of the chosen row, so after SetProfDataTypeID with a
    // matching type this does nothing.
    if (Value == GetBaseDataType())
        return;
    EditedValue().SetBaseDataType(Value);
    BuildValueEditor();
}

int TfmProfileData::GetProfDataTypeID() const
{
    // Without this test an empty choice would give 0, the toInt of an invalid variant, and not the
    // -1 the form tests for.
    return cbxDataTypeName->currentIndex() < 0 ? -1 : cbxDataTypeName->currentData().toInt();
}

void TfmProfileData::SetProfDataTypeID(int Value)
{
    {
        // Blocked so that the editor is rebuilt once, below, and also when the row stays the same.
        const QSignalBlocker blocker(cbxDataTypeName);
        cbxDataTypeName->setCurrentIndex(Value == -1 ? -1 : cbxDataTypeName->findData(Value));
    }
    BuildValueEditor();
    UpdateSaveEnabled();
}

QString TfmProfileData::GetDataValue() const
{
    // The stored text depends on the base type: "True" or "False" for a logical value,
    // "2024/03/05" for a date, the item's text, not its ID, for a list. A recurring date is stored
    // like a plain one, year included.
    switch (GetBaseDataType()) {
    case TOrvoProfBaseDataType::pdtNone:
        return QString();
    case TOrvoProfBaseDataType::pdtLogical:
        return chkDataValue->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    case TOrvoProfBaseDataType::pdtNumber:
    case TOrvoProfBaseDataType::pdtText:
        return medDataValue->text();
    case TOrvoProfBaseDataType::pdtDate:
    case TOrvoProfBaseDataType::pdtRecurringDate: {
        const QDateTime date = dtpDataValue->DateTime();
        // A picker without a valid date gives an empty text.
        return date.isValid() ? date.date().toString(StoredDateFormat) : QString();
    }
    case TOrvoProfBaseDataType::pdtList:
        return cbxDataValue->currentIndex() < 0 ? QString() : cbxDataValue->currentText();
    case TOrvoProfBaseDataType::pdtNameAndEmail:
        // The two parts are joined by ";": name "Ann" with additional value "x" gives "Ann;x".
        // Without an additional value the name stands alone, with no separator.
        return medtAdditionalValue->text().isEmpty() ? medDataValue->text()
                                                     : medDataValue->text() + QLatin1Char(';') + medtAdditionalValue->text();
    }
    return QString();
}

void TfmProfileData::SetDataValue(const QString& Value)
{
    // The editor is picked by the type chosen now, so the type has to be set first; without one
    // the value is dropped.
    switch (GetBaseDataType()) {
    case TOrvoProfBaseDataType::pdtNone:
        return;
    case TOrvoProfBaseDataType::pdtLogical:
        // Only the first letter counts, in either case: "True" and "t" tick the box, "False" and
        // an empty text clear it.
        chkDataValue->setChecked(Value.left(1).toUpper() == QLatin1String("T"));
        return;
    case TOrvoProfBaseDataType::pdtNumber:
    case TOrvoProfBaseDataType::pdtText:
        medDataValue->setText(Value);
        return;
    case TOrvoProfBaseDataType::pdtDate:
    case TOrvoProfBaseDataType::pdtRecurringDate:
        // Text that is not a stored date throws EConvertError before the picker is touched.
        dtpDataValue->SetDateTime(StoredTextToDate(Value));
        dtpDataValue->SetChecked(true);
        return;
    case TOrvoProfBaseDataType::pdtList:
        // The text must match an item exactly, case included; otherwise nothing is selected.
        cbxDataValue->setCurrentIndex(cbxDataValue->findText(Value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    case TOrvoProfBaseDataType::pdtNameAndEmail: {
        // Splits at the first ";": "Ann;x" gives "Ann" and "x", and a text without one is all
        // name. Later separators stay in the second part.
        const qsizetype split = Value.indexOf(QLatin1Char(';'));
        medDataValue->setText(split < 0 ? Value : Value.left(split));
        medtAdditionalValue->setText(split < 0 ? QString() : Value.mid(split + 1));
        return;
    }
    }
}

void TfmProfileData::ShowEditor(QWidget* Editor)
{
    // The editor now in use; null, for no type, hides the value label too.
    FCurEditControl = Editor;
    if (!Editor) {
        lblValue->setVisible(false);
        return;
    }
    Editor->setVisible(true);
    // The label sits in the editor's row, centred on it.
    lblValue->setVisible(true);
}

void TfmProfileData::BuildValueEditor()
{
    // Everything is hidden and the character sets go back to their defaults first, so nothing of
    // the previous type remains; each case then sets only what differs.
    for (QWidget* editor : std::initializer_list<QWidget*>{chkDataValue, medDataValue, dtpDataValue, cbxDataValue, medtAdditionalValue,
                                                            lblAdditionalValue})
        editor->setVisible(false);
    lblValue->setText(QStringLiteral("Value:"));
    FInvalidValueChars.reset();
    FValidValueChars = AllChars();
    FInvalidAdditionalValueChars.reset();
    FValidAdditionalValueChars.reset();

    // Read through the new type's editor, so that what the shared editors
    // hold is kept when the type changes.
    const QString current = GetDataValue();
    // Number and text share medDataValue, so "42" typed for a text type is still there after
    // switching to a number type.
    switch (GetBaseDataType()) {
    case TOrvoProfBaseDataType::pdtNone:
        ShowEditor(nullptr);
        // Without a type there is nothing a value could be stored under.
        actSave->SetEnabled(false);
        return;
    case TOrvoProfBaseDataType::pdtLogical:
        chkDataValue->setChecked(current.left(1).toUpper() == QLatin1String("T"));
        ShowEditor(chkDataValue);
        return;
    case TOrvoProfBaseDataType::pdtNumber:
        // The mask goes before the text is set, since a mask would reshape the text.
        medDataValue->setInputMask(QString());
        medDataValue->setText(current);
        FValidValueChars = NumberChars();
        ShowEditor(medDataValue);
        return;
    case TOrvoProfBaseDataType::pdtText:
        medDataValue->setText(current);
        ShowEditor(medDataValue);
        return;
    case TOrvoProfBaseDataType::pdtDate:
    case TOrvoProfBaseDataType::pdtRecurringDate: {
        // A picker that holds no date yet is normal here, so the version that does not throw is
        // used.
        const QDateTime date = TryStoredTextToDate(current);
        if (date.isValid()) {
            dtpDataValue->SetDateTime(date);
            dtpDataValue->SetChecked(true);
        } else {
            dtpDataValue->SetDateTime(rtl::ToQDateTime(fn::ServerToday()));
            // Today is only a starting point: unticked, it does not count as a value until the
            // user ticks or changes it.
            dtpDataValue->SetChecked(false);
        }
        ShowEditor(dtpDataValue);
        return;
    }
    case TOrvoProfBaseDataType::pdtList: {
        rtl::TStringList items;
        // The items belong to the chosen data type, not to the base type, so they are fetched
        // again at each rebuild.
        ProfileDataTypes().GetProfDataListItems(GetProfDataTypeID(), items);
        const QSignalBlocker blocker(cbxDataValue);
        cbxDataValue->clear();
        for (int i = 0; i < items.Count(); ++i)
            cbxDataValue->addItem(items.Strings(i), int(items.Objects(i)));
        // Nothing is selected after a rebuild; SetDataValue then finds the stored item by its
        // text.
        cbxDataValue->setCurrentIndex(-1);
        ShowEditor(cbxDataValue);
        return;
    }
    case TOrvoProfBaseDataType::pdtNameAndEmail:
        lblValue->setText(QStringLiteral("Name:"));
        lblAdditionalValue->setText(QStringLiteral("Email:"));
        // ";" separates the two parts in the stored text, so it cannot be typed in either edit.
        FInvalidValueChars = CharsOf(';');
        FInvalidAdditionalValueChars = CharsOf(';');
        medtAdditionalValue->setVisible(true);
        lblAdditionalValue->setVisible(true);
        ShowEditor(medDataValue);
        return;
    }
}

// Only the choice of a type decides; the value itself is not looked at here.
void TfmProfileData::UpdateSaveEnabled() { actSave->SetEnabled(GetProfDataTypeID() != -1); }

void TfmProfileData::UpdateTypeChoice()
{
    // The combo follows the permission alone, while the "..." action, which has the same security
    // ID, is also tied to insert mode.
    cbxDataTypeName->setEnabled(TSecureAction::GetSecureActionList()->HasPermission(ChooseDataTypeSecurityID));
}

bool TfmProfileData::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress && (Watched == medDataValue || Watched == medtAdditionalValue)) {
            const bool value = Watched == medDataValue;
            const TCharSet& refused = value ? FInvalidValueChars : FInvalidAdditionalValueChars;
            const TCharSet& accepted = value ? FValidValueChars : FValidAdditionalValueChars;
            // One refused character drops the whole key press, as returning true keeps it from the
            // edit. Keys that carry no text, such as the arrows, skip the loop and pass.
            for (const QChar c : static_cast<QKeyEvent*>(Event)->text())
                if (!CharPasses(c, refused, accepted))
                    return true;
        }
        return TfmBasicDBEdit::eventFilter(Watched, Event);
    });
}

void TfmProfileData::ChooseDataTypeExecute()
{
    std::unique_ptr<TfmViewProfDataTypes> list(TfmBasic::Create<TfmViewProfDataTypes>());
    list->SetForCust(GetForCust());
    list->SetForContact(GetForContact());
    // The filter stays as this form set it, because a type for the other kind of owner would not
    // be in the combo and could not be chosen.
    list->SetAllowChangeApplicableTo(false);
    const ui::ModalResult result = list->ShowModal();
    // Types may have been added there.
    LoadDataTypes();
    if (result == ui::ModalResult::mrOk) {
        // Relies on the reload above, since the ID is looked up in the combo and a type just added
        // would not be found there. The ID goes first because SetBaseDataType compares with the
        // chosen row.
        SetProfDataTypeID(list->GetSelectedID());
        SetBaseDataType(list->GetBaseType());
    }
    UpdateSaveEnabled();
}

void TfmProfileData::ValidateEmailValue() const
{
    // The exception leaves SaveExecute before Save is reached, so nothing is stored.
    if (!IsValidEmail(medtAdditionalValue->text()))
        throw EOrvoException(QStringLiteral("Invalid email address!"));
}

void TfmProfileData::SaveExecute()
{
    // Other types have no email part; their additional edit is hidden and may hold old text.
    if (GetBaseDataType() == TOrvoProfBaseDataType::pdtNameAndEmail)
        ValidateEmailValue();
    // Away and back, so that an editor hands over what it still holds.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
        focused->setFocus();
    }
    Save();
}
