#include "platform/window/window_console.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/console/wait_timeout.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/window/display_deadline.h"
#include "platform/window/window_error.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_scale.h"

namespace kalendici::platform {

namespace {

constexpr const char* kTitle = "Kalendici";
constexpr std::array<std::pair<const char*, const char*>, 2> kDisplayVariables{{
    {"DISPLAY", "x11"},
    {"WAYLAND_DISPLAY", "wayland"},
}};
// How often a pause looks at the window, to repaint it or to notice that it was closed.
constexpr std::chrono::milliseconds kPauseSlice{10};

[[noreturn]] void fail(Message what) { throw WindowError(message(what, {SDL_GetError()})); }

std::string silent_display(const std::string& video_drivers) {
    return message(Message::window_display_silent, {video_drivers, std::to_string(kDisplayPatience.count())});
}

// The area all displays cover together, as the desktop lays them out (with their usable areas,
// which the window's first size comes from: they lie within, unless a hint says otherwise).
SDL_Rect displays_area() {
    SDL_Rect area{0, 0, 0, 0};
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(index, &bounds) == 0) SDL_UnionRect(&area, &bounds, &area);
        if (SDL_GetDisplayUsableBounds(index, &bounds) == 0) SDL_UnionRect(&area, &bounds, &area);
    }
    return area;
}

bool next_event(std::optional<Console::Clock::time_point> until, SDL_Event& event) {
    const int timeout = wait_timeout_ms(until);
    if (timeout < 0) return SDL_WaitEvent(&event) != 0;
    if (timeout == 0) return SDL_PollEvent(&event) != 0;
    return SDL_WaitEventTimeout(&event, timeout) != 0;
}

}  // namespace

std::string desktop_video_drivers() {
    std::string drivers;
    for (const auto& [variable, driver] : kDisplayVariables) {
        const char* display = std::getenv(variable);
        if (display == nullptr || *display == '\0') continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

WindowConsole::SdlVideo::SdlVideo(const std::string& video_drivers, const ErrorReport& report) {
    if (video_drivers.empty()) throw WindowError(message(Message::window_without_display));
    // The user's own SDL_VIDEODRIVER must not bring back a driver that shows nothing.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, video_drivers.c_str(), SDL_HINT_OVERRIDE);
    // A reminder open on the desktop must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Where the software renderer is chosen, it draws into the window's own framebuffer (shared
    // memory on X11), not through an OpenGL texture: taking down that texture on a window that
    // another client destroyed, Mesa's software OpenGL fills a buffer of gigabytes first.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM end the program at once, wherever it waits, the table as it is: SDL's
    // handlers would only queue a quit, which a program waiting on a silent display never reads.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // The class is read from the environment when the window is made, by SDL 2 (the X11 and the
    // Wayland variable) and by SDL 3 under SDL 2's names (its hint). The user's own must not
    // part the window from its entry.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 1);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 1);
    SDL_SetHintWithPriority("SDL_APP_ID", kWindowClass, SDL_HINT_OVERRIDE);
    if (video_drivers.find("x11") != std::string::npos) take_x11_errors();
    int failed = 0;
    {
        const DisplayDeadline deadline(kDisplayPatience, silent_display(video_drivers), report);
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (failed != 0) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw WindowError(message(Message::window_display_failed, {video_drivers, error}));
    }
}

WindowConsole::SdlVideo::~SdlVideo() { SDL_Quit(); }

WindowConsole::WindowConsole(std::shared_ptr<const StandardFont> font, const std::string& video_drivers,
                             ErrorReport report, RgbaImage icon)
    : font_(std::move(font)),
      report_(std::move(report)),
      icon_(std::move(icon)),
      video_drivers_(video_drivers),
      video_(video_drivers, report_) {}

WindowConsole::~WindowConsole() = default;

std::uint32_t WindowConsole::window_id() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

void WindowConsole::open_window(const ScreenModel& first) {
    const DisplayDeadline deadline(kDisplayPatience, silent_display(video_drivers_), report_);
    SDL_Rect usable{0, 0, kImageWidth, kImageHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const WindowSize size = first_window_size(usable.w, usable.h);
    // Shown only once it holds the first frame, so that nothing else ever appears in it.
    window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) fail(Message::window_not_opened);
    set_icon();
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) fail(Message::window_not_drawn);
    // A window manager keeps the window within the displays; without one, present_frame does.
    const SDL_Rect area = displays_area();
    const WindowSize largest = largest_window_size(area.w, area.h);
    SDL_SetWindowMaximumSize(window_.get(), largest.width, largest.height);
    SDL_SetWindowMinimumSize(window_.get(), kSmallestWindow.width, kSmallestWindow.height);
    x11_.watch(window_.get());
    // Typed characters come as text, in the keyboard layout the desktop has.
    SDL_StartTextInput();
    draw(first);
}

void WindowConsole::set_icon() {
    if (icon_.pixels.empty()) return;
    // SDL copies the pixels: the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon_.pixels.data(), icon_.width, icon_.height, 32,
                                                              icon_.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;  // a window without its icon still shows everything
    SDL_SetWindowIcon(window_.get(), surface);
    SDL_FreeSurface(surface);
}

void WindowConsole::show(const ScreenModel& screen) {
    if (closed_) return;
    if (!window_) {
        // A run that never draws (the help, a failed start-up check) opens no window.
        if (screen.revision() == 0) return;
        open_window(screen);
    } else if (screen.revision() != drawn_revision_) {
        draw(screen);
    }
}

void WindowConsole::draw(const ScreenModel& screen) {
    picture_ = render_screen(screen, *font_);
    drawn_revision_ = screen.revision();
    present_frame();
    if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_HIDDEN) != 0) SDL_ShowWindow(window_.get());
}

