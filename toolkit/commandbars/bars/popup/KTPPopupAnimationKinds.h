#pragma once
// The kinds CKTPPopupBar::GetAnimationKind answers with, as the options'
// nAnimationType names them (0 and 1 there mean "the system's" and "random"
// and are never answered).

namespace ktp_popup {

constexpr int kAnimationNone = 5;
constexpr int kAnimationFade = 4;
constexpr int kAnimationSlide = 3;
constexpr int kAnimationUnfold = 2;

}  // namespace ktp_popup
