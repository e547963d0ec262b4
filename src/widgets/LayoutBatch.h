#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

// Holds layouts still while views are put into them or shown in them: each view shown in a visible
// window lays out at once every layout above it, so a batch of views would lay the page out once
// per view. Each layout held is laid out once when the batch ends, the last held first (hold the
// outer layouts before the inner ones). A held layout does not notice a view deleted under it:
// take the view out of it first.
class LayoutBatch
{
public:
    LayoutBatch() = default;
    explicit LayoutBatch(QLayout *layout) { hold(layout); }
    ~LayoutBatch()
    {
        for (auto layout = m_held.crbegin(); layout != m_held.crend(); ++layout) {
            if (*layout) {
                (*layout)->setEnabled(true);
                (*layout)->activate();
            }
        }
    }
    LayoutBatch(const LayoutBatch &) = delete;
    LayoutBatch &operator=(const LayoutBatch &) = delete;

    void hold(QLayout *layout)
    {
        if (!layout->isEnabled())
            return;
        layout->setEnabled(false);
        m_held.append(layout);
    }

private:
    QList<QPointer<QLayout>> m_held;
};
