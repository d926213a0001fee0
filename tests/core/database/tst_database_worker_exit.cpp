#include "core/database/DatabaseWorker.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

// A catalogue job still queued when the application ends: it runs to its end before the process goes,
// never beside the exit that tears down what it uses.
class DatabaseWorkerExitTest : public QObject {
    Q_OBJECT

private slots:
    void jobsQueuedAtTheEndFinishBeforeTheProcessExits();
    void jobsAfterTheEndFailAsAfterAClose();
};

namespace {

constexpr auto kProbe = "--exit-probe";

// The owner is never destroyed, as one held by a static or by a task that never resumes; the job is still
// running when main returns.
int runExitProbe(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString marker = QCoreApplication::arguments().value(2);
    auto* worker = new DatabaseWorker([marker] { return marker + QStringLiteral(".sqlite"); });
    worker->submit(DatabaseWorker::JobKind::statement, 0, [marker](SqliteConnection&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write("done");
    });
    return 0;
}

} // namespace

void DatabaseWorkerExitTest::jobsQueuedAtTheEndFinishBeforeTheProcessExits()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString marker = folder.filePath(QStringLiteral("job-ran"));
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kProbe), marker});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QFile file(marker);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the process ended before its queued job");
    QCOMPARE(file.readAll(), QByteArray("done"));
}

void DatabaseWorkerExitTest::jobsAfterTheEndFailAsAfterAClose()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("catalogue.sqlite"));
    DatabaseWorker worker([path] { return path; });
    bool ran = false;
    DatabaseWorker::Ticket first =
        worker.submit(DatabaseWorker::JobKind::statement, 0, [&ran](SqliteConnection&) { ran = true; });
    DatabaseWorker::stopAllAtApplicationEnd();
    QVERIFY(first.done.isFinished());
    QVERIFY(ran);
    QVERIFY(!*first.error);

    bool ranLater = false;
    DatabaseWorker::Ticket later =
        worker.submit(DatabaseWorker::JobKind::statement, 0, [&ranLater](SqliteConnection&) { ranLater = true; });
    QVERIFY(later.done.isFinished());
    QVERIFY(*later.error);
    QVERIFY(!ranLater);
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], kProbe) == 0)
        return runExitProbe(argc, argv);
    QCoreApplication application(argc, argv);
    DatabaseWorkerExitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database_worker_exit.moc"
