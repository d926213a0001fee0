#pragma once

#include "CatalogueAnswer.h"
#include "CatalogueRowForming.h"
#include "core/async/BackgroundWorker.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

// Storing a large answer a part at a time: the rows of one part are formed off the UI thread, stored, and
// freed before the rows of the part after next exist, so a list's rows are never all held at once. The
// next part is formed while the current one is stored. Rows go to the table in answer order; a title
// listed again in a later part rewrites the row an earlier part stored.

// Elements per part: large enough that forming a part still uses every core.
constexpr qsizetype kElementsPerStoredPart = 4096;

struct PartsTiming {
    qint64 formNs = 0;  // waiting for parts to be formed
    qint64 storeNs = 0; // waiting for parts to be stored
    qsizetype rows = 0; // stored
};

// `append(QList<Row>)` stores new rows and gives their ids; `replace(QList<std::pair<qint64, Row>>)` gives
// stored rows new content. Fails with the first failure of either, or with invalidCatalogueAnswer when
// an element is not JSON; what earlier parts stored stays for the caller's transaction to undo.
template<class Collector, class Append, class Replace>
QCoro::Task<PartsTiming> storeAnswerInParts(std::shared_ptr<const LocatedAnswer> answer, Collector collector,
                                            QString action, Append append, Replace replace,
                                            qsizetype elementsPerPart = kElementsPerStoredPart)
{
    using Row = typename Collector::Row;
    struct Forming {
        std::shared_ptr<const LocatedAnswer> answer;
        Collector collector;
        QString action;
    };
    // Shared with the job forming a part, which may still run when this coroutine ends with a failure.
    auto forming = std::make_shared<Forming>(Forming{answer, std::move(collector), action});
    const qsizetype count = answer->spans.size();
    const qsizetype perPart = std::max<qsizetype>(1, elementsPerPart);
    // Holds no reference of its own: only this frame and the jobs do, so the frame can hand it on.
    const auto form = [&forming, count, perPart](qsizetype first) {
        return runInBackground([forming, first, last = std::min(count, first + perPart)] {
            decodeAnswerElements(*forming->answer, ElementRange{first, last}, forming->collector,
                                 forming->action);
            return forming->collector.takePart();
        });
    };

    PartsTiming timing;
    QList<qint64> ids; // of every row stored, in order
    std::optional<QCoro::Task<RowsPart<Row>>> next;
    if (count > 0)
        next.emplace(form(0));
    for (qsizetype first = 0; first < count; first += perPart) {
        QElapsedTimer clock;
        clock.start();
        RowsPart<Row> part = co_await std::move(*next);
        next.reset();
        timing.formNs += clock.nsecsElapsed();
        if (first + perPart < count)
            next.emplace(form(first + perPart));

        clock.restart();
        std::exception_ptr failure;
        try {
            ids.append(co_await append(std::move(part.rows)));
            if (!part.replaced.isEmpty()) {
                QList<std::pair<qint64, Row>> replaced;
                replaced.reserve(part.replaced.size());
                for (auto& [place, row] : part.replaced)
                    replaced.append({ids.at(place), std::move(row)});
                co_await replace(std::move(replaced));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        timing.storeNs += clock.nsecsElapsed();
        if (failure) {
            // The part being formed is waited for, so that nothing still resumes this coroutine.
            if (next) {
                try {
                    co_await std::move(*next);
                } catch (...) {
                }
            }
            std::rethrow_exception(failure);
        }
    }
    timing.rows = ids.size();
    // The collector's key table holds one text per row: it is freed on a pool thread, not this one.
    QThreadPool::globalInstance()->start([forming = std::move(forming)]() mutable { forming.reset(); });
    co_return timing;
}
