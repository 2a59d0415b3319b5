#include "app/web/web_loop.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "app/game_session.h"

namespace app {
namespace {

std::unique_ptr<GameSession>& Session() {
  static std::unique_ptr<GameSession> session;
  return session;
}

void OneFrame() {
  std::unique_ptr<GameSession>& session = Session();
  if (session->Frame()) {
    return;
  }
  emscripten_cancel_main_loop();
  const int exitCode = session->Stop();
  session.reset();
  emscripten_force_exit(exitCode);
}

}  // namespace

int StartWebGame(const char* argv0, const CommonOptions& common,
                 const std::vector<std::string>& args) {
  int exitCode = 0;
  Session() = GameSession::Start(argv0, common, args, exitCode);
  if (!Session()) {
    return exitCode;
  }
  // 0 frames a second: the browser's own frame rate. main returns; the runtime stays.
  emscripten_set_main_loop(OneFrame, 0, 0);
  if (Session()->Headless()) {
    // No window to show the frames in (node): each frame follows the last at once.
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  }
  return 0;
}

}  // namespace app

/// The page's hooks: a hidden page holds the game still; before the page may be closed the
/// save is written out.
extern "C" EMSCRIPTEN_KEEPALIVE void scrapline_set_paused(int paused) {
  if (app::Session()) {
    app::Session()->SetPaused(paused != 0);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void scrapline_flush() {
  if (app::Session()) {
    app::Session()->Flush();
  }
}
