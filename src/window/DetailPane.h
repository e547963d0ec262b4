#pragma once

#include "widgets/CoalescedRefresh.h"
#include "window/DetailRoute.h"

#include <QPointer>
#include <QWidget>

class AuditModel;
class BannerStrip;
class EmptyStateView;
class OverviewView;
class QStackedWidget;
class SectionDetailView;
class Updater;

// The right-hand column: the banner strip above the page the selection names.
class DetailPane : public QWidget
{
    Q_OBJECT

public:
    DetailPane(AuditModel &model, Updater &updater, QWidget *parent = nullptr);

    QWidget *currentPage() const;
    DetailRoute::Route route() const { return m_route; }
    BannerStrip *banners() const { return m_banners; }
    EmptyStateView *emptyState() const { return m_empty; }
    OverviewView *overview() const { return m_overview; }
    // The section page once one has been shown.
    SectionDetailView *sectionPage() const { return m_section; }
    // Applies the model's state now instead of on the next coalesced refresh.
    void refreshNow();

private:
    void scheduleRefresh();
    QWidget *page(const QString &pageId);
    void dropPage();

    AuditModel &m_model;
    BannerStrip *m_banners;
    QStackedWidget *m_stack;
    EmptyStateView *m_empty;
    OverviewView *m_overview;
    SectionDetailView *m_section = nullptr;
    // The fixed page on show; a page is built anew each time it is selected, so its own view
    // state starts afresh, and goes when another is selected.
    QPointer<QWidget> m_page;
    QString m_pageId;
    DetailRoute::Route m_route;
    CoalescedRefresh m_refresh{this, &DetailPane::refreshNow};
};
