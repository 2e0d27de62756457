// Keeps the page working without a network once it has been opened: every request goes to the
// network first, and the copy kept from the last good answer serves when there is none.
'use strict';

const CACHE = 'omniapp';
const PAGE = ['./', 'index.html', 'omniapp.css', 'omniapp-page.js', 'omniapp.js', 'omniapp.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE)));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
      fetch(event.request)
          .then((response) => {
            if (response.ok) {
              const copy = response.clone();
              event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
            }
            return response;
          })
          .catch(() => caches.match(event.request).then((kept) => kept || Response.error())));
});
