#pragma once
// A memo box for showing or entering a longer text.
#include "shell/base/fm_Basic.h"
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfmInputMemo : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmInputMemo(QWidget* AOwner = nullptr);

    QLabel* lblInstructions = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bbtCancel = nullptr;
    QCheckBox* chkWrapText = nullptr;

    QString GetMemoCaption() const { return windowTitle(); }
    void SetMemoCaption(const QString& Value) { setWindowTitle(Value); }
    QString GetMemoTitle() const;
    void SetMemoTitle(const QString& Value);
    QString GetMemoText() const;
    void SetMemoText(const QString& Value);
    QStringList GetMemoTextLines() const;
    void SetMemoTextLines(const QStringList& Value);
    bool GetMemoReadOnly() const;
    void SetMemoReadOnly(bool Value);

    // Caption and title only when not empty; then text and read-only flag; modal.
    static void ShowInMemo(const QString& ACaption, const QString& AMemoTitle, const QString& AText, bool AReadOnly);
};

// Installs the shell's memo box and date prompt behind fn::ShowInMemo and
// fn::PromptForDate (the start-up calls it once).
void RegisterSmallDialogHooks();
