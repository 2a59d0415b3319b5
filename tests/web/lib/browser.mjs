// The system's Chromium, headless, driven through playwright-core (which brings no browser
// of its own), as a phone held upright with a touch screen.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

/// The two phones the tests play on: CSS pixels and device pixel ratio.
export const PHONES = {
  tall: { width: 540, height: 960, ratio: 2 },
  small: { width: 360, height: 640, ratio: 3 },
  // Longer than 9:16: the game draws bars above and below its picture.
  long: { width: 390, height: 844, ratio: 3 },
};

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) {
        return found;
      }
    } catch {
      // not on PATH under this name
    }
  }
  throw new Error('no chromium on PATH (bash scripts/install-deps.sh installs it)');
}

/// A fresh folder for a browser profile; removed by the caller's cleanup.
export function freshProfile(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `scrapline-web-${tag}-`));
}

/// Opens Chromium on `profile` (a folder, kept between launches for the close-and-reopen
/// tests) as `phone`. Resolves to a browser context; close it to end the browser.
export async function launchPhone(profile, phone = PHONES.tall) {
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !root,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Software WebGL: this machine has no GPU.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
    viewport: { width: phone.width, height: phone.height },
    screen: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.ratio,
    isMobile: true,
    hasTouch: true,
    locale: 'ko-KR',
  });
}

/// Collects a page's console lines; `waitFor(re)` resolves with the first line (seen or to
/// come) that matches.
export function consoleOf(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiters]) {
      if (w.re.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
    }
  });
  return {
    lines,
    waitFor(re, timeoutMs = 60000, from = 0) {
      const seen = lines.slice(from).find((line) => re.test(line));
      if (seen) {
        return Promise.resolve(seen);
      }
      return new Promise((resolve, reject) => {
        const w = {
          re,
          resolve: (line) => {
            clearTimeout(timer);
            resolve(line);
          },
        };
        waiters.push(w);
        const timer = setTimeout(() => {
          const i = waiters.indexOf(w);
          if (i >= 0) {
            waiters.splice(i, 1);
            reject(
              new Error(
                `no console line matching ${re} within ${timeoutMs} ms; the last were:\n` +
                  lines.filter((l) => !/GL Driver Message/.test(l)).slice(-15).join('\n')
              )
            );
          }
        }, timeoutMs);
      });
    },
  };
}

/// Waits until the page says its state (window.scrapline.state) is one of `states`.
export async function waitForState(page, states, timeoutMs = 60000) {
  await page.waitForFunction(
    (wanted) => window.scrapline && wanted.includes(window.scrapline.state),
    states,
    { timeout: timeoutMs }
  );
  return page.evaluate(() => window.scrapline.state);
}
