// Unit tests under node read the same environment variables as on the desktop.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var key in process.env) {
    ENV[key] = process.env[key];
  }
});
