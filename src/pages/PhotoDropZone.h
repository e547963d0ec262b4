#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QPushButton;

// The dashed area that takes dropped photos, with a button that opens a panel for them. It hands
// on the dropped files whose extension is a photo's, in drop order; other files and folders are
// left out.
class PhotoDropZone : public QWidget
{
    Q_OBJECT

public:
    explicit PhotoDropZone(QWidget *parent = nullptr);

    bool isDropping() const { return m_dropping; }
    QPushButton *chooseButton() const { return m_choose; }

    // The photos among dropped files, in their order.
    static QList<QUrl> photos(const QList<QUrl> &dropped);

Q_SIGNALS:
    void dropped(const QList<QUrl> &photos);
    void choose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDropping(bool dropping);

    QPushButton *m_choose;
    bool m_dropping = false;
};
