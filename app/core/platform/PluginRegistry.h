#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class PluginRegistry;

// Handed to a plug-in while it registers: the one place where it publishes its service under its name.
class PluginRegistrar {
public:
    PluginRegistrar(PluginRegistry& registry, QString pluginName);

    const QString& pluginName() const { return m_pluginName; }
    // The registry takes ownership of the service.
    void publish(QObject* service);

private:
    PluginRegistry& m_registry;
    QString m_pluginName;
};

// The host's registry of platform services. App code reaches each service by its registration name,
// never by constructing it.
class PluginRegistry : public QObject {
    Q_OBJECT

public:
    explicit PluginRegistry(QObject* parent = nullptr);
    ~PluginRegistry() override;

    std::unique_ptr<PluginRegistrar> registrarFor(const QString& pluginName);

    QObject* service(const QString& pluginName) const;
    template<class T> T* service(const QString& pluginName) const
    {
        return qobject_cast<T*>(service(pluginName));
    }

    // Registrar requests and publications in the order they happened.
    QStringList requestedRegistrars() const { return m_requested; }
    QStringList publishedServices() const { return m_published; }

    // The registry the running process (or a test) has installed.
    static PluginRegistry* shared();
    static void setShared(PluginRegistry* registry);

private:
    friend class PluginRegistrar;
    void publish(const QString& pluginName, QObject* service);

    QStringList m_requested;
    QStringList m_published;
    QHash<QString, QObject*> m_services;
};
