#pragma once

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;

// The names and ids of every catalogue movie and series, as the matching reads them.
struct CatalogueTitleRows {
    nlohmann::ordered_json movies = nlohmann::ordered_json::array();
    nlohmann::ordered_json series = nlohmann::ordered_json::array();
};

// Runs the two row queries at once on the database and reduces the rows off the UI thread, so the
// large lists are neither converted nor freed there. Throws what the database throws.
QCoro::Task<std::shared_ptr<const CatalogueTitleRows>>
readCatalogueTitleRows(std::shared_ptr<AppDatabase> database);
