#include "un_Application.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Boundary.h"
#include "platform/ui/ui_CurrentException.h"

#include <QtGlobal>

TOrvoApplication::TOrvoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ui::SetExceptionHandler(&TOrvoApplication::HandleCurrentException);
}

TOrvoApplication::~TOrvoApplication()
{
    ui::SetExceptionHandler(nullptr);
}

bool TOrvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Errors are caught where Qt calls the program (ui::Guarded); one that
        // gets here has already unwound Qt's own frames.
        try {
            throw;
        } catch (const std::exception& e) {
            qWarning("An error left Qt's event handling of %s: %s",
                     receiver ? receiver->metaObject()->className() : "nothing",
                     qUtf8Printable(EOrvoException::ExceptionMessage(e)));
        } catch (...) {
            qWarning("An unknown error left Qt's event handling");
        }
        HandleCurrentException();
    }
    return false;
}

void TOrvoApplication::ShowDefaultException(const std::exception& E)
{
    ui::ShowDefaultException(E);
}

void TOrvoApplication::HandleException(const std::exception& E)
{
    // An abort is silent, also when it is handed here directly.
    if (dynamic_cast<const rtl::EAbort*>(&E))
        return;
    try {
        if (OnException)
            OnException(E);
        else
            ShowDefaultException(E);
    } catch (...) {
        // An error while showing an error must not take the program down.
    }
}

void TOrvoApplication::HandleCurrentException()
{
    ui::WithCurrentException(&HandleException);
}
