/*
 * Builds a source-list sidebar on a QTreeWidget: the fixed page rows from PageRegistry under their
 * group headings, and an Audit group that follows the model's report sections. Each row is an item
 * widget drawn over a delegate that paints only the selection highlight and the headings. The
 * model's selection and the tree's selection mirror each other, with m_syncing stopping a change
 * from echoing back. Section and workspace changes go through a coalesced refresh, while changes
 * to the running flag and the counts apply at once. When new sections need wider titles, the
 * sidebar raises its wanted width and signals the window to fit it.
 */
#include "window/Sidebar.h"

#include "window/ActiveLookingWindow.h"
#include "widgets/AuditingLabel.h"
#include "widgets/DemoTarget.h"
#include "window/SidebarLabel.h"
#include "pages/PageRegistry.h"
#include "model/WindowFigures.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/Theme.h"
#include "widgets/ThemeStyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace {

// Each row's tag, its page id or section title, is stored under this role; headings and the
// Auditing row carry none.
constexpr int tagRole = Qt::UserRole;
// Only the height counts; a width of 0 leaves the width to the view.
constexpr QSize rowSize{0, 28};
// The sidebar widens to show whole titles, up to this; longer ones are cut.
constexpr int widestSidebar = 320;
constexpr qreal highlightRadius = 5;

// A source list: the selection as a rounded highlight inset from the sidebar's edges, and the group
// headings in the secondary style, starting where the rows' icons start. The rows' own views draw
// their contents over the highlight.
class SourceListDelegate : public QStyledItemDelegate
{
public:
    explicit SourceListDelegate(Sidebar *sidebar) : QStyledItemDelegate(sidebar), m_sidebar(sidebar) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The selected row gets a rounded box inset from both sides and one pixel from top and
        // bottom. It is in the accent colour only while the sidebar is emphasized, otherwise in a
        // translucent grey.
        if (option.state.testFlag(QStyle::State_Selected)) {
            const QRectF box = QRectF(option.rect).adjusted(SidebarLabel::highlightInset, 1,
                                                             -SidebarLabel::highlightInset, -1);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_sidebar->isEmphasized() ? Theme::color(Theme::Color::Accent)
                                                        : Theme::color(Theme::Color::Gray, 0.24));
            painter->drawRoundedRect(box, highlightRadius, highlightRadius);
        } else if (!index.parent().isValid() && !index.flags().testFlag(Qt::ItemIsSelectable)) {
            const int inset = SidebarLabel::contentInset + (SidebarLabel::iconSlot - SidebarLabel::iconSize) / 2;
            const QRect text = option.rect.adjusted(inset, 0, -SidebarLabel::contentInset, -3);
            painter->setFont(index.data(Qt::FontRole).value<QFont>());
            painter->setPen(Theme::color(Theme::Color::Secondary));
            painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                                text.width()));
        }
        painter->restore();
    }

private:
    Sidebar *m_sidebar;
};

// The figure a page's row shows. Lists the model has not loaded yet count as zero, and so do pages
// without a count.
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
    // This minimum, below idealWidth, is the narrowest the window's fitting can squeeze the
    // sidebar to.
    setMinimumWidth(230);
    setItemDelegate(new SourceListDelegate(this));
    // A source list shows its focus through the selection's colour, not a ring.
    ThemeStyle::setFocusRingHidden(this);
    applyLook();

    using PageRegistry::Group;
    QTreeWidgetItem *group = invisibleRootItem();
    Group current = Group::None;
    // Pages come in registry order, and a heading is added whenever the group changes, so a group
    // split across the list would get a second heading. Pages of group None, before any other
    // group, sit at the top level with no heading.
    for (const PageRegistry::Page &page : PageRegistry::all()) {
        if (page.group != current) {
            current = page.group;
            group = addGroup(PageRegistry::groupTitle(page.group));
        }
        auto *row = new PageRow(PageRegistry::title(page), page.symbol.toString(), 0);
        m_pageRows.insert(page.id.toString(), row);
        // Only these four page rows are marked as demo targets, each under its page id.
        if (QList<QStringView>{u"cleanup", u"addresses", u"photo-locations", u"hand-over"}.contains(page.id))
            demoTarget(row, page.id.toString());
        addRow(group, page.id.toString(), row);
    }

    connect(&model, &AuditModel::sectionsChanged, this, &Sidebar::scheduleRefresh);
    connect(&model, &AuditModel::editorWorkspacesChanged, this, &Sidebar::scheduleRefresh);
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

    // One immediate pass fills the Audit group, the counts and the selection before the first
    // show.
    refreshNow();
}

