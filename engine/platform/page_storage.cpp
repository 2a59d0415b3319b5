#include "engine/platform/page_storage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

std::function<void()>& PageHiddenHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void PersistFileWrites() {
#ifdef __EMSCRIPTEN__
  // The page's save glue copies the save's folder to IndexedDB.
  // No strict equality in here: the formatter splits "===" and EM_ASM passes its text on as
  // it stands.
  EM_ASM({
    if (Module.scraplinePersist) {
      Module.scraplinePersist();
    }
  });
#endif
}

void SetPageHiddenHandler(std::function<void()> handler) {
  PageHiddenHandler() = std::move(handler);
}

void RunPageHiddenHandler() {
  if (const std::function<void()>& handler = PageHiddenHandler()) {
    handler();
  }
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
/// Called by the page on visibilitychange (hidden) and pagehide.
extern "C" EMSCRIPTEN_KEEPALIVE void scrapline_page_hidden() {
  engine::RunPageHiddenHandler();
}
#endif
