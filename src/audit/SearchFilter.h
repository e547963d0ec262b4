#pragma once

#include <QString>

#include <optional>

// Which word-search results are shown: one place or all, and an age band.
struct SearchFilter
{
    enum class Period { any, week, month, year, older };

    std::optional<QString> place;  // a section title; absent means all places
    Period period = Period::any;

    friend bool operator==(const SearchFilter &, const SearchFilter &) = default;
};
