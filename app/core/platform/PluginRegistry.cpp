/*
 * Keeps services by name and owns them as their QObject parent. A plug-in asks for a registrar,
 * which publishes under the name it was made for; lookups then use that name. The registrar refers
 * to its registry, so it must not outlive it.
 */
#include "PluginRegistry.h"

namespace {
QPointer<PluginRegistry> sharedRegistry;
}

PluginRegistrar::PluginRegistrar(PluginRegistry& registry, QString pluginName)
    : m_registry(registry)
    , m_pluginName(std::move(pluginName))
{
}

void PluginRegistrar::publish(QObject* service)
{
    m_registry.publish(m_pluginName, service);
}

PluginRegistry::PluginRegistry(QObject* parent)
    : QObject(parent)
{
}

PluginRegistry::~PluginRegistry()
{
    // Another registry may have been installed since; that one must stay.
    if (sharedRegistry == this)
        sharedRegistry = nullptr;
}

std::unique_ptr<PluginRegistrar> PluginRegistry::registrarFor(const QString& pluginName)
{
    m_requested.append(pluginName);
    return std::make_unique<PluginRegistrar>(*this, pluginName);
}

QObject* PluginRegistry::service(const QString& pluginName) const
{
    return m_services.value(pluginName);
}

void PluginRegistry::publish(const QString& pluginName, QObject* service)
{
    Q_ASSERT(service);
    service->setParent(this);
    // A new name yields null here, and deleting null does nothing. A repeated name loses its
    // former service, while m_published lists both publications.
    delete m_services.value(pluginName);
    m_services.insert(pluginName, service);
    m_published.append(pluginName);
}

PluginRegistry* PluginRegistry::shared()
{
    return sharedRegistry;
}

void PluginRegistry::setShared(PluginRegistry* registry)
{
    sharedRegistry = registry;
}
