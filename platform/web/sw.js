// The page's service worker: keeps the page's files of one build, so that a
// second visit opens with no network. A new build has a new worker (its build
// name below changes with the files), which keeps the new files and drops the
// old ones; a page already open goes on with its own until it is loaded again.
'use strict';
const kBuild = '@BUILD@';
const kFiles = @FILES@;
const kCache = 'game-' + kBuild;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('game-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the build's cache (the page whatever its query);
// anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const asked = request.mode === 'navigate' ? new URL('./', location.href).href : request.url;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(asked, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
