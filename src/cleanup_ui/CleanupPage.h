#pragma once

#include "cleanup_ui/OutcomeView.h"
#include "widgets/ScrollPage.h"

#include <QPointer>

#include <optional>

class AuditModel;
class QVariantAnimation;

// The frame of every clean-up page: the scrolling column of a page (ScrollPage), holding the page
// header, the page's own content and, on the page where the last clean-up was started, that
// clean-up's result panel.
//
//     auto *page = new CleanupPage(model, Text::tr("Clean Up"), u"trash"_s, PageTint::cleanUp,
//                                  Text::tr("Clear the traces …"), content);
//
// `title` and `intro` are already in the interface language; the intro is shown as plain text.
// The frame takes over `content`. The result panel shows while the model holds a clean-up outcome
// whose page (`cleanupOutcomePage`) is the page selected now; when a result arrives while the page
// is on screen, the panel fades in and the column scrolls until the panel's bottom is in view. A
// page opened with a result already there shows it without scrolling.
class CleanupPage : public ScrollPage
{
    Q_OBJECT
public:
    CleanupPage(AuditModel &model, const QString &title, const QString &systemImage, Theme::Color tint,
                const QString &intro, QWidget *content, QWidget *parent = nullptr);

    AuditModel &model() const { return m_model; }
    // The result panel on show; null when there is none.
    OutcomeView *outcomeView() const { return m_outcome; }
    // Whether the column is scrolling to a newly arrived result now.
    bool isScrollingToResult() const;

private:
    void showOutcome();
    void outcomePresenceChanged();
    void scrollToOutcome();
    // The scroll that brings the panel's bottom into view.
    std::optional<int> outcomeScroll() const;

    AuditModel &m_model;
    QPointer<OutcomeView> m_outcome;
    bool m_hadOutcome;
    QVariantAnimation *m_scroll;
    int m_scrollStart = 0;
};
