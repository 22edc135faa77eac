// The SDL2 backend: a window of the logical size (or the desktop's whole screen scaled to it, with
// the mouse mapped back to logical pixels), Alt+Enter switching between the two, frames presented
// through a streaming texture with vsync, SDL colour cursors made from the game's images, the
// message box, the audio device feeding the mixer, and SDL's keys and text turned into Windows
// virtual-key codes and 8-bit characters of the current code page. Closing the window is Shutdown.
//
// The program's main calls UseSdlBackend() before Init; the core library never links SDL.
#pragma once
#include <cstdint>
#include <string>

#include "platform/backend/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace Sexy {

// Makes the SDL backend the program's backend, unless --headless is given.
void UseSdlBackend();

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* GetName() const override { return "SDL"; }
    uint32_t GetTickMs() override;
    bool OpenWindow(int width, int height, bool windowed, const std::string& title) override;
    void SetWindowTitle(const std::string& title) override;
    bool SetWindowed(bool windowed) override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(const MemoryImage& frame, bool changed) override;
    bool CaptureScreen(MemoryImage& out) override;
    bool OpenAudio(int rate, AudioRender render) override;
    void CloseAudio() override;
    void ShowMessageBox(const std::string& title, const std::string& text) override;
    void SetCursorImage(int cursor, const MemoryImage* image) override;
    void SetCustomCursorsEnabled(bool enabled) override;
    void SetCursor(int cursor) override;
    int GetRefreshRate() override;
    void GetDesktopSize(int& width, int& height) override;
    int GetVideoMemory() override { return 256 * 1024 * 1024; }
    bool Is3DSupported() override;
    bool Is3DRecommended() override { return Is3DSupported(); }

    // SDL's id of the window (0 before OpenWindow), for pushing events at it.
    uint32_t GetWindowId() const;
    // SDL's keyboard scancode as a Windows virtual-key code; 0 for keys the game cannot see.
    static int VirtualKeyOf(int scancode);

private:
    bool InitVideo();
    void ApplyCursor();
    void Pace();
    static void AudioCallback(void* self, uint8_t* stream, int length);

    bool mVideo = false;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    bool mAccelerated = false;
    bool mSwallowEnterUp = false;      // the release of the Enter of Alt+Enter
    uint32_t mLastPresent = 0;
    SDL_Cursor* mCustomCursors[4] = {nullptr, nullptr, nullptr, nullptr};
    SDL_Cursor* mSystemCursors[4] = {nullptr, nullptr, nullptr, nullptr};
    bool mCustomEnabled = false;
    int mCursor = 0;
    uint32_t mAudioDevice = 0;
    AudioRender mRender;
};

} // namespace Sexy
