// The console in a desktop window (SDL2): the pixel renderer's image of the screen model, as
// large as the window holds, centred with black around it and scaled sharp (sharp_scale.h),
// keys as the terminal gives them, the mouse's presses and wheel as mouse events at the cells
// under them, the tone as a square wave. Alt+Enter and F11 switch between the window and full
// screen at the desktop's size. The window opens at the first frame that shows something, so a
// run that only prints (the help) opens none. Closing the window, or another client destroying
// it, is input gone for good, as a terminal that went away: nothing more is shown or waited
// for. The window is kept within the size of the displays, whoever resizes it, and is never
// smaller than half the image.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/plain_text.h"
#include "platform/console/console.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/png_snapshots.h"
#include "platform/pixel/sharp_scale.h"
#include "platform/pixel/standard_font.h"
#include "platform/window/window_scale.h"
#include "platform/window/window_tone.h"
#include "platform/window/x11_watch.h"

namespace kalendici::platform {

// The desktop video drivers whose display the environment names: x11 for DISPLAY, wayland for
// WAYLAND_DISPLAY, comma-separated in that order; empty when it names none. Only these are
// asked for: left to itself SDL falls back to drivers that show nothing.
std::string desktop_video_drivers();

// The window's class (X11's WM_CLASS, Wayland's app id): the name of the program's desktop
// entry, whose StartupWMClass names it, so that docks and task bars put the window with it.
inline constexpr const char* kWindowClass = "kalendici";

class WindowConsole : public Console {
public:
    // Starts SDL's video on the first of `video_drivers` (comma-separated) that works; throws
    // WindowError when none does or none is given. A display that does not answer, at the
    // start or while the window opens, is reported to `report` and ends the process with
    // status 1 (see DisplayDeadline). SIGINT and SIGTERM are left to the process: SDL does
    // not turn them into a close that only a running event loop would see. The window takes
    // `icon` as its own where it has pixels.
    WindowConsole(std::shared_ptr<const StandardFont> font, const std::string& video_drivers, ErrorReport report,
                  RgbaImage icon = {});
    ~WindowConsole() override;

    // The window's SDL id; 0 while no window is open.
    std::uint32_t window_id() const;

protected:
    void show(const ScreenModel& screen) override;
    bool read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) override;
    Clock::time_point now() override { return Clock::now(); }
    void sleep_until(Clock::time_point when) override;
    void sound(double frequency, std::chrono::microseconds duration) override;
    void write_plain(std::string_view line_end, std::string_view text) override;

private:
    struct SdlVideo {
        SdlVideo(const std::string& video_drivers, const ErrorReport& report);
        ~SdlVideo();
        SdlVideo(const SdlVideo&) = delete;
        SdlVideo& operator=(const SdlVideo&) = delete;
    };
    struct Destroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    // Opens the window and shows `first` in it.
    void open_window(const ScreenModel& first);
    void set_icon();
    void draw(const ScreenModel& screen);
    // Shows the last drawn picture at the window's size as it is now.
    void present_frame();
    void switch_full_screen();
    // The mouse event at a point of the window, in its own coordinates.
    int mouse_event_at(mouse::Action action, int x, int y) const;
    // Puts the window back within the displays' size when another client made it larger: a
    // frame that size is more than the connection to the display can carry.
    void keep_within_displays();
    // Handles one event: keys are appended, the window repainted; false when it was closed.
    bool handle(const SDL_Event& event, std::deque<int>& keys);
    // Repaints and notes a close without taking any key out of SDL's queue.
    void handle_window_events();

    std::shared_ptr<const StandardFont> font_;
    ErrorReport report_;
    RgbaImage icon_;
    std::string video_drivers_;
    SdlVideo video_;
    X11Watch x11_;
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<SDL_Renderer, Destroy> renderer_;
    std::unique_ptr<SDL_Texture, Destroy> texture_;
    WindowTone tone_;
    PlainCharsetOnDemand plain_charset_;
    RgbaImage picture_;
    SharpScaler scaler_;
    std::uint64_t drawn_revision_ = 0;
    // Where the picture was last shown, in the renderer's pixels, and what the texture holds:
    // the picture of that revision at that size.
    PicturePlace shown_place_;
    PicturePlace texture_place_;
    std::uint64_t texture_revision_ = 0;
    // The window's place and size before it went to full screen, to go back to.
    SDL_Rect windowed_{};
    bool restore_windowed_ = false;
    bool closed_ = false;
    // The key press just read gave a key (Alt+x, Ctrl+1): the text it also types is not a key.
    bool text_is_of_key_press_ = false;
};

}  // namespace kalendici::platform
