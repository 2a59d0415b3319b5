#pragma once

#include <functional>

namespace engine {

// In a browser the program's files live in the page's memory: they reach the browser's
// persistent storage only when the page copies them there, and the page may be closed at
// any moment after it is hidden. On the desktop files go straight to the disk and both calls
// below do nothing.

/// Asks the page to copy the files written so far to the browser's storage soon (the page
/// joins the requests of a few frames into one copy). Call after a commit to the save.
void PersistFileWrites();

/// `handler` runs when the page is hidden or being closed, just before the page copies the
/// files out: the place to write what is still held in memory. Replaces the handler before;
/// an empty function clears it.
void SetPageHiddenHandler(std::function<void()> handler);

/// Runs the page-hidden handler as the page does (tests on the desktop, where no page calls
/// it). Does nothing without a handler.
void RunPageHiddenHandler();

}  // namespace engine
