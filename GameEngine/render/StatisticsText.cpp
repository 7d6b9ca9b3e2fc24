/*
 * Keeps the engine's default font and a frame-rate image alive while the video device is open.
 * DeviceOpened makes both and registers a pacer listener that reprints the image from each
 * statistics report. DeviceClosing removes the listener before releasing the font and image, so
 * the pacer does not call into them once they are gone. The destructor runs DeviceClosing too.
 */
#include "render/StatisticsText.h"

#include <cstdio>

namespace tavn {

StatisticsText::StatisticsText(const ImageContext& context, FontLibrary& fonts, FramePacer& pacer)
    : context_(context), fonts_(fonts), pacer_(pacer) {}

StatisticsText::~StatisticsText() { DeviceClosing(); }

void StatisticsText::DeviceOpened() {
    const bool deviceAntiAliases = context_.device != nullptr && context_.device->AntiAliasInEffect();
    font_ = std::make_unique<CText2D>(context_, fonts_, deviceAntiAliases);
    font_->SetTrueTypeFont(nullptr, kDefaultFontSize);
    image_ = std::make_unique<CImage2D>(context_);
    image_->alignX = AlignLeft;
    image_->alignY = AlignTop;
    image_->x = 0;
    image_->y = 0;
    pacer_.SetStatisticsListener([this](const FrameStatistics& statistics) {
        font_->PrintToImage(*image_, "%s", Describe(statistics).c_str());
    });
}

void StatisticsText::DeviceClosing() {
    pacer_.SetStatisticsListener(nullptr);
    image_.reset();
    font_.reset();
}

std::string StatisticsText::Describe(const FrameStatistics& statistics) {
    // Integer mean that guards against zero seconds. Example: a total of 300 over 5 seconds gives
    // 60.
    const int32_t mean = statistics.seconds > 0 ? statistics.total / statistics.seconds : 0;
    char text[96];
    // snprintf truncates rather than overflowing if the text ever exceeds 96 bytes.
    std::snprintf(text, sizeof text, "%d fps (best %d, mean %d)", statistics.current, statistics.best, mean);
    return text;
}

}  // namespace tavn
