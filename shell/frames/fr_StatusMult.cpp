#include "fr_StatusMult.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrStatusMult::TfrStatusMult(QWidget* AOwner) : TfrBasic(AOwner)
{
    lbl1 = new QLabel(this);
    lbl2 = new QLabel(this);
    pb1 = new QProgressBar(this);
    pb2 = new QProgressBar(this);
    for (QProgressBar* pb : {pb1, pb2}) {
        pb->setRange(0, 100);
        pb->setValue(0);
        pb->setTextVisible(false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(pb1);
    layout->addWidget(lbl2);
    layout->addWidget(pb2);
    layout->addStretch();
}

QString TfrStatusMult::GetCaption1() const { return lbl1->text(); }
QString TfrStatusMult::GetCaption2() const { return lbl2->text(); }

void TfrStatusMult::SetCaption1(const QString& Value)
{
    if (lbl1->text() != Value)
        lbl1->setText(Value);
}

void TfrStatusMult::SetCaption2(const QString& Value)
{
    if (lbl2->text() != Value)
        lbl2->setText(Value);
}

int TfrStatusMult::GetProgressBar1Max() const { return pb1->maximum(); }
int TfrStatusMult::GetProgressBar1Pos() const { return pb1->value(); }
int TfrStatusMult::GetProgressBar2Max() const { return pb2->maximum(); }
int TfrStatusMult::GetProgressBar2Pos() const { return pb2->value(); }
void TfrStatusMult::SetProgressBar1Max(int Value) { pb1->setMaximum(Value); }
void TfrStatusMult::SetProgressBar2Max(int Value) { pb2->setMaximum(Value); }

void TfrStatusMult::SetProgressBar1Pos(int Value)
{
    if (pb1->value() != Value)
        pb1->setValue(Value);
}

void TfrStatusMult::SetProgressBar2Pos(int Value)
{
    if (pb2->value() != Value)
        pb2->setValue(Value);
}
