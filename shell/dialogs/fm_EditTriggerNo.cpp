#include "fm_EditTriggerNo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmEditTriggerNo::TfmEditTriggerNo(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEditTriggerNo"));
    setWindowTitle(QStringLiteral("Edit Trigger No"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    lblTriggerNo = new QLabel(QStringLiteral("Trigger No:"), this);
    elcboTriggerNo = new QComboBox(this);
    elcboTriggerNo->setObjectName(QStringLiteral("elcboTriggerNo"));
    elcboTriggerNo->setEditable(false);
    lblTriggerNo->setBuddy(elcboTriggerNo);
    sbtnEdit = new QToolButton(this);
    sbtnEdit->setText(QStringLiteral("..."));
    sbtnEdit->setToolTip(QStringLiteral("Edit"));
    sbtnClear = new QToolButton(this);
    sbtnClear->setText(QStringLiteral("X"));
    sbtnClear->setToolTip(QStringLiteral("Clear"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    bbtCancel = new QPushButton(QStringLiteral("Cancel"), this);

    connect(sbtnClear, &QToolButton::clicked, this, [this] { SetTriggerNo(QString()); });
    connect(sbtnEdit, &QToolButton::clicked, this, [this] {
        QString number = GetTriggerNo();
        if (EditTelephoneNumber && EditTelephoneNumber(number, 11, QStringLiteral("27")))
            SetTriggerNo(number);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(ui::ModalResult::mrOk); });
    connect(bbtCancel, &QPushButton::clicked, this, [this] { SetModalResult(ui::ModalResult::mrCancel); });

    auto* row = new QHBoxLayout;
    row->addWidget(lblTriggerNo);
    row->addWidget(elcboTriggerNo, 1);
    row->addWidget(sbtnEdit);
    row->addWidget(sbtnClear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(bbtCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
}

QString TfmEditTriggerNo::GetTriggerNo() const { return elcboTriggerNo->currentText(); }

void TfmEditTriggerNo::SetTriggerNo(const QString& Value)
{
    int index = -1;
    if (!Value.isEmpty()) {
        index = elcboTriggerNo->findText(Value, Qt::MatchExactly);
        if (index < 0) {
            elcboTriggerNo->addItem(Value);
            index = elcboTriggerNo->count() - 1;
        }
    }
    elcboTriggerNo->setCurrentIndex(index);
}

void TfmEditTriggerNo::SetTriggerNoList(const QStringList& Value)
{
    elcboTriggerNo->clear();
    elcboTriggerNo->addItems(Value);
}
