// The offline start: every file of the site, cached under this build's name. Pages are served
// from the network while there is one (so a new build shows at once) and from the cache without
// it; a new build's worker takes over at once and drops the caches of older builds.
'use strict';
const CACHE = 'pellora-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES);
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('pellora-') === 0 && n !== CACHE;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Nothing is put into the cache here: the install filled it with this build's files, which do
  // not change under its name, and a late put from an old worker would bring back the cache a
  // new build's worker has just dropped.
  event.respondWith(fetch(request).catch(function() {
    return caches.open(CACHE).then(function(cache) {
      return cache.match(request, {ignoreSearch: true});
    }).then(function(hit) {
      return hit || new Response('offline', {status: 503, statusText: 'offline'});
    });
  }));
});
