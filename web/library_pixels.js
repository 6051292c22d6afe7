// The canvas's pixels per CSS pixel. SDL sizes the canvas's drawing buffer by
// this ratio when the window is made and at every resize. A phone's 3x pixels
// would make the browser fill and composite more than a frame has time for,
// so the picture (the largest 16:9 box of the canvas) gets at most
// Module.hadalPictureLines lines and the browser scales it up to the screen;
// never fewer pixels than CSS pixels. Overrides emscripten's own version,
// which gives the device's ratio as it is.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var lines = Module['hadalPictureLines'] || 0;
    var canvas = Module['canvas'];
    if (!lines || !canvas || device <= 1) return device;
    var box = canvas.getBoundingClientRect();
    var pictureHeight = Math.min(box.height, box.width * 9 / 16);
    if (!(pictureHeight > 0)) return device;
    return Math.max(1, Math.min(device, lines / pictureHeight));
  },

  // How many lines the picture may have at most (0: the device's own pixels).
  hadal_set_picture_lines__sig: 'vi',
  hadal_set_picture_lines: function(lines) {
    Module['hadalPictureLines'] = lines;
  },
});
