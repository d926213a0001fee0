/*
 * Checks that runInBackground() runs a function on another thread and hands its result or
 * exception back to the awaiting coroutine on the thread it came from. awaitTask() drives each
 * task to its end, so the plain test functions can look at the outcome afterwards. A result type
 * that counts its copies shows that the value is moved on its way back.
 */
#include "AwaitTask.h"
#include "core/async/BackgroundWorker.h"

#include <QThread>
#include <QtTest>

#include <functional>
#include <stdexcept>

class BackgroundWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void runsOffTheCallingThreadAndResumesOnIt();
    void rethrowsTheFunctionsException();
    void keepsCapturedStateAliveUntilTheEnd();
    void handsTheResultOverWithoutCopyingIt();
};

namespace {

// A result that counts its copies: a large document copied on the awaiting thread is the stall the
// worker exists to avoid.
struct CountedResult {
    // One counter serves all objects of the type, so a test has to set it to zero before it
    // measures.
    static inline int copies = 0;
    int value = 0;
    CountedResult() = default;
    explicit CountedResult(int value)
        : value(value)
    {
    }
    CountedResult(const CountedResult& other)
        : value(other.value)
    {
        ++copies;
    }
    // Declaring the copy constructor suppresses the implicit move constructor. Without this line a
    // move would fall back to a copy and be counted.
    CountedResult(CountedResult&&) noexcept = default;
    CountedResult& operator=(const CountedResult& other)
    {
        value = other.value;
        ++copies;
        return *this;
    }
    CountedResult& operator=(CountedResult&&) noexcept = default;
};

} // namespace

void BackgroundWorkerTest::runsOffTheCallingThreadAndResumesOnIt()
{
    QThread* const caller = QThread::currentThread();
    QThread* worker = nullptr;
    QThread* resumedOn = nullptr;
    // The coroutine reaches its captures through the closure object, so the lambda is kept in a
    // variable that outlives the task.
    auto run = [&]() -> QCoro::Task<int> {
        const int sum = co_await runInBackground([&worker] {
            worker = QThread::currentThread();
            return 20 + 22;
        });
        resumedOn = QThread::currentThread();
        co_return sum;
    };

    QCOMPARE(awaitTask(run()), 42);
    QVERIFY(worker != caller);
    QCOMPARE(resumedOn, caller);
}

void BackgroundWorkerTest::rethrowsTheFunctionsException()
{
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, awaitTask(runInBackground([]() -> int {
                                 throw std::invalid_argument("bad list");
                             })));
}

void BackgroundWorkerTest::keepsCapturedStateAliveUntilTheEnd()
{
    // A function object that owns heap state, as matching jobs do with their lists and maps.
    std::function<QStringList()> job = [titles = QStringList{"a", "b", "c"}] { return titles; };
    // The same job is passed in all 50 rounds, so no run may empty or destroy the list it owns.
    // The repetition gives a lifetime error more chances to show.
    for (int round = 0; round < 50; ++round)
        QCOMPARE(awaitTask(runInBackground(job)), (QStringList{"a", "b", "c"}));
}

void BackgroundWorkerTest::handsTheResultOverWithoutCopyingIt()
{
    CountedResult::copies = 0;
    const CountedResult result = awaitTask(runInBackground([] { return CountedResult(7); }));
    QCOMPARE(result.value, 7);
    QCOMPARE(CountedResult::copies, 0);
}

QTEST_GUILESS_MAIN(BackgroundWorkerTest)
#include "tst_background_worker.moc"
