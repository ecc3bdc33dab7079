/*
 * Pushes an override cursor in the constructor and pops it in the destructor, so nested objects
 * must be destroyed in reverse order.
 */
#include "un_TempCursor.h"
#include <QGuiApplication>

Qt::CursorShape TTempCursor::CurrentCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TTempCursor::TTempCursor(Qt::CursorShape ACursor) : FSaveCursor(CurrentCursor())
{
    // An equal cursor pushes nothing, so the destructor must not pop.
    if (ACursor != FSaveCursor) {
        QGuiApplication::setOverrideCursor(QCursor(ACursor));
        FPushed = true;
    }
}

TTempCursor::~TTempCursor()
{
    if (FPushed) QGuiApplication::restoreOverrideCursor();
}

ITempCursorPtr CreateTempCursor(Qt::CursorShape ACursor)
{
    return std::make_shared<TTempCursor>(ACursor);
}
