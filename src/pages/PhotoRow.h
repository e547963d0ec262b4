#pragma once

#include "tools/LocatedPhoto.h"

#include <QWidget>

class ElidedLabel;
class LinkButton;
class QCheckBox;
class FigureLabel;
class QLabel;

// One located photo in the list: its tick, file name and folder, the date it was taken, and
// buttons that show its place on the map and the file in the file manager.
class PhotoRow : public QWidget
{
    Q_OBJECT

public:
    PhotoRow(const LocatedPhoto &photo, const QString &homePrefix, QWidget *parent = nullptr);

    const LocatedPhoto &photo() const { return m_photo; }
    void setTicked(bool ticked);
    bool isTicked() const;

    // "33.857° S, 151.215° E": three decimals whatever the locale.
    static QString coordinates(const LocatedPhoto &photo);
    // The parent folder with the home prefix taken out.
    static QString folder(const LocatedPhoto &photo, const QString &homePrefix);

    QCheckBox *box() const { return m_box; }
    FigureLabel *date() const { return m_date; }
    LinkButton *mapButton() const { return m_map; }
    LinkButton *finderButton() const { return m_finder; }
    ElidedLabel *folderLabel() const { return m_folder; }

Q_SIGNALS:
    void toggled(const QString &id, bool ticked);

protected:
    // The name and folder are the tick box's label: a click on them ticks too.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LocatedPhoto m_photo;
    QCheckBox *m_box;
    ElidedLabel *m_name;
    ElidedLabel *m_folder;
    FigureLabel *m_date = nullptr;
    LinkButton *m_map;
    LinkButton *m_finder;
};
