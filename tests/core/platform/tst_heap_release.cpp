// Memory a worker thread freed goes back to the system once asked, without the caller waiting for it.
#include "core/platform/HeapRelease.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <cstring>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024; // below the mmap threshold: a heap block
constexpr int kBlocks = 1600;                  // 100 MB
constexpr double kHeldMb = 100.0;

double anonymousResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression line(QStringLiteral("^RssAnon:\\s+(\\d+) kB"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

} // namespace

class HeapReleaseTest : public QObject {
    Q_OBJECT

private slots:
    // glibc raises its mapping size when a large block is freed; with the limit, a block of a few megabytes
    // freed later still leaves the process at once. Runs first, while the thread arenas are new: a block
    // that an arena's free space can hold never asks for a mapping.
    void largeBlocksFreedLeaveTheProcessAfterALargerOne()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator replaces the arenas and mappings");
#endif
#if !defined(__GLIBC__)
        QSKIP("only glibc moves its mapping size");
#else
        limitRetainedHeap();
        constexpr std::size_t kLarger = kOwnMappingBytes + 8 * 1024 * 1024;
        constexpr std::size_t kBlocks = 4;
        const auto touched = [](std::size_t bytes) {
            void* block = std::malloc(bytes);
            std::memset(block, 1, bytes);
            return block;
        };
        std::free(touched(kLarger)); // what a download's answer does to the mapping size
        std::vector<void*> pins;
        const double before = anonymousResidentMb();
        std::thread worker([&] {
            for (std::size_t i = 0; i < kBlocks; ++i) {
                void* block = touched(kOwnMappingBytes);
                pins.push_back(std::malloc(64)); // above the block, so the arena cannot shrink by itself
                std::free(block);
            }
        });
        worker.join();
        const double after = anonymousResidentMb();
        for (void* pin : pins)
            std::free(pin);
        QVERIFY2(
            after - before < 2.0,
            qPrintable(QStringLiteral("%1 MB before the blocks, %2 MB after them").arg(before).arg(after)));
#endif
    }

    void freedArenaPagesLeaveTheProcess()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator replaces the arenas this gives back");
#endif
#if !defined(__GLIBC__)
        QSKIP("only glibc keeps freed pages");
#else
        void* pin = nullptr;
        // A thread of its own allocates in an arena of its own, as the decoding threads do; the last
        // block stays so the arena cannot shrink by itself.
        std::thread worker([&pin] {
            std::vector<void*> blocks;
            for (int i = 0; i < kBlocks; ++i) {
                blocks.push_back(std::malloc(kBlockBytes));
                std::memset(blocks.back(), 1, kBlockBytes);
            }
            pin = std::malloc(kBlockBytes);
            for (void* block : blocks)
                std::free(block);
        });
        worker.join();
        const double held = anonymousResidentMb();

        releaseFreedHeapLater();
        QThreadPool::globalInstance()->waitForDone();
        const double released = anonymousResidentMb();
        std::free(pin);
        QVERIFY2(held - released > kHeldMb / 2,
                 qPrintable(QStringLiteral("held %1 MB, after the release %2 MB").arg(held).arg(released)));
#endif
    }
};

QTEST_GUILESS_MAIN(HeapReleaseTest)
#include "tst_heap_release.moc"
