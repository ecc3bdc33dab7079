#pragma once
// The application object. Errors raised where Qt calls the program are
// caught there (platform/ui/ui_Boundary.h) and handed to HandleCurrentException,
// which shows them on the application's error display: the main window's
// handler once it is installed, else the platform's default error box.
// notify is the last net: it logs an error that got past a boundary.
#include <QApplication>
#include <exception>
#include <functional>

class TOrvoApplication : public QApplication {
    Q_OBJECT
public:
    TOrvoApplication(int& argc, char** argv);
    ~TOrvoApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The application's error event; empty: the default error box.
    // Installed by: the main window (shell/startup/fm_Main.cpp).
    static inline std::function<void(const std::exception&)> OnException;

    // Shows the error as the application would. Callable from code that
    // catches at its own boundary (timers, start-up steps, tests).
    static void HandleException(const std::exception& E);
    static void HandleCurrentException();
    // The platform's default error box (an error message with OK).
    static void ShowDefaultException(const std::exception& E);
};
