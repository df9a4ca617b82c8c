// The driver's way into the real program: a generic plug-in, which every Qt program loads as its application starts
// when QT_QPA_GENERIC_PLUGINS (or "-plugin") names it, found through QT_PLUGIN_PATH. The product knows nothing of it.

#include "tests/support/driver/driver.h"

#include <QGenericPlugin>

namespace pellora::testing {

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver_plugin.json")

public:
    QObject* create(const QString& key, const QString& arguments) override
    {
        Q_UNUSED(arguments);
        if (key.compare("pelloradriver", Qt::CaseInsensitive) != 0)
            return nullptr;
        const QString script = qEnvironmentVariable("PELLORA_DRIVER_SCRIPT");
        const QString log = qEnvironmentVariable("PELLORA_DRIVER_LOG");
        if (script.isEmpty() || log.isEmpty())
            qFatal("the driver needs PELLORA_DRIVER_SCRIPT and PELLORA_DRIVER_LOG");
        return new Driver(script, log);
    }
};

} // namespace pellora::testing

#include "driver_plugin.moc"
