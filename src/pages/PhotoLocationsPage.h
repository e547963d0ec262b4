#pragma once

#include "widgets/ScrollPage.h"

class AuditModel;
class Card;
class PhotoDropZone;
class PhotoList;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class SymbolLabel;

// The Photo Locations page: the photos in the everyday folders that say where they were taken,
// copies of them without the location, and a drop zone that makes such copies of any photo.
class PhotoLocationsPage : public ScrollPage
{
    Q_OBJECT

public:
    explicit PhotoLocationsPage(AuditModel &model, QWidget *parent = nullptr);

    AuditModel &model() const { return m_model; }

    PhotoDropZone *dropZone() const { return m_dropZone; }
    Card *banner() const { return m_banner; }
    SymbolLabel *bannerLabel() const { return m_bannerLabel; }
    QWidget *searching() const { return m_searching; }
    QWidget *noneFound() const { return m_noneFound; }
    QPushButton *noneFoundLookAgain() const { return m_noneLookAgain; }
    PhotoList *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshBanner();
    void refreshPhotos();
    void choosePhotos();

    AuditModel &m_model;
    PhotoDropZone *m_dropZone;
    QWidget *m_bannerSlot;
    Card *m_banner;
    SymbolLabel *m_bannerLabel;
    QGraphicsOpacityEffect *m_bannerOpacity;
    bool m_bannerShown = false;
    QWidget *m_searching;
    QWidget *m_noneFound;
    QPushButton *m_noneLookAgain;
    PhotoList *m_list;
};
