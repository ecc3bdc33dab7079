/*
 * Declares the composite as three settings objects beside three Qt widgets. Callers change
 * LabelControl(), EditControl() or ButtonControl(), whose OnChange callback makes the composite
 * copy the values to the real widget. Of the changes made directly on a widget, the box's text is
 * read back into the settings, while a font or caption is not and can be overwritten by the next
 * Apply. A derived class adds an integer ID, which is stored beside the text and not linked to it.
 */
#pragma once
// A caption, a text box and a small button in one row: values chosen through
// a dialog (a customer, a person, a contract) and shown as text.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// Settings of the caption.
class TkvxLabel {
public:
    TkvxLabel();
    QString GetCaption() const { return FCaption; }
    void SetCaption(const QString& Value);
    QColor GetColor() const { return FColor; }
    void SetColor(const QColor& Value);
    QFont GetFont() const { return FFont; }
    void SetFont(const QFont& Value);
    // Holds one listener: the owning composite sets it in its constructor and clears it in its
    // destructor. Replacing it cuts the settings off from the widget.
    std::function<void()> OnChange;

private:
    void Changed() { if (OnChange) OnChange(); }
    QString FCaption = QStringLiteral("Label1: ");
    QColor FColor;
    QFont FFont;
};

// Settings of the text box.
class TkvxEdit {
public:
    TkvxEdit();
    QColor GetColor() const { return FColor; }
    void SetColor(const QColor& Value);
    QFont GetFont() const { return FFont; }
    void SetFont(const QFont& Value);
    // Also sets the colour: button face when read-only, window otherwise.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    QString GetText() const { return FText; }
    void SetText(const QString& Value);
    QString GetTextHint() const { return FTextHint; }
    void SetTextHint(const QString& Value);
    QMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value);
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value);
    std::function<void()> OnChange;

private:
    // Lets the composite write FText and FWidth directly, to record what the box already shows
    // without a callback to itself.
    friend class TkvxLabelEditButtonX;
    void Changed() { if (OnChange) OnChange(); }
    QColor FColor;
    QFont FFont;
    // Starts read-only, and the constructor picks the button face colour to match.
    bool FReadOnly = true;
    bool FTabStop = true;
    QString FText;
    QString FTextHint;
    // Held as a plain pointer and not deleted by this class.
    QMenu* FPopupMenu = nullptr;
    // Preferred width used by the composite's sizeHint; resizeEvent replaces it with the width the
    // row leaves for the box.
    int FWidth = 125;
};

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Settings of the button.
class TkvxSpeedButton {
public:
    QString GetCaption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    QFont GetFont() const { return FFont; }
    void SetFont(const QFont& Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    QIcon GetGlyph() const { return FGlyph; }
    void SetGlyph(const QIcon& Value);
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value);
    int GetWidth() const { return FWidth; }
    void SetWidth(int Value);
    std::function<void()> OnChange;

private:
    void Changed() { if (OnChange) OnChange(); }
    QString FCaption;
    bool FEnabled = true;
    QFont FFont;
    bool FFlat = false;
    QIcon FGlyph;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FNumGlyphs = 1;
    // The composite's constructor replaces both sizes with the text box's height hint plus 2.
    int FHeight = 22;
    int FWidth = 22;
};

class TkvxLabelEditButtonX : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

    explicit TkvxLabelEditButtonX(QWidget* AOwner = nullptr);
    ~TkvxLabelEditButtonX() override;

    // Changes made through these references reach the widgets at once, within the setter call.
    TkvxLabel& LabelControl() { return FLabelSettings; }
    TkvxEdit& EditControl() { return FEditSettings; }
    TkvxSpeedButton& ButtonControl() { return FButtonSettings; }
    QLineEdit* Edit() const { return FEdit; }
    QLabel* Label() const { return FLabel; }
    QToolButton* SpeedButton() const { return FSpeedButton; }

    // Enter and double-click in the text box act as a button click.
    bool GetEditControlKeyDownReturn() const { return FEditControlKeyDownReturn; }
    void SetEditControlKeyDownReturn(bool Value) { FEditControlKeyDownReturn = Value; }

    bool GetEnabled() const { return isEnabled(); }
    void SetEnabled(bool Value) { setEnabled(Value); }
    // Goes to all three parts.
    void SetFont(const QFont& Value);
    // Goes to the text box.
    void SetTabStop(bool Value) { FEditSettings.SetTabStop(Value); }
    void SetPopupMenu(QMenu* Value) { FEditSettings.SetPopupMenu(Value); }

    QAction* GetAction() const { return FAction; }
    void SetAction(QAction* Value);

    // Focuses the text box.
    void SetFocus();

    // Empty callbacks are skipped. SetAction fills OnButtonClick only while it is empty, so a
    // handler assigned beforehand stays.
    TNotifyEvent OnButtonClick;
    TNotifyEvent OnEditControlChange;
    TNotifyEvent OnEditControlDblClick;
    // Key is passed by reference: setting it to 0 stops the event before the text box handles it.
    TKeyEvent OnEditControlKeyDown;
    TKeyEvent OnEditControlKeyUp;
    TKeyPressEvent OnEditControlKeyPress;

    // Raises OnButtonClick, as the button does.
    void ButtonClick();

    QSize sizeHint() const override;

protected:
    // Watches the text box, on which the constructor installs it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyLabel();
    void ApplyEdit();
    void ApplyButton();
    void EditTextChanged(const QString& Text);

    // Filled by the layout in the constructor, before the first Apply call.
    QLabel* FLabel = nullptr;
    QLineEdit* FEdit = nullptr;
    QToolButton* FSpeedButton = nullptr;
    TkvxLabel FLabelSettings;
    TkvxEdit FEditSettings;
    TkvxSpeedButton FButtonSettings;
    // On by default, so Enter in the box clicks the button unless the button setting is disabled.
    bool FEditControlKeyDownReturn = true;
    QAction* FAction = nullptr;
};

// Also carries the ID of the chosen value.
class TkvxLabelEditButtonXID : public TkvxLabelEditButtonX {
    Q_OBJECT
public:
    using TkvxLabelEditButtonX::TkvxLabelEditButtonX;
    virtual int GetID() const { return FID; }
    virtual void SetID(int Value)
    {
        if (Value != FID)
            FID = Value;
    }

private:
    // Stays -1 until SetID stores another value; a change touches neither the text nor a callback.
    int FID = -1;
};
