#include "IconSet.h"
#include "QmlTestScene.h"

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QtTest>

// Icons come from the icon font built into the application, never from the user's fonts: every icon
// name a screen writes must be in that font, and an icon is drawn inside its item.
class IconSetTest : public QObject {
    Q_OBJECT

private slots:
    void theShippedFontLoads();
    void everyIconTheScreensNameIsInTheShippedFont();
    void anIconIsDrawnInsideItsItem_data();
    void anIconIsDrawnInsideItsItem();
    void anUnknownNameWarnsAndDrawsNothing();
};

namespace {

struct NamedIcon {
    QString name;
    QString where;
};

// The icon names the QML sources write: the string literals bound to a property whose name says it
// holds an icon (`icon`, `...Icon`, `...Icons`, `symbol`, `leading`, `trailing`), also as keys of
// object literals, up to the next key of the same literal.
QList<NamedIcon> iconNamesInSources()
{
    static const QRegularExpression binding(
        QStringLiteral(R"((?:^|[\s{,;])["']?(icon|\w+Icons?|symbol|leading|trailing)["']?\s*:\s*(.*)$)"));
    static const QRegularExpression nextKey(QStringLiteral(R"([,;{]\s*["']?\w+["']?\s*:)"));
    static const QRegularExpression literal(QStringLiteral(R"("([^"]*)\")"));
    QList<NamedIcon> names;
    QDirIterator files(QStringLiteral(CORVANE_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            QString line = lines.at(index);
            const qsizetype comment = line.indexOf(QLatin1String("// "));
            if (comment >= 0)
                line.truncate(comment);
            auto bindings = binding.globalMatch(line);
            while (bindings.hasNext()) {
                QString value = bindings.next().captured(2);
                const auto next = nextKey.match(value);
                if (next.hasMatch())
                    value.truncate(next.capturedStart());
                // Of a choice (`a === "x" ? "icon" : b ? ...`) only the branches name icons.
                QStringList parts = value.split(QLatin1Char('?'));
                QString branches = parts.size() == 1 ? value : QString();
                for (qsizetype part = 1; part < parts.size(); ++part)
                    branches += part + 1 < parts.size() ? parts.at(part).section(QLatin1Char(':'), 0, 0)
                                                        : parts.at(part);
                auto literals = literal.globalMatch(branches);
                while (literals.hasNext()) {
                    const QString name = literals.next().captured(1);
                    if (!name.isEmpty())
                        names.append({name, QStringLiteral("%1:%2").arg(path.mid(path.indexOf("/app/") + 1))
                                                .arg(index + 1)});
                }
            }
        }
    }
    return names;
}

} // namespace

void IconSetTest::theShippedFontLoads()
{
    QVERIFY(!IconSet::instance().family().isEmpty());
    QVERIFY(IconSet::instance().contains(QStringLiteral("heart")));
    QVERIFY(!IconSet::instance().contains(QStringLiteral("no-such-icon")));
}

void IconSetTest::everyIconTheScreensNameIsInTheShippedFont()
{
    QFile fontFile(QStringLiteral(":/corvane/icons/materialdesignicons.ttf"));
    QVERIFY(fontFile.open(QIODevice::ReadOnly));
    const QRawFont font(fontFile.readAll(), 24);
    QVERIFY(font.isValid());

    const QList<NamedIcon> names = iconNamesInSources();
    QVERIFY2(names.size() > 60, "the screens' icon names were found");
    QStringList missing;
    for (const NamedIcon& icon : names) {
        const QString glyph = IconSet::instance().contains(icon.name) ? IconSet::instance().glyph(icon.name)
                                                                      : QString();
        if (glyph.isEmpty() || !font.supportsCharacter(glyph.toUcs4().constFirst()))
            missing.append(icon.where + QStringLiteral(": ") + icon.name);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void IconSetTest::anIconIsDrawnInsideItsItem_data()
{
    QTest::addColumn<QByteArray>("icon");
    QTest::newRow("chevron") << QByteArray("ChevronIcon { pointsLeft: false; size: 24");
    QTest::newRow("picture") << QByteArray("ImageIcon { size: 24");
    QTest::newRow("named") << QByteArray("AppIcon { icon: \"heart\"; size: 24");
    QTest::newRow("larger size than item") << QByteArray("AppIcon { icon: \"heart\"; size: 60");
}

// Under the software scene graph, a child painted outside its item is not repainted when the item
// moves and leaves streaks. Pixels around the icon stay the background's colour.
void IconSetTest::anIconIsDrawnInsideItsItem()
{
    QFETCH(QByteArray, icon);
    QmlTestScene scene;
    QQuickItem* root = scene.load("import QtQuick\nimport Corvane.Widgets\n"
                                  "Rectangle { width: 96; height: 96; color: \"black\"\n"
                                  "  Item { objectName: \"box\"; x: 36; y: 36; width: 24; height: 24\n"
                                  "    " + icon + "; objectName: \"icon\"; anchors.fill: parent; color: \"white\" } } }");
    QVERIFY(root);
    auto* drawn = scene.find(QStringLiteral("icon"));
    QVERIFY(drawn);
    QCOMPARE(drawn->width(), 24.0);
    const QImage picture = scene.window().grabWindow();
    QVERIFY(!picture.isNull());
    const qreal scale = picture.width() / scene.window().width();
    int inside = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const bool lit = qGray(picture.pixel(int(x * scale), int(y * scale))) > 40;
            const bool within = x >= 36 && x < 60 && y >= 36 && y < 60;
            if (lit && !within)
                QFAIL(qPrintable(QStringLiteral("painted outside its item at %1,%2").arg(x).arg(y)));
            inside += lit && within;
        }
    }
    QVERIFY2(inside > 10, "the icon drew something");
}

void IconSetTest::anUnknownNameWarnsAndDrawsNothing()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No icon named .*no-such-icon")));
    QVERIFY(IconSet::instance().glyph(QStringLiteral("no-such-icon")).isEmpty());
}

QTEST_MAIN(IconSetTest)
#include "tst_icon_set.moc"
