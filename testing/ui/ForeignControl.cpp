// Compiled without type information (see ForeignControl.h).
#include "testing/ui/ForeignControl.h"

#include <QKeyEvent>
#include <QLayout>
#include <QWidget>

namespace uitest {

namespace {

class TForeignControl : public QWidget {
public:
    using QWidget::QWidget;

    QString Keys;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // Keys that produce no text, such as the arrows or Shift alone, add nothing here.
        Keys += AEvent->text();
        AEvent->ignore();
    }
};

// Only what NewForeignControl made is ever passed in.
TForeignControl* Control(QWidget* AControl)
{
    // Nothing is checked and no address is adjusted; this holds because QWidget is the only base
    // of TForeignControl.
    return reinterpret_cast<TForeignControl*>(AControl);
}

} // namespace

QWidget* NewForeignControl(QWidget* AParent)
{
    auto* control = new TForeignControl(AParent);
    // A plain QWidget defaults to NoFocus, which Tab and clicks pass over.
    control->setFocusPolicy(Qt::StrongFocus);
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(control);
    // A non-null AParent owns the control; otherwise the caller must delete it.
    return control;
}

void FocusForeignControl(QWidget* AControl) { Control(AControl)->setFocus(Qt::OtherFocusReason); }

QString ForeignControlKeys(QWidget* AControl) { return Control(AControl)->Keys; }

} // namespace uitest
