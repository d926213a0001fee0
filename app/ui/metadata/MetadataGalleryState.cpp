/*
 * Each setter ignores an unchanged value and otherwise emits the one changed signal, on which QML
 * reads the counter and both arrows again.
 */
#include "MetadataGalleryState.h"

void MetadataGalleryState::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit changed();
}

void MetadataGalleryState::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit changed();
}

void MetadataGalleryState::setRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit changed();
}

QString MetadataGalleryState::counterText() const
{
    return QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_count);
}

// With count 3 and index 2, a step of 1 gives 3 and is refused; with count 0 neither step passes.
bool MetadataGalleryState::canMove(int step) const
{
    const int target = m_index + step;
    return target >= 0 && target < m_count;
}
