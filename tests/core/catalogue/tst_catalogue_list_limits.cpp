// The limits of one catalogue list as the preferences set them, and their defaults.
#include "FakePreferencesStore.h"
#include "core/catalogue/CatalogueListLimits.h"

#include <AwaitTask.h>

#include <QtTest>

using namespace std::chrono_literals;

// The test table stores and fetches its columns by meta type, so the optional has to be known to
// Qt before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::optional<PreferenceValue>)

class CatalogueListLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void limitsComeFromThePreferencesOrTheirDefaults_data()
    {
        QTest::addColumn<std::optional<PreferenceValue>>("maxBytes");
        QTest::addColumn<std::optional<PreferenceValue>>("deadlineMinutes");
        QTest::addColumn<qint64>("expectedBytes");
        QTest::addColumn<qint64>("expectedMs");
        const std::optional<PreferenceValue> unset;
        const qint64 defaultBytes = 512LL * 1024 * 1024;
        const qint64 defaultMs = 10 * 60 * 1000;
        QTest::newRow("unset: 512 MiB and 10 minutes") << unset << unset << defaultBytes << defaultMs;
        QTest::newRow("both set") << std::optional<PreferenceValue>(qint64(1 << 20))
                                  << std::optional<PreferenceValue>(qint64(3)) << qint64(1 << 20)
                                  << qint64(3 * 60 * 1000);
        // The floor is one unit of each setting: 0 bytes becomes 1 byte, and -5 minutes becomes 1
        // minute, which is 60000 ms.
        QTest::newRow("zero and negative are held at the least")
            << std::optional<PreferenceValue>(qint64(0)) << std::optional<PreferenceValue>(qint64(-5))
            << qint64(1) << qint64(60 * 1000);
        // 2.5 minutes must come out as 3, so 180000 ms; cutting off the fraction would give
        // 120000.
        QTest::newRow("text falls back, a real is rounded")
            << std::optional<PreferenceValue>(QStringLiteral("huge")) << std::optional<PreferenceValue>(2.5)
            << defaultBytes << qint64(3 * 60 * 1000);
        // The largest qint64 times 60000 would overflow, so the bound has to hold before minutes
        // become milliseconds. The result is 240 minutes, 14400000 ms.
        QTest::newRow("a deadline beyond four hours is held at four hours")
            << unset << std::optional<PreferenceValue>(std::numeric_limits<qint64>::max()) << defaultBytes
            << qint64(240LL * 60 * 1000);
    }
    void limitsComeFromThePreferencesOrTheirDefaults()
    {
        QFETCH(std::optional<PreferenceValue>, maxBytes);
        QFETCH(std::optional<PreferenceValue>, deadlineMinutes);
        FakePreferencesStore preferences;
        // An empty optional writes nothing, so the key is absent from the store, which is a
        // different case from a stored zero.
        if (maxBytes)
            awaitTask(preferences.set(QStringLiteral("catalogue_list_max_bytes"), *maxBytes));
        if (deadlineMinutes)
            awaitTask(preferences.set(QStringLiteral("catalogue_list_deadline_minutes"), *deadlineMinutes));
        const CatalogueListLimits limits = CatalogueListLimits::fromPreferences(preferences);
        QTEST(limits.maxBytes, "expectedBytes");
        // QTEST reads the column as the type of its first argument, so the count is cast to the
        // qint64 that the column was declared with.
        QTEST(qint64(limits.deadline.count()), "expectedMs");
    }
};

QTEST_GUILESS_MAIN(CatalogueListLimitsTest)
#include "tst_catalogue_list_limits.moc"
