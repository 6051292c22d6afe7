// The few things Hadal's C++ asks of the page. Declared in C++ as extern "C"; the page
// script (page.js) supplies the Module.hadal* functions these forward to, so this file
// stays usable with a page that has none of them.

mergeInto(LibraryManager.library, {
  // The saves folder changed: write it to IndexedDB (asynchronously; failures are logged).
  hadal_persist__sig: 'v',
  // SDL's audio code calls these two from its inline JavaScript, which brings in no library
  // functions of its own; hadal_persist is always linked, so it carries them in.
  hadal_persist__deps: ['$autoResumeAudioContext', '$dynCall'],
  hadal_persist: function() {
    if (typeof Module['hadalPersist'] === 'function') Module['hadalPersist']();
  },

  // The player quit: the page tells them so and offers a new dive.
  hadal_quit__sig: 'v',
  hadal_quit: function() {
    if (typeof Module['hadalQuit'] === 'function') Module['hadalQuit']();
  },

  // The first picture is on screen; only the first call counts.
  hadal_mark_first_frame__sig: 'v',
  hadal_mark_first_frame: function() {
    if (typeof Module['hadalFirstFrameMs'] !== 'number') {
      Module['hadalFirstFrameMs'] = performance.now();
    }
  },

  // Opens the address in a new tab. With noopener the browser hands back no window even
  // when it opened one, so only a refusal that throws counts as failure: 1 opened (or
  // may have), 0 refused.
  hadal_open_url__sig: 'ii',
  hadal_open_url: function(url) {
    try {
      window.open(UTF8ToString(url), '_blank', 'noopener');
      return 1;
    } catch (e) {
      err('Hadal: the address could not be opened: ' + e);
      return 0;
    }
  },

  // The browser's language tag ("en-GB", "ru"), or "" when it names none. The string is
  // malloc'd: the caller frees it. 0 only when there is no memory for it.
  hadal_device_language__deps: ['malloc'],
  hadal_device_language__sig: 'i',
  hadal_device_language: function() {
    var language = '';
    try {
      language = (typeof navigator !== 'undefined' && navigator.language) ? String(navigator.language) : '';
    } catch (e) {
      language = '';
    }
    var size = lengthBytesUTF8(language) + 1;
    var ptr = _malloc(size);
    if (!ptr) return 0;
    stringToUTF8(language, ptr, size);
    return ptr;
  },
});
