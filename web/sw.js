// Keeps the game's build so it starts offline: every file of the build is cached when the
// worker installs, answered from the cache first, and a new build (a new version below,
// written by scripts/web.sh) replaces the old cache.
var VERSION = '@BUILD_VERSION@';
var CACHE = 'brawlmora-' + VERSION;
var FILES = [
  './', 'index.html', 'brawlmora.js', 'brawlmora.wasm', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png',
  'fonts/LinLibertine_R.otf', 'fonts/LinLibertine_RB.otf', 'fonts/LinLibertine_RI.otf',
  'fonts/DejaVuSans.ttf', 'fonts/DejaVuSans-Bold.ttf',
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('brawlmora-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a query (?seed=3): the page itself is one file.
    var key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? 'index.html' : event.request;
    return cache.match(key, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
