#pragma once
// Shows a cursor for the length of an operation: hold the returned interface
// in a local; the previous cursor comes back when the last reference goes.
#include "core/domain/un_Interfaces.h"
#include <Qt>

class ITempCursor : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{6BEC8679-24BA-4A41-A58F-5B0051BCFD14}")};
};
using ITempCursorPtr = std::shared_ptr<ITempCursor>;

class TTempCursor : public TInterfacedObject, public virtual ITempCursor {
public:
    explicit TTempCursor(Qt::CursorShape ACursor);
    ~TTempCursor() override;
    TTempCursor(const TTempCursor&) = delete;
    TTempCursor& operator=(const TTempCursor&) = delete;

    // The cursor shown application-wide now (the arrow when none is set).
    static Qt::CursorShape CurrentCursor();

private:
    Qt::CursorShape FSaveCursor;
    bool FPushed = false;
};

ITempCursorPtr CreateTempCursor(Qt::CursorShape ACursor);
