#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The gallery dialog's counter and arrow buttons. The header is laid out left to right in every
// language while the pages follow the text direction, so in right-to-left layouts the left arrow
// moves to the next image.
class MetadataGalleryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
    // The image shown; the page view sets it whenever it settles on a page.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(bool leftEnabled READ leftEnabled NOTIFY changed)
    Q_PROPERTY(bool rightEnabled READ rightEnabled NOTIFY changed)
    // The index step of each arrow.
    Q_PROPERTY(int leftStep READ leftStep NOTIFY changed)
    Q_PROPERTY(int rightStep READ rightStep NOTIFY changed)

public:
    using QObject::QObject;

    int count() const { return m_count; }
    void setCount(int count);
    int index() const { return m_index; }
    void setIndex(int index);
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);

    QString counterText() const;
    int leftStep() const { return m_rightToLeft ? 1 : -1; }
    int rightStep() const { return -leftStep(); }
    bool leftEnabled() const { return canMove(leftStep()); }
    bool rightEnabled() const { return canMove(rightStep()); }

signals:
    void changed();

private:
    bool canMove(int step) const;

    int m_count = 0;
    int m_index = 0;
    bool m_rightToLeft = false;
};
