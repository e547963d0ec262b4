#include "window/Sidebar.h"

#include "widgets/AuditingLabel.h"
#include "widgets/DemoTarget.h"
#include "window/SidebarLabel.h"
#include "pages/PageRegistry.h"
#include "model/WindowFigures.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/Theme.h"

#include <QHeaderView>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int tagRole = Qt::UserRole;
constexpr QSize rowSize{0, 28};
// Coalesces the many republications of a running audit into one redraw per frame.
qsizetype countOf(PageRegistry::Count count, const AuditModel &model, const WindowFigures::Cleanup &cleanup)
{
    using enum PageRegistry::Count;
    switch (count) {
    case Plans:
        return cleanup.plans;
    case Guides:
        return cleanup.guides;
    case Leftovers:
        return model.leftovers() ? model.leftovers()->size() : 0;
    case WiFiNetworks:
        return model.wifiNetworks() ? model.wifiNetworks()->size() : 0;
    case Addresses:
        return model.rememberedAddresses() ? model.rememberedAddresses()->size() : 0;
    case None:
        break;
    }
    return 0;
}

} // namespace

Sidebar::Sidebar(AuditModel &model, QWidget *parent) : QTreeWidget(parent), m_model(model)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(230);

    using PageRegistry::Group;
    QTreeWidgetItem *group = invisibleRootItem();
    Group current = Group::None;
    for (const PageRegistry::Page &page : PageRegistry::all()) {
        if (page.group != current) {
            current = page.group;
            group = addGroup(PageRegistry::groupTitle(page.group));
        }
        auto *row = new PageRow(PageRegistry::title(page), page.symbol.toString(), 0);
        m_pageRows.insert(page.id.toString(), row);
        if (QList<QStringView>{u"cleanup", u"addresses", u"photo-locations", u"hand-over"}.contains(page.id))
            demoTarget(row, page.id.toString());
        addRow(group, page.id.toString(), row);
    }

    connect(&model, &AuditModel::sectionsChanged, this, &Sidebar::scheduleRefresh);
    // Counts do not depend on the flag; only the Audit group does.
    connect(&model, &AuditModel::isRunningChanged, this, [this] {
        refreshAuditGroup();
        showSelection();
    });
    for (auto signal : {&AuditModel::leftoversChanged, &AuditModel::wifiNetworksChanged,
                        &AuditModel::rememberedAddressesChanged})
        connect(&model, signal, this, &Sidebar::refreshCounts);
    connect(&model, &AuditModel::selectionChanged, this, &Sidebar::showSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &Sidebar::takeSelection);

    refreshNow();
}

QTreeWidgetItem *Sidebar::addGroup(const QString &title)
{
    auto *item = new QTreeWidgetItem(this, {title});
    item->setFlags(Qt::ItemIsEnabled);
    item->setFont(0, Theme::font(Theme::TextStyle::Caption, QFont::DemiBold));
    item->setForeground(0, Theme::color(Theme::Color::Secondary));
    item->setSizeHint(0, rowSize);
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem *Sidebar::addRow(QTreeWidgetItem *parent, const QString &tag, QWidget *row)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setData(0, tagRole, tag);
    item->setSizeHint(0, rowSize);
    setItemWidget(item, 0, row);
    return item;
}

QString Sidebar::tag(const QTreeWidgetItem *item)
{
    return item ? item->data(0, tagRole).toString() : QString();
}

QTreeWidgetItem *Sidebar::itemForTag(const QString &tag) const
{
    for (QTreeWidgetItemIterator it(const_cast<Sidebar *>(this)); *it; ++it) {
        if ((*it)->flags().testFlag(Qt::ItemIsSelectable) && Sidebar::tag(*it) == tag)
            return *it;
    }
    return nullptr;
}

namespace {

bool selectable(const QModelIndex &index)
{
    return index.flags().testFlag(Qt::ItemIsSelectable);
}

} // namespace

void Sidebar::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !selectable(index)) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags Sidebar::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    if (index.isValid() && !selectable(index))
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

QModelIndex Sidebar::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTreeWidget::moveCursor(action, modifiers);
    const bool upwards = action == MoveUp || action == MovePageUp || action == MovePrevious;
    while (next.isValid() && !selectable(next))
        next = upwards ? indexAbove(next) : indexBelow(next);
    // Nothing to choose further that way: the cursor stays.
    return next.isValid() ? next : currentIndex();
}

void Sidebar::scheduleRefresh()
{
    m_refresh.schedule();
}

void Sidebar::refreshNow()
{
    m_refresh.cancel();
    refreshAuditGroup();
    refreshCounts();
    showSelection();
}

void Sidebar::refreshCounts()
{
    const WindowFigures::Cleanup cleanup = WindowFigures::cleanup(m_model);
    for (const PageRegistry::Page &page : PageRegistry::all())
        m_pageRows.value(page.id.toString())->setCount(countOf(page.count, m_model, cleanup));
}

void Sidebar::refreshAuditGroup()
{
    const QList<ReportSection> &sections = m_model.sections();
    const bool auditing = sections.isEmpty() && m_model.isRunning();
    if (sections.isEmpty() && !auditing) {
        delete m_audit;
        m_audit = nullptr;
        return;
    }
    if (!m_audit)
        m_audit = addGroup(Text::tr("Audit"));

    if (auditing) {
        if (m_audit->childCount() == 1 && !(m_audit->child(0)->flags() & Qt::ItemIsSelectable))
            return;
        qDeleteAll(m_audit->takeChildren());
        auto *item = new QTreeWidgetItem(m_audit);
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(0, rowSize);
        auto *label = new AuditingLabel(Text::tr("Auditing"));
        label->setContentsMargins(10, 0, 0, 0);
        Theme::setTextColor(label, Theme::Color::Secondary);
        setItemWidget(item, 0, label);
        return;
    }

    // Rows are kept and updated in place: an audit only ever adds sections at the end.
    if (m_audit->childCount() > 0 && !(m_audit->child(0)->flags() & Qt::ItemIsSelectable))
        qDeleteAll(m_audit->takeChildren());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const ReportSection &section = sections.at(i);
        const int index = int(i);
        if (index < m_audit->childCount()) {
            QTreeWidgetItem *item = m_audit->child(index);
            item->setData(0, tagRole, section.title);
            static_cast<SidebarRow *>(itemWidget(item, 0))->setSection(section);
        } else {
            addRow(m_audit, section.title, new SidebarRow(section));
        }
    }
    while (m_audit->childCount() > sections.size())
        delete m_audit->takeChild(m_audit->childCount() - 1);
}

void Sidebar::showSelection()
{
    const std::optional<QString> &selection = m_model.selection();
    QTreeWidgetItem *item = selection ? itemForTag(*selection) : nullptr;
    if (item == currentItem() && (!item || item->isSelected()))
        return;
    m_syncing = true;
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
    m_syncing = false;
    markSelectedRows();
}

void Sidebar::takeSelection()
{
    markSelectedRows();
    if (m_syncing)
        return;
    const QList<QTreeWidgetItem *> chosen = selectedItems();
    if (!chosen.isEmpty())
        m_model.setSelection(tag(chosen.first()));
}

void Sidebar::markSelectedRows()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (auto *row = qobject_cast<SidebarLabel *>(itemWidget(*it, 0)))
            row->setSelected((*it)->isSelected());
    }
}
