/*
 * Switches the detail column's stacked pages to follow the model's selection and report.
 * refreshNow asks DetailRoute which page applies and shows it. The empty and overview views stay
 * in the stack, the section view is made once and then reused with new data, and a fixed page is
 * built on demand from PageRegistry and dropped once another page shows. Section changes go
 * through a coalesced refresh, while selection and running changes apply at once.
 */
#include "window/DetailPane.h"

#include "window/BannerStrip.h"
#include "pages/PageRegistry.h"
#include "window/EmptyStateView.h"
#include "pages/OverviewView.h"
#include "pages/SectionDetailView.h"
#include "pages/UnbuiltPageView.h"
#include "model/AuditModel.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
}

DetailPane::DetailPane(AuditModel &model, Updater &updater, QWidget *parent)
    : QWidget(parent), m_model(model), m_banners(new BannerStrip(model, updater)), m_stack(new QStackedWidget),
      m_empty(new EmptyStateView(model)), m_overview(new OverviewView(model))
{
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_overview);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_banners);
    // Stretch 1 gives the stack all the height the banners leave.
    column->addWidget(m_stack, 1);

    // Section updates can come in bursts, so they are folded into one later refreshNow.
    connect(&model, &AuditModel::sectionsChanged, this, &DetailPane::scheduleRefresh);
    connect(&model, &AuditModel::selectionChanged, this, &DetailPane::refreshNow);
    connect(&model, &AuditModel::isRunningChanged, this, &DetailPane::refreshNow);
    refreshNow();
}

QWidget *DetailPane::currentPage() const
{
    return m_stack->currentWidget();
}

void DetailPane::scheduleRefresh()
{
    m_refresh.schedule();
}

QWidget *DetailPane::page(const QString &pageId)
{
    // The live page is reused only while it exists and has the same id; a deleted page leaves the
    // QPointer null.
    if (!m_page || m_pageId != pageId) {
        dropPage();
        const PageRegistry::Page *entry = PageRegistry::find(pageId);
        // An id with no registry entry, or an entry without a make function, gets an
        // UnbuiltPageView for that id.
        m_page = entry && entry->make ? entry->make(m_model) : new UnbuiltPageView(pageId);
        m_pageId = pageId;
        m_stack->addWidget(m_page);
    }
    return m_page;
}

void DetailPane::refreshNow()
{
    // Any pending coalesced refresh is cancelled, since this call already applies the latest
    // state.
    m_refresh.cancel();
    m_route = DetailRoute::route(m_model.selection(), m_model.sections());
    QWidget *shown = nullptr;
    if (const auto *pageRoute = std::get_if<DetailRoute::Page>(&m_route)) {
        shown = page(pageRoute->id);
    } else if (const auto *section = std::get_if<DetailRoute::Section>(&m_route)) {
        const ReportSection &value = m_model.sections().at(section->index);
        if (!m_section) {
            m_section = new SectionDetailView(value);
            m_stack->addWidget(m_section);
        } else {
            m_section->setSection(value);
        }
        shown = m_section;
    } else if (std::holds_alternative<DetailRoute::Empty>(m_route)) {
        shown = m_empty;
    } else {
        shown = m_overview;
    }
    m_stack->setCurrentWidget(shown);
    // The fixed page is dropped once another page shows, so selecting it again builds a fresh one.
    if (m_page && shown != m_page)
        dropPage();
}

void DetailPane::dropPage()
{
    // Later: the selection may have changed from inside the page (a button on it).
    if (m_page) {
        m_stack->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
        // The pointer is cleared now, so page() and refreshNow see no page even before the
        // deferred deletion runs.
        m_page.clear();
    }
}
