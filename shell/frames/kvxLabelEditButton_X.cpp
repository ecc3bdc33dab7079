/*
 * Joins a label, a line edit and a tool button in one row and keeps each in step with a plain
 * settings object. A changed setting calls OnChange, which runs the matching Apply method to copy
 * the settings into the widget. Typing goes the other way: textChanged writes the text back into
 * the settings without a new Apply, then raises OnEditControlChange. Button clicks, Enter and
 * double-click all end in ButtonClick, which calls OnButtonClick.
 */
#include "kvxLabelEditButton_X.h"

#include "shell/base/un_CustomEditPopupMenu.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

#include <algorithm>

namespace {

QColor ButtonFaceColor() { return QApplication::palette().color(QPalette::Button); }
QColor WindowColor() { return QApplication::palette().color(QPalette::Base); }

// Returns true only when the field really changed, so a setter given the value it already holds
// costs no Apply pass.
template <class T>
bool StoreIfDifferent(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// ---- settings

TkvxLabel::TkvxLabel() : FColor(ButtonFaceColor()), FFont(QApplication::font()) {}
void TkvxLabel::SetCaption(const QString& Value) { if (StoreIfDifferent(FCaption, Value)) Changed(); }
void TkvxLabel::SetColor(const QColor& Value) { if (StoreIfDifferent(FColor, Value)) Changed(); }
void TkvxLabel::SetFont(const QFont& Value) { if (StoreIfDifferent(FFont, Value)) Changed(); }

TkvxEdit::TkvxEdit() : FColor(ButtonFaceColor()), FFont(QApplication::font()) {}
void TkvxEdit::SetColor(const QColor& Value) { if (StoreIfDifferent(FColor, Value)) Changed(); }
void TkvxEdit::SetFont(const QFont& Value) { if (StoreIfDifferent(FFont, Value)) Changed(); }
void TkvxEdit::SetReadOnly(bool Value)
{
    if (!StoreIfDifferent(FReadOnly, Value))
        return;
    // Assigned directly rather than through SetColor, so the flag and the colour reach the widget
    // in one Changed call. This replaces any colour set earlier, so a custom colour goes in after
    // SetReadOnly.
    FColor = Value ? ButtonFaceColor() : WindowColor();
    Changed();
}
void TkvxEdit::SetTabStop(bool Value) { if (StoreIfDifferent(FTabStop, Value)) Changed(); }
void TkvxEdit::SetText(const QString& Value) { if (StoreIfDifferent(FText, Value)) Changed(); }
void TkvxEdit::SetTextHint(const QString& Value) { if (StoreIfDifferent(FTextHint, Value)) Changed(); }
void TkvxEdit::SetPopupMenu(QMenu* Value) { if (StoreIfDifferent(FPopupMenu, Value)) Changed(); }
void TkvxEdit::SetWidth(int Value) { if (StoreIfDifferent(FWidth, Value)) Changed(); }

void TkvxSpeedButton::SetCaption(const QString& Value) { if (StoreIfDifferent(FCaption, Value)) Changed(); }
void TkvxSpeedButton::SetEnabled(bool Value) { if (StoreIfDifferent(FEnabled, Value)) Changed(); }
void TkvxSpeedButton::SetFont(const QFont& Value) { if (StoreIfDifferent(FFont, Value)) Changed(); }
void TkvxSpeedButton::SetFlat(bool Value) { if (StoreIfDifferent(FFlat, Value)) Changed(); }
void TkvxSpeedButton::SetGlyph(const QIcon& Value)
{
    // Icons have no equality; a changed icon is always applied.
    FGlyph = Value;
    Changed();
}
void TkvxSpeedButton::SetLayout(TButtonLayout Value) { if (StoreIfDifferent(FLayout, Value)) Changed(); }
void TkvxSpeedButton::SetNumGlyphs(int Value) { if (StoreIfDifferent(FNumGlyphs, Value)) Changed(); }
void TkvxSpeedButton::SetHeight(int Value) { if (StoreIfDifferent(FHeight, Value)) Changed(); }
void TkvxSpeedButton::SetWidth(int Value) { if (StoreIfDifferent(FWidth, Value)) Changed(); }

// ---- the composite

TkvxLabelEditButtonX::TkvxLabelEditButtonX(QWidget* AOwner) : QWidget(AOwner)
{
    // Label() and Edit() are this control's accessors: those factories are named in full.
    using namespace ui::layout;
    // The label paints the Window colour that ApplyLabel puts in its palette only with auto fill
    // on.
    Row{ui::layout::Label{&FLabel, nullptr, QString()}.Buddy(&FEdit).Setup([](QLabel& Caption) {
            Caption.setAutoFillBackground(true);
        }),
        ui::layout::Edit{&FEdit, nullptr}
            .MinWidth(16)
            .Setup([](QLineEdit& Box) { Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); })
            .Grow(1),
        ToolButton{&FSpeedButton, nullptr, QString(), [this] { ButtonClick(); }}}
        .Margins(0)
        .Spacing(2)
        .AttachTo(this);

    ui::Connect(FEdit, &QLineEdit::textChanged, this, &TkvxLabelEditButtonX::EditTextChanged);
    FEdit->installEventFilter(this);

    // Hooked up after the row has filled the widget pointers, because the Apply methods
    // dereference them.
    FLabelSettings.OnChange = [this] { ApplyLabel(); };
    FEditSettings.OnChange = [this] { ApplyEdit(); };
    FButtonSettings.OnChange = [this] { ApplyButton(); };
    ApplyLabel();
    ApplyEdit();
    // A square button as high as the text box and a little more.
    const int h = FEdit->sizeHint().height() + 2;
    FButtonSettings.SetHeight(h);
    FButtonSettings.SetWidth(h);
    // SetHeight and SetWidth skip an unchanged value: a text box hint of 20 gives 22, the default
    // size, and no callback. This call applies the button settings in that case too.
    ApplyButton();
    setFocusProxy(FEdit);
}

TkvxLabelEditButtonX::~TkvxLabelEditButtonX()
{
    // The children go with the widget; their settings must not call back.
    FLabelSettings.OnChange = nullptr;
    FEditSettings.OnChange = nullptr;
    FButtonSettings.OnChange = nullptr;
}

void TkvxLabelEditButtonX::ApplyLabel()
{
    FLabel->setText(FLabelSettings.GetCaption());
    QPalette p = FLabel->palette();
    p.setColor(QPalette::Window, FLabelSettings.GetColor());
    FLabel->setPalette(p);
    FLabel->setFont(FLabelSettings.GetFont());
    updateGeometry();
}

// Writes only what differs. That keeps setText from moving the cursor when another setting changes
// while the user is typing.
void TkvxLabelEditButtonX::ApplyEdit()
{
    const TkvxEdit& s = FEditSettings;
    QPalette p = FEdit->palette();
    if (p.color(QPalette::Base) != s.GetColor()) {
        p.setColor(QPalette::Base, s.GetColor());
        FEdit->setPalette(p);
    }
    if (FEdit->isReadOnly() != s.GetReadOnly())
        FEdit->setReadOnly(s.GetReadOnly());
    const Qt::FocusPolicy policy = s.GetTabStop() ? Qt::StrongFocus : Qt::ClickFocus;
    if (FEdit->focusPolicy() != policy)
        FEdit->setFocusPolicy(policy);
    // setText emits textChanged, so a text set by code also reaches EditTextChanged and
    // OnEditControlChange. EditTextChanged stores the same FText again and starts no further
    // Apply.
    if (FEdit->text() != s.GetText())
        FEdit->setText(s.GetText());
    if (FEdit->font() != s.GetFont())
        FEdit->setFont(s.GetFont());
    // The member SetPopupMenu hides the free function of that name, hence the leading colons in
    // the call.
    if (GetPopupMenu(FEdit) != s.GetPopupMenu())
        ::SetPopupMenu(FEdit, s.GetPopupMenu());
    if (FEdit->placeholderText() != s.GetTextHint())
        FEdit->setPlaceholderText(s.GetTextHint());
    updateGeometry();
}

void TkvxLabelEditButtonX::ApplyButton()
{
    const TkvxSpeedButton& s = FButtonSettings;
    FSpeedButton->setText(s.GetCaption());
    FSpeedButton->setEnabled(s.GetEnabled());
    FSpeedButton->setAutoRaise(s.GetFlat());
    FSpeedButton->setFixedSize(s.GetWidth(), s.GetHeight());
    FSpeedButton->setFont(s.GetFont());
    FSpeedButton->setIcon(s.GetGlyph());
    // An empty glyph gives text only and a glyph with an empty caption gives the icon only; with
    // both, the layout setting picks the style.
    Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
    if (s.GetGlyph().isNull())
        style = Qt::ToolButtonTextOnly;
    else if (!s.GetCaption().isEmpty())
        style = (s.GetLayout() == TButtonLayout::blGlyphTop || s.GetLayout() == TButtonLayout::blGlyphBottom)
                    ? Qt::ToolButtonTextUnderIcon
                    : Qt::ToolButtonTextBesideIcon;
    FSpeedButton->setToolButtonStyle(style);
    updateGeometry();
}

QSize TkvxLabelEditButtonX::sizeHint() const
{
    // The last term is the two gaps of 2 pixels between the three parts. With a label of 50, the
    // default text width of 125 and a button of 24, the hint is 50 + 125 + 24 + 4 = 203.
    const int w = FLabel->sizeHint().width() + FEditSettings.GetWidth() + FButtonSettings.GetWidth() + 2 * 2;
    const int h = std::max(FButtonSettings.GetHeight(), FEdit->sizeHint().height());
    return {w, h};
}

void TkvxLabelEditButtonX::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keep the width setting in step with what the layout gave the text box,
    // without laying out again.
    const int w = width() - FLabel->sizeHint().width() - FButtonSettings.GetWidth() - 2 * 2;
    // At a total width of 253, with a label of 50 and a button of 24, FWidth becomes 175 and
    // sizeHint then answers 253 as well. A result of 0 or less keeps the former width.
    if (w > 0)
        FEditSettings.FWidth = w;
}

