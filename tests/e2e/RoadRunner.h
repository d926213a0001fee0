#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

struct RoadOptions {
    QProcessEnvironment environment; // added to this process's environment for the driver
    std::chrono::seconds limit{150}; // the driver gives up after this long
};

// Runs the road driver (the real app) in a child process whose home and XDG folders are in `home`, and
// keeps this process's event loop turning meanwhile (the fake provider answers from it). Gives the
// driver's exit code (-1 not started, -2 killed when it outlived its limit, -3 crashed) and its output.
int runRoad(const QTemporaryDir& home, const QStringList& arguments, QString* output,
            const RoadOptions& options = {});

// The driver's arguments for roads that start with `sign-in` on a direct address.
QStringList signInRoad(const QString& roads, const QString& address, const QString& user,
                       const QString& password, const QStringList& more = {});
