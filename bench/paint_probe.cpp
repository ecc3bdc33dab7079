// Preloaded (LD_PRELOAD) by bench_startup into the program and into the bare
// dialog binary alike: ends the process at the first paint of a window of the
// class named in ORVO_PAINT_PROBE_CLASS, so that the parent times a process
// from its start to its painted window. Neither binary knows of it.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

namespace {

class PaintProbe : public QObject {
public:
    explicit PaintProbe(QByteArray className) : FClass(std::move(className)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !FSeen && o->isWidgetType() && static_cast<QWidget*>(o)->window()->inherits(FClass.constData())) {
            FSeen = true;
            // Let the paint finish, then end without the teardown.
            QMetaObject::invokeMethod(this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QByteArray FClass;
    bool FSeen = false;
};

void InstallPaintProbe()
{
    const QByteArray name = qgetenv("ORVO_PAINT_PROBE_CLASS");
    if (!name.isEmpty())
        QCoreApplication::instance()->installEventFilter(new PaintProbe(name));
}
Q_COREAPP_STARTUP_FUNCTION(InstallPaintProbe)

} // namespace
