/*
 * Ties the window's first appearance to the launch sequence and turns three model fields into
 * sheets over the window. Each change to the welcome, access-setup or cleanup-review field reruns
 * presentSheets. It opens a sheet when its field asks for one and none is shown, and closes it
 * when the field drops. Nothing is presented while the window is hidden, so windowShown catches up
 * on requests made in the meantime. Each sheet's finished handler clears its QPointer, schedules
 * its deletion and resets the model's field, which keeps field and sheet in step.
 */
#include "window/MainWindowLifeCycle.h"

#include "window/LaunchSequence.h"
#include "sheets/SplashView.h"
#include "model/AuditModel.h"

#include <QWidget>

MainWindowLifeCycle::MainWindowLifeCycle(QWidget *window, AuditModel &model, Defaults &defaults, Options options)
    : QObject(window), m_window(window), m_model(model), m_options(std::move(options)),
      m_launch(new LaunchSequence(window, defaults, m_options.clock, m_options.timing))
{
    // The launch sequence only sets the model's field; the sheet itself comes through
    // presentSheets like any other request.
    connect(m_launch, &LaunchSequence::welcomeRequested, this, [this] { m_model.setShowWelcome(true); });
    connect(&m_model, &AuditModel::showWelcomeChanged, this, &MainWindowLifeCycle::presentSheets);
    connect(&m_model, &AuditModel::showAccessSetupChanged, this, &MainWindowLifeCycle::presentSheets);
    connect(&m_model, &AuditModel::cleanupReviewChanged, this, &MainWindowLifeCycle::presentSheets);
}

void MainWindowLifeCycle::windowShown()
{
    m_launch->windowShown();
    // Demo mode leaves old backups in place.
    if (!m_model.demo())
        m_model.removeOldBackups();
    // A sheet asked for while the window was closed shows now.
    presentSheets();
}

void MainWindowLifeCycle::presentSheets()
{
    if (!m_window->isVisible())
        return;
    // On dismissal the launch sequence hears of it before the field is cleared.
    present(m_welcome, m_model.showWelcome(), [this] {
        auto *sheet = new WelcomeView(m_window);
        connect(sheet, &WelcomeView::runFirstAuditRequested, &m_model, &AuditModel::start);
        return sheet;
    }, [this] {
        m_launch->welcomeDismissed();
        m_model.setShowWelcome(false);
    });
    present(m_access, m_model.showAccessSetup(), [this] {
        auto *sheet = m_options.accessProbe
            ? new FullDiskAccessSetupView(m_options.accessProbe, m_options.accessTiming, m_window)
            : new FullDiskAccessSetupView(m_window);
        connect(sheet, &FullDiskAccessSetupView::startAuditRequested, &m_model, &AuditModel::start);
        return sheet;
    }, [this] { m_model.setShowAccessSetup(false); });
    presentReview();
}

void MainWindowLifeCycle::presentReview()
{
    const std::optional<CleanupReview> &review = m_model.cleanupReview();
    // A shown sheet whose review id no longer matches the model's is torn down here. Disconnecting
    // it first stops its finished handler, so this path alone clears the pointer, closes it and
    // deletes it.
    if (m_review && (!review || review->id != m_review->review().id)) {
        // Closed for a newer review or none: the model's field is left as it is now.
        CleanupReviewView *old = m_review;
        m_review.clear();
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    // Either no review is wanted, or the matching sheet already shows.
    if (!review || m_review)
        return;
    auto *sheet = new CleanupReviewView(m_model, *review, m_window);
    m_review = sheet;
    // The id is copied so the handler can tell, once the model has moved on, whether the review it
    // showed is still the model's.
    const QUuid id = review->id;
    // However it closes, the review it showed is over; a newer review is left alone.
    connect(sheet, &QDialog::finished, this, [this, sheet, id] {
        if (m_review == sheet)
            m_review.clear();
        sheet->deleteLater();
        if (m_model.cleanupReview() && m_model.cleanupReview()->id == id)
            m_model.setCleanupReview(std::nullopt);
    });
    sheet->open();
}

template<typename Sheet, typename Make, typename Dismissed>
void MainWindowLifeCycle::present(QPointer<Sheet> &shown, bool wanted, Make make, Dismissed dismissed)
{
    // The captured reference is to a member pointer, so it stays valid for as long as this object,
    // which the window parents.
    if (wanted && !shown) {
        Sheet *sheet = make();
        shown = sheet;
        // However it closes, the sheet goes and its field is cleared; a later request makes a new one.
        connect(sheet, &QDialog::finished, this, [&shown, sheet, dismissed] {
            shown.clear();
            sheet->deleteLater();
            dismissed();
        });
        sheet->open();
    } else if (!wanted && shown) {
        // Closing goes through the dialog's finished path above, which clears the pointer and runs
        // dismissed.
        shown->close();
    }
}
