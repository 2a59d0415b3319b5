// The built game in headless Chromium, as a phone held upright: a new player's first stages
// by taps, a drag, the save across reloads and restarts, a second tab, a hidden tab, the
// stored numbers against the desktop build's, and the frame time of a busy battle.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { consoleOf, freshProfile, launchPhone, PHONES, waitForState } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const webDir = process.env.SCRAPLINE_WEB_DIR;
const desktop = process.env.SCRAPLINE_DESKTOP;
const shots = process.env.SCRAPLINE_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'scrapline-web-shots-'));
const scratch = [];

function tempDir(tag) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `scrapline-web-${tag}-`));
  scratch.push(dir);
  return dir;
}

let server;

before(async () => {
  assert.ok(webDir && fs.existsSync(path.join(webDir, 'scrapline.wasm')), `no web build in ${webDir}`);
  server = await serve(webDir);
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  await server.close();
  for (const dir of scratch) {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

/// Opens the game in `context` with extra command-line words, a script (written to
/// /tmp/test.script before the game starts) and a save to start from (bytes of a store
/// file). Resolves to { page, log } once it runs.
async function openGame(context, { args = [], script = null, save = null } = {}) {
  const page = await context.newPage();
  const log = consoleOf(page);
  const hooks = { arguments: [...args], files: {}, save: save ? save.toString('base64') : null };
  if (script !== null) {
    hooks.arguments.push('--script', '/tmp/test.script');
    hooks.files['/tmp/test.script'] = script;
  }
  await page.addInitScript((h) => {
    if (h.save) {
      h.files['/save/scrapline.db'] = Uint8Array.from(atob(h.save), (c) => c.charCodeAt(0));
    }
    window.scraplineTestHooks = h;
  }, hooks);
  await page.goto(server.url);
  assert.equal(await waitForState(page, ['running', 'failed', 'refused', 'crashed']), 'running');
  return { page, log };
}

/// Waits for the game's run to end; fails unless it ended well (a script check that failed
/// ends it with 3).
async function waitForExit(page, log, timeoutMs = 120000) {
  await page.waitForFunction(() => window.scrapline.exitCode !== null || window.scrapline.state === 'crashed', null, {
    timeout: timeoutMs,
  });
  const code = await page.evaluate(() => window.scrapline.exitCode);
  assert.equal(code, 0, `the game ended with ${code}:\n${log.lines.slice(-30).join('\n')}`);
}

/// Taps where the script's `locate NAME` line (the next after line `from`) says the control is,
/// converting the game's pixels (origin bottom left) to the page's.
async function tapLocated(page, log, name, from = 0) {
  const line = await log.waitFor(new RegExp(`locate ${escape(name)} at `), 60000, from);
  const at = toPage(await canvasBox(page), line);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

function toPage(box, line) {
  const m = line.match(/at (\S+) (\S+) on (\S+) (\S+)/);
  const [x, y, w, h] = m.slice(1).map(Number);
  return { x: box.left + (x / w) * box.width, y: box.top + ((h - y) / h) * box.height, w, h };
}

/// The save as the browser keeps it: the files of IndexedDB's copy of /save, written to a
/// folder; resolves to the path of the store file there.
async function saveFromBrowser(page, dir) {
  // As when the page is hidden: the game commits what it holds, the page copies it out.
  await page.evaluate(() => new Promise((resolve) => {
    const before = window.Module.scraplinePersistCount || 0;
    if (window.scrapline.state === 'running') {
      window.Module._scrapline_flush();
    }
    window.Module.scraplinePersistNow();
    const wait = () => ((window.Module.scraplinePersistCount || 0) > before ? resolve() : setTimeout(wait, 20));
    wait();
  }));
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const out = {};
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          resolve(out);
          return;
        }
        if (c.value.contents) {
          out[c.key] = Array.from(c.value.contents);
        }
        c.continue();
      };
    };
  }));
  for (const [name, bytes] of Object.entries(files)) {
    fs.writeFileSync(path.join(dir, path.basename(name)), Buffer.from(bytes));
  }
  return path.join(dir, 'scrapline.db');
}

