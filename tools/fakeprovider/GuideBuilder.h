#pragma once

#include "Catalogue.h"
#include "FakeProviderOptions.h"

namespace fakeprovider {

// Lays a channel's programme plan out around a moment: slots of `slotMinutes` aligned on the epoch,
// titles taken in turn. The same plan and moment always give the same guide.
namespace guide {

// get_short_epg: the programme on air at `now` and the ones after it, `limit` in all (1..50).
Json shortEpg(const GuidePlan& plan, qint64 now, int limit);
// get_simple_data_table: the archive window (at least one day) before `now` and one day after it.
Json simpleDataTable(const GuidePlan& plan, qint64 now, const SimpleDataTableShape& shape = {});

} // namespace guide
} // namespace fakeprovider
