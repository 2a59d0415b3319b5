#pragma once

namespace engine {

class ScriptCommandTable;

/// Adds the UI's script commands:
///   click NAME_OR_PATH   presses at the centre of that UI element on one frame and releases
///                        there on the next, through the UI event system (so whatever covers
///                        it takes the press instead). The name may contain spaces and may
///                        be a path "Parent/Child". The run stops with "FILE:LINE: click X:
///                        ..." when no object or several have that name, or the element is
///                        hidden, not interactable, or not on a screen canvas.
///   expect-text NAME_OR_PATH TEXT
///                        checks that the label of that object reads TEXT (the rest of the
///                        line); the run stops with a message saying what it reads instead.
void RegisterUiScriptCommands(ScriptCommandTable& commands);

}  // namespace engine
