#include "window/MainWindow.h"

#include "window/DetailPane.h"
#include "window/MainToolbar.h"
#include "window/Sidebar.h"
#include "window/WindowText.h"
#include "pages/PageRegistry.h"
#include "model/AuditModel.h"
#include "updater/Updater.h"

#include <QResizeEvent>
#include <QSplitter>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize defaultSize{1120, 700};
constexpr QSize smallestSize{860, 540};
// The detail pane keeps this much of the window before the sidebar widens into it, so the
// smallest window's pages are never clipped: there the sidebar stays at its ideal width.
constexpr int detailRoom = smallestSize.width() - Sidebar::idealWidth;
} // namespace

MainWindow::MainWindow(AuditModel &model, QWidget *parent)
    : QMainWindow(parent), m_model(model), m_sidebar(new Sidebar(model)),
      m_detail(new DetailPane(model, Updater::shared())), m_toolbar(new MainToolbar(model)),
      m_splitter(new QSplitter(Qt::Horizontal))
{
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // A hairline between sidebar and content, as on a Mac, rather than a grip.
    m_splitter->setHandleWidth(1);
    QSplitterHandle *divider = m_splitter->handle(1);
    divider->setAutoFillBackground(true);
    divider->setBackgroundRole(QPalette::Mid);
    m_splitter->setSizes({m_sidebar->wantedWidth(), defaultSize.width() - m_sidebar->wantedWidth()});
    setCentralWidget(m_splitter);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setUnifiedTitleAndToolBarOnMac(true);

    // The smallest size is the content's, below the toolbar; the window adds the toolbar to it.
    m_splitter->setMinimumSize(smallestSize);
    resize(defaultSize);
    setWindowTitle(WindowText::title(model.isRunning()));
    connect(&model, &AuditModel::isRunningChanged, this, &MainWindow::auditStartedOrEnded);
    connect(m_sidebar, &Sidebar::wantedWidthGrew, this, &MainWindow::fitSidebar);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitSidebar();
}

void MainWindow::fitSidebar()
{
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2 || !isVisible())
        return;
    const int total = sizes.at(0) + sizes.at(1);
    const int most = std::max(Sidebar::idealWidth, total - detailRoom);
    // Wider for whole titles while there is room, narrower when the window leaves none; a width
    // the user chose in between stays.
    int width = sizes.at(0);
    if (width < m_sidebar->wantedWidth())
        width = std::min(m_sidebar->wantedWidth(), most);
    width = std::min(width, std::max(most, m_sidebar->minimumWidth()));
    if (width != sizes.at(0))
        m_splitter->setSizes({width, total - width});
}

void MainWindow::auditStartedOrEnded()
{
    const bool running = m_model.isRunning();
    setWindowTitle(WindowText::title(running));
    // A new report may lack the section shown, so an audit that starts shows the overview; a page
    // of its own stays.
    if (running && !PageRegistry::isPage(m_model.selection().value_or(QString())))
        m_model.setSelection(u"overview"_s);
}
