// Told when the player moves a slider (SetValue from code tells nobody).
#pragma once

namespace Sexy {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void SliderValueChanged(int /*id*/, double /*value*/) {}   // value 0 to 1
};

} // namespace Sexy