QTreeWidgetItem *Sidebar::addGroup(const QString &title)
{
    auto *item = new QTreeWidgetItem(this, {title});
    // Enabled but not selectable: the delegate, the mouse and the cursor handling all use this to
    // tell headings from rows.
    item->setFlags(Qt::ItemIsEnabled);
    item->setFont(0, Theme::font(Theme::TextStyle::Caption, QFont::DemiBold));
    item->setSizeHint(0, rowSize);
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem *Sidebar::addRow(QTreeWidgetItem *parent, const QString &tag, QWidget *row)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setData(0, tagRole, tag);
    item->setSizeHint(0, rowSize);
    // The row widget draws the title and accessory; the item holds only the tag and the height.
    setItemWidget(item, 0, row);
    return item;
}

QString Sidebar::tag(const QTreeWidgetItem *item)
{
    return item ? item->data(0, tagRole).toString() : QString();
}

QTreeWidgetItem *Sidebar::itemForTag(const QString &tag) const
{
    // Walks every item, headings included, and returns the first selectable one with the tag. Page
    // rows come before the Audit group, so a section titled like a page id finds the page row.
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
    // Clicks on headings and on the Auditing row are swallowed before the tree can move the
    // current item.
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
    // The base step may land on a heading, so it keeps stepping the same way until it reaches a
    // selectable index or runs out. Pressing Down on the last row above a heading skips the
    // heading and lands on the row after it.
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
    // Cancelling the pending refresh avoids a second, identical pass.
    m_refresh.cancel();
    refreshAuditGroup();
    refreshCounts();
    showSelection();
}

void Sidebar::refreshCounts()
{
    const WindowFigures::Cleanup cleanup = WindowFigures::cleanup(m_model);
    // Each page has a row in m_pageRows, since the constructor adds one per page.
    for (const PageRegistry::Page &page : PageRegistry::all())
        m_pageRows.value(page.id.toString())->setCount(countOf(page.count, m_model, cleanup));
}

void Sidebar::refreshAuditGroup()
{
    const QList<ReportSection> &sections = m_model.sections();
    // The Auditing placeholder shows only while an audit runs with no sections yet; once sections
    // arrive they replace it even while it still runs.
    const bool auditing = sections.isEmpty() && m_model.isRunning();
    // No sections and no audit: the whole group goes, and its rows with it.
    if (sections.isEmpty() && !auditing) {
        delete m_audit;
        m_audit = nullptr;
        return;
    }
    if (!m_audit)
        m_audit = addGroup(Text::tr("Audit"));

    if (auditing) {
        // A single unselectable child is the Auditing placeholder already in place, so nothing is
        // rebuilt.
        if (m_audit->childCount() == 1 && !(m_audit->child(0)->flags() & Qt::ItemIsSelectable))
            return;
        qDeleteAll(m_audit->takeChildren());
        auto *item = new QTreeWidgetItem(m_audit);
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(0, rowSize);
        // Wrapped so it starts where the rows' titles start.
        auto *row = new QWidget;
        auto *inset = new QHBoxLayout(row);
        inset->setContentsMargins(SidebarLabel::titleInset, 0, 0, 0);
        auto *label = new AuditingLabel(Text::tr("Auditing"));
        Theme::setTextColor(label, Theme::Color::Secondary);
        inset->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
        inset->addStretch(1);
        setItemWidget(item, 0, row);
        return;
    }

    // Rows are kept and updated in place: an audit only ever adds sections at the end.
    if (m_audit->childCount() > 0 && !(m_audit->child(0)->flags() & Qt::ItemIsSelectable))
        qDeleteAll(m_audit->takeChildren());
    // Rows are retagged and refreshed by index, extra sections get new rows, and surplus rows come
    // off the end. Going from 3 sections to 5 updates rows 0 to 2 and adds rows 3 and 4.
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
    // The wanted width only rises: it is raised and signalled when wider titles arrive, and never
    // lowered when they go.
    if (const int wanted = wantedWidth(); wanted > m_wantedWidth) {
        m_wantedWidth = wanted;
        updateGeometry();
        Q_EMIT wantedWidthGrew();
    }
}