/// Every stored value of a save file, by key, as the desktop build's `prefs dump` reads them.
function storedValues(db) {
  const dump = JSON.parse(execFileSync(desktop, ['prefs', 'dump', '--save', db], { encoding: 'utf8' }));
  return Object.fromEntries(Object.entries(dump).map(([key, entry]) => [key, entry.value]));
}

// A new player's road, every step a tap where the tutorial's pointer shows: the free creator,
// taps on the field while metal is made, back, a cannon bought with that metal, a battle and a
// bomb. The script checks each stage and says where the next control is; the test taps there.
const TUTORIAL = [
  ['CreateMetalButton', 'pointing TutorialPointer CreateMetalButton'],
  ['CreatorRow/BuyButton', 'pointing TutorialPointer CreatorRow/BuyButton'],
  ['CreatorHelper', 'pointing TutorialPointer CreatorMark', 'expect PlayerMetalData >= 10'],
  ['BackButton', 'pointing TutorialPointer BackButton'],
  ['TurretMenuButton', 'pointing TutorialPointer TurretMenuButton'],
  ['TurretCannonCreateRow/BuyButton', 'pointing TutorialPointer TurretCannonCreateRow/BuyButton'],
  ['StartBattleButton', 'pointing TutorialPointer StartBattleButton'],
  ['NormalBattleButton', 'pointing TutorialPointer NormalBattleButton'],
  ['SkillBombButton', 'pointing TutorialPointer SkillBombButton'],
  ['FieldMark', 'pointing TutorialPointer FieldMark'],
];

function tutorialScript() {
  const lines = ['frames 10', 'expect-text Tutorial/Banner/Label 고철 버튼을 눌러 고철 생산 화면으로 가 보세요'];
  for (let i = 0; i < TUTORIAL.length; ++i) {
    const [control, pointing] = TUTORIAL[i];
    lines.push(`wait-until 60 ${pointing}`, `locate ${control}`);
    const done = TUTORIAL[i][2];
    if (done) {
      lines.push(`wait-until 200 ${done}`);
    }
  }
  lines.push(
    'wait-until 60 expect-text Tutorial/Banner/Label 잘하셨습니다! 포탑을 강화하며 스테이지를 올려 보세요',
    'wait-until 60 expect TutorialFinished == 1',
    'wait-until 60 shown Tutorial no',
    // The one cannon wins the first wave by shooting its enemies.
    'wait-until 200 expect NormalStageData >= 2',
    'locate SkillBombButton',
    // Time for the test's last picture before the game ends.
    'wait 4',
    'quit'
  );
  return lines.join('\n') + '\n';
}

test('a fresh save plays the tutorial by taps into a battle where the cannon shoots', async () => {
  const context = await launchPhone(freshProfile('tutorial'), PHONES.tall);
  try {
    const { page, log } = await openGame(context, {
      args: ['--seed', '5', '--time-scale', '4'],
      script: tutorialScript(),
    });
    for (let i = 0; i < TUTORIAL.length; ++i) {
      const [control] = TUTORIAL[i];
      const from = log.lines.length;
      const line = await log.waitFor(new RegExp(`locate ${escape(control)} at `), 90000);
      await page.screenshot({ path: path.join(shots, `tutorial-${String(i).padStart(2, '0')}-${control.replace('/', '-')}.png`) });
      const at = toPage(await canvasBox(page), line);
      if (control === 'CreatorHelper') {
        // Tap the field until the metal is made and the tutorial points on.
        const next = new RegExp(`locate ${escape(TUTORIAL[i + 1][0])} at `);
        for (let taps = 0; !log.lines.slice(from).some((l) => next.test(l)); ++taps) {
          assert.ok(taps < 1000, 'the metal was never made');
          assert.equal(await page.evaluate(() => window.scrapline.exitCode), null, 'the run ended');
          await page.touchscreen.tap(at.x, at.y);
          await page.waitForTimeout(30);
        }
      } else {
        await page.touchscreen.tap(at.x, at.y);
      }
      if (control === 'FieldMark') {
        for (const wait of [300, 700]) {
          await page.waitForTimeout(wait);
          await page.screenshot({ path: path.join(shots, `tutorial-battle-${wait}.png`) });
        }
      }
    }
    await log.waitFor(/locate SkillBombButton at /, 120000);
    await page.screenshot({ path: path.join(shots, 'tutorial-wave-won.png') });
    await waitForExit(page, log);
    const stored = storedValues(await saveFromBrowser(page, tempDir('tutorial')));
    assert.equal(stored.TutorialFinished, 1);
    assert.ok(stored.NormalStageData >= 2, `stage ${stored.NormalStageData}`);
    assert.equal(stored.TurretCountData, 1);
  } finally {
    await context.close();
  }
});

