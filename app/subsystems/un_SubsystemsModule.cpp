// The module the program loads once its log-in window is on screen: the
// subsystems' code, relocated and initialised only then.
#include "un_SubsystemClasses.h"
#include <QObject>

class TSubsystemsModule : public QObject, public TSubsystemClasses {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IOrvoSubsystems_iid)
    Q_INTERFACES(IOrvoSubsystems)
};

#include "un_SubsystemsModule.moc"
