// The players' information sheet in a real Qt Quick window, right to left: each column keeps one edge,
// whatever the direction of each text in it.
#include "FakePlatform.h"
#include "PlayerVideoItem.h"
#include "QmlTestScene.h"

#include <QQmlProperty>

namespace {

void collectTexts(QQuickItem* under, QHash<QString, QQuickItem*>& texts)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->inherits("QQuickText"))
            texts.insert(child->property("text").toString(), child);
        collectTexts(child, texts);
    }
}

// The sheet's texts by what they say.
QHash<QString, QQuickItem*> textsOf(QObject* sheet)
{
    QHash<QString, QQuickItem*> texts;
    if (auto* content = QQmlProperty::read(sheet, QStringLiteral("contentItem")).value<QQuickItem*>())
        collectTexts(content, texts);
    return texts;
}

} // namespace

class PlayerInfoSheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The sheet lives in the player feature's module; the engine library must stay linked for its types.
        QVERIFY(PlayerVideoItem::staticMetaObject.className());
    }

    void rowsKeepOneEdgeRightToLeft()
    {
        FakePlatform platform;
        QmlTestScene scene;
        QQuickItem* root = scene.load(R"(
import QtQuick
import Corvane.Features.Player

Item {
    id: root
    width: 800
    height: 600

    property var sheet: null
    Component { id: sheetComponent; PlayerInfoSheet {} }
    // Right to left as the app's window: the sheet's pop-up layer lies under the content item.
    function openSheet() {
        root.parent.LayoutMirroring.enabled = true
        root.parent.LayoutMirroring.childrenInherit = true
        sheet = sheetComponent.createObject(root, { parent: root, sheetData: {
            title: "معلومات البث", scrolls: false,
            rows: [{ label: "معرّف البث", value: "66" }, { label: "قيد التشغيل", value: "نعم" },
                   { label: "URL", value: "ts" }] } })
        sheet.open()
    }
}
)");
        QVERIFY(root);
        QMetaObject::invokeMethod(root, "openSheet");
        auto* sheet = root->property("sheet").value<QObject*>();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());

        const QHash<QString, QQuickItem*> texts = textsOf(sheet);
        for (const QString& shown : {QStringLiteral("66"), QStringLiteral("نعم"), QStringLiteral("ts"),
                                     QStringLiteral("معرّف البث"), QStringLiteral("URL")}) {
            QQuickItem* text = texts.value(shown);
            QVERIFY2(text, qPrintable(shown));
            QVERIFY2(text->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight,
                     qPrintable(shown + QStringLiteral(" is not aligned to the right edge")));
        }
    }
};

QTEST_MAIN(PlayerInfoSheetTest)
#include "tst_player_info_sheet.moc"