/// A finger's drag through the browser's touch events: down at `from`, moves, up at `to`.
async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(30);
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
  }
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('on a small dense phone a bought creator, dragged by touch, is still there after a reload and a restart', async () => {
  const profile = freshProfile('creator');
  const buy = [
    'frames 10',
    'locate CreateMetalButton',
    'wait-until 60 shown CreatorRow/BuyButton yes',
    'frames 10',
    'locate CreatorRow/BuyButton',
    'wait-until 60 expect MetalCreatorCountData == 1',
    'frames 30',
    'locateobject MetalCreator',
  ];
  const check = ['frames 10', 'expect MetalCreatorCountData == 1', 'click CreateMetalButton',
    'wait-until 30 shown MetalCreator yes', 'frames 10', 'locateobject MetalCreator', 'wait 1', 'quit'];
  const place = (v) => [v.MetalCreatorPosXData0, v.MetalCreatorPosZData0];
  let context = await launchPhone(profile, PHONES.small);
  let dropped;
  try {
    const { page, log } = await openGame(context, { script: buy.join('\n') + '\n' });
    await tapLocated(page, log, 'CreateMetalButton');
    await tapLocated(page, log, 'CreatorRow/BuyButton');
    const line = await log.waitFor(/locate MetalCreator at /);
    const bought = storedValues(await saveFromBrowser(page, tempDir('creator')));
    assert.equal(bought.MetalCreatorCountData, 1);
    const from = toPage(await canvasBox(page), line);
    await touchDrag(page, from, { x: from.x + 40, y: from.y - 30 });
    await page.screenshot({ path: path.join(shots, 'creator-dragged-360x640.png') });
    dropped = storedValues(await saveFromBrowser(page, tempDir('creator')));
    assert.notDeepEqual(place(dropped), place(bought), 'the drag moved the creator');

    // A reload: the page that goes saves on its way out, the new one reads the same save.
    const hooks = { arguments: ['--script', '/tmp/test.script'], files: { '/tmp/test.script': check.join('\n') + '\n' } };
    await page.addInitScript((h) => {
      window.scraplineTestHooks = h;
    }, hooks);
    await page.reload();
    assert.equal(await waitForState(page, ['running', 'refused', 'failed']), 'running');
    await waitForExit(page, log);
    assert.deepEqual(place(storedValues(await saveFromBrowser(page, tempDir('creator')))), place(dropped));
  } finally {
    await context.close();
  }
  // The browser closed and opened again on the same profile.
  context = await launchPhone(profile, PHONES.small);
  try {
    const { page, log } = await openGame(context, { script: check.join('\n') + '\n' });
    await log.waitFor(/locate MetalCreator at /);
    await page.screenshot({ path: path.join(shots, 'creator-reopened-360x640.png') });
    await waitForExit(page, log);
    const reopened = storedValues(await saveFromBrowser(page, tempDir('creator')));
    assert.equal(reopened.MetalCreatorCountData, 1);
    assert.deepEqual(place(reopened), place(dropped));
  } finally {
    await context.close();
  }
});

/// A save made by the desktop build's `prefs set`: the tutorial done and `turrets` ordinary
/// turrets of kinds 0, 1, 2, ... on a row through the field's centre, with `extra` values.
/// Resolves to the file's bytes.
function desktopSave(tag, turrets, extra = []) {
  const db = path.join(tempDir(tag), 'scrapline.db');
  const prefs = [['TutorialFinished', 'int', 1], ['TurretCountData', 'int', turrets], ...extra];
  for (let i = 0; i < turrets; ++i) {
    prefs.push([`TurretNumberData${i}`, 'int', i], [`TurretPosXData${i}`, 'float', (i - (turrets - 1) / 2) * 2],
      [`TurretPosZData${i}`, 'float', i % 2]);
  }
  for (const [key, kind, value] of prefs) {
    execFileSync(desktop, ['prefs', 'set', key, kind, String(value), '--save', db], { stdio: 'pipe' });
  }
  return fs.readFileSync(db);
}

