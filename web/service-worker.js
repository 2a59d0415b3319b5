// Keeps a copy of the whole game in the browser's cache so that, after one visit, the page
// starts with no network. The build writes the version (a digest of every file) and the file
// list in: a changed game is a new worker, which fetches the new files together and then
// drops the old copy, so a page never mixes files of two builds.
'use strict';

const VERSION = '@SCRAPLINE_WEB_VERSION@';
const FILES = [@SCRAPLINE_WEB_FILES@];
const CACHE = 'scrapline-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('scrapline-') && name !== CACHE)
            .map((name) => caches.delete(name))
        )
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // Opening the page at its folder or with a query is opening index.html.
  const wanted = request.mode === 'navigate' ? new URL('index.html', self.registration.scope) : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(wanted, { ignoreSearch: true }).then((hit) => hit || fetch(request))
    )
  );
});
