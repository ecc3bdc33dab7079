#include "fm_StatusMult.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QVBoxLayout>

TfmStatusMult::TfmStatusMult(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmStatusMult"));
    setWindowTitle(QStringLiteral("Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    Frame = new TfrStatusMult(this);
    Frame->SetCaption1(QStringLiteral("Progress..."));
    Frame->SetCaption2(QStringLiteral("Progress..."));
    pnlBottom = new QWidget(this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlBottom);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    bottom->addStretch();
    auto* main = new QVBoxLayout(this);
    main->setSizeConstraint(QLayout::SetNoConstraint);
    main->addWidget(Frame, 1);
    main->addWidget(pnlBottom);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (OnCancelEvent)
            OnCancelEvent(this);
    });

    resize(360, sizeHint().height());
    // Place the labels now: the window is not shown yet.
    Frame->layout()->setGeometry(QRect(QPoint(0, 0), Frame->sizeHint()));
    FFormOriginalWidth = width();
    FFormOriginalHeigh = height();
    FDifSizeBottomVisible = Frame->lbl2->geometry().top() - Frame->lbl1->geometry().top();
    SetBottomVisible(true);
}

void TfmStatusMult::SetBottomVisible(bool Value)
{
    if (Value == FBottomVisible)
        return;
    FBottomVisible = Value;
    Frame->lbl2->setVisible(Value);
    Frame->pb2->setVisible(Value);
    if (Value) {
        setFixedSize(FFormOriginalWidth, FFormOriginalHeigh);
    } else {
        setFixedSize(FFormOriginalWidth, FFormOriginalHeigh - FDifSizeBottomVisible);
        SetCaption2(QString());
    }
}
