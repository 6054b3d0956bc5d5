#pragma once

// Text ids of the eligibility requests and answers (Obec.rc).
namespace obectext {
constexpr int kClearing = 4460;
constexpr int kInitializing = 4461;
constexpr int kInitDone = 4462;
constexpr int kInitDoneTitle = 4463;
constexpr int kRecheckQuestion = 4464;
constexpr int kRecheckTitle = 4465;
constexpr int kInvalidQuestion = 4466;
constexpr int kAnswersTitle = 4467;
}  // namespace obectext
