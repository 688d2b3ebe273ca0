#pragma once

#include "game/ads/helpoffers/HelpfullAdsManager.h"

namespace fakes {

// A help-offer manager that answers at once, holds the answer until told, or never answers.
class AnsweringHelpOffers : public DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsManager {
  public:
    enum class Mode { Now, Later, Never };
    Mode mode = Mode::Now;
    bool answerNow = true;
    int offers = 0;
    DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType lastType{};

    void OfferAssistance(DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType helpType,
                         HelpCallback callback) override {
        ++offers;
        lastType = helpType;
        if (mode == Mode::Now) {
            if (callback) callback(answerNow);
        } else if (mode == Mode::Later) {
            held_ = std::move(callback);
        }
    }
    bool Holding() const { return static_cast<bool>(held_); }
    // Answers the held offer.
    void Release(bool accepted) {
        HelpCallback cb = std::move(held_);
        held_ = nullptr;
        if (cb) cb(accepted);
    }

  private:
    HelpCallback held_;
};

}  // namespace fakes
