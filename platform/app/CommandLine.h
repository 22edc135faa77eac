// The program's command-line switches, the platform's own (the game adds none):
//
//   --headless           no window, no sound device: the virtual clock and the screen in memory
//   --frames N           end after N displayed frames (without it the program runs until it ends
//                        itself, also headless)
//   --screenshot FILE    write the screen as a PNG after the last frame
//   --screenshot FILE@N  ... after frame N instead (1 = the first); the switch may be repeated
//   --input FILE         scripted input (the format: InputScript.h)
//   --audio-out FILE     headless: everything the mixer played, as a 44100-Hz stereo WAV file
//   --windowed           start in a window
//   --fullscreen         start on the whole screen
//   --root DIR           the installation folder, the working directory after Init
//
// "--switch=value" is accepted as well as "--switch value". Of --windowed and --fullscreen the last
// one counts.
#pragma once
#include <string>
#include <vector>

namespace Sexy {

class CommandLine {
public:
    struct Screenshot {
        std::string mFile;
        int mFrame = 0;              // 0: after the last frame
    };

    // Reads the arguments after the program's name; false with a message on an unknown switch or
    // a missing or bad value. The fields keep what was read before the fault.
    bool Parse(const std::vector<std::string>& args, std::string& error);

    bool mHeadless = false;
    int mFrames = 0;                 // 0: no limit
    std::vector<Screenshot> mScreenshots;
    std::string mInputFile;
    std::string mAudioOut;
    int mWindowed = -1;              // -1 not given, 0 full screen, 1 windowed
    std::string mRoot;
};

} // namespace Sexy