void WindowConsole::present_frame() {
    keep_within_displays();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    shown_place_ = picture_place(width, height);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    if (shown_place_.width > 0 && shown_place_.height > 0) {
        // The picture is scaled here, pixel for pixel as it is shown: the renderer only copies it.
        if (!texture_ || !(texture_place_ == shown_place_) || texture_revision_ != drawn_revision_) {
            const bool new_texture =
                !texture_ || texture_place_.width != shown_place_.width || texture_place_.height != shown_place_.height;
            if (new_texture) {
                texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                 shown_place_.width, shown_place_.height));
                if (!texture_) fail(Message::window_not_drawn);
                SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            }
            // Only the rows that changed are scaled and sent again.
            const RgbaImage& scaled = scaler_.scale(picture_, shown_place_.width, shown_place_.height);
            const SharpScaler::ChangedRows rows =
                new_texture ? SharpScaler::ChangedRows{0, scaled.height} : scaler_.changed_rows();
            if (rows.end > rows.first) {
                const SDL_Rect band{0, rows.first, scaled.width, rows.end - rows.first};
                SDL_UpdateTexture(texture_.get(), &band,
                                  scaled.pixels.data() + static_cast<std::size_t>(rows.first * scaled.width) * 4,
                                  scaled.width * 4);
            }
            texture_place_ = shown_place_;
            texture_revision_ = drawn_revision_;
        }
        const SDL_Rect target{shown_place_.left, shown_place_.top, shown_place_.width, shown_place_.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
}

void WindowConsole::switch_full_screen() {
    SDL_Window* const window = window_.get();
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0) {
        if (!x11_.full_screen_possible()) return;
        // A window manager gives a maximised window its size back itself.
        restore_windowed_ = (flags & SDL_WINDOW_MAXIMIZED) == 0;
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        // Not every video driver, nor every desktop without a window manager, puts it back.
        if (restore_windowed_) {
            SDL_SetWindowSize(window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        }
    }
    present_frame();
}

