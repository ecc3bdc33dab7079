#pragma once
// Where Qt calls the program. Qt's own frames are built without exception
// clean-ups: an error that leaves a slot, an event filter, an event handler or
// a timer's function unwinds through them, leaks their locals (event copies,
// guards) and can leave their state half updated (a pressed button, a mouse
// grab). Every such call therefore runs inside Guarded, which hands the error
// to the application's error display and returns to Qt normally.
//
// Connect has the shape of QObject::connect and wraps the slot so:
//   ui::Connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
//   ui::Connect(cboKind, &QComboBox::currentIndexChanged, this, &TfmX::KindChanged);
// SingleShot and InvokeMethod do the same for QTimer::singleShot and
// QMetaObject::invokeMethod with a function.
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// Shows the exception being handled (call it inside a catch block); never
// throws. The application's handler when one is installed, else an error
// message with the exception's text; an rtl::EAbort is shown nowhere.
void HandleCurrentException() noexcept;
// The error message shown when no handler is installed.
void ShowDefaultException(const std::exception& E);
// A handler called inside the catch block (it may rethrow to see the error);
// nullptr restores the error message.
// Installed by: the application object (shell/startup/un_Application.cpp).
using ExceptionHandler = void (*)();
void SetExceptionHandler(ExceptionHandler Handler);

// Runs F; an error it raises goes to HandleCurrentException.
template <class F>
void Guarded(F&& Fn) noexcept
{
    try {
        std::forward<F>(Fn)();
    } catch (...) {
        HandleCurrentException();
    }
}

// The same for a call with a result; OnError is the result after an error.
template <class R, class F>
R Guarded(R OnError, F&& Fn) noexcept
{
    try {
        return std::forward<F>(Fn)();
    } catch (...) {
        HandleCurrentException();
        return OnError;
    }
}

// An event filter's or event handler's body. After an error the event counts
// as handled, and a close event is refused: the window with unsaved work
// stays open.
template <class F>
bool GuardedEvent(QEvent* Event, F&& Fn) noexcept
{
    try {
        return std::forward<F>(Fn)();
    } catch (...) {
        if (Event && Event->type() == QEvent::Close)
            Event->ignore();
        HandleCurrentException();
        return true;
    }
}

namespace boundary {

template <class Member>
struct MemberTraits;
#define ORVO_UI_MEMBER_TRAITS(Qualifiers)                                                                              \
    template <class C, class R, class... A>                                                                            \
    struct MemberTraits<R (C::*)(A...) Qualifiers> {                                                                   \
        using Object = C;                                                                                              \
        using Args = std::tuple<A...>;                                                                                 \
    };
ORVO_UI_MEMBER_TRAITS()
ORVO_UI_MEMBER_TRAITS(const)
ORVO_UI_MEMBER_TRAITS(noexcept)
ORVO_UI_MEMBER_TRAITS(const noexcept)
#undef ORVO_UI_MEMBER_TRAITS

template <class Signal>
using SignalObject = typename MemberTraits<Signal>::Object;

// Whether the slot can be called with the first N signal arguments (a member
// slot on its receiver).
template <class Slot, class Receiver, class Args, class Indexes>
struct TakesPrefix;
template <class Slot, class Receiver, class Args, std::size_t... I>
struct TakesPrefix<Slot, Receiver, Args, std::index_sequence<I...>> {
    static constexpr bool value = std::is_member_function_pointer_v<Slot>
        ? std::is_invocable_v<Slot, Receiver*, std::tuple_element_t<I, Args>...>
        : std::is_invocable_v<Slot&, std::tuple_element_t<I, Args>...>;
};

// As Qt counts a functor's arguments: the most leading signal arguments the
// slot takes.
template <class Slot, class Receiver, class Args, std::size_t N = std::tuple_size_v<Args>>
constexpr std::size_t SlotArgCount()
{
    if constexpr (TakesPrefix<Slot, Receiver, Args, std::make_index_sequence<N>>::value)
        return N;
    else {
        static_assert(N > 0, "The slot cannot be called with the signal's arguments");
        return SlotArgCount<Slot, Receiver, Args, N - 1>();
    }
}

template <class Args, class Slot, std::size_t... I>
auto GuardFunctor(Slot Fn, std::index_sequence<I...>)
{
    return [Fn = std::move(Fn)](std::tuple_element_t<I, Args>... A) mutable {
        Guarded([&] { std::invoke(Fn, static_cast<std::tuple_element_t<I, Args>&&>(A)...); });
    };
}

template <class Args, class Receiver, class Member, std::size_t... I>
auto GuardMember(Receiver* Object, Member Fn, std::index_sequence<I...>)
{
    return [Object, Fn](std::tuple_element_t<I, Args>... A) {
        Guarded([&] { std::invoke(Fn, Object, static_cast<std::tuple_element_t<I, Args>&&>(A)...); });
    };
}

template <class Signal, class Slot>
auto Guard(Slot&& Fn)
{
    using Args = typename MemberTraits<Signal>::Args;
    using F = std::decay_t<Slot>;
    constexpr std::size_t n = SlotArgCount<F, void, Args>();
    return GuardFunctor<Args>(F(std::forward<Slot>(Fn)), std::make_index_sequence<n>{});
}

template <class Signal, class Member>
auto GuardMemberSlot(typename MemberTraits<Member>::Object* Receiver, Member Fn)
{
    using Args = typename MemberTraits<Signal>::Args;
    using R = typename MemberTraits<Member>::Object;
    constexpr std::size_t n = SlotArgCount<Member, R, Args>();
    return GuardMember<Args>(Receiver, Fn, std::make_index_sequence<n>{});
}

} // namespace boundary

