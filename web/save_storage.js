// Linked into the game's script (--pre-js): the save's folder lives in the browser's
// IndexedDB. Its files are read into memory before the game starts, and written back after
// the game commits to its save (Module.scraplinePersist, called from the engine) and when the
// page is hidden (Module.scraplinePersistNow, called from the page).
'use strict';

(function () {
  const SAVE_DIR = '/save';
  // Commits come a few times a second at most; one copy covers a batch of them.
  const PERSIST_DELAY_MS = 100;

  let inFlight = false;
  let again = false;
  let timer = null;
  let usable = true;

  function copyOut() {
    timer = null;
    if (!usable) {
      return;
    }
    if (inFlight) {
      again = true;
      return;
    }
    inFlight = true;
    FS.syncfs(false, (err) => {
      inFlight = false;
      if (err) {
        console.warn('the save could not be written to the browser storage: ' + err);
      }
      Module.scraplinePersistCount = (Module.scraplinePersistCount || 0) + 1;
      if (again) {
        again = false;
        copyOut();
      }
    });
  }

  Module.scraplinePersist = function () {
    if (timer === null) {
      timer = setTimeout(copyOut, PERSIST_DELAY_MS);
    }
  };

  Module.scraplinePersistNow = function () {
    if (timer !== null) {
      clearTimeout(timer);
    }
    copyOut();
  };

  function writeGivenFiles() {
    const files = Module.scraplineFiles || {};
    for (const path of Object.keys(files)) {
      FS.writeFile(path, files[path]);
    }
  }

  function storageFailed(err) {
    // Private windows and some browsers refuse IndexedDB: the game still runs, in memory.
    usable = false;
    console.warn('the browser storage cannot be read: ' + err);
    if (typeof Module.scraplineStorageFailed === 'function') {
      Module.scraplineStorageFailed(err);
    }
  }

  function mountSave() {
    FS.mkdir(SAVE_DIR);
    // Without IndexedDB at all (node, or a browser that hides it) IDBFS would abort the game.
    if (typeof indexedDB === 'undefined') {
      storageFailed('no IndexedDB');
      writeGivenFiles();
      return;
    }
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency('scrapline-save');
    FS.syncfs(true, (err) => {
      if (err) {
        storageFailed(err);
      }
      writeGivenFiles();
      removeRunDependency('scrapline-save');
    });
  }

  if (!Module.preRun) {
    Module.preRun = [];
  } else if (typeof Module.preRun === 'function') {
    Module.preRun = [Module.preRun];
  }
  Module.preRun.push(mountSave);
})();
