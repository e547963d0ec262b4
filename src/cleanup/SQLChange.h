#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One SQL text and the tables it needs; it applies (or counts) only when all of them exist.
struct SQLChange
{
    QString sql{};
    QStringList tables{};

    friend bool operator==(const SQLChange &, const SQLChange &) = default;
};
