#pragma once

#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"
#include "widgets/FigureLabel.h"

#include <QAbstractButton>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A model over a private home and settings store, for the clean-up screens.
class CleanupUiFixture : public testing::Test
{
protected:
    // The audit after a clean-up reads this report: one section with one finding.
    CleanupUiFixture()
    {
        const QString path = work.filePath(QStringLiteral("mac-cairn-watch.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(printf '%s\n' '{"t":"meta","date":"2025-03-14 09:26","macos":"14.4","user":"ann"}'
printf '%s\n' '{"t":"section","title":"Files"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":false}'
)");
        file.close();
        AuditRunner::setScriptOverride(path);
    }
    ~CleanupUiFixture() override { AuditRunner::setScriptOverride({}); }

    // Until no clean-up or audit runs.
    bool waitForIdle()
    {
        return waitFor([this] { return !model.isCleaning() && !model.isRunning(); });
    }

    static Finding finding(const QString &label, const std::optional<QString> &path = std::nullopt)
    {
        Finding one;
        one.id = QUuid::createUuid();
        one.label = label;
        one.value = QStringLiteral("1 item");
        one.path = path;
        return one;
    }
    // Two plans (a cache and a secure-site list) and one guide (Firefox history).
    QList<ReportSection> firefoxReport() const
    {
        ReportSection firefox;
        firefox.title = QStringLiteral("Firefox");
        firefox.findings = {finding(QStringLiteral("Firefox cache"), home.path(QStringLiteral("Library/Caches/Firefox"))),
                            finding(QStringLiteral("Firefox (default) secure-site list"),
                                    home.path(QStringLiteral("ff/SiteSecurityServiceState.txt"))),
                            finding(QStringLiteral("Firefox (default) history"))};
        return {firefox};
    }

    // Whether some visible label or button under `root` reads exactly `text`.
    static bool shows(const QWidget *root, const QString &text)
    {
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root->window()) && label->text() == text)
                return true;
        }
        return button(root, text) != nullptr;
    }
    // Whether some visible figure under `root` reads exactly `text`, its digits of equal width.
    static bool showsFigure(const QWidget *root, const QString &text)
    {
        const auto figures = root->findChildren<FigureLabel *>();
        return std::any_of(figures.cbegin(), figures.cend(), [&](const FigureLabel *figure) {
            return figure->isVisibleTo(root->window()) && figure->text() == text;
        });
    }
    // The visible button titled `text`; null when there is none.
    static QAbstractButton *button(const QWidget *root, const QString &text)
    {
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(root->window()) && button->text() == text)
                return button;
        }
        return nullptr;
    }

    TempHome home;
    QTemporaryDir work;
    Defaults defaults{std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
};
