#pragma once

#include <QWidget>

class BannerRow;
class ClampedLabel;
class LinkButton;
class QLabel;
class QProgressBar;
class QPushButton;
class Updater;

// What the self-updater has to say: a newer release with its install button and then the
// download's progress, or the answer of a manual check. Takes no space when there is nothing.
class UpdateBanner : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { Nothing, Release, Message };

    explicit UpdateBanner(Updater &updater, QWidget *parent = nullptr);

    static Shown shown(const Updater &updater);
    Shown current() const { return m_current; }

    QLabel *releaseTitle() const { return m_title; }
    // The failure or the install's step, when there is one.
    QLabel *releaseDetail() const { return m_detail; }
    // Otherwise the release notes, cut after two lines.
    ClampedLabel *releaseNotes() const { return m_notes; }
    LinkButton *downloadLink() const { return m_download; }
    QPushButton *installButton() const { return m_install; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *messageText() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

private:
    void refresh();

    Updater &m_updater;
    Shown m_current = Shown::Nothing;
    BannerRow *m_releaseRow;
    QLabel *m_title;
    QLabel *m_detail;
    ClampedLabel *m_notes;
    LinkButton *m_download;
    QPushButton *m_install;
    QProgressBar *m_progress;
    BannerRow *m_messageRow;
    QLabel *m_message;
    QPushButton *m_ok;
};
