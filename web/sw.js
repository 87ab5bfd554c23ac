// The page's service worker: at the first visit it keeps the page's files,
// so that later visits load them with no network; the build writes the
// version of the files into it, and a new version replaces the files kept.
'use strict';
const Version = '@ORVANDE_WEB_VERSION@';
const Kept = 'orvande-' + Version;
const Files = ['index.html', 'orvande.js', 'orvande.wasm', 'manifest.webmanifest', 'icon-192.png',
               'icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(Kept)
    .then((cache) => cache.addAll(Files.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('orvande-') && n !== Kept)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The files kept, whatever the query after them; the page itself for any
// address of the folder (the bare folder, index.html with its options).
self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  e.respondWith(caches.open(Kept).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return kept || fetch(request);
  }));
});
