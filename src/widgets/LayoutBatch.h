#pragma once

#include <QLayout>

// Holds a layout still while many views are put into it or shown in it: each view shown in a
// visible window lays out every layout above it at once, so a batch of them would lay the page out
// once per view. The layout is laid out once, when the batch ends.
class LayoutBatch
{
public:
    explicit LayoutBatch(QLayout *layout) : m_layout(layout), m_wasEnabled(layout->isEnabled())
    {
        m_layout->setEnabled(false);
    }
    ~LayoutBatch()
    {
        m_layout->setEnabled(m_wasEnabled);
        m_layout->invalidate();
        m_layout->activate();
    }
    LayoutBatch(const LayoutBatch &) = delete;
    LayoutBatch &operator=(const LayoutBatch &) = delete;

private:
    QLayout *m_layout;
    bool m_wasEnabled;
};
