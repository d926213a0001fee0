#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a function on plain data off the UI thread and resumes the awaiting coroutine on its own thread.
// An exception thrown by the function is rethrown to the awaiter unchanged.
template<class Function>
auto runInBackground(Function function, QThreadPool* pool = QThreadPool::globalInstance())
    -> QCoro::Task<std::invoke_result_t<Function>>
{
    using Result = std::invoke_result_t<Function>;
    struct Outcome {
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    };
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    // The outcome travels behind a pointer: awaiting a future copies its result, and a large result
    // copied here would be copied and freed on the awaiting (UI) thread.
    auto job = [function = std::move(function)]() mutable {
        auto out = std::make_shared<Outcome>();
        try {
            if constexpr (std::is_void_v<Result>) {
                function();
                out->value = true;
            } else {
                out->value.emplace(function());
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        return out;
    };
    const std::shared_ptr<Outcome> outcome = co_await QtConcurrent::run(pool, std::move(job));
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->value);
}
