/*
 * Stacks two caption and progress bar pairs and forwards the frame's properties to those widgets,
 * which hold the only copy of the state. Set a bar's maximum before its position, because the
 * position is checked against the range in force.
 */
#include "fr_StatusMult.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QProgressBar>

TfrStatusMult::TfrStatusMult(QWidget* AOwner) : TfrBasic(AOwner)
{
    const auto bar = [](QProgressBar& Bar) {
        Bar.setRange(0, 100);
        // A new QProgressBar holds -1, so 0 is set explicitly.
        Bar.setValue(0);
        Bar.setTextVisible(false);
    };
    using namespace ui::layout;
    Column{Label{&lbl1, nullptr, QString()}, Widget{&pb1, nullptr}.Setup(bar),
           Label{&lbl2, nullptr, QString()}, Widget{&pb2, nullptr}.Setup(bar),
           Stretch()}
        .AttachTo(this);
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
// QProgressBar resets itself when its value no longer fits: with the value at 80, a new maximum of
// 50 makes value() read -1.
void TfrStatusMult::SetProgressBar1Max(int Value) { pb1->setMaximum(Value); }
void TfrStatusMult::SetProgressBar2Max(int Value) { pb2->setMaximum(Value); }

// QProgressBar ignores 150 while its maximum is 100 and keeps the old value.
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
