#pragma once

#include <QObject>
#include <QString>

// The application's name, version and build number.
class PackageInfo : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString appName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};
