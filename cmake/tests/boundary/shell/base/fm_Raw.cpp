// What the boundary rule refuses (lines 6, 7, 8, 9 and 11) and what it lets pass.
#include "platform/ui/ui_Boundary.h"

// Each statement makes a raw Qt call whose callback runs without the ui:: wrapper, once in each
// spelling the rule has to recognise.
TfmRaw::TfmRaw()
{
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    QObject::connect(btnCancel, &QPushButton::clicked, this, &TfmRaw::Cancel);
    QTimer::singleShot(0, this, [this] { Refresh(); });
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}
// Refused because the body does its work outside ui::GuardedEvent.
bool TfmRaw::eventFilter(QObject* Watched, QEvent* Event)
{
    return Event->type() == QEvent::KeyPress && Watched == edtName;
}

// The same three kinds of call through the ui:: wrappers, which the rule accepts.
TfmGuarded::TfmGuarded()
{
    ui::Connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    ui::SingleShot(0, this, [this] { Refresh(); });
    ui::InvokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
    // A raw connect that passes because of its marker comment. Qt::UniqueConnection needs a member
    // function as the slot and does not work with a lambda.
    connect(menu, &QMenu::hovered, hint, &THint::Show, Qt::UniqueConnection); // unguarded: a unique connection
    ::connect(FSocket, address, size);
    // The word connect inside a string or a comment must not count as a call.
    const char* text = "connect(a, b)"; // connect( in a comment
}
bool TfmGuarded::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool { return Watched == edtName; });
}
