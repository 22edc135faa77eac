/*
 * Turns the argument list into the fields of CommandLine in one pass from left to right. A switch
 * written with '=' is split first, then matched by name, and two local helpers check that a value
 * is present or absent as the switch demands. The first fault ends the pass with a message, so
 * later switches are not read.
 */
#include "platform/app/CommandLine.h"

#include "platform/app/rt.h"

namespace Sexy {

namespace {

bool ToPositive(const std::string& text, int& value) {
    return rt::parse_int(text, value) && value >= 1;
}

} // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool has_value = false;
        size_t equals = name.find('=');
        // The split is at the first '=', so "--root=a=b" gives the value "a=b".
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            has_value = true;
        }
        auto take_value = [&]() {
            if (!has_value) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                // Moves the outer loop on as well, so the value is not read as a switch; whatever
                // follows is taken, even text starting with "--".
                value = args[++i];
            }
            if (value.empty()) {
                error = name + " needs a value";
                return false;
            }
            return true;
        };
        auto no_value = [&]() {
            if (has_value) {
                error = name + " takes no value";
                return false;
            }
            return true;
        };

        if (name == "--headless") {
            if (!no_value())
                return false;
            mHeadless = true;
        } else if (name == "--windowed" || name == "--fullscreen") {
            if (!no_value())
                return false;
            mWindowed = name == "--windowed" ? 1 : 0;
        } else if (name == "--frames") {
            if (!take_value())
                return false;
            if (!ToPositive(value, mFrames)) {
                error = "--frames needs a whole number of at least 1, not '" + value + "'";
                return false;
            }
        } else if (name == "--screenshot") {
            if (!take_value())
                return false;
            Screenshot shot;
            shot.mFile = value;
            // The last '@' counts: "a@b@12" is file "a@b" at frame 12, while "@5" has no file name
            // and fails. Without '@' mFrame stays 0.
            size_t at = value.rfind('@');
            if (at != std::string::npos) {
                if (!ToPositive(value.substr(at + 1), shot.mFrame) || at == 0) {
                    error = "--screenshot FILE@N needs a file and a frame number of at least 1, not '" + value + "'";
                    return false;
                }
                shot.mFile.resize(at);
            }
            mScreenshots.push_back(shot);
        } else if (name == "--input") {
            if (!take_value())
                return false;
            mInputFile = value;
        } else if (name == "--audio-out") {
            if (!take_value())
                return false;
            mAudioOut = value;
        } else if (name == "--root") {
            if (!take_value())
                return false;
            mRoot = value;
        } else {
            error = "unknown argument '" + args[i] + "' (known: --headless, --frames N, --screenshot FILE[@N], "
                    "--input FILE, --audio-out FILE, --windowed, --fullscreen, --root DIR)";
            return false;
        }
    }
    // Clears a message from an earlier call. The fields are not reset, so a second Parse on the
    // same object adds to them.
    error.clear();
    return true;
}

} // namespace Sexy
