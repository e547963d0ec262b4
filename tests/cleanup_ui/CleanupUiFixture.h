#pragma once

#include "fixtures/TempHome.h"
#include "model/AuditModel.h"
#include "platform/Defaults.h"

#include <QAbstractButton>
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
    // Whether some visible label or button under `root` reads exactly `text`.
    static bool shows(const QWidget *root, const QString &text)
    {
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root->window()) && label->text() == text)
                return true;
        }
        return button(root, text) != nullptr;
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
    AuditModel model{defaults};
};