int WindowConsole::mouse_event_at(mouse::Action action, int x, int y) const {
    // Events come in the window's coordinates, the picture lies in the renderer's pixels.
    int window_width = 0;
    int window_height = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &window_width, &window_height);
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    if (window_width > 0 && window_height > 0) {
        x = static_cast<int>(static_cast<long long>(x) * width / window_width);
        y = static_cast<int>(static_cast<long long>(y) * height / window_height);
    }
    const CellPlace cell = cell_at(shown_place_, x, y);
    return mouse::code({action, cell.row, cell.column});
}

void WindowConsole::keep_within_displays() {
    // Whatever the server did to the window so far (another client resizing it) is known to
    // SDL after this; the renderer asks the server for the size itself.
    x11_.sync();
    SDL_PumpEvents();
    const SDL_Rect area = displays_area();
    const WindowSize largest = largest_window_size(area.w, area.h);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    if (width > largest.width || height > largest.height)
        SDL_SetWindowSize(window_.get(), std::min(width, largest.width), std::min(height, largest.height));
}

bool WindowConsole::handle(const SDL_Event& event, std::deque<int>& keys) {
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_SYSWMEVENT: return !x11_.is_window_destroyed(event);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                present_frame();
            return true;
        case SDL_KEYDOWN: {
            if (switches_full_screen(event.key.keysym.sym, event.key.keysym.mod)) {
                // Held down, it switches once.
                if (event.key.repeat == 0) switch_full_screen();
                text_is_of_key_press_ = true;
                return true;
            }
            const auto key = key_for_key_press(event.key.keysym.sym, event.key.keysym.mod);
            text_is_of_key_press_ = key.has_value();
            if (key) keys.push_back(*key);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            // The press acts, as in the terminal; the other buttons do nothing.
            if (event.button.button == SDL_BUTTON_LEFT)
                keys.push_back(mouse_event_at(mouse::Action::press, event.button.x, event.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            const int code = mouse_event_at(notches > 0 ? mouse::Action::wheel_up : mouse::Action::wheel_down, x, y);
            for (int notch = 0; notch < std::abs(notches); ++notch) keys.push_back(code);
            return true;
        }
        case SDL_TEXTINPUT:
            if (!text_is_of_key_press_) append_typed_text_keys(event.text.text, keys);
            return true;
        default: return true;
    }
}

bool WindowConsole::read_input(std::optional<Clock::time_point> until, std::deque<int>& keys) {
    if (closed_) return false;
    if (!window_) {
        // Keys are the window's; before the first frame there is no window to type into.
        if (until && *until <= now()) return true;
        open_window(screen());
    }
    const std::size_t keys_before = keys.size();
    for (;;) {
        SDL_Event event;
        if (!next_event(until, event)) {
            if (!until || now() < *until) continue;
            return true;
        }
        do {
            if (!handle(event, keys) || x11_.errors_came()) {
                closed_ = true;
                return false;
            }
        } while (SDL_PollEvent(&event) != 0);
        if (keys.size() > keys_before) return true;
    }
}

void WindowConsole::handle_window_events() {
    SDL_PumpEvents();
    SDL_Event event;
    std::deque<int> no_keys;
    while (!closed_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) closed_ = true;
    while (!closed_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
        if (!handle(event, no_keys)) closed_ = true;
    while (!closed_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) > 0)
        if (!handle(event, no_keys)) closed_ = true;
    if (x11_.errors_came()) closed_ = true;
}

void WindowConsole::sleep_until(Clock::time_point when) {
    for (;;) {
        if (window_) handle_window_events();
        // Nobody is left to wait for once the window is closed.
        if (closed_ || now() >= when) return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now());
        SDL_Delay(static_cast<Uint32>(std::min(left, kPauseSlice).count()));
    }
}

void WindowConsole::sound(double frequency, std::chrono::microseconds duration) {
    if (!closed_) tone_.play(frequency, duration);
}

void WindowConsole::write_plain(std::string_view line_end, std::string_view text) {
    // Plain lines (the help, a start-up refusal) go to standard output, as on the terminal.
    write_plain_text(STDOUT_FILENO, plain_charset_.get(), line_end, text);
}

}  // namespace kalendici::platform
