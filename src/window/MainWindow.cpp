#include "window/MainWindow.h"

#include "window/DetailPane.h"
#include "window/MainToolbar.h"
#include "window/Sidebar.h"
#include "window/WindowText.h"
#include "pages/PageRegistry.h"
#include "model/AuditModel.h"
#include "updater/Updater.h"

#include <QSplitter>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize defaultSize{1120, 700};
constexpr QSize smallestSize{860, 540};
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
    m_splitter->setSizes({m_sidebar->wantedWidth(), defaultSize.width() - m_sidebar->wantedWidth()});
    setCentralWidget(m_splitter);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setUnifiedTitleAndToolBarOnMac(true);

    resize(defaultSize);
    setMinimumSize(smallestSize);
    setWindowTitle(WindowText::title(model.isRunning()));
    connect(&model, &AuditModel::isRunningChanged, this, &MainWindow::auditStartedOrEnded);
    connect(m_sidebar, &Sidebar::wantedWidthGrew, this, &MainWindow::widenSidebar);
}

void MainWindow::widenSidebar()
{
    // Only ever wider, so the detail pane does not jump back and forth while sections arrive.
    const QList<int> sizes = m_splitter->sizes();
    const int wanted = m_sidebar->wantedWidth();
    if (sizes.size() != 2 || sizes.at(0) >= wanted)
        return;
    m_splitter->setSizes({wanted, sizes.at(0) + sizes.at(1) - wanted});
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
