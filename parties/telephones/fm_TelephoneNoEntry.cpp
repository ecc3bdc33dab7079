/*
 * Lets the user enter a telephone number as country, area code and number, and shows the composed
 * result while typing. The form keeps the parts in one TOutput, which composes the text and checks
 * it. Changes to a part or to a rule go into that object and then through Render, which shows the
 * first broken rule and opens or closes saving. Save repeats the check and throws, so the disabled
 * action is not the only guard.
 */
#include "fm_TelephoneNoEntry.h"
#include "un_TelephoneSeams.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

TOutput::TOutput(const QString& PhoneErrorDescr) : FPhoneErrorDescr(PhoneErrorDescr) {}

QString TOutput::GetIsValid() const
{
    // With all three parts empty there is no number to judge, and that counts as valid.
    if (FCountryCode.isEmpty() && FAreaCode.isEmpty() && FNumber.isEmpty())
        return {};
    const QString prefix = FPhoneErrorDescr.isEmpty() ? QString() : FPhoneErrorDescr + QStringLiteral(": ");
    // The rules run in a fixed order and the first one broken gives the message. An area code of
    // "2" stops here; "21" goes on to the country check.
    if (fn::DigitsInString(FAreaCode) < 2)
        return prefix + QStringLiteral("Please enter an area code of ") + QString::number(2) + QStringLiteral(" or more digits.");
    // The compulsory code is held without its plus sign: 27 demands a country code of exactly
    // "+27". Empty means that any country will do.
    if (!FCompalsaryCountryCode.isEmpty() && FCountryCode != QStringLiteral("+") + FCompalsaryCountryCode)
        return QStringLiteral("The country code MUST be +%1").arg(FCompalsaryCountryCode);
    if (fn::DigitsInString(FNumber) < 3)
        return prefix + QStringLiteral("Please enter a number with ") + QString::number(3) + QStringLiteral(" or more digits.");
    if (FAreaCode.mid(2, 1) == QLatin1String("0"))
        return prefix + QStringLiteral("You cannot start an area code with a \"0\"");
    // Digits are counted over the whole composed output, not just the number box. A count of zero
    // or less turns the rule off.
    if (FRequiredDigitCount > 0 && fn::DigitsInString(GetOutput()) != FRequiredDigitCount)
        return QStringLiteral("Number must contain exactly %1 digits").arg(FRequiredDigitCount);
    return {};
}

void TOutput::Validate() const
{
    const QString message = GetIsValid();
    if (!message.isEmpty())
        throw EOrvoException(message);
}

TfmTelephoneNoEntry::TfmTelephoneNoEntry(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmTelephoneNoEntry"));
    setWindowTitle(QStringLiteral("Telephone Number Entry"));
    actPreview->SetVisible(false);
    using namespace ui::layout;
    Column{Label{&lblOutput, "lblOutput", "Output is rendered here at runtime!"},
           Widget<TkvxLabelEditButtonXID>{&lebCountryCode, "lebCountryCode"}.MinWidth(320),
           Form{{Label{&lblAreaCode, "lblAreaCode", "&Area code:"}.Buddy(&edtAreaCode), Edit{&edtAreaCode, "edtAreaCode"}},
                {Label{&lblNumber, "lblNumber", "&Number:"}.Buddy(&edtNumber), Edit{&edtNumber, "edtNumber"}}},
           Label{&lblIncorrectDigitCount, "lblIncorrectDigitCount", "Number must contain exactly %d digits"}}
        .AddTo(MainLayout());
    lebCountryCode->LabelControl().SetCaption(QStringLiteral("Country Code : "));
    lebCountryCode->EditControl().SetReadOnly(true);
    lebCountryCode->ButtonControl().SetCaption(QStringLiteral("..."));
    // Decided once, at construction: the picker must be hooked up before the form is created for
    // its button to show.
    lebCountryCode->SpeedButton()->setVisible(bool(TTelephoneSeams::PickCountryForTelNo));
    lebCountryCode->OnButtonClick = [this](QObject*) { PickCountry(); };
    QFont bold = lblIncorrectDigitCount->font();
    bold.setBold(true);
    lblIncorrectDigitCount->setFont(bold);
    lblIncorrectDigitCount->setStyleSheet(QStringLiteral("color: red;"));
    lblIncorrectDigitCount->setVisible(false);

    tmrInitialCheck = new QTimer(this);
    tmrInitialCheck->setObjectName(QStringLiteral("tmrInitialCheck"));
    tmrInitialCheck->setInterval(50);
    tmrInitialCheck->setSingleShot(true);
    // The fields render as they are set; the timer only repeats that once the
    // dialog is up.
    ui::Connect(tmrInitialCheck, &QTimer::timeout, this, [this] { Render(); });

    // The filter stops unwanted keys before they reach a box; textChanged also catches text that
    // arrives by paste, undo or code.
    for (QLineEdit* edit : {edtAreaCode, edtNumber}) {
        edit->installEventFilter(this);
        ui::Connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChanged(edit); });
    }
    // Takes one step back in both boxes, whichever was edited last; the country is not part of it.
    actUndo->OnExecute = [this](TSecureAction&) {
        edtAreaCode->undo();
        edtNumber->undo();
    };
    setFocusProxy(edtAreaCode);

    // Must follow the layout and the timer setup, since it ends in Render, which uses the labels
    // and the save action.
    SetCountry(27, QStringLiteral("South Africa"));
    SetRequiredDigitCount(0);
}

