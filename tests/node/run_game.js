// Runs the web build's game under node, on a save file of the host's, as the page runs it in a
// browser: the save lives in the module's own file system, copied in before the start (through
// the page's own save glue) and out when the game exits.
// usage: node --no-experimental-fetch run_game.js GAME_JS SAVE_IN|- SAVE_OUT [--file HOST=PATH]... -- ARGS...
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [gameJs, saveIn, saveOut, ...rest] = process.argv.slice(2);
const SAVE = '/save/scrapline.db';
const files = [];
let i = 0;
for (; i < rest.length && rest[i] !== '--'; i += 2) {
  if (rest[i] !== '--file') {
    throw new Error('unexpected ' + rest[i]);
  }
  const [host, inside] = rest[i + 1].split('=');
  files.push([host, inside]);
}
const args = rest.slice(i + 1);

const gameDir = path.dirname(path.resolve(gameJs));
global.Module = {
  arguments: ['--save', SAVE].concat(args),
  locateFile: (name) => path.join(gameDir, name),
  // The page's save glue writes these once the save's folder is mounted.
  scraplineFiles: Object.fromEntries(
    (saveIn === '-' ? [] : [[SAVE, fs.readFileSync(saveIn)]]).concat(
      files.map(([host, inside]) => [inside, fs.readFileSync(host)])
    )
  ),
  // node has no IndexedDB: the save stays in the module's memory until it is copied out.
  printErr: (text) => {
    if (!/browser storage/.test(text)) {
      console.warn(text);
    }
  },
  onExit: (code) => {
    fs.writeFileSync(saveOut, global.Module.FS.readFile(SAVE));
    process.exitCode = code;
  },
};
// The module's own script expects to be the page's top-level script, with node's globals.
global.require = require;
global.__dirname = gameDir;
global.__filename = path.resolve(gameJs);
vm.runInThisContext(fs.readFileSync(gameJs, 'utf8'), { filename: gameJs });
