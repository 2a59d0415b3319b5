/*
 * Opens an SDL window with a GL context and turns SDL's event queue into window events for the
 * caller and pointer events for the game. Open builds up an Impl step by step and hands it to a
 * Window only when every step worked. PumpEvents then drains the queue once per call, converting
 * positions to drawable pixels with row 0 at the bottom. It also keeps the minimised and
 * mouse-held flags, so IsMinimised is only as fresh as the last pump.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/input/pointer.h"
#include "engine/platform/log.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool minimised = false;
  bool mouseHeld = false;

  // The context goes before the window it was made for. The null checks let a half-built Impl
  // clean up when Open fails partway.
  ~Impl() {
    if (context != nullptr) {
      SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    // Balances the SDL_InitSubSystem in Open, which has succeeded before an Impl is made.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Mouse positions come in window units, which on a high-DPI screen are larger than pixels, so
  // they are scaled by drawable size over window size. With a 540x960 window and a 1080x1920
  // drawable, (100, 0) becomes (200, 1919). A window of zero width or height uses scale 1 instead
  // of dividing by zero.
  glm::vec2 FromWindow(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    glm::ivec2 px;
    SDL_GL_GetDrawableSize(window, &px.x, &px.y);
    float sx = w > 0 ? static_cast<float>(px.x) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(px.y) / static_cast<float>(h) : 1.0f;
    // SDL counts rows from the top; the game counts from the bottom.
    return {static_cast<float>(x) * sx, static_cast<float>(px.y - 1) - static_cast<float>(y) * sy};
  }

  // SDL gives touches as fractions of the window, so the drawable size alone is enough. On a
  // 540x960 drawable, (0.5, 0.25) becomes (270, 720).
  glm::vec2 FromTouch(float nx, float ny) const {
    glm::ivec2 px;
    SDL_GL_GetDrawableSize(window, &px.x, &px.y);
    return {nx * static_cast<float>(px.x), (1.0f - ny) * static_cast<float>(px.y)};
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Touches arrive as touch events; the mouse events SDL would also make from them would
  // press the pointer twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL captures the mouse while a button is down, so a drag that leaves the window still reports
  // its moves and its release.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Made only after the video system started, so from here on any early return undoes the start
  // through the destructor of Impl.
  auto impl = std::make_unique<Impl>();
#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // GL attributes count only for windows and contexts made later, so they are all set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // High-DPI: the drawable has the screen's own pixels (a browser's devicePixelRatio), and
  // every position the game reads is in those pixels.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
  if (impl->window == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context == nullptr) {
    error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // A refused swap interval is not an error: the window still opens, and the message appears only
  // when vertical sync was asked for.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    LogInfo("window: no vertical sync; frames are paced by the clock");
  }
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Kept whole: one case per SDL event kind.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void Window::PumpEvents(std::vector<WindowEvent>& out, Pointer& pointer) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({WindowEventKind::Quit});
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Asks for the drawable size, because the numbers in the SDL event are in window
            // units.
            out.push_back({WindowEventKind::Resized, Size()});
            break;
          // A browser tab that is hidden counts as a minimised window: nobody sees it.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Minimising and hiding can both be reported for one change; the flag lets only the
            // first through, so Minimised and Restored alternate.
            if (impl_->minimised) {
              break;
            }
            impl_->minimised = true;
            out.push_back({WindowEventKind::Minimised});
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            // A window can also be shown or maximised without having been minimised, as when it
            // first opens; that gives no Restored event.
            if (impl_->minimised) {
              impl_->minimised = false;
              out.push_back({WindowEventKind::Restored});
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press whose release goes to another window would otherwise stay held.
            if (pointer.IsHeld() || impl_->mouseHeld) {
              pointer.CancelHeld();
            }
            // Cleared here so that the check after the loop does not cancel the same press a
            // second time.
            impl_->mouseHeld = false;
            out.push_back({WindowEventKind::FocusLost});
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({WindowEventKind::FocusGained});
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL made from a touch are dropped here as well, and only the left
        // button acts as the pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        impl_->mouseHeld = true;
        pointer.Queue({PointerEventKind::Down, impl_->FromWindow(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        impl_->mouseHeld = false;
        pointer.Queue({PointerEventKind::Up, impl_->FromWindow(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
          break;
        }
        // Moves are queued whether or not a button is held.
        pointer.Queue({PointerEventKind::Move, impl_->FromWindow(e.motion.x, e.motion.y)});
        break;
      case SDL_KEYDOWN:
        // Holding a key down gives one event, not a stream of them.
        if (e.key.repeat != 0) {
          break;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          out.push_back({WindowEventKind::Back});
        } else {
          out.push_back({WindowEventKind::KeyDown, {0, 0}, SDL_GetKeyName(e.key.keysym.sym)});
        }
        break;
      case SDL_FINGERDOWN:
        // The finger's id goes along with the event so that several touches can be told apart;
        // mouse events leave that field at its default.
        pointer.Queue({PointerEventKind::Down, impl_->FromTouch(e.tfinger.x, e.tfinger.y),
                       static_cast<std::int64_t>(e.tfinger.fingerId)});
        break;
      case SDL_FINGERMOTION:
        pointer.Queue({PointerEventKind::Move, impl_->FromTouch(e.tfinger.x, e.tfinger.y),
                       static_cast<std::int64_t>(e.tfinger.fingerId)});
        break;
      case SDL_FINGERUP:
        pointer.Queue({PointerEventKind::Up, impl_->FromTouch(e.tfinger.x, e.tfinger.y),
                       static_cast<std::int64_t>(e.tfinger.fingerId)});
        break;
      default:
        break;
    }
  }
  // Without mouse capture a release outside the window is never reported; the button state
  // says whether the drag is still going on.
  if (impl_->mouseHeld && (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0) {
    // This runs after the queue is empty, so a release that was waiting there has already been
    // passed on as an Up and is not turned into a cancel. Touches never set mouseHeld and are not
    // affected.
    impl_->mouseHeld = false;
    pointer.CancelHeld();
  }
}

glm::ivec2 Window::Size() const {
  glm::ivec2 px;
  SDL_GL_GetDrawableSize(impl_->window, &px.x, &px.y);
  return px;
}

bool Window::IsMinimised() const {
  return impl_->minimised;
}

void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
