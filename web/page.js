// The page around the game: checks that the browser can run it, takes the save for this tab
// alone, loads the game, and connects the page's life (hidden, closed, back button, first
// touch) to it. The browser tests set window.scraplineTestHooks before this script runs.
'use strict';

(function () {
  const GAME_SCRIPT = 'scrapline.js';
  const SAVE_PATH = '/save/scrapline.db';
  const LOCK_NAME = 'scrapline-save';
  // A reload may still find the old page holding the save for a moment.
  const LOCK_WAIT_MS = 2500;
  const CHANNEL_ANSWER_MS = 400;

  const TEXTS = {
    loading: '불러오는 중…',
    noWebGL:
      '이 브라우저에서는 게임을 시작할 수 없습니다.\n' +
      'WebGL 2를 지원하는 최신 브라우저(Chrome, Safari, Firefox, 삼성 인터넷)로 열어 주세요.',
    noWasm:
      '이 브라우저에서는 게임을 시작할 수 없습니다.\n' +
      'WebAssembly를 지원하는 최신 브라우저로 열어 주세요.',
    inUse:
      '이 게임이 이미 다른 탭이나 창에서 열려 있습니다.\n' +
      '두 곳에서 같은 저장을 쓰면 진행이 사라질 수 있어 여기서는 시작하지 않습니다.\n' +
      '그 탭을 닫은 뒤 이 페이지를 다시 불러오세요.',
    noDownload:
      '게임 파일을 받지 못했습니다.\n인터넷에 연결된 뒤 이 페이지를 다시 불러오세요.',
    stopped:
      '게임이 멈췄습니다. 마지막으로 저장된 진행은 남아 있습니다.\n' +
      '이 페이지를 다시 불러오세요.',
    noStorage: '이 브라우저에 저장할 수 없어 이번 진행은 저장되지 않습니다.',
  };

  const hooks = window.scraplineTestHooks || {};
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');

  // What the tests (and a curious player's console) can read.
  const page = (window.scrapline = { state: 'loading', exitCode: null, message: '' });

  function say(text, kind) {
    noticeText.textContent = text;
    notice.className = kind || '';
    page.message = text;
  }

  function quiet() {
    notice.className = 'hidden';
  }

  function fail(text, state) {
    page.state = state || 'failed';
    say(text, 'error');
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // Holds the save for as long as this page lives: another tab is refused instead of
  // writing over this one's progress. Web Locks need a secure context; elsewhere the tabs ask
  // each other over a broadcast channel.
  function takeSave(onTaken, onRefused) {
    if (navigator.locks && navigator.locks.request) {
      const wait = new AbortController();
      const timer = setTimeout(() => wait.abort(), LOCK_WAIT_MS);
      navigator.locks
        .request(LOCK_NAME, { signal: wait.signal }, () => {
          clearTimeout(timer);
          onTaken();
          return new Promise(() => {});
        })
        .catch((e) => {
          if (e && e.name === 'AbortError') {
            onRefused();
          } else {
            console.warn('the save lock failed; starting without it', e);
            onTaken();
          }
        });
      return;
    }
    if (typeof BroadcastChannel !== 'function') {
      onTaken();
      return;
    }
    const channel = new BroadcastChannel(LOCK_NAME);
    let held = false;
    let refused = false;
    channel.onmessage = (event) => {
      if (event.data === 'who-holds' && held) {
        channel.postMessage('held');
      } else if (event.data === 'held' && !held) {
        refused = true;
      }
    };
    channel.postMessage('who-holds');
    setTimeout(() => {
      if (refused) {
        channel.close();
        onRefused();
      } else {
        held = true;
        onTaken();
      }
    }, CHANNEL_ANSWER_MS);
  }

  function askForPersistentStorage() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => console.log('persistent storage ' + (granted ? 'granted' : 'not granted')),
        () => {}
      );
    }
  }

  function registerServiceWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('service-worker.js').catch((e) => {
        console.warn('no offline copy: ' + e);
      });
    }
  }

  let running = false;

  // The game's own calls for the page (exported by the build); absent until it runs.
  function callGame(name, ...args) {
    if (!running || typeof Module['_' + name] !== 'function') {
      return;
    }
    try {
      Module['_' + name](...args);
    } catch (e) {
      console.warn(name + ' failed: ' + e);
    }
  }

  // Writes what the game holds to its save file and copies the save to the browser's storage:
  // the page may be closed or killed at any moment after it is hidden.
  function saveNow() {
    callGame('scrapline_flush');
    if (running && typeof Module.scraplinePersistNow === 'function') {
      Module.scraplinePersistNow();
    }
  }

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  function setSound(on) {
    const context = audioContext();
    if (!context) {
      return;
    }
    if (on && context.state === 'suspended') {
      context.resume().catch(() => {});
    } else if (!on && context.state === 'running') {
      context.suspend().catch(() => {});
    }
  }

  // The back gesture walks the page's history. One extra entry stands in front of the page
  // while playing: going back from it reaches the game as the back key (Escape), which
  // closes the topmost menu or pauses a battle. Browsers skip entries made without a touch,
  // so the entry is made again at the next touch.
  let backGuard = false;
  function guardBack() {
    if (!backGuard && running) {
      history.pushState({ scrapline: 'back' }, '');
      backGuard = true;
    }
  }

  function pressBack() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, {
        key: 'Escape',
        code: 'Escape',
        bubbles: true,
        cancelable: true,
      });
      Object.defineProperty(event, 'keyCode', { value: 27 });
      Object.defineProperty(event, 'which', { value: 27 });
      window.dispatchEvent(event);
    }
  }

  function connectPage() {
    document.addEventListener('visibilitychange', () => {
      // Hidden, the game stands still: a battle goes on where it was when the page comes back.
      const hidden = document.visibilityState === 'hidden';
      callGame('scrapline_set_paused', hidden ? 1 : 0);
      if (hidden) {
        saveNow();
      }
      setSound(!hidden);
    });
    window.addEventListener('pagehide', saveNow);
    window.addEventListener('popstate', () => {
      if (backGuard) {
        backGuard = false;
        pressBack();
      }
    });
    // Sound may start only after a touch; the touch also makes the back entry count.
    const firstTouch = () => {
      setSound(document.visibilityState !== 'hidden');
      guardBack();
    };
    for (const type of ['pointerdown', 'touchstart', 'keydown']) {
      window.addEventListener(type, firstTouch, { capture: true, passive: true });
    }
    // Keep the browser's own gestures (double-tap zoom, pinch, long press) off the game.
    document.addEventListener('gesturestart', (e) => e.preventDefault());
    document.addEventListener('dblclick', (e) => e.preventDefault());
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function loadGame() {
    page.state = 'starting';
    window.Module = {
      canvas: canvas,
      arguments: ['--save', SAVE_PATH].concat(hooks.arguments || []),
      // Files the game reads at start (the tests' scripts), written before it runs.
      scraplineFiles: hooks.files || {},
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: () => {
        running = true;
        page.state = 'running';
        quiet();
      },
      onExit: (code) => {
        running = false;
        page.exitCode = code;
        page.state = 'exited';
        if (code !== 0) {
          say(TEXTS.stopped, 'error');
        }
      },
      onAbort: () => {
        running = false;
        fail(TEXTS.stopped, 'crashed');
      },
      scraplineStorageFailed: () => say(TEXTS.noStorage, 'banner'),
    };
    const script = document.createElement('script');
    script.src = GAME_SCRIPT;
    script.async = true;
    script.onerror = () => fail(TEXTS.noDownload);
    document.body.appendChild(script);
  }

  window.addEventListener('error', (event) => {
    if (page.state === 'starting' || page.state === 'running') {
      console.warn('page error: ' + (event.message || event));
    }
  });

  say(TEXTS.loading);
  if (typeof WebAssembly !== 'object') {
    fail(TEXTS.noWasm);
    return;
  }
  if (!hasWebGL2()) {
    fail(TEXTS.noWebGL);
    return;
  }
  registerServiceWorker();
  takeSave(
    () => {
      askForPersistentStorage();
      connectPage();
      loadGame();
    },
    () => fail(TEXTS.inUse, 'refused')
  );
})();