test('a second tab on the save is refused and the first plays on, losing nothing', async () => {
  const context = await launchPhone(freshProfile('tabs'), PHONES.tall);
  try {
    const { page: first, log } = await openGame(context, {
      script: ['frames 10', 'locate CreateMetalButton', 'wait-until 60 shown CreatorRow/BuyButton yes', 'frames 10',
        'locate CreatorRow/BuyButton', 'wait-until 60 expect MetalCreatorCountData == 1', 'quit'].join('\n') + '\n',
    });
    const second = await context.newPage();
    await second.goto(server.url);
    assert.equal(await waitForState(second, ['refused', 'running']), 'refused');
    assert.match(await second.evaluate(() => window.scrapline.message), /이미 다른 탭이나 창에서 열려 있습니다/);
    await second.screenshot({ path: path.join(shots, 'second-tab-refused.png') });
    await tapLocated(first, log, 'CreateMetalButton');
    await tapLocated(first, log, 'CreatorRow/BuyButton');
    await waitForExit(first, log);
    assert.equal(storedValues(await saveFromBrowser(first, tempDir('tabs'))).MetalCreatorCountData, 1);
  } finally {
    await context.close();
  }
});

/// Hides the page as a phone does when another app comes up (or shows it again).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden tab pauses the battle, which goes on where it was when the tab comes back; the back button pauses it', async () => {
  const context = await launchPhone(freshProfile('hidden'), PHONES.tall);
  try {
    const { page, log } = await openGame(context, {
      args: ['--seed', '5', '--time-scale', '2'],
      save: desktopSave('hidden', 6), // enough turrets for the battle to outlast the script's waits
      script: ['frames 5', 'click StartBattleButton', 'frames 3', 'click NormalBattleButton', 'wait 2',
        'locate PauseBattleButton', 'wait 4', 'locate QuitBattleButton', 'wait-until 30 shown PauseOverlay yes',
        'frames 5', 'quit'].join('\n') + '\n',
    });
    const sound = () =>
      page.evaluate(() => {
        const audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
        return audio ? audio.state : 'none';
      });
    await log.waitFor(/locate PauseBattleButton at /);
    // Sound starts at the first touch (on the top bar, away from the controls).
    await page.touchscreen.tap(20, 20);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running');
    await setHidden(page, true);
    await page.waitForTimeout(500);
    assert.equal(await sound(), 'suspended', 'sound plays on while hidden');
    const a = await page.screenshot();
    // Two game seconds are one real second at this speed: three would end the wait.
    await page.waitForTimeout(3000);
    const b = await page.screenshot();
    assert.ok(!log.lines.some((l) => /locate QuitBattleButton at /.test(l)), 'the battle went on while hidden');
    assert.ok(a.equals(b), 'the picture moved while hidden');
    await setHidden(page, false);
    await log.waitFor(/locate QuitBattleButton at /, 30000);
    assert.equal(await sound(), 'running');
    const c = await page.screenshot({ path: path.join(shots, 'hidden-resumed.png') });
    assert.ok(!c.equals(b), 'the battle goes on once shown');
    // The phone's back gesture (the touch before made the page's back entry).
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await waitForExit(page, log);
  } finally {
    await context.close();
  }
});

test('the same seeded script stores the same numbers as the desktop build', async () => {
  const taps = Array.from({ length: 200 }, () => 'click CreatorHelper\nframes 1').join('\n');
  const script = [
    'frames 20', 'click CreateMetalButton', 'frames 20', 'click CreatorRow/BuyButton', 'frames 10',
    taps, 'frames 5', 'click BackButton', 'frames 20', 'click TurretMenuButton', 'frames 20',
    'click TurretCannonCreateRow/BuyButton', 'frames 10', 'click StartBattleButton', 'frames 20',
    'click NormalBattleButton', 'wait 0.5', 'click SkillBombButton', 'frames 4', 'click FieldMark',
    'wait 30', 'quit',
  ].join('\n') + '\n';
  const dir = tempDir('same');
  fs.writeFileSync(path.join(dir, 'same.txt'), script);
  const args = ['--seed', '11', '--headless'];
  const mine = path.join(dir, 'desktop.db');
  execFileSync(desktop, ['--save', mine, ...args, '--script', path.join(dir, 'same.txt')], {
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy' },
    stdio: 'pipe',
  });
  const context = await launchPhone(freshProfile('same'), PHONES.tall);
  try {
    const { page, log } = await openGame(context, { args, script });
    await waitForExit(page, log, 240000);
    const web = storedValues(await saveFromBrowser(page, tempDir('same')));
    const ours = storedValues(mine);
    // Moments of the wall clock differ between any two runs.
    const clockFree = (v) => Object.fromEntries(Object.entries(v).filter(([k]) => !/Time|Date|Clock/.test(k)));
    assert.ok(Object.keys(ours).length > 10, 'the script stored enough to compare');
    assert.deepEqual(clockFree(web), clockFree(ours));
  } finally {
    await context.close();
  }
});

