// The page around the game, with a stand-in for the game's script: the screen it fills, the
// second tab it refuses, the back button, hiding, and starting with the network cut.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { freshProfile, launchPhone, PHONES, waitForState } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');

let site;
let profiles = [];

// The web folder as the build lays it out, with the stand-in in the game's place.
function stageSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'scrapline-web-site-'));
  for (const name of ['index.html', 'page.css', 'page.js', 'manifest.webmanifest', 'icon.svg']) {
    fs.copyFileSync(path.join(repo, 'web', name), path.join(dir, name));
  }
  fs.copyFileSync(path.join(here, 'standin', 'scrapline.js'), path.join(dir, 'scrapline.js'));
  execFileSync('cmake', [
    `-DWEB_DIR=${dir}`,
    `-DTEMPLATE=${path.join(repo, 'web', 'service-worker.js')}`,
    '-P',
    path.join(repo, 'web', 'stamp_service_worker.cmake'),
  ]);
  return dir;
}

function profile(tag) {
  const dir = freshProfile(tag);
  profiles.push(dir);
  return dir;
}

before(() => {
  site = stageSite();
});

after(() => {
  for (const dir of [site, ...profiles]) {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

for (const [name, phone] of Object.entries(PHONES)) {
  test(`the canvas fills the ${name} phone's screen at its pixel ratio and the page does not move`, async () => {
    const server = await serve(site);
    const context = await launchPhone(profile('fill'), phone);
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      assert.equal(await waitForState(page, ['running']), 'running');
      await page.waitForFunction(() => window.standin.frames > 2);
      const look = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {
          css: [c.clientWidth, c.clientHeight],
          buffer: [c.width, c.height],
          scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
          touchAction: getComputedStyle(c).touchAction,
          select: getComputedStyle(document.body).userSelect,
          notice: document.getElementById('notice').className,
          args: window.standin.arguments,
        };
      });
      assert.deepEqual(look.css, [phone.width, phone.height]);
      assert.deepEqual(look.buffer, [phone.width * phone.ratio, phone.height * phone.ratio]);
      assert.deepEqual(look.scroll, [phone.width, phone.height], 'nothing to scroll');
      assert.equal(look.touchAction, 'none');
      assert.equal(look.select, 'none');
      assert.equal(look.notice, 'hidden');
      assert.deepEqual(look.args, ['--save', '/save/scrapline.db']);
      // A swipe moves nothing on the page.
      await page.touchscreen.tap(phone.width / 2, phone.height / 2);
      await page.mouse.wheel(0, 400);
      assert.equal(await page.evaluate(() => window.scrollY), 0);
    } finally {
      await context.close();
      await server.close();
    }
  });
}

test('a second tab on the same save is refused in Korean and the first keeps running', async () => {
  const server = await serve(site);
  const context = await launchPhone(profile('tabs'));
  try {
    const first = await context.newPage();
    await first.goto(server.url);
    await waitForState(first, ['running']);
    const second = await context.newPage();
    await second.goto(server.url);
    assert.equal(await waitForState(second, ['refused', 'running'], 10000), 'refused');
    const message = await second.evaluate(() => document.getElementById('notice-text').textContent);
    assert.match(message, /이미 다른 탭이나 창에서 열려 있습니다/);
    assert.equal(await second.evaluate(() => typeof window.standin), 'undefined', 'no game loaded');
    const before = await first.evaluate(() => window.standin.frames);
    await first.waitForFunction((n) => window.standin.frames > n + 5, before);
    // Once the first tab is gone, a reload of the second plays.
    await first.close();
    await second.reload();
    assert.equal(await waitForState(second, ['refused', 'running'], 10000), 'running');
  } finally {
    await context.close();
    await server.close();
  }
});

test('the back button reaches the game as Escape and the page stays', async () => {
  const server = await serve(site);
  const context = await launchPhone(profile('back'));
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForState(page, ['running']);
    for (let i = 0; i < 2; ++i) {
      // A touch arms the back entry; going back presses Escape in the game.
      await page.touchscreen.tap(100, 100);
      await page.goBack({ waitUntil: 'commit' }).catch(() => {});
      await page.waitForFunction((n) => window.standin.keys.length >= n, i + 1, { timeout: 5000 });
    }
    assert.deepEqual(await page.evaluate(() => window.standin.keys), ['Escape:27', 'Escape:27']);
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal(await page.evaluate(() => window.scrapline.state), 'running');
  } finally {
    await context.close();
    await server.close();
  }
});

test('hiding the page pauses and saves the game, showing it again resumes', async () => {
  const server = await serve(site);
  const context = await launchPhone(profile('hide'));
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForState(page, ['running']);
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    await setHidden(false);
    const seen = await page.evaluate(() => window.standin);
    assert.deepEqual(seen.paused, [1, 0]);
    assert.equal(seen.flushed, 2, 'written on hide and on pagehide');
    assert.equal(seen.persisted, 2);
  } finally {
    await context.close();
    await server.close();
  }
});

test('a browser without WebGL 2 is told so in Korean', async () => {
  const server = await serve(site);
  const context = await launchPhone(profile('nowebgl'));
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url);
    assert.equal(await waitForState(page, ['failed', 'running']), 'failed');
    assert.match(await page.evaluate(() => window.scrapline.message), /WebGL 2를 지원하는/);
    assert.ok(!server.requests.includes('/scrapline.js'), 'the game is not downloaded');
  } finally {
    await context.close();
    await server.close();
  }
});

test('after one visit the page starts with the network cut', async () => {
  const server = await serve(site);
  const context = await launchPhone(profile('offline'));
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForState(page, ['running']);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.display, 'fullscreen');
    assert.ok(manifest.icons.some((icon) => icon.src === 'icon.svg'));
    await server.close();
    await page.reload();
    assert.equal(await waitForState(page, ['running', 'failed']), 'running');
    assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
  } finally {
    await context.close();
  }
});
