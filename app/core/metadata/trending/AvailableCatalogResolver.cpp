/*
 * Answers which of the given service titles the catalogue holds. A call to match gets the
 * catalogue rows through readRows, splits the titles by kind, runs the matching on a background
 * worker and reduces the answer to the titles that received a local id. The kept rows and the read
 * under way live in a State that the resolver shares with its running calls. That state is changed
 * without a lock, so calls must not run on several threads at once.
 */
#include "AvailableCatalogResolver.h"

#include "CatalogueMatching.h"
#include "CatalogueTitleRows.h"
#include "core/async/BackgroundWorker.h"
#include "core/metadata/CoroutineWaitQueue.h"

#include <QCoreApplication>
#include <QSet>
#include <QThreadPool>

#include <optional>

using Json = nlohmann::ordered_json;

struct AvailableCatalogResolver::State {
    // The kept rows of a large catalogue are freed on a worker, not on the thread closing the screen.
    ~State()
    {
        if (rows)
            QThreadPool::globalInstance()->start([rows = std::move(rows)] {});
    }

    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<const CatalogueTitleRows> rows;
    // The read under way, which later callers join; it ends with rows or with an error.
    struct Read {
        CoroutineWaitQueue waiters{QCoreApplication::instance()};
        bool done = false;
        std::shared_ptr<const CatalogueTitleRows> rows;
        std::exception_ptr error;
    };
    // Set only while a read runs and cleared when it ends, whether it succeeded or failed.
    std::shared_ptr<Read> reading;
};

namespace {

QList<AvailableCatalogItem> availableOf(const Json& matched)
{
    QList<AvailableCatalogItem> out;
    for (const char* kind : {"movies", "series"}) {
        // Kept per kind: a movie and a series may both have id 12, while of two movies matched to
        // row 12 only the first stays.
        QSet<QString> taken;
        const auto list = matched.find(kind);
        if (list == matched.end() || !list->is_array())
            continue;
        for (const Json& object : *list) {
            std::optional<TrendingItem> item;
            try {
                item = TrendingItem::fromJson(object);
            } catch (const TrendingFormatError&) {
                continue;
            }
            const auto localId = object.find("localId");
            // A title without a match carries a null localId and drops out here.
            if (!item || localId == object.end() || !localId->is_string() ||
                localId->get_ref<const std::string&>().empty())
                continue;
            const QString id = QString::fromStdString(localId->get<std::string>());
            if (taken.contains(id))
                continue;
            taken.insert(id);
            out.append(AvailableCatalogItem{std::move(*item), id});
        }
    }
    return out;
}

} // namespace

AvailableCatalogResolver::AvailableCatalogResolver(std::shared_ptr<AppDatabase> database)
    : m_state(std::make_shared<State>())
{
    m_state->database = std::move(database);
}

AvailableCatalogResolver::~AvailableCatalogResolver() = default;

QCoro::Task<std::shared_ptr<const CatalogueTitleRows>>
AvailableCatalogResolver::readRows(std::shared_ptr<State> state)
{
    using Rows = std::shared_ptr<const CatalogueTitleRows>;
    // Copies: QCoro's co_return moves from a non-const lvalue, and the kept rows serve every call.
    if (state->rows)
        co_return Rows(state->rows);
    if (const std::shared_ptr<State::Read> read = state->reading) {
        while (!read->done)
            co_await read->waiters.wait();
        if (read->error)
            std::rethrow_exception(read->error);
        co_return Rows(read->rows);
    }
    const auto read = std::make_shared<State::Read>();
    // Set before the first suspension, so a call that arrives during the read finds it and joins
    // instead of starting a second one.
    state->reading = read;
    try {
        read->rows = co_await readCatalogueTitleRows(state->database);
        state->rows = read->rows;
    } catch (...) {
        // Not kept: the next call reads again.
        read->error = std::current_exception();
    }
    // The order matters: waiters loop until done is set, so it comes before the wake-up. The read
    // is also detached first, so a caller that retries as soon as it receives the error starts a
    // new read instead of joining the failed one.
    read->done = true;
    state->reading.reset();
    read->waiters.wakeAll();
    if (read->error)
        std::rethrow_exception(read->error);
    co_return Rows(read->rows);
}

QCoro::Task<QList<AvailableCatalogItem>> AvailableCatalogResolver::match(QList<TrendingItem> items)
{
    if (items.isEmpty())
        co_return {};
    // From here on the call uses this copy and no member, so the state lives until the call ends
    // even if the resolver is destroyed during an await.
    const std::shared_ptr<State> state = m_state;
    std::shared_ptr<const CatalogueTitleRows> rows = co_await readRows(state);
    Json movies = Json::array();
    Json series = Json::array();
    for (const TrendingItem& item : items)
        (item.type == MetadataType::Series ? series : movies).push_back(item.toJson());
    // The lambda owns both lists and a share of the rows, so the worker depends on nothing that
    // the resolver could free meanwhile.
    auto run = [rows = std::move(rows), movies = std::move(movies), series = std::move(series)] {
        return CatalogueMatching::matchTrendingCatalog(movies, series, rows->movies, rows->series);
    };
    const Json matched = co_await runInBackground(std::move(run));
    co_return availableOf(matched);
}
