#include "core/json/SharedTexts.h"

#include <QtTest>

#include <memory>

namespace {
std::string_view bytes(const QByteArray& text)
{
    return {text.constData(), std::size_t(text.size())};
}
} // namespace

class SharedTextsTest : public QObject {
    Q_OBJECT

private slots:
    void textsEqualTheirUtf8Reading_data();
    void textsEqualTheirUtf8Reading();
    void textsOutliveTheirBlocksOwner();
    void changingOneTextLeavesTheOthers();
};

void SharedTextsTest::textsEqualTheirUtf8Reading_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ascii") << QByteArray("http://img.example/1.jpg");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("accented") << QByteArray("Amélie");
    QTest::newRow("outside the basic plane") << QByteArray("\xf0\x9f\x8e\xac");
    QTest::newRow("invalid bytes") << QByteArray("a\xff\xfe");
    QTest::newRow("longer than a block") << QByteArray(200'000, 'x');
}

void SharedTextsTest::textsEqualTheirUtf8Reading()
{
    QFETCH(QByteArray, utf8);
    SharedTexts texts(0);
    const QString before = texts.text("first");
    const QString text = texts.text(bytes(utf8));
    const QString expected = QString::fromUtf8(utf8);
    QCOMPARE(text, expected);
    QCOMPARE(text.isNull(), expected.isNull());
    // QString promises a terminating zero after its characters.
    QCOMPARE(text.utf16()[text.size()], u'\0');
    QCOMPARE(before, QStringLiteral("first"));
}

void SharedTextsTest::textsOutliveTheirBlocksOwner()
{
    QStringList kept;
    {
        SharedTexts texts(1000);
        for (int i = 0; i < 50'000; ++i)
            kept.append(texts.text(bytes(QByteArray::number(i))));
    }
    for (int i = 0; i < 50'000; ++i)
        QCOMPARE(kept.at(i), QString::number(i));
}

void SharedTextsTest::changingOneTextLeavesTheOthers()
{
    auto texts = std::make_unique<SharedTexts>(1000);
    QString first = texts->text("abc");
    const QString second = texts->text("def");
    texts.reset();
    first.append(QStringLiteral("xyz"));
    first[0] = u'A';
    QCOMPARE(first, QStringLiteral("Abcxyz"));
    QCOMPARE(second, QStringLiteral("def"));
    QString last = second;
    last.append(QStringLiteral("!"));
    QCOMPARE(second, QStringLiteral("def"));
    QCOMPARE(last, QStringLiteral("def!"));
}

QTEST_GUILESS_MAIN(SharedTextsTest)
#include "tst_shared_texts.moc"
