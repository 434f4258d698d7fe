/*
 * Defines the banner and interstitial choices; Both (3) equals SimpleBanner (1) and SqaureBanner
 * (2) combined.
 */
#pragma once

namespace NorvaneMediation {

enum class BannerType { NONE = 0, SimpleBanner = 1, SqaureBanner = 2, Both = 3 };
enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };
enum class InterstitialType { Admob = 0, Mediation = 1 };

}  // namespace NorvaneMediation
