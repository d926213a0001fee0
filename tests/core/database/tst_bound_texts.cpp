// The UTF-8 copies a bulk insert binds stay in place and equal to their texts until the batch is cleared.
#include "core/database/BoundTexts.h"

#include <QTest>

#include <string>
#include <vector>

namespace {
std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
} // namespace

class BoundTextsTest : public QObject {
    Q_OBJECT

private slots:
    void textsStayEqualToTheirUtf8_data()
    {
        // Enough texts each time to fill several blocks.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 60'000;
        QTest::newRow("ascii") << QStringLiteral("Movie 1042") << 60'000;
        QTest::newRow("scripts and signs") << QStringLiteral("Ç'est l'été · 电视 · 🎬") << 20'000;
        QTest::newRow("larger than a block") << QStringLiteral("Ωx🎬").repeated(25'000) << 8;
    }
    void textsStayEqualToTheirUtf8()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        BoundTexts texts;
        for (int batch = 0; batch < 2; ++batch) {
            // Each checked once all are in.
            std::vector<std::string_view> kept;
            for (int i = 0; i < count; ++i)
                kept.push_back(texts.add(i % 2 ? text : QString::number(i)));
            for (int i = 0; i < count; ++i)
                QCOMPARE(std::string(kept[std::size_t(i)]), utf8(i % 2 ? text : QString::number(i)));
            texts.clear();
        }
    }
    void emptyTextIsNoNullPointer()
    {
        BoundTexts texts;
        // SQLite binds a null pointer as NULL, which the NOT NULL columns refuse.
        QVERIFY(texts.add(QString()).data() != nullptr);
    }
};

QTEST_GUILESS_MAIN(BoundTextsTest)
#include "tst_bound_texts.moc"
