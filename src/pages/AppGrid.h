#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QGridLayout;

// The installed apps as a grid of cells, each the app's icon and name; as many columns of at
// least 220 points as fit. A click on a cell chooses its app.
class AppGrid : public QWidget
{
    Q_OBJECT
public:
    explicit AppGrid(QWidget *parent = nullptr);

    void setApps(const QList<QUrl> &apps);
    const QList<QUrl> &apps() const { return m_apps; }
    int columns() const { return m_columns; }

Q_SIGNALS:
    void chosen(const QUrl &app);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(int columns);
    static int columnsFor(int width);

    QList<QUrl> m_apps;
    QList<QWidget *> m_cells;
    QGridLayout *m_layout;
    int m_columns = 1;
};
