#pragma once
// The small interfaces that window and frame headers need of the helpers: the
// permission check every base window and frame implements, the permission hooks,
// and window and data-access classes as values.
#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;
class QWidget;
struct QMetaObject;
class TDataInterface;

// Windows and frames that apply the permission set to their own commands
// (base forms and base frames).
class ICheckViewPerm {
public:
    virtual ~ICheckViewPerm() = default;
    virtual void CheckViewPerm() = 0;
    virtual bool GetReadOnly() const = 0;
    virtual void SetReadOnly(bool Value) = 0;
};

// The permission questions are answered by the shell, which installs these
// when the permission set comes into being; without them no guarded ID passes.
struct TViewPermHooks {
    // Whether the current user holds the ID (IDs below 1 are passed before asking).
    std::function<bool(int SecurityID)> HasViewPermission;
    // Applies the set when the object is a secure action; false for any other object.
    std::function<bool(QObject& Object)> ApplyToAction;
    // Applies the set to every secure action of the process.
    std::function<void()> ApplyToAllActions;
    // Shows a window the way base forms are shown (maximised MDI child for
    // business windows); without a hook the window is simply shown.
    std::function<void(QWidget& Form)> ShowForm;
};

// A window class: its meta-object (compared exactly) and how to make one.
struct TFormClass {
    const QMetaObject* MetaObject = nullptr;
    std::function<QWidget*()> Create;
    template <class T> static TFormClass Of()
    {
        return {&T::staticMetaObject, [] { return static_cast<QWidget*>(new T()); }};
    }
};

// A data-access class: makes a new front.
using TDataInterfaceClass = std::function<std::unique_ptr<TDataInterface>()>;
template <class T> TDataInterfaceClass DataInterfaceClassOf()
{
    return [] { return std::unique_ptr<TDataInterface>(std::make_unique<T>()); };
}
