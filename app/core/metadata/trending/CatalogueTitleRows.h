#pragma once

#include "CatalogueTitleIndex.h"

#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;

// The names and ids of every catalogue movie and series, indexed as the matching reads them.
struct CatalogueTitleRows {
    CatalogueTitleIndex movies;
    CatalogueTitleIndex series;
};

// Runs the two row queries at once on the database and indexes the rows off the UI thread, so the
// large lists are neither parsed nor freed there. Throws what the database throws.
QCoro::Task<std::shared_ptr<const CatalogueTitleRows>>
readCatalogueTitleRows(std::shared_ptr<AppDatabase> database);