int Sidebar::wantedWidth() const
{
    // Starts from idealWidth, takes the widest whole title of any SidebarLabel row and caps the
    // result at widestSidebar. A title needing 300 gives 300, one needing 400 gives 320, and rows
    // all under 260 give 260.
    int widest = idealWidth;
    for (QTreeWidgetItemIterator it(const_cast<Sidebar *>(this)); *it; ++it) {
        if (auto *row = qobject_cast<SidebarLabel *>(itemWidget(*it, 0)))
            widest = std::max(widest, row->fullWidth());
    }
    return std::min(widest, widestSidebar);
}

QSize Sidebar::sizeHint() const
{
    return {wantedWidth(), QTreeWidget::sizeHint().height()};
}

bool Sidebar::isEmphasized() const
{
    // Its window's focus, which stays while a sheet is over the window and is back when it closes.
    return window()->focusWidget() == this && ActiveLookingWindow::looksActive(this);
}

void Sidebar::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // Focus decides between the accent and the grey highlight, so the rows are marked again.
    markSelectedRows();
}

void Sidebar::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    markSelectedRows();
}

bool Sidebar::event(QEvent *event)
{
    // The base class handles the event first. Activation changes alter the emphasis, and palette
    // or style changes rebuild the tint and the scroll-bar policy.
    const bool handled = QTreeWidget::event(event);
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        markSelectedRows();
        break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
        applyLook();
        break;
    default:
        break;
    }
    return handled;
}

void Sidebar::applyLook()
{
    // A tint of its own sets the sidebar apart from the content beside it.
    QPalette pal = palette();
    const QColor window = Theme::color(Theme::Color::WindowBackground);
    const QColor tint = Theme::color(Theme::Color::Gray, Theme::scheme() == Theme::Scheme::Dark ? 0.10 : 0.12);
    // The tint is blended over the window colour by its alpha to give an opaque background. With
    // an alpha of 0.12, each channel is 0.12 of the grey plus 0.88 of the window.
    const qreal a = tint.alphaF();
    const QColor background = QColor::fromRgbF(float(tint.redF() * a + window.redF() * (1 - a)),
                                               float(tint.greenF() * a + window.greenF() * (1 - a)),
                                               float(tint.blueF() * a + window.blueF() * (1 - a)));
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        pal.setColor(role, background);
    // The highlight is the delegate's; the view's own full-width one is painted clear.
    pal.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(pal);
    // Rows keep their full width when the list outgrows the window: a scroll bar that is not laid
    // over the rows stays hidden, and the list still scrolls with the wheel and the keys.
    const bool overlay = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, verticalScrollBar());
    setVerticalScrollBarPolicy(overlay ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

void Sidebar::showSelection()
{
    const std::optional<QString> &selection = m_model.selection();
    QTreeWidgetItem *item = selection ? itemForTag(*selection) : nullptr;
    // Nothing to do when the model's row is already current and selected, or when there is no row
    // for it and no current item either.
    if (item == currentItem() && (!item || item->isSelected()))
        return;
    // While set, takeSelection does not write this change back to the model.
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
    // Rows are marked again even for changes that came from the model, but only the user's changes
    // go back to it.
    if (m_syncing)
        return;
    const QList<QTreeWidgetItem *> chosen = selectedItems();
    // An empty selection leaves the model's selection as it is.
    if (!chosen.isEmpty())
        m_model.setSelection(tag(chosen.first()));
}

void Sidebar::markSelectedRows()
{
    const auto selected = isEmphasized() ? SidebarLabel::Highlight::Emphasized : SidebarLabel::Highlight::Muted;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (auto *row = qobject_cast<SidebarLabel *>(itemWidget(*it, 0)))
            row->setHighlight((*it)->isSelected() ? selected : SidebarLabel::Highlight::None);
    }
    // The delegate's highlight depends on the same emphasis, so the viewport repaints as well.
    viewport()->update();
}
