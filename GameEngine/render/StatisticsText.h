// The engine's default font ("Arial" at 10 pixels) and the frame-rate text the frame loop
// refreshes once a second. Both live as long as the video device; the text is an image any
// screen may put on a display layer.
#pragma once

#include "core/DeviceCompanion.h"
#include "core/FramePacer.h"
#include "render/CText2D.h"

#include <memory>
#include <string>

namespace tavn {

class StatisticsText final : public DeviceCompanion {
public:
    static constexpr int kDefaultFontSize = 10;

    StatisticsText(const ImageContext& context, FontLibrary& fonts, FramePacer& pacer);
    ~StatisticsText() override;
    StatisticsText(const StatisticsText&) = delete;
    StatisticsText& operator=(const StatisticsText&) = delete;

    void DeviceOpened() override;   // makes the font and the text image, and listens to the frame rate
    void DeviceClosing() override;  // stops listening and releases them

    CText2D* DefaultFont() { return font_.get(); }  // none while no device is open
    CImage2D* Image() { return image_.get(); }      // none while no device is open

    // The statistics as the text shows them.
    static std::string Describe(const FrameStatistics& statistics);

private:
    ImageContext context_;             // the device the image lives on
    FontLibrary& fonts_;               // where the default font comes from
    FramePacer& pacer_;                // tells the statistics once a second
    std::unique_ptr<CText2D> font_;    // the default font
    std::unique_ptr<CImage2D> image_;  // the frame-rate text
};

}  // namespace tavn