void TkvxLabelEditButtonX::SetFont(const QFont& Value)
{
    setFont(Value);
    // The settings need the font too, because the Apply methods write their own font into each
    // widget and would bring the old one back.
    FLabelSettings.SetFont(Value);
    FEditSettings.SetFont(Value);
    FButtonSettings.SetFont(Value);
}

void TkvxLabelEditButtonX::SetFocus()
{
    FEdit->setFocus();
}

void TkvxLabelEditButtonX::SetAction(QAction* Value)
{
    FAction = Value;
    if (!Value)
        return;
    if (FButtonSettings.GetGlyph().isNull() && !Value->icon().isNull())
        FButtonSettings.SetGlyph(Value->icon());
    // A handler already in place is kept. The new one holds a QPointer, so a click after the
    // action is destroyed does nothing.
    if (!OnButtonClick) {
        QPointer<QAction> action(Value);
        OnButtonClick = [action](QObject*) {
            if (!action)
                return;
            if (auto* secure = qobject_cast<TSecureAction*>(action.data()))
                secure->Execute();
            else
                action->trigger();
        };
    }
    // The action's caption names the choice and becomes the hint; the small
    // button itself shows the usual "..." (a caption would be cut).
    FSpeedButton->setToolTip(Value->toolTip());
    // Runs after the glyph step above, so a button that took the action's icon gets no dots.
    if (FButtonSettings.GetCaption().isEmpty() && FButtonSettings.GetGlyph().isNull())
        FButtonSettings.SetCaption(QStringLiteral("..."));
}

