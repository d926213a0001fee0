/*
 * Keeps one process-wide flag; late listeners must check it, as the signal fires once.
 */
#include "FirstScreenContent.h"

#include <utility>

FirstScreenContent& FirstScreenContent::instance()
{
    static FirstScreenContent content;
    return content;
}

void FirstScreenContent::markShown()
{
    if (!std::exchange(m_shown, true))
        emit shown();
}
