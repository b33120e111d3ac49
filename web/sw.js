// Kitchen's service worker: after one visit the game loads and plays offline.
// tools/make_site.py fills in the build's version and its files; a new build is a new
// worker, which caches the new files, takes over at once and drops the old cache.
'use strict';

const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];

const CACHE_PREFIX = `kitchen ${self.registration.scope} `;
const CACHE = CACHE_PREFIX + VERSION;
const PAGE = new URL('index.html', self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // no-cache: ask the server, so that a new build never takes an old file from the HTTP
      // cache. addAll refuses the lot if any answer is an error.
      await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

function isPage(request) {
  if (request.mode !== 'navigate') return false;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return url.href === self.registration.scope || url.href === PAGE;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page opens with a query of options: every variant is the same page.
    const cached = isPage(request)
      ? await cache.match(PAGE, { ignoreSearch: true, ignoreVary: true })
      : await cache.match(request, { ignoreVary: true });
    return cached || fetch(request);
  })());
});