void TkvxLabelEditButtonX::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TkvxLabelEditButtonX::EditTextChanged(const QString& Text)
{
    // Stored before the handler runs, so that the handler reads the new text from EditControl().
    // SetText would run ApplyEdit for a text the box already shows.
    FEditSettings.FText = Text;
    if (OnEditControlChange)
        OnEditControlChange(this);
}

// Sees the text box's events before the box does; returning true swallows the event.
bool TkvxLabelEditButtonX::eventFilter(QObject* watched, QEvent* event)
{
    return ui::GuardedEvent(event, [&]() -> bool {
        if (watched != FEdit)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            int key = ke->key();
            // The click comes before OnEditControlKeyDown. A disabled button setting blocks this
            // route as well.
            if (FEditControlKeyDownReturn && FButtonSettings.GetEnabled() &&
                (key == Qt::Key_Return || key == Qt::Key_Enter))
                ButtonClick();
            if (OnEditControlKeyDown) {
                OnEditControlKeyDown(this, key, ke->modifiers());
                // The handler changes a local copy of the key: 0 drops the event, while another
                // value has no effect on what the box receives.
                if (key == 0)
                    return true;
            }
            // Only keys that produce text get here, so an arrow key raises key-down alone. A
            // handler that sets the character to null drops the event.
            if (OnEditControlKeyPress && !ke->text().isEmpty()) {
                QChar ch = ke->text().at(0);
                OnEditControlKeyPress(this, ch);
                if (ch.isNull())
                    return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (OnEditControlKeyUp) {
                int key = ke->key();
                OnEditControlKeyUp(this, key, ke->modifiers());
                if (key == 0)
                    return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (FEditControlKeyDownReturn && FButtonSettings.GetEnabled())
                ButtonClick();
            if (OnEditControlDblClick)
                OnEditControlDblClick(this);
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    });
}