// QObject::connect with the slot run inside Guarded: a function or functor
// (with or without a context object) or a member function of the receiver.
template <class Signal, class Slot>
    requires(!std::is_member_function_pointer_v<std::decay_t<Slot>>)
QMetaObject::Connection Connect(const boundary::SignalObject<Signal>* Sender, Signal Sig, const QObject* Context,
                                Slot&& Fn, Qt::ConnectionType Type = Qt::AutoConnection)
{
    return QObject::connect(Sender, Sig, Context, boundary::Guard<Signal>(std::forward<Slot>(Fn)), Type);
}

template <class Signal, class Member>
    requires std::is_member_function_pointer_v<Member>
QMetaObject::Connection Connect(const boundary::SignalObject<Signal>* Sender, Signal Sig,
                                const typename boundary::MemberTraits<Member>::Object* Receiver, Member Fn,
                                Qt::ConnectionType Type = Qt::AutoConnection)
{
    auto* receiver = const_cast<typename boundary::MemberTraits<Member>::Object*>(Receiver);
    return QObject::connect(Sender, Sig, receiver, boundary::GuardMemberSlot<Signal>(receiver, Fn), Type);
}

template <class Signal, class Slot>
    requires(!std::is_member_function_pointer_v<std::decay_t<Slot>>)
QMetaObject::Connection Connect(const boundary::SignalObject<Signal>* Sender, Signal Sig, Slot&& Fn)
{
    return QObject::connect(Sender, Sig, boundary::Guard<Signal>(std::forward<Slot>(Fn)));
}

// QTimer::singleShot with a function run inside Guarded.
template <class F>
void SingleShot(int Msec, const QObject* Context, F&& Fn)
{
    QTimer::singleShot(Msec, Context, [Fn = std::forward<F>(Fn)]() mutable { Guarded(Fn); });
}

// QMetaObject::invokeMethod with a function run inside Guarded (queued or at once).
template <class F>
    requires std::is_invocable_v<std::decay_t<F>&>
bool InvokeMethod(QObject* Context, F&& Fn, Qt::ConnectionType Type = Qt::AutoConnection)
{
    return QMetaObject::invokeMethod(
        Context, [Fn = std::forward<F>(Fn)]() mutable { Guarded(Fn); }, Type);
}

// A member function of the context object (a slot of Qt's or of ours).
template <class Member>
    requires std::is_member_function_pointer_v<Member>
bool InvokeMethod(typename boundary::MemberTraits<Member>::Object* Context, Member Fn,
                  Qt::ConnectionType Type = Qt::AutoConnection)
{
    return QMetaObject::invokeMethod(
        Context, [Context, Fn] { Guarded([&] { std::invoke(Fn, Context); }); }, Type);
}

// A slot named by its text; the slot runs inside Guarded when called at once.
inline bool InvokeMethod(QObject* Context, const char* Member, Qt::ConnectionType Type = Qt::AutoConnection)
{
    return Guarded(false, [&] { return QMetaObject::invokeMethod(Context, Member, Type); });
}

} // namespace ui
