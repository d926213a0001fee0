#pragma once

#include <QObject>

// A registered service the app code never calls (the platform SQL database and the system volume):
// it exists so the registration order stays complete.
class InertService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};
