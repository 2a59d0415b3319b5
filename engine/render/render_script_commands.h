#pragma once

namespace engine {

class ScriptCommandTable;

/// Adds `stats` to a script: it logs what the last drawn frame cost (draw calls of the 3D
/// and UI passes, instances, triangles). Headless runs draw nothing and say so.
void RegisterRenderScriptCommands(ScriptCommandTable& commands);

}  // namespace engine
