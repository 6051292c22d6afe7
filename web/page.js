// The page's side of Hadal in a browser. This runs inside the generated script, before
// the runtime: it fills in Module (canvas, command line, console, loading screen), keeps
// the saves folder on IndexedDB, unlocks sound on the first gesture, shows the quit and
// error panels, and gives tests a small hook on window.hadal.
//
// Kept to plain ES5-style code: it passes through this toolchain's JS optimiser as is.

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';

  var SAVES_DIR = '/hadal';
  // IndexedDB answers in milliseconds; one that never answers must not hang the page.
  var LOAD_TIMEOUT_MS = 8000;
  var STORE_TIMEOUT_MS = 10000;
  var STDERR_LINES_KEPT = 8;

  function byId(id) { return document.getElementById(id); }

  // The first failure's words; null while all is well.
  var failure = { message: null };
  var runtimeStarted = false;

  function describe(err) {
    if (err === undefined || err === null) return 'unknown error';
    if (typeof err === 'string') return err;
    if (typeof err === 'number') return 'error code ' + err;
    if (typeof WebAssembly !== 'undefined' && WebAssembly.Exception && err instanceof WebAssembly.Exception) {
      return 'the game stopped on an error it did not handle';
    }
    if (err.message) return (err.name && err.name !== 'Error' ? err.name + ': ' : '') + err.message;
    if (typeof err.errno === 'number') return 'file system error ' + err.errno;
    return String(err);
  }

  // ---- command line: ?args=--scene%20Game%20--autoplay --------------------------------

  function argumentsFromAddress(search) {
    var text = null;
    try { text = new URLSearchParams(search).get('args'); } catch (e) { text = null; }
    if (!text) return [];
    return text.split(/\s+/).filter(function (part) { return part.length > 0; });
  }

  if (!Module.arguments) Module.arguments = argumentsFromAddress(window.location.search);

  // ---- canvas -------------------------------------------------------------------------

  var canvas = byId('canvas');
  Module.canvas = canvas;
  if (canvas) {
    // A long press must not open a menu over the game; the press itself still reaches SDL.
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  // ---- console ------------------------------------------------------------------------

  var recentErrors = [];
  Module.print = function () {
    console.log(Array.prototype.slice.call(arguments).join(' '));
  };
  Module.printErr = function () {
    var text = Array.prototype.slice.call(arguments).join(' ');
    recentErrors.push(text);
    if (recentErrors.length > STDERR_LINES_KEPT) recentErrors.shift();
    console.warn(text);
  };

  // ---- loading screen -----------------------------------------------------------------

  var loading = {
    shown: true,
    fraction: 0,
    downloaded: false,
    totalDependencies: 0
  };

  function setProgress(fraction) {
    // Never backwards: the download and the run dependencies report separately.
    if (!(fraction > loading.fraction)) return;
    loading.fraction = Math.min(1, fraction);
    var bar = byId('progress-bar');
    if (bar) bar.style.width = (loading.fraction * 100).toFixed(1) + '%';
  }

  function statusShown() {
    var el = byId('status');
    return el ? el.textContent : '';
  }

  function setStatusText(text) {
    var el = byId('status');
    if (el) el.textContent = text;
  }

  function hideLoading() {
    if (!loading.shown) return;
    loading.shown = false;
    setProgress(1);
    var el = byId('loading');
    if (!el) return;
    el.classList.add('leaving');
    // The fade covers the frame between the loop starting and its first picture.
    setTimeout(function () { el.classList.add('hidden'); }, 320);
  }

  Module.setStatus = function (text) {
    if (failure.message !== null) return;
    if (!text) { hideLoading(); return; }
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    var part = m && Number(m[2]) > 0 ? Math.min(1, Number(m[1]) / Number(m[2])) : null;
    // Only the data file reports its bytes; the code's download and compilation do not,
    // so the data fills the bar to 90% and the rest waits for the runtime.
    if (/^Running/.test(text)) {
      setProgress(1);
      setStatusText('Starting');
    } else if (/^Downloading/.test(text)) {
      if (part !== null) setProgress(0.9 * part);
      if (part === 1) loading.downloaded = true;
      setStatusText(part === null ? 'Downloading'
                    : part < 1 ? 'Downloading ' + Math.floor(90 * part) + '%' : 'Preparing');
    } else if (/^Preparing/.test(text)) {
      // The dependencies are counted from the start; they move the bar only after the data.
      if (part !== null && loading.downloaded) setProgress(0.9 + 0.1 * part);
      if (loading.downloaded || !/^Downloading/.test(statusShown())) setStatusText('Preparing');
    } else {
      setStatusText(text.replace(/\s*\([^)]*\)\s*$/, ''));
    }
  };

  Module.monitorRunDependencies = function (left) {
    loading.totalDependencies = Math.max(loading.totalDependencies, left);
    // None left happens between steps too (the code is ready before the data is unpacked);
    // the bar fills when the runtime says it is running.
    if (left > 0) {
      Module.setStatus('Preparing... (' + (loading.totalDependencies - left) + '/' +
                       loading.totalDependencies + ')');
    }
  };

  // ---- failures: an abort, or an error nothing caught ---------------------------------

  function showPanel(id) {
    var el = byId(id);
    if (el) el.classList.remove('hidden');
    return el;
  }

  // Builds a bare panel when the page around this script lacks one (a test page).
  function ensurePanel(id, title, buttonId, buttonText) {
    var el = byId(id);
    if (el) return el;
    el = document.createElement('div');
    el.id = id;
    el.className = 'layer hidden';
    el.style.cssText = 'position:fixed;inset:0;z-index:40;display:flex;align-items:center;' +
      'justify-content:center;background:rgba(2,10,18,0.88);color:#fff;font-family:sans-serif;';
    var panel = document.createElement('div');
    panel.className = 'panel';
    var h = document.createElement('h2');
    h.textContent = title;
    panel.appendChild(h);
    if (id === 'error') {
      var p = document.createElement('p');
      p.id = 'error-message';
      p.className = 'message';
      panel.appendChild(p);
      var d = document.createElement('div');
      d.id = 'error-details';
      d.className = 'details hidden';
      panel.appendChild(d);
    }
    var b = document.createElement('button');
    b.type = 'button';
    b.id = buttonId;
    b.textContent = buttonText;
    panel.appendChild(b);
    el.appendChild(panel);
    document.body.appendChild(el);
    if (id === 'error') b.addEventListener('click', function () { window.location.reload(); });
    return el;
  }

  function sentence(text) {
    text = text.replace(/[\s.]+$/, '');
    return text.charAt(0).toUpperCase() + text.slice(1) + '.';
  }

  function fail(message) {
    if (failure.message !== null) return;  // the first cause is the one worth reading
    message = String(message || 'the game stopped');
    // Before the runtime is up it is a download or a start-up that failed, not a dive.
    if (!runtimeStarted) message = 'the game could not start: ' + message;
    failure.message = message;
    console.error('Hadal: ' + message);
    var run = function () {
      ensurePanel('error', 'The dive stopped', 'reload', 'Reload');
      var text = byId('error-message');
      if (text) text.textContent = sentence(message);
      var details = byId('error-details');
      if (details && recentErrors.length > 0) {
        details.textContent = recentErrors.join('\n');
        details.classList.remove('hidden');
      }
      var el = byId('loading');
      if (el) el.classList.add('hidden');
      showPanel('error');
    };
    if (document.body) run(); else document.addEventListener('DOMContentLoaded', run);
  }

  Module.onAbort = function (what) {
    // abort() from C++ comes with no words; the lines it printed before are the details.
    var text = what === undefined || what === null || what === '' ? '' : describe(what);
    fail(text || 'the game stopped on a fatal error');
  };

  function isQuietEnd(err, message) {
    // The runtime unwinds with these on purpose; they are not failures.
    if (err === 'unwind' || (err && err.name === 'ExitStatus')) return true;
    if (message && /^(Uncaught )?unwind$/.test(message)) return true;
    // A browser notice about layout, not about the game.
    if (message && /ResizeObserver loop/.test(message)) return true;
    return false;
  }

  window.addEventListener('error', function (event) {
    if (event.target && event.target !== window && event.target.tagName) return;  // a resource
    if (isQuietEnd(event.error, event.message)) return;
    fail(event.error !== undefined && event.error !== null ? describe(event.error)
                                                           : (event.message || 'script error'));
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (isQuietEnd(event.reason, null)) return;
    fail(describe(event.reason));
  });

  // ---- saves on IndexedDB -------------------------------------------------------------

  // 'loaded' once the stored saves are in memory; 'unavailable' when they could not be
  // read. In that case nothing is written back: storing would replace the saves kept in
  // the browser by this session's fresh ones.
  var saves = { state: 'pending', busy: false, again: false, token: 0, waiters: [], refusalSaid: false };

  function indexedDbUsable() {
    try {
      return typeof indexedDB !== 'undefined' && !!indexedDB;
    } catch (e) {
      return false;  // a sandboxed page may throw on the mere look-up
    }
  }

  function mountSaves() {
    if (typeof FS === 'undefined') {
      saves.state = 'unavailable';
      console.error('Hadal: saves could not be loaded: this build has no file system');
      return;
    }
    try {
      FS.mkdir(SAVES_DIR);
    } catch (e) {
      // Already there is fine; the game writes into it either way.
    }
    if (typeof IDBFS === 'undefined') {
      saves.state = 'unavailable';
      console.error('Hadal: saves could not be loaded: this build has no IndexedDB file system');
      return;
    }
    if (!indexedDbUsable()) {
      saves.state = 'unavailable';
      console.error('Hadal: saves could not be loaded: this browser gives the page no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, SAVES_DIR);
    } catch (e) {
      saves.state = 'unavailable';
      console.error('Hadal: saves could not be loaded: ' + describe(e));
      return;
    }
    addRunDependency('hadal-saves');
    var finished = false;
    var finish = function (err) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (err) {
        saves.state = 'unavailable';
        console.error('Hadal: saves could not be loaded: ' + describe(err));
      } else {
        saves.state = 'loaded';
      }
      removeRunDependency('hadal-saves');
    };
    var timer = setTimeout(function () { finish('IndexedDB did not answer'); }, LOAD_TIMEOUT_MS);
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(mountSaves);

  function storeFinished() {
    saves.busy = false;
    if (saves.again) {
      saves.again = false;
      Module.hadalPersist();
      return;
    }
    var waiters = saves.waiters;
    saves.waiters = [];
    waiters.forEach(function (cb) { cb(); });
  }

  // Writes the saves folder to IndexedDB; one write at a time, and a request made during
  // a write runs once that write ends, so the last change always gets stored.
  Module.hadalPersist = function () {
    if (saves.busy) { saves.again = true; return; }
    if (saves.state === 'pending') return;  // nothing the game wrote yet: it has not started
    if (saves.state === 'unavailable') {
      if (!saves.refusalSaid) {  // once: every flush of the session would repeat it
        saves.refusalSaid = true;
        console.error('Hadal: saves could not be stored: the saves kept in this browser could ' +
                      'not be read at start, so they are left as they were (for this whole visit)');
      }
      return;
    }
    saves.busy = true;
    var token = ++saves.token;
    var timer = setTimeout(function () {
      if (token !== saves.token) return;
      saves.token++;
      console.error('Hadal: saves could not be stored: IndexedDB did not answer');
      storeFinished();
    }, STORE_TIMEOUT_MS);
    var done = function (err) {
      if (token !== saves.token) return;  // already given up on
      saves.token++;
      clearTimeout(timer);
      if (err) console.error('Hadal: saves could not be stored: ' + describe(err));
      storeFinished();
    };
    try {
      FS.syncfs(false, done);
    } catch (e) {
      done(e);
    }
  };

  // Calls back once no write is running or waiting (at once if none is).
  function whenSavesStored(cb) {
    if (!saves.busy) { cb(); return; }
    saves.waiters.push(cb);
  }

  // A phone may end a tab it sent to the background without another word.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.hadalPersist();
  });
  window.addEventListener('pagehide', function () { Module.hadalPersist(); });

  // ---- quit ---------------------------------------------------------------------------

  var quitShown = false;
  Module.hadalQuit = function () {
    if (quitShown) return;
    quitShown = true;
    Module.hadalPersist();
    var el = ensurePanel('quit', 'Thanks for diving', 'play-again', 'Play again');
    var button = byId('play-again');
    if (button && !button.hadalBound) {
      button.hadalBound = true;
      button.addEventListener('click', function () {
        button.disabled = true;
        // A reload in the middle of a write could drop it.
        var reloaded = false;
        var reload = function () { if (!reloaded) { reloaded = true; window.location.reload(); } };
        whenSavesStored(reload);
        setTimeout(reload, 3000);
      });
    }
    el.classList.remove('hidden');
  };

  // ---- sound: browsers keep audio silent until a gesture ------------------------------

  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx || ctx.state === 'running' || ctx.state === 'closed') return;
    // Asked outside a gesture the browser only refuses (and says so in the console); the
    // same gesture's next event will carry it.
    var activation = navigator.userActivation;
    if (activation && !activation.isActive) return;
    try {
      var p = ctx.resume();
      if (p && p.catch) p.catch(function () { /* the next gesture tries again */ });
    } catch (e) {
      // Same: the next gesture tries again.
    }
  }

  // Kept for the whole session: a phone suspends the context when the page goes to the
  // background, and only a new gesture may wake it. Which events count as a gesture
  // differs between browsers (touchend/pointerup on phones), so all of them ask.
  ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click']
    .forEach(function (type) {
      window.addEventListener(type, resumeAudio, { capture: true, passive: true });
    });

  // ---- test hook: window.hadal --------------------------------------------------------

  function statusBeforeStart() {
    return {
      scene: '', score: null, frames: 0, firstFrameMs: null,
      running: false, quit: quitShown, error: failure.message
    };
  }

  function parseOrNull(text) {
    if (text === null || text === undefined || text === '') return null;
    return JSON.parse(text);
  }

  var hook = {
    status: statusBeforeStart,
    rect: function () { return null; },
    setting: function () { return null; }
  };
  window.hadal = hook;

  function cssRect(r) {
    if (!r || !canvas) return r;
    var box = canvas.getBoundingClientRect();
    // Drawing-buffer pixels per CSS pixel; 1 while the canvas has no size yet.
    var sx = box.width > 0 && canvas.width > 0 ? canvas.width / box.width : 1;
    var sy = box.height > 0 && canvas.height > 0 ? canvas.height / box.height : sx;
    return {
      x: box.left + r.x / sx,
      y: box.top + r.y / sy,
      w: r.w / sx,
      h: r.h / sy
    };
  }

  function installHook() {
    var wrap = Module.cwrap || (typeof cwrap === 'function' ? cwrap : null);
    var missing = ['hadal_status_json', 'hadal_rect_json', 'hadal_setting_json']
      .filter(function (name) { return typeof Module['_' + name] !== 'function'; });
    if (!wrap || missing.length > 0) {
      console.error('Hadal: no test hook: the build exports no ' +
                    (wrap ? missing.join(', ') : 'cwrap'));
      return;
    }
    var cStatus = wrap('hadal_status_json', 'string', []);
    var cRect = wrap('hadal_rect_json', 'string', ['string']);
    var cSetting = wrap('hadal_setting_json', 'string', ['string']);
    var last = null;

    hook.status = function () {
      var s = statusBeforeStart();
      var unreadable = null;
      if (failure.message === null) {
        try {
          last = parseOrNull(cStatus()) || {};
        } catch (e) {
          // Only the hook is wrong here, not the game: say so in the answer, not on screen.
          unreadable = 'the game\'s status could not be read: ' + describe(e);
        }
      }
      // After a failure the game is not called again: its memory may be in any state.
      var c = last || {};
      Object.keys(c).forEach(function (k) { s[k] = c[k]; });
      s.quit = !!s.quit || quitShown;
      if (failure.message !== null) { s.error = failure.message; s.running = false; }
      else if (unreadable !== null) s.error = unreadable;
      return s;
    };
    hook.rect = function (name) {
      if (failure.message !== null) return null;
      return cssRect(parseOrNull(cRect(String(name))));
    };
    hook.setting = function (key) {
      if (failure.message !== null) return null;
      return parseOrNull(cSetting(String(key)));
    };
  }

  var previousInitialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    runtimeStarted = true;
    if (previousInitialized) previousInitialized();
    try {
      installHook();
    } catch (e) {
      console.error('Hadal: the test hook could not be set up: ' + describe(e));
    }
  };

  Module.setStatus('Downloading...');
})();
