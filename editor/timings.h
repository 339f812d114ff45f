#pragma once

// The controller's timing rules, in milliseconds; users feel each of them.
namespace brelo {

inline constexpr int kCommitIntervalMs = 350;  // quiet time before an edit becomes an undo step
inline constexpr int kToastMs = 2200;          // how long a toast stays
inline constexpr int kBannerMs = 4000;         // how long the "applied" banner stays
inline constexpr int kDetailDelayMs = 180;     // stillness before a detail patch renders
inline constexpr int kLookThumbFirstMs = 120;  // first look thumbnail after activation
inline constexpr int kLookThumbStepMs = 30;    // between look thumbnails
inline constexpr int kEqualizeDelayMs = 350;   // equalize recompute, after the cleared curve commits
inline constexpr int kExportPauseMs = 60;      // lets the exporting overlay show first

} // namespace brelo
