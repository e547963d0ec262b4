#pragma once

#include "widgets/Theme.h"

// The fixed colour of each page of the detail pane; controls that lead to a page reuse its colour.
// Which page wears which colour is the page registry's.
namespace PageTint {

inline constexpr Theme::Color cleanUp = Theme::Color::Blue;
inline constexpr Theme::Color quickClean = Theme::Color::Orange;
inline constexpr Theme::Color leftovers = Theme::Color::Brown;
inline constexpr Theme::Color removeApp = Theme::Color::Red;
inline constexpr Theme::Color wifi = Theme::Color::Teal;
inline constexpr Theme::Color addresses = Theme::Color::Cyan;
inline constexpr Theme::Color byHand = Theme::Color::Green;
inline constexpr Theme::Color schedule = Theme::Color::Indigo;
inline constexpr Theme::Color search = Theme::Color::Purple;
inline constexpr Theme::Color privacy = Theme::Color::Pink;
inline constexpr Theme::Color photoLocations = Theme::Color::Mint;
inline constexpr Theme::Color handOver = Theme::Color::Orange;
// Every report-section page.
inline constexpr Theme::Color audit = Theme::Color::Gray;

} // namespace PageTint
