// The page around the app: turns the query into the player's command line, mounts the saved
// data, hands written pictures to a test, reports stats and the end of a run, and shows a
// friendly page where the app cannot run.
'use strict';
(function() {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');

  function friendly(text) {
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    canvas.hidden = true;
  }
  globalThis.pelloraNoWebGl = function() {
    friendly('This browser cannot show the animals. Please open this page in a newer browser.');
  };

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    console.log('host: this browser has no WebGL 2; the animals cannot be shown');
    globalThis.pelloraNoWebGl();
    globalThis.pelloraExit = {status: 1};
    return;
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    // register() alone leaves a known worker as it is for up to a day: ask for the site's
    // worker again at every visit, so that a new build replaces the old one at once.
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      return registration.update().catch(function() {});  // offline: the cached build runs
    }).catch(function(e) {
      console.log('page: no offline start (' + e + ')');
    });
  }
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then(function(already) {
      if (!already) return navigator.storage.persist();
      return true;
    }).then(function(kept) {
      if (!kept) console.log('storage: the browser may clear saved points after a while; ' +
                             'add the app to the home screen to keep them');
    }).catch(function() {});
  }

  const args = ['--data-dir', '/persist'];
  const scenario = params.get('scenario');
  // Kept under its own name, which the runner's messages show.
  const scenarioPath = scenario ?
      '/run/' + (scenario.split(/[?#]/)[0].split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_') ||
                 'scenario.txt') :
      '';
  if (scenario) args.push('--script', scenarioPath);
  if (params.get('tour') === '1') args.push('--tour', 'tour');
  for (const s of params.getAll('set')) args.push('--set', s);
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('frames')) args.push('--frames', params.get('frames'));

  const dataDir = '/persist/data';
  let syncing = false, dirty = false, storageOk = true;
  function syncOut() {
    if (!storageOk) return;
    if (syncing) { dirty = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) {
        const full = err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err)));
        console.log(full ? 'storage: the browser\'s storage is full; the newest progress is not saved'
                         : 'storage: cannot save to the browser (' + err + ')');
      }
      if (dirty) { dirty = false; syncOut(); }
    });
  }
  let syncQueued = false;
  function queueSync(path) {
    if (!path || path.indexOf(dataDir) !== 0 || syncQueued) return;
    syncQueued = true;
    // After the frame that committed: everything SQLite wrote for it goes in one sync.
    setTimeout(function() { syncQueued = false; syncOut(); }, 0);
  }

  const writing = new Set();
  function handOver(path) {
    if (!/\.png$/i.test(path) || path.indexOf('/persist/') === 0) return;
    if (typeof globalThis.pelloraOnFile !== 'function') return;  // stays in memory
    const name = path.replace(/^\//, '');
    globalThis.pelloraOnFile(name, FS.readFile(path));
  }

  function preRun() {
    FS.mkdirTree('/run');
    FS.mkdirTree('/persist/cache');
    FS.mkdirTree(dataDir);
    FS.trackingDelegate['onOpenFile'] = function(path, flags) {
      const write = (FS.tracking && FS.tracking.openFlags.WRITE) || 2;
      if (flags & write) writing.add(path);
    };
    FS.trackingDelegate['onCloseFile'] = function(path) {
      if (!writing.delete(path)) return;
      queueSync(path);
      handOver(path);
    };
    FS.trackingDelegate['onWriteToFile'] = queueSync;
    FS.trackingDelegate['onMovePath'] = function(from, to) { queueSync(to); handOver(to); };
    FS.trackingDelegate['onDeletePath'] = queueSync;
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      storageOk = false;
      console.log('storage: the browser keeps no saved data here (' + e + ')');
    }
    if (storageOk) {
      addRunDependency('pellora-storage');
      FS.syncfs(true, function(err) {
        if (err) {
          storageOk = false;
          console.log('storage: saved data is blocked in this browser (a private window?); ' +
                      'progress lasts until the page closes');
        }
        removeRunDependency('pellora-storage');
      });
    }
    if (scenario) {
      addRunDependency('pellora-scenario');
      fetch(new URL(scenario, location.href)).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function(text) {
        FS.writeFile(scenarioPath, text);
      }).catch(function(e) {
        console.log('scenario: cannot fetch ' + scenario + ' (' + e + ')');
      }).finally(function() { removeRunDependency('pellora-scenario'); });
    }
  }

  // Zeros until the runtime is up: its exports exist before they can be called.
  let runtimeUp = false;
  globalThis.pelloraStats = function() {
    const get = function(name, none) {
      const f = Module['_pellora_stats_' + name];
      return runtimeUp && f ? f() : none;
    };
    return {
      frames: get('frames', 0),
      frameMs: get('frame_ms', 0),
      longestFrameMs: get('longest_frame_ms', 0),
      longestEverMs: get('longest_ever_ms', 0),
      longestEverFrame: get('longest_ever_frame', -1),
      time: get('time', 0),
      heapBytes: Module.HEAP8 ? Module.HEAP8.length : 0,
      heapTopBytes: get('heap_top', 0),
      heapInUseBytes: get('heap_in_use', 0),
    };
  };

  globalThis.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [preRun],
    onRuntimeInitialized: function() { runtimeUp = true; },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onAbort: function(what) {
      console.log('page: the app stopped (' + what + ')');
      if (!globalThis.pelloraExit) globalThis.pelloraExit = {status: 3};
    },
  };
  window.addEventListener('error', function(e) {
    if (e.target && e.target.tagName === 'SCRIPT')
      console.log('page: the app could not be downloaded; the first visit needs the network');
  }, true);
  const script = document.createElement('script');
  script.src = 'pellora.js';
  script.onerror = function() {
    console.log('page: the app could not be downloaded; the first visit needs the network');
    friendly('Pellora needs the internet the first time it opens. Please connect and try again.');
  };
  document.body.appendChild(script);
})();
