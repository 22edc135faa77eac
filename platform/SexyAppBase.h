// The application base: the settings the game writes before Init, Init and Start with the main
// loop, Shutdown, focus, the services the game calls (popup, deferred widget deletion, screen
// mode and 3D queries, video memory, cursors, volumes, samples, images) and the widget manager,
// sound manager and music interface it owns.
//
// The main loop (Start): the hook LoadResourcesInMainThread is called before the first Update;
// then, frame by frame: queued input is dispatched, the due 10-ms update steps run (every
// widget's Update; the hook is called right after the first step of the frame; at most 10 steps
// are caught up), one UpdateF(1000 / (10 x refresh rate)) when mSmoothUpdates is set, the dirty
// widgets are drawn and presented; after every frame that ran a step the hook is called again and
// the widgets handed to SafeDeleteWidget are deleted. Shutdown ends the loop after the current pass.
#pragma once
#include <string>

#include "platform/ButtonListener.h"
#include "platform/DialogListener.h"

namespace Sexy {

class WidgetManager;
class Widget;
class SoundManager;
class MusicInterface;
class MemoryImage;
class Image;

class SexyAppBase : public ButtonListener, public DialogListener {
public:
    SexyAppBase();
    ~SexyAppBase() override;

    // Settings the application writes before Init.
    std::string mProdName;
    std::string mProductVersion;
    std::string mRegKey;
    std::string mTitle;                // the window title, 8-bit text of the current code page
    int mWidth = 640;
    int mHeight = 480;
    int mFullscreenBits = 32;
    bool mDebugKeysEnabled = false;
    bool mAutoEnable3D = false;
    bool mSmoothUpdates = false;       // UpdateF once per displayed frame
    bool mAllowExtendedChars = false;  // edit widgets accept 32-255 instead of 32-126
    bool mIsWindowed = true;
    bool mForceFullscreen = false;     // set at Init when the window would not fit on the desktop

    WidgetManager* mWidgetManager = nullptr;
    SoundManager* mSoundManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;
};

} // namespace Sexy
