// Preloaded (LD_PRELOAD) by bench_startup into the program and into the bare
// dialog binary alike, neither of which knows of it. It plays a user waiting
// at the screen: when a window of the class ORVO_PROBE_CLASS first paints, it
// types a key into it, and the moment that key is delivered the window has
// done its post-paint work and can take input. Then, with ORVO_PROBE_LOGIN
// ("name<TAB>password"), it fills in that window's name and password, presses
// the button ORVO_PROBE_PRESS, and waits the same way for a widget of the
// class ORVO_PROBE_THEN_CLASS (the workbench) to paint and take a key. At the
// last usable moment it ends the process, without the teardown.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <cstdlib>

namespace {

class UserProbe : public QObject {
public:
    UserProbe()
        : FClass(qgetenv("ORVO_PROBE_CLASS")), FThenClass(qgetenv("ORVO_PROBE_THEN_CLASS")),
          FLogin(qEnvironmentVariable("ORVO_PROBE_LOGIN")), FPress(qEnvironmentVariable("ORVO_PROBE_PRESS"))
    {
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && !FTarget) {
            if (QWidget* watched = Watched(w)) {
                FTarget = watched;
                // Queued twice: the key is posted behind whatever the paint itself queued.
                QMetaObject::invokeMethod(this, [this] { TypeKey(); }, Qt::QueuedConnection);
            }
        } else if (e->type() == QEvent::KeyPress && w == FTarget && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F35) {
            QMetaObject::invokeMethod(this, [this] { Usable(); }, Qt::QueuedConnection);
            return true;
        }
        return false;
    }

private:
    QWidget* Watched(QWidget* w) const
    {
        const QByteArray& wanted = FPhase == 0 ? FClass : FThenClass;
        for (QWidget* p = w; p; p = p->parentWidget())
            if (p->inherits(wanted.constData()))
                return p;
        return nullptr;
    }

    void TypeKey()
    {
        if (FTarget)
            QCoreApplication::postEvent(FTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier));
    }

    void Usable()
    {
        if (FPhase == 1 || FLogin.isEmpty() || FThenClass.isEmpty() || !FTarget)
            std::_Exit(0);
        const QStringList login = FLogin.split(QLatin1Char('\t'));
        for (QLineEdit* edit : FTarget->findChildren<QLineEdit*>()) {
            if (!edit->isVisibleTo(FTarget))
                continue;
            edit->setText(edit->echoMode() == QLineEdit::Password ? login.value(1) : login.value(0));
        }
        QAbstractButton* press = nullptr;
        for (QAbstractButton* b : FTarget->findChildren<QAbstractButton*>())
            if (QString(b->text()).remove(QLatin1Char('&')) == FPress)
                press = b;
        if (!press)
            std::_Exit(3);
        FPhase = 1;
        FTarget = nullptr;
        press->click();
    }

    QByteArray FClass, FThenClass;
    QString FLogin, FPress;
    int FPhase = 0;
    QPointer<QWidget> FTarget;
};

void InstallUserProbe()
{
    if (!qEnvironmentVariableIsEmpty("ORVO_PROBE_CLASS"))
        QCoreApplication::instance()->installEventFilter(new UserProbe);
}
Q_COREAPP_STARTUP_FUNCTION(InstallUserProbe)

} // namespace