TfmTelephoneNoEntry::~TfmTelephoneNoEntry() = default;

TOutput& TfmTelephoneNoEntry::Output() const
{
    // Created on first use, so getters and setters may be called in any order.
    if (!FOutput)
        FOutput = std::make_unique<TOutput>();
    return *FOutput;
}

QString TfmTelephoneNoEntry::GetTelNo() const { return Output().GetOutput(); }

void TfmTelephoneNoEntry::SetTelNo(const QString& Value)
{
    QString country, area, number;
    if (fn::ParseTelephoneNumber(Value, country, area, number)) {
        const int code = country.toInt();
        QString name;
        // Without a lookup the name shown is kept only if the code is unchanged; for another code
        // it becomes blank rather than wrong.
        if (TTelephoneSeams::CountryNameForCode)
            name = TTelephoneSeams::CountryNameForCode(code);
        else if (code == lebCountryCode->GetID())
            name = lebCountryCode->EditControl().GetText();
        SetCountry(code, name);
        edtAreaCode->setText(area);
        edtNumber->setText(number);
    } else {
        // Text that cannot be parsed goes whole into the number box, where EditChanged drops all
        // but the digits: "12-34" would end as 1234. Country and area code stay as they were.
        edtNumber->setText(Value);
    }
    tmrInitialCheck->start();
}

int TfmTelephoneNoEntry::GetRequiredDigitCount() const { return Output().GetRequiredDigitCount(); }

void TfmTelephoneNoEntry::SetRequiredDigitCount(int Value)
{
    Output().SetRequiredDigitCount(Value);
    lblIncorrectDigitCount->setText(QStringLiteral("Number must contain exactly %1 digits").arg(Value));
    Render();
}

QString TfmTelephoneNoEntry::GetCompulsaryCountryCode() const { return Output().GetCompalsaryCountryCode(); }

void TfmTelephoneNoEntry::SetCompulsaryCountryCode(const QString& Value)
{
    Output().SetCompalsaryCountryCode(Value);
    Render();
}

void TfmTelephoneNoEntry::Save()
{
    // Comes first, so that its exception keeps the inherited save from running.
    Output().Validate();
    TfmBasicEdit::Save();
}

bool TfmTelephoneNoEntry::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if ((Watched == edtAreaCode || Watched == edtNumber) && Event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            const QString text = key->text();
            // Keys that type nothing (arrows, Delete) pass; of the typing ones only
            // digits, backspace and copy, paste and cut.
            if (!text.isEmpty()) {
                // Control combinations arrive as character codes: 3 is copy, 22 paste, 24 cut, and
                // 8 is backspace. Returning true below swallows the key.
                const QChar c = text.at(0);
                const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8) || c == QChar(3)
                    || c == QChar(22) || c == QChar(24);
                if (!allowed)
                    return true;
            }
        }
        return TfmBasicEdit::eventFilter(Watched, Event);
    });
}

void TfmTelephoneNoEntry::SetCountry(int DiallingCode, const QString& CountryName)
{
    // The control keeps the code as a number for later comparison, while the output object gets it
    // as text; both must change together.
    lebCountryCode->SetID(DiallingCode);
    lebCountryCode->EditControl().SetText(CountryName);
    Output().SetCountryCode(QString::number(DiallingCode));
    Render();
}

void TfmTelephoneNoEntry::PickCountry()
{
    if (!TTelephoneSeams::PickCountryForTelNo)
        return;
    int code = lebCountryCode->GetID();
    QString name;
    // A cancelled choice returns false and leaves the country untouched.
    if (TTelephoneSeams::PickCountryForTelNo(code, name))
        SetCountry(code, name);
}

void TfmTelephoneNoEntry::EditChanged(QLineEdit* Edit)
{
    const QString digits = fn::KeepOnlyWantedCharsInStr(Edit->text(), MakeAnsiCharSet(u"0123456789"));
    if (digits != Edit->text()) {
        // Without the blocker, setText would raise textChanged and enter this method again. A
        // pasted "555-1234" is replaced by 5551234 in one pass, and the output below takes the
        // same digits.
        const QSignalBlocker quiet(Edit);
        Edit->setText(digits);
    }
    if (Edit == edtAreaCode)
        Output().SetAreaCode(digits);
    else
        Output().SetNumber(digits);
    Render();
}

void TfmTelephoneNoEntry::Render()
{
    const QString message = Output().GetIsValid();
    lblOutput->setText(Output().GetOutput());
    lblOutput->setStyleSheet(message.isEmpty() ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
    lblIncorrectDigitCount->setText(message);
    lblIncorrectDigitCount->setVisible(!message.isEmpty());
    // isHidden reflects the setVisible call just made. isVisible would be false for as long as the
    // dialog itself is not shown, and saving would then be enabled despite an error.
    actSave->SetEnabled(lblIncorrectDigitCount->isHidden());
}
