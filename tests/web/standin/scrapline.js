// Stands in for the game's script in the page tests: starts at once, draws with WebGL 2 and
// records what the page hands it (its arguments, keys, the pause and save calls).
(function () {
  const M = window.Module;
  const gl = M.canvas.getContext('webgl2');
  const record = (window.standin = { arguments: M.arguments, keys: [], flushed: 0, paused: [], persisted: 0, frames: 0 });
  window.addEventListener('keydown', (e) => record.keys.push(e.key + ':' + e.keyCode));
  M._scrapline_flush = () => record.flushed++;
  M._scrapline_set_paused = (paused) => record.paused.push(paused);
  M.scraplinePersistNow = () => record.persisted++;
  function frame() {
    // The drawing buffer follows the canvas's size on screen times the pixel ratio.
    const w = Math.round(M.canvas.clientWidth * devicePixelRatio);
    const h = Math.round(M.canvas.clientHeight * devicePixelRatio);
    if (M.canvas.width !== w || M.canvas.height !== h) {
      M.canvas.width = w;
      M.canvas.height = h;
    }
    gl.viewport(0, 0, w, h);
    gl.clearColor(0.1, 0.6, 0.3, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    record.frames++;
    requestAnimationFrame(frame);
  }
  setTimeout(() => {
    M.onRuntimeInitialized();
    requestAnimationFrame(frame);
  }, 0);
})();
