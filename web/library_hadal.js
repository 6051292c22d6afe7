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
});
