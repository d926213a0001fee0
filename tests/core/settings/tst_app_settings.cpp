/*
 * Checks AppSettings, the object that exposes stored settings as Qt properties, against the typed
 * accessors in the Settings namespace that read and write the same store. A property write goes
 * through the setting's own rule into the store, and a change in the store comes back as that
 * property's notify signal. Property writes finish later, so the tests wait with QTRY_COMPARE
 * after a setter; accessor writes are awaited directly. One test uses a real SQLite file to prove
 * persistence, and the others that write use a fake store.
 */
#include "QmlWarningGuard.h"
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "FakePreferencesStore.h"
#include "SettingReader.h"
#include "core/settings/AppSettings.h"
#include "preferences/SqlitePreferencesStore.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Works on the class and needs no object. An unknown name gives index -1 and so an invalid
// property, which callers can detect with isValid().
QMetaProperty propertyNamed(const char* name)
{
    const QMetaObject& meta = AppSettings::staticMetaObject;
    return meta.property(meta.indexOfProperty(name));
}

} // namespace

class AppSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void viewWriteIsReadByTheAccessorAfterReopen_data();
    void viewWriteIsReadByTheAccessorAfterReopen();
    void storedChangeNotifiesOnlyItsProperty();
    void storedValueAssignedAgainWritesNothing();
    void settingsWrittenByTheirServiceAreReadOnly_data();
    void settingsWrittenByTheirServiceAreReadOnly();
    void failedWriteNotifiesWithTheValueThatStayed();
    void qmlBindingFollowsAWriteFromQml();
};

void AppSettingsTest::viewWriteIsReadByTheAccessorAfterReopen_data()
{
    // The expected value is used twice, for the live property and for the reopened file. Where it
    // differs from the written one, the setting's rule has changed the input: 90 is kept as 52, 0
    // minutes as 1, and "auto" as "ts".
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<SettingReader>("read");
    QTest::addColumn<QVariant>("expected");

    using namespace Settings;
    QTest::newRow("real") << QByteArray("playerSubtitleFontSize") << QVariant(40.0)
                          << readerOf(playerSubtitleFontSize) << QVariant(40.0);
    QTest::newRow("real kept in range") << QByteArray("playerSubtitleFontSize") << QVariant(90.0)
                                        << readerOf(playerSubtitleFontSize) << QVariant(52.0);
    QTest::newRow("integer") << QByteArray("catalogueListDeadlineMinutes") << QVariant(qint64(30))
                             << readerOf(catalogueListDeadlineMinutes) << QVariant(qint64(30));
    QTest::newRow("integer kept in range")
        << QByteArray("catalogueListDeadlineMinutes") << QVariant(qint64(0))
        << readerOf(catalogueListDeadlineMinutes) << QVariant(qint64(1));
    QTest::newRow("text choice") << QByteArray("selectedPlayerType") << QVariant(QStringLiteral("vlc"))
                                 << readerOf(selectedPlayerType) << QVariant(QStringLiteral("vlc"));
    QTest::newRow("text by rule") << QByteArray("liveStreamType") << QVariant(QStringLiteral("auto"))
                                  << readerOf(liveStreamType) << QVariant(QStringLiteral("ts"));
    QTest::newRow("flag") << QByteArray("seriesAutoPlayNext") << QVariant(false)
                          << readerOf(seriesAutoPlayNext) << QVariant(false);
    QTest::newRow("rate choice") << QByteArray("playerPlaybackRate") << QVariant(1.5)
                                 << readerOf(playerPlaybackRate) << QVariant(1.5);
}

void AppSettingsTest::viewWriteIsReadByTheAccessorAfterReopen()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, written);
    QFETCH(SettingReader, read);
    QFETCH(QVariant, expected);

    // Declared before the stores, so it is destroyed after them and the database file is closed
    // when the folder is removed.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("preferences.sqlite"));
    {
        // The inner block ends the first store and the settings object before the file is opened
        // again. The value read afterwards can then come only from the file, not from memory.
        SqlitePreferencesStore store(file);
        AppSettings settings(store);
        const QMetaProperty meta = propertyNamed(property.constData());
        // The signal is looked up through the property, so one test body serves each row. The spy
        // must exist before the write, or the notification could be missed.
        QSignalSpy changed(&settings, meta.notifySignal());
        QVERIFY(settings.setProperty(property.constData(), written));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(settings.property(property.constData()), expected);
    }
    SqlitePreferencesStore reopened(file);
    QCOMPARE(read(reopened), expected);
}

