#include "fm_InputMemo.h"
#include "core/functions/un_functions.h"
#include "fm_DatePrompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmInputMemo::TfmInputMemo(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmInputMemo"));
    setWindowTitle(QStringLiteral("Input Memo"));
    lblInstructions = new QLabel(QStringLiteral("Instructions"), this);
    lblInstructions->setWordWrap(true);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    bbtCancel = new QPushButton(QStringLiteral("Cancel"), this);
    chkWrapText = new QCheckBox(QStringLiteral("Wrap"), this);
    chkWrapText->setChecked(Memo->lineWrapMode() != QPlainTextEdit::NoWrap);
    connect(chkWrapText, &QCheckBox::clicked, this, [this](bool on) {
        Memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(ui::ModalResult::mrOk); });
    connect(bbtCancel, &QPushButton::clicked, this, [this] { SetModalResult(ui::ModalResult::mrCancel); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkWrapText);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(bbtCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblInstructions);
    main->addWidget(Memo, 1);
    main->addLayout(bottom);
    main->setSizeConstraint(QLayout::SetMinimumSize);
}

QString TfmInputMemo::GetMemoTitle() const { return lblInstructions->text(); }
void TfmInputMemo::SetMemoTitle(const QString& Value) { lblInstructions->setText(Value); }
QString TfmInputMemo::GetMemoText() const { return Memo->toPlainText(); }
void TfmInputMemo::SetMemoText(const QString& Value) { Memo->setPlainText(Value); }

QStringList TfmInputMemo::GetMemoTextLines() const
{
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfmInputMemo::SetMemoTextLines(const QStringList& Value) { Memo->setPlainText(Value.join(QLatin1Char('\n'))); }
bool TfmInputMemo::GetMemoReadOnly() const { return Memo->isReadOnly(); }
void TfmInputMemo::SetMemoReadOnly(bool Value) { Memo->setReadOnly(Value); }

void TfmInputMemo::ShowInMemo(const QString& ACaption, const QString& AMemoTitle, const QString& AText, bool AReadOnly)
{
    std::unique_ptr<TfmInputMemo> form(TfmBasic::Create<TfmInputMemo>());
    if (!ACaption.isEmpty())
        form->SetMemoCaption(ACaption);
    if (!AMemoTitle.isEmpty())
        form->SetMemoTitle(AMemoTitle);
    form->SetMemoText(AText);
    form->SetMemoReadOnly(AReadOnly);
    form->ShowModal();
}

void RegisterSmallDialogHooks()
{
    fn::ShowInMemoHook = &TfmInputMemo::ShowInMemo;
    fn::PromptForDateHook = &TfmDatePrompt::PromptForDate;
}