test('frame time of a busy battle in headless Chromium, from the game\'s own frame graph', async () => {
  const context = await launchPhone(freshProfile('busy'), PHONES.tall);
  try {
    const { page, log } = await openGame(context, {
      args: ['--seed', '5'],
      save: desktopSave('busy', 3, [['PlayerMaxTurretCountData', 'int', 6], ['NormalStageData', 'int', 40]]),
      script: ['frames 20', 'click StartBattleButton', 'frames 3', 'click NormalBattleButton', 'wait 4',
        'key F3', 'frame-times 180', 'wait 3', 'quit'].join('\n') + '\n',
    });
    const line = await log.waitFor(/frame-times: /, 120000);
    await page.screenshot({ path: path.join(shots, 'busy-battle-overlay.png') });
    await waitForExit(page, log);
    console.log(`busy battle at 540x960, pixel ratio 2: ${line.replace(/^.*frame-times: /, '')}`);
  } finally {
    await context.close();
  }
});

test('after one visit the game starts with the network cut', async () => {
  const own = await serve(webDir);
  const context = await launchPhone(freshProfile('offline'), PHONES.tall);
  try {
    const page = await context.newPage();
    await page.goto(own.url);
    await waitForState(page, ['running']);
    // The worker has the whole game once it is ready (its install fetched every file).
    await page.evaluate(() => navigator.serviceWorker.ready);
    await own.close();
    const log = consoleOf(page);
    await page.addInitScript(() => {
      window.scraplineTestHooks = { arguments: ['--script', '/tmp/test.script'], files: { '/tmp/test.script': 'frames 10\nlocate CreateMetalButton\nwait 1\nquit\n' } };
    });
    await page.reload();
    assert.equal(await waitForState(page, ['running', 'failed', 'crashed']), 'running');
    await log.waitFor(/locate CreateMetalButton at /);
    await page.screenshot({ path: path.join(shots, 'offline-start.png') });
    await waitForExit(page, log);
  } finally {
    await context.close();
  }
});

test('on a phone longer than 9:16 the picture has bars and taps still land on their controls', async () => {
  const context = await launchPhone(freshProfile('bars'), PHONES.long);
  try {
    const { page, log } = await openGame(context, {
      script: ['frames 10', 'locate CreateMetalButton', 'wait-until 30 shown CreatorRow/BuyButton yes', 'frames 10',
        'locate CreatorRow/BuyButton', 'wait-until 30 expect MetalCreatorCountData == 1', 'wait 1', 'quit'].join('\n') + '\n',
    });
    const at = await tapLocated(page, log, 'CreateMetalButton');
    assert.deepEqual([at.w, at.h], [PHONES.long.width * 3, PHONES.long.height * 3], 'the game reads the screen in device pixels');
    await tapLocated(page, log, 'CreatorRow/BuyButton');
    await page.waitForTimeout(300);
    const shot = await page.screenshot({ path: path.join(shots, 'bars-390x844.png') });
    await waitForExit(page, log);
    // The rows above and below the 9:16 picture are black bars.
    const corners = await page.evaluate(async (png) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
      return [at(5, 5), at(image.width - 5, image.height - 5), at(image.width / 2, image.height / 2)];
    }, shot.toString('base64'));
    assert.deepEqual(corners[0], [0, 0, 0]);
    assert.deepEqual(corners[1], [0, 0, 0]);
    assert.notDeepEqual(corners[2], [0, 0, 0]);
  } finally {
    await context.close();
  }
});
