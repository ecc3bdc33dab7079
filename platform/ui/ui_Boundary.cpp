#include "ui_Boundary.h"
#include "ui_CurrentException.h"

#include "platform/rtl/Exception.h"
#include "ui_Modal.h"

#include <atomic>

namespace ui {

namespace {
std::atomic<ExceptionHandler> GHandler{nullptr};
}

void SetExceptionHandler(ExceptionHandler Handler)
{
    GHandler = Handler;
}

void ShowDefaultException(const std::exception& E)
{
    MessageDlg(rtl::ExceptionMessage(E), MsgDlgType::mtError, MsgDlgBtn::mbOK);
}

void HandleCurrentException() noexcept
{
    // An error while showing an error must not take the program down.
    try {
        // An abort ends the step silently, wherever it was raised.
        try {
            throw;
        } catch (const rtl::EAbort&) {
            return;
        } catch (...) {
        }
        if (const ExceptionHandler handler = GHandler.load()) {
            handler();
            return;
        }
        WithCurrentException(&ShowDefaultException);
    } catch (...) {
    }
}

void WithCurrentException(void (*Fn)(const std::exception& E))
{
    try {
        throw;
    } catch (const std::exception& e) {
        Fn(e);
    } catch (...) {
        Fn(rtl::Exception(QStringLiteral("Unknown error")));
    }
}

} // namespace ui
