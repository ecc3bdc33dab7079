#include "un_BasicEmail.h"
#include <stdexcept>

TOrvoBasicEmail::TOrvoBasicEmail(QObject* Owner) : QObject(Owner) {}
TOrvoBasicEmail::~TOrvoBasicEmail() = default;

void TOrvoBasicEmail::Send() { throw std::logic_error("TOrvoBasicEmail::Send is not built yet"); }
void TOrvoBasicEmail::Send(const QStringList&) { Send(); }
void TOrvoBasicEmail::SendZipped(const QStringList&, const QString&) { Send(); }
