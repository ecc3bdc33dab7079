#pragma once
// Base of every frame: the permission check and the read-only flag, as the
// base form has them. Frames are plain widgets embedded in forms.
//
// The last step of construction (own permission check for a frame without a
// parent, the standard edit menu on the frame's edit boxes) needs the final
// class, so it runs in AfterConstruction(): the creator may call it, and it
// runs by itself at the latest when the frame is first polished or loaded.
//   auto* fr = TfrBasic::Create<TfrThings>(parentWidget);
#include "core/functions/un_FormClasses.h"

#include <QWidget>
#include <utility>

class TfrBasic : public QWidget, public ICheckViewPerm {
    Q_OBJECT
public:
    explicit TfrBasic(QWidget* AOwner = nullptr);
    ~TfrBasic() override;

    bool GetReadOnly() const override { return FReadOnly; }
    void SetReadOnly(bool Value) override { FReadOnly = Value; }
    // Applies the current user's permissions to the frame's secure actions
    // and to the frames inside it.
    void CheckViewPerm() override;

    // A frame made and completed (AfterConstruction run).
    template <class T, class... A> static T* Create(A&&... Args)
    {
        T* frame = new T(std::forward<A>(Args)...);
        frame->AfterConstruction();
        return frame;
    }
    // Idempotent.
    void AfterConstruction();
    bool Constructed() const { return FConstructed; }

    // Executes an action as a menu or key would: nothing when it is disabled.
    static bool ExecuteAction(QAction* Action);

protected:
    // Descendants with a step of their own call the inherited one first.
    virtual void DoAfterConstruction();
    bool event(QEvent* e) override;

private:
    bool FReadOnly = false;
    bool FConstructed = false;
};

