#include "un_Application.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Modal.h"

TOrvoApplication::TOrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOrvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
    }
    return false;
}

void TOrvoApplication::ShowDefaultException(const std::exception& E)
{
    ui::MessageDlg(EOrvoException::ExceptionMessage(E), ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
}

void TOrvoApplication::HandleException(const std::exception& E)
{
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
    try {
        throw;
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(rtl::Exception(QStringLiteral("Unknown error")));
    }
}