void AppSettingsTest::storedChangeNotifiesOnlyItsProperty()
{
    FakePreferencesStore store;
    AppSettings settings(store);
    QSignalSpy volume(&settings, &AppSettings::playerVolumeChanged);
    QSignalSpy fontSize(&settings, &AppSettings::playerSubtitleFontSizeChanged);

    // Written by the service, not through the object: a bound view still follows.
    awaitTask(Settings::playerVolume.write(store, 35.0));
    // Compared without waiting: once the awaited write is done, the notification has already been
    // delivered.
    QCOMPARE(volume.count(), 1);
    QCOMPARE(settings.playerVolume(), 35.0);
    QCOMPARE(fontSize.count(), 0);
}

// The input is compared after the rule has been applied. 40 equals the stored 40, so nothing is
// written; 70 becomes 52 and is written; 60 also becomes 52, which is now stored, so nothing is
// written. That makes one write in total.
void AppSettingsTest::storedValueAssignedAgainWritesNothing()
{
    FakePreferencesStore store;
    AppSettings settings(store);
    awaitTask(Settings::playerSubtitleFontSize.write(store, 40.0));
    const int writes = store.writeCount;

    settings.setPlayerSubtitleFontSize(40.0);
    settings.setPlayerSubtitleFontSize(70.0); // kept as 52
    // Waits until 52 is really in place. The next assignment is meant to meet the stored value,
    // not a write still under way.
    QTRY_COMPARE(settings.playerSubtitleFontSize(), 52.0);
    settings.setPlayerSubtitleFontSize(60.0); // kept as 52 again
    QCOMPARE(store.writeCount, writes + 1);
}

void AppSettingsTest::settingsWrittenByTheirServiceAreReadOnly_data()
{
    QTest::addColumn<QByteArray>("property");
    // The language is published by changeAppLanguage; the volume is saved with the last audible volume.
    QTest::newRow("language") << QByteArray("settingsLanguage");
    QTest::newRow("volume") << QByteArray("playerVolume");
    QTest::newRow("last audible volume") << QByteArray("playerLastAudibleVolume");
}

void AppSettingsTest::settingsWrittenByTheirServiceAreReadOnly()
{
    QFETCH(QByteArray, property);
    const QMetaProperty meta = propertyNamed(property.constData());
    // Must come first: an invalid property also reports that it is not writable, so a misspelt
    // name would otherwise pass the last check.
    QVERIFY(meta.isValid());
    // Read-only for views does not mean constant: a binding still has to hear about changes made
    // by the service.
    QVERIFY(meta.hasNotifySignal());
    QVERIFY(!meta.isWritable());
}

void AppSettingsTest::failedWriteNotifiesWithTheValueThatStayed()
{
    FakePreferencesStore store;
    AppSettings settings(store);
    // Stored while writes still work and before the spies exist, so "zoom" is the value to fall
    // back to and its notification is not counted.
    awaitTask(Settings::playerAspectMode.write(store, QStringLiteral("zoom")));
    store.failWrites = true;
    QSignalSpy failed(&settings, &AppSettings::writeFailed);
    QSignalSpy changed(&settings, &AppSettings::playerAspectModeChanged);

    settings.setPlayerAspectMode(QStringLiteral("fill"));
    QTRY_COMPARE(failed.count(), 1);
    // The signal's first argument is the setting's key, which tells the receiver which setting was
    // not saved.
    QCOMPARE(failed.first().first().toString(), QString(Settings::playerAspectMode.key));
    QCOMPARE(changed.count(), 1); // a view that showed "fill" goes back
    QCOMPARE(settings.playerAspectMode(), QStringLiteral("zoom"));
}

void AppSettingsTest::qmlBindingFollowsAWriteFromQml()
{
    // Declared before the engine, so it is destroyed last and the preferences are still there
    // while the engine and its objects are torn down.
    FakePlatform platform;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Corvane.Core\n"
                      "QtObject {\n"
                      "    property real size: AppSettings.playerSubtitleFontSize\n"
                      "    function grow() { AppSettings.playerSubtitleFontSize = 44 }\n"
                      "}",
                      QUrl());
    // create() hands ownership to the caller. The view is declared after the engine and so is
    // destroyed before it.
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    // Nothing has been stored yet, so this is the setting's default, and it shows that the binding
    // works before the write.
    QCOMPARE(view->property("size").toDouble(), 32.0);

    QMetaObject::invokeMethod(view.get(), "grow");
    QTRY_COMPARE(view->property("size").toDouble(), 44.0);
    // Reads through the accessor from the platform's own store, which shows that the QML
    // assignment reached the preferences and did not merely change the property.
    QCOMPARE(Settings::playerSubtitleFontSize.read(*platform.preferences), 44.0);
}

QTEST_GUILESS_MAIN(AppSettingsTest)
#include "tst_app_settings.moc"
