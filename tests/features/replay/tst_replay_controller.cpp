// placeholder
#include <QtTest>
class ReplayControllerTest : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(ReplayControllerTest)
#include "tst_replay_controller.moc"
