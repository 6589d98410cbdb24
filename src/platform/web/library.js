// The page side of the browser backend: the canvas (2D context), SVG sprites rasterised by the
// browser at the size they are drawn, text drawn and measured with the page's fonts, pointer,
// key and history events, Web Audio voices and the page's local storage. The C++ side calls
// these functions synchronously; they keep their state in BMW.
mergeInto(LibraryManager.library, {
  $BMW: {
    canvas: null,
    ctx: null,
    app: 0,
    // Sprites by index: the SVG text and, once asked for, the decoded images (plain and stretched).
    sprites: [],
    // Rasters by "index|w|h|stretch", and tinted copies by raster key + colour (maps made in
    // bmw_attach: the library's values are written out as text when the page is built).
    rasters: null,
    tinted: null,
    // An image finished loading (or failed) since the frame last asked: draw again.
    loaded: false,
    pending: 0,
    // Pixels of the kept rasters (and tinted copies), and how many may be kept.
    rasterPixels: 0,
    rasterCount: 0,
    tintedPixels: 0,
    pixelBudget: 24 * 1024 * 1024,
    font: '',
    clipOn: false,
    // Sound.
    audio: null,
    clips: null,
    voices: null,
    // Voices started since the page opened (the page's test hook reads it).
    started: 0,
    nextVoice: 1,
    // Storage.
    prefix: 'brawlmora.',
    storage: undefined,
    // Files: the latest one the player chose or dropped ({ name, size, bytes }, the bytes null
    // when it was not read), the names of those that came since the game last asked, the length
    // past which a file is not read, and the page's file picker once it was made.
    heldFile: null,
    filesArrived: null,
    fileLimit: 1048576,
    picker: null,
    // Takes a File the player handed over: reads it unless it is too long, keeps it (in place
    // of the one before), and tells the game its name.
    takeFile: function (file) {
      var entry = { name: file.name || 'file', size: file.size, bytes: null };
      BMW.heldFile = entry;
      var arrived = function () {
        BMW.filesArrived = BMW.filesArrived || [];
        BMW.filesArrived.push(entry.name);
        BMW.loaded = true;
      };
      if (file.size > BMW.fileLimit) {
        arrived();
        return;
      }
      var reader = new FileReader();
      reader.onload = function () {
        entry.bytes = new Uint8Array(reader.result);
        arrived();
      };
      reader.onerror = function () {
        console.log('Cannot read the file ' + entry.name + ': ' + reader.error);
        arrived();
      };
      reader.readAsArrayBuffer(file);
    },
    colour: function (rgb, a) {
      return 'rgba(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ',' + a + ')';
    },
    // The SVG text with its root stretched into any box (its view box fills it).
    stretchedSvg: function (svg) {
      var open = svg.indexOf('<svg');
      var close = open < 0 ? -1 : svg.indexOf('>', open);
      if (close < 0) return svg;
      var tag = svg.substring(open, close).replace(/\spreserveAspectRatio="[^"]*"/, '');
      return svg.substring(0, open) + tag + ' preserveAspectRatio="none"' + svg.substring(close);
    },
    image: function (sprite, stretch) {
      var slot = stretch ? 1 : 0;
      var entry = sprite.images[slot];
      if (entry) return entry;
      entry = { img: new Image(), state: 0 };
      sprite.images[slot] = entry;
      BMW.pending++;
      var text = stretch ? BMW.stretchedSvg(sprite.svg) : sprite.svg;
      var url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
      entry.img.onload = function () {
        entry.state = 1;
        BMW.pending--;
        BMW.loaded = true;
        URL.revokeObjectURL(url);
      };
      entry.img.onerror = function () {
        entry.state = -1;
        BMW.pending--;
        BMW.loaded = true;
        URL.revokeObjectURL(url);
      };
      entry.img.src = url;
      return entry;
    },
    raster: function (index, w, h, stretch) {
      var key = index + '|' + w + '|' + h + '|' + stretch;
      var r = BMW.rasters.get(key);
      if (r) return r;
      var sprite = BMW.sprites[index];
      if (!sprite) return null;
      // A raster up to twice as large, of the same shape, serves drawn smaller: a sprite that
      // shrinks (a dying monster) is not rasterised again at every step.
      var list = sprite.rasters[stretch ? 1 : 0];
      for (var i = 0; i < list.length; ++i) {
        var c0 = list[i];
        if (c0.width >= w && c0.height >= h && c0.width <= 2 * w && Math.abs(c0.width * h - c0.height * w) <= 0.02 * w * h) {
          BMW.rasters.set(key, c0);
          return c0;
        }
      }
      var entry = BMW.image(sprite, stretch);
      if (entry.state !== 1) return entry.state < 0 ? -1 : null;
      if (BMW.rasterPixels > BMW.pixelBudget) {
        // Past the budget every raster goes; the decoded pictures stay, so the next draws
        // rasterise again at once.
        BMW.rasters.clear();
        BMW.rasterPixels = 0;
        for (var j = 0; j < BMW.sprites.length; ++j) BMW.sprites[j].rasters = [[], []];
      }
      BMW.rasterPixels += w * h;
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(entry.img, 0, 0, w, h);
      c.bmId = ++BMW.rasterCount;
      BMW.rasters.set(key, c);
      sprite.rasters[stretch ? 1 : 0].push(c);
      return c;
    },
    // The raster multiplied by a colour, its transparency kept. Colours are kept in steps of
    // 8 per channel (a fading flash then makes a dozen copies, not a hundred), and all copies
    // go when they pass a pixel budget.
    tint: function (raster, rgb) {
      var q = function (v) {
        return v >= 252 ? 255 : (v + 4) & 0xf8;
      };
      rgb = (q((rgb >> 16) & 255) << 16) | (q((rgb >> 8) & 255) << 8) | q(rgb & 255);
      if (rgb === 0xffffff) return raster;
      var k = raster.bmId + '#' + rgb;
      var t = BMW.tinted.get(k);
      if (t) return t;
      if (BMW.tintedPixels > BMW.pixelBudget / 2) {
        BMW.tinted.clear();
        BMW.tintedPixels = 0;
      }
      BMW.tintedPixels += raster.width * raster.height;
      t = document.createElement('canvas');
      t.width = raster.width;
      t.height = raster.height;
      var g = t.getContext('2d');
      g.drawImage(raster, 0, 0);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = BMW.colour(rgb, 1);
      g.fillRect(0, 0, t.width, t.height);
      g.globalCompositeOperation = 'destination-in';
      g.drawImage(raster, 0, 0);
      BMW.tinted.set(k, t);
      return t;
    },
    roundedPath: function (ctx, x, y, w, h, r) {
      r = Math.max(0, Math.min(r, w / 2, h / 2));
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    },
    store: function () {
      if (BMW.storage !== undefined) return BMW.storage;
      try {
        BMW.storage = window.localStorage || null;
      } catch (e) {
        BMW.storage = null;
      }
      return BMW.storage;
    },
  },

  // ---- the page and the frame ----------------------------------------------------------

  // Binds the canvas of the page and the app that gets its events. Returns 0 without a canvas.
  bmw_attach__deps: ['$BMW'],
  bmw_attach: function (app) {
    var canvas = document.getElementById('game');
    if (!canvas) return 0;
    var ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) return 0;
    BMW.canvas = canvas;
    BMW.ctx = ctx;
    BMW.rasters = new Map();
    BMW.tinted = new Map();
    BMW.clips = new Map();
    BMW.voices = new Map();
    BMW.app = app;
    Module['bmApp'] = app;
    Module['bmSounds'] = function () {
      return { started: BMW.started, clips: BMW.clips.size, state: BMW.audio ? BMW.audio.state : 'none' };
    };
    var rect = null;
    var toPixels = function (e) {
      rect = canvas.getBoundingClientRect();
      var sx = rect.width > 0 ? canvas.width / rect.width : 1;
      var sy = rect.height > 0 ? canvas.height / rect.height : 1;
      return [(e.clientX - rect.left) * sx, (e.clientY - rect.top) * sy];
    };
    var resume = function () {
      if (BMW.audio && BMW.audio.state === 'suspended') BMW.audio.resume();
    };
    var pointer = function (kind) {
      return function (e) {
        if (kind === 0) {
          resume();
          if (e.pointerType === 'mouse' && e.button !== 0 && e.button !== 2) return;
          try {
            canvas.setPointerCapture(e.pointerId);
          } catch (err) {}
        }
        if (kind === 2) resume();
        var p = toPixels(e);
        var id = e.pointerType === 'mouse' ? (e.button === 2 ? -2 : -1) : e.pointerId + 1;
        _bm_web_pointer(app, kind, id, p[0], p[1]);
        // A release is played at once, inside the player's event: a button it presses may
        // open the file picker, download or use the clipboard (Safari allows none of them in a
        // later frame).
        if (kind === 2) _bm_web_step_now(app);
        e.preventDefault();
      };
    };
    canvas.addEventListener('pointerdown', pointer(0));
    canvas.addEventListener('pointermove', pointer(1));
    canvas.addEventListener('pointerup', pointer(2));
    canvas.addEventListener('pointercancel', pointer(3));
    canvas.addEventListener('contextmenu', function (e) {
      e.preventDefault();
    });
    canvas.addEventListener(
      'wheel',
      function (e) {
        _bm_web_wheel(app, e.deltaY < 0 ? 1 : e.deltaY > 0 ? -1 : 0);
        e.preventDefault();
      },
      { passive: false }
    );
    // The desktop's keys: Space or Enter hit (held, the game paces the hits; Enter presses a
    // window's default button, a dialog's answer or a screen's way on), 1-3 fire the abilities, M mutes, P opens the fight menu. Shortcuts of the browser are left alone.
    var tapKeys = new Set();
    var gameKeys = { Digit1: 1, Numpad1: 1, Digit2: 2, Numpad2: 2, Digit3: 3, Numpad3: 3, KeyM: 4, KeyP: 5, Pause: 5 };
    window.addEventListener('keydown', function (e) {
      resume();
      if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        _bm_web_back(app);
        e.preventDefault();
        return;
      }
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.code === 'Space' || e.code === 'Enter' || e.code === 'NumpadEnter') {
        if (!e.repeat) _bm_web_key(app, e.code === 'Space' ? 0 : 6);
        tapKeys.add(e.code);
        _bm_web_tap_keys(app, tapKeys.size);
        // Enter answers a dialog: played at once, as a release is.
        if (e.code !== 'Space' && !e.repeat) _bm_web_step_now(app);
        e.preventDefault();
      } else if (!e.repeat && gameKeys[e.code] !== undefined) {
        _bm_web_key(app, gameKeys[e.code]);
        e.preventDefault();
      }
    });
    window.addEventListener('keyup', function (e) {
      if (tapKeys.delete(e.code)) _bm_web_tap_keys(app, tapKeys.size);
    });
    var focusLost = function () {
      tapKeys.clear();
      _bm_web_focus_lost(app);
    };
    window.addEventListener('blur', focusLost);
    // The browser's back gesture is the back key: a guard entry in the history takes it and
    // is put back each time, so the page stays.
    if (window.history && window.history.pushState) {
      if (!window.history.state || !window.history.state.brawlmora) window.history.pushState({ brawlmora: 1 }, '');
      window.addEventListener('popstate', function () {
        window.history.pushState({ brawlmora: 1 }, '');
        _bm_web_back(app);
      });
    }
    // A file dropped on the page is handed to the game (the last one of several); the browser
    // never opens it in place of the game.
    canvas.addEventListener('dragover', function (e) {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    });
    canvas.addEventListener('drop', function (e) {
      e.preventDefault();
      var files = e.dataTransfer ? e.dataTransfer.files : null;
      if (files && files.length) BMW.takeFile(files[files.length - 1]);
    });
    window.addEventListener('resize', function () {
      BMW.loaded = true;
    });
    document.addEventListener('visibilitychange', function () {
      BMW.loaded = true;
      if (document.hidden) focusLost();
    });
    return 1;
  },

  // Sizes the canvas's pixels to its place on the page; writes width, height and density.
  // Returns 1 when the size changed.
  bmw_layout__deps: ['$BMW'],
  bmw_layout: function (out) {
    var c = BMW.canvas;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * dpr));
    var h = Math.max(1, Math.round(c.clientHeight * dpr));
    var changed = 0;
    if (c.width !== w || c.height !== h) {
      c.width = w;
      c.height = h;
      changed = 1;
    }
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
    HEAPF32[(out >> 2) + 2] = dpr;
    return changed;
  },

  // True once since an image loaded, the window changed or the page came back.
  bmw_take_news__deps: ['$BMW'],
  bmw_take_news: function () {
    var n = BMW.loaded;
    BMW.loaded = false;
    return n ? 1 : 0;
  },
  bmw_pending_images__deps: ['$BMW'],
  bmw_pending_images: function () {
    return BMW.pending;
  },

  bmw_frame_begin__deps: ['$BMW'],
  bmw_frame_begin: function () {
    var ctx = BMW.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.save();
    BMW.clipOn = false;
  },
  bmw_frame_end__deps: ['$BMW'],
  bmw_frame_end: function () {
    BMW.ctx.restore();
    BMW.font = '';
    // A frame drawn: the page's own loading note goes.
    if (!BMW.shown) {
      BMW.shown = true;
      var note = document.getElementById('loading');
      if (note) note.remove();
      if (window.brawlmoraFirstFrame) window.brawlmoraFirstFrame();
    }
  },

  bmw_clip__deps: ['$BMW'],
  bmw_clip: function (on, x, y, w, h) {
    var ctx = BMW.ctx;
    ctx.restore();
    ctx.save();
    BMW.font = '';
    if (on) {
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    }
  },

  bmw_fill_rect__deps: ['$BMW'],
  bmw_fill_rect: function (x, y, w, h, rgb, a) {
    var ctx = BMW.ctx;
    ctx.globalAlpha = 1;
    ctx.fillStyle = BMW.colour(rgb, a);
    ctx.fillRect(x, y, w, h);
  },

  bmw_fill_rounded__deps: ['$BMW'],
  bmw_fill_rounded: function (x, y, w, h, r, rgb, a) {
    var ctx = BMW.ctx;
    ctx.globalAlpha = 1;
    ctx.fillStyle = BMW.colour(rgb, a);
    ctx.beginPath();
    BMW.roundedPath(ctx, x, y, w, h, r);
    ctx.fill();
  },

  // A ring of the given width inside the box's rounded edge.
  bmw_outline_rounded__deps: ['$BMW'],
  bmw_outline_rounded: function (x, y, w, h, r, width, rgb, a) {
    var ctx = BMW.ctx;
    ctx.globalAlpha = 1;
    ctx.fillStyle = BMW.colour(rgb, a);
    ctx.beginPath();
    BMW.roundedPath(ctx, x, y, w, h, r);
    BMW.roundedPath(ctx, x + width, y + width, w - 2 * width, h - 2 * width, Math.max(0, r - width));
    ctx.fill('evenodd');
  },

  // Squares, 7 floats each: x, y, w, h, colour (0xRRGGBB), alpha, unused.
  bmw_fill_rects__deps: ['$BMW'],
  bmw_fill_rects: function (ptr, count) {
    var ctx = BMW.ctx;
    ctx.globalAlpha = 1;
    var f = ptr >> 2;
    for (var i = 0; i < count; ++i, f += 7) {
      ctx.fillStyle = BMW.colour(HEAPF32[f + 4] | 0, HEAPF32[f + 5]);
      ctx.fillRect(HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2], HEAPF32[f + 3]);
    }
  },

  // ---- sprites -------------------------------------------------------------------------

  bmw_sprite_define__deps: ['$BMW'],
  bmw_sprite_define: function (svg) {
    BMW.sprites.push({ svg: UTF8ToString(svg), images: [null, null], rasters: [[], []] });
    return BMW.sprites.length - 1;
  },

  // 1 when the raster of w x h pixels is ready, 0 while its picture loads, -1 when it cannot be drawn.
  bmw_sprite_ready__deps: ['$BMW'],
  bmw_sprite_ready: function (index, w, h, stretch) {
    var r = BMW.raster(index, w, h, stretch);
    return r === -1 ? -1 : r ? 1 : 0;
  },

  // Copies part (sx, sy, sw, sh of the raster, in raster pixels) of a ready raster into a
  // destination box, multiplied by a colour and faded; turned by an angle (degrees, clockwise)
  // around a point of the box and mirrored when asked.
  bmw_sprite_draw__deps: ['$BMW'],
  bmw_sprite_draw: function (index, w, h, stretch, rgb, a, sx, sy, sw, sh, dx, dy, dw, dh, angle, px, py, flip) {
    var key = index + '|' + w + '|' + h + '|' + stretch;
    var r = BMW.rasters.get(key);
    if (!r || a <= 0) return;
    if (r.width !== w || r.height !== h) {
      // A larger raster stands in: the part asked for, in its pixels.
      var fx = r.width / w, fy = r.height / h;
      sx *= fx;
      sw *= fx;
      sy *= fy;
      sh *= fy;
    }
    if ((rgb & 0xffffff) !== 0xffffff) r = BMW.tint(r, rgb & 0xffffff);
    var ctx = BMW.ctx;
    ctx.globalAlpha = a;
    if (angle === 0 && !flip) {
      ctx.drawImage(r, sx, sy, sw, sh, dx, dy, dw, dh);
    } else {
      ctx.save();
      ctx.translate(dx + px, dy + py);
      if (angle !== 0) ctx.rotate((angle * Math.PI) / 180);
      ctx.translate(-px, -py);
      if (flip) {
        ctx.translate(dw, 0);
        ctx.scale(-1, 1);
      }
      ctx.drawImage(r, sx, sy, sw, sh, 0, 0, dw, dh);
      ctx.restore();
    }
    ctx.globalAlpha = 1;
  },

  // A polygon (n points, x y pairs of floats) filled with a ready raster laid over the box,
  // or with a plain colour when index is negative.
  bmw_polygon__deps: ['$BMW'],
  bmw_polygon: function (index, w, h, stretch, rgb, a, pts, n, dx, dy, dw, dh) {
    var ctx = BMW.ctx;
    var r = null;
    var key = index + '|' + w + '|' + h + '|' + stretch;
    if (index >= 0) {
      r = BMW.rasters.get(key);
      if (!r) return;
      if ((rgb & 0xffffff) !== 0xffffff) r = BMW.tint(r, rgb & 0xffffff);
    }
    ctx.save();
    ctx.beginPath();
    var f = pts >> 2;
    for (var i = 0; i < n; ++i) {
      if (i === 0) ctx.moveTo(HEAPF32[f], HEAPF32[f + 1]);
      else ctx.lineTo(HEAPF32[f + 2 * i], HEAPF32[f + 2 * i + 1]);
    }
    ctx.closePath();
    if (r) {
      ctx.clip();
      ctx.globalAlpha = a;
      ctx.drawImage(r, dx, dy, dw, dh);
    } else {
      ctx.globalAlpha = 1;
      ctx.fillStyle = BMW.colour(rgb, a);
      ctx.fill();
    }
    ctx.restore();
    BMW.font = '';
  },

  // ---- text ----------------------------------------------------------------------------

  // Sets the font: face 0 sans, 1 serif; size in pixels.
  bmw_font__deps: ['$BMW'],
  bmw_font: function (face, bold, italic, px) {
    if (!BMW.ctx) return;
    var f =
      (italic ? 'italic ' : '') +
      (bold ? 'bold ' : '') +
      px +
      'px ' +
      (face === 1 ? '"Brawlmora Serif", "Linux Libertine O", "EB Garamond", serif' : '"Brawlmora Sans", "DejaVu Sans", sans-serif');
    if (BMW.font !== f) {
      BMW.ctx.font = f;
      BMW.font = f;
    }
  },

  // Width in pixels of a text in the current font.
  bmw_measure__deps: ['$BMW'],
  bmw_measure: function (text) {
    if (!BMW.ctx) return 0;
    return BMW.ctx.measureText(UTF8ToString(text)).width;
  },

  // Ascent and descent of the current font, in pixels (two floats).
  bmw_font_metrics__deps: ['$BMW'],
  bmw_font_metrics: function (out) {
    if (!BMW.ctx) {
      HEAPF32[out >> 2] = 0;
      HEAPF32[(out >> 2) + 1] = 0;
      return;
    }
    var m = BMW.ctx.measureText('Hg');
    var ascent = m.fontBoundingBoxAscent;
    var descent = m.fontBoundingBoxDescent;
    if (!(ascent > 0)) {
      ascent = m.actualBoundingBoxAscent * 1.2;
      descent = m.actualBoundingBoxDescent * 1.5;
    }
    HEAPF32[out >> 2] = ascent;
    HEAPF32[(out >> 2) + 1] = descent;
  },

  // Draws a text at a baseline point in the current font: an outline of `outline` pixels
  // (black, 85 % of the opacity) under the fill, or a shadow offset by `shadow` pixels.
  bmw_text__deps: ['$BMW'],
  bmw_text: function (text, x, y, rgb, a, outline, shadow) {
    var ctx = BMW.ctx;
    var s = UTF8ToString(text);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    if (shadow > 0) {
      ctx.globalAlpha = a * 0.6;
      ctx.fillStyle = '#000';
      ctx.fillText(s, x + shadow, y + shadow);
    }
    if (outline > 0) {
      ctx.globalAlpha = a * 0.85;
      ctx.strokeStyle = '#000';
      ctx.lineJoin = 'round';
      ctx.lineWidth = outline * 2;
      ctx.strokeText(s, x, y);
    }
    ctx.globalAlpha = a;
    ctx.fillStyle = BMW.colour(rgb, 1);
    ctx.fillText(s, x, y);
    ctx.globalAlpha = 1;
  },

  // ---- sound ---------------------------------------------------------------------------

  // Makes the audio context; its sample rate, or 0 without Web Audio.
  bmw_audio_open__deps: ['$BMW'],
  bmw_audio_open: function () {
    var C = window.AudioContext || window.webkitAudioContext;
    if (!C) return 0;
    try {
      BMW.audio = new C();
    } catch (e) {
      return 0;
    }
    return BMW.audio.sampleRate;
  },

  bmw_audio_clip__deps: ['$BMW'],
  bmw_audio_clip: function (name, samples, count, rate) {
    if (!BMW.audio || count <= 0) return;
    var buffer = BMW.audio.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    BMW.clips.set(UTF8ToString(name), buffer);
  },

  // Starts a clip at a volume after a delay in seconds: the voice number, or -1.
  bmw_audio_play__deps: ['$BMW'],
  bmw_audio_play: function (name, volume, delay) {
    var ctx = BMW.audio;
    if (!ctx || ctx.state !== 'running') return -1;
    var buffer = BMW.clips.get(UTF8ToString(name));
    if (!buffer) return -1;
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    var gain = ctx.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    source.connect(gain);
    gain.connect(ctx.destination);
    var id = BMW.nextVoice++;
    BMW.started++;
    if (BMW.nextVoice > 1e9) BMW.nextVoice = 1;
    BMW.voices.set(id, source);
    source.onended = function () {
      BMW.voices.delete(id);
    };
    source.start(ctx.currentTime + Math.max(0, delay));
    return id;
  },

  bmw_audio_stop__deps: ['$BMW'],
  bmw_audio_stop: function (id) {
    var source = BMW.voices.get(id);
    if (!source) return;
    BMW.voices.delete(id);
    try {
      source.stop();
    } catch (e) {}
  },

  bmw_audio_playing__deps: ['$BMW'],
  bmw_audio_playing: function (id) {
    return BMW.voices.has(id) ? 1 : 0;
  },

  // ---- storage -------------------------------------------------------------------------

  // The number of the game's entries in the page's storage, or -1 when the page has none.
  bmw_store_count__deps: ['$BMW'],
  bmw_store_count: function () {
    var s = BMW.store();
    if (!s) return -1;
    try {
      BMW.storeKeys = [];
      for (var i = 0; i < s.length; ++i) {
        var k = s.key(i);
        if (k && k.indexOf(BMW.prefix) === 0) BMW.storeKeys.push(k);
      }
      return BMW.storeKeys.length;
    } catch (e) {
      return -1;
    }
  },

  // The name (what = 0, without the game's prefix) or value (what = 1) of the i-th entry
  // listed by bmw_store_count, in memory the caller frees.
  bmw_store_entry__deps: ['$BMW'],
  bmw_store_entry: function (i, what) {
    var k = BMW.storeKeys[i];
    var v = what === 0 ? k.substring(BMW.prefix.length) : BMW.store().getItem(k) || '';
    return allocateUTF8(v);
  },

  // Writes an entry; 0 when the page refuses (private mode, full storage).
  bmw_store_set__deps: ['$BMW'],
  bmw_store_set: function (name, value) {
    var s = BMW.store();
    if (!s) return 0;
    try {
      s.setItem(BMW.prefix + UTF8ToString(name), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  bmw_store_remove__deps: ['$BMW'],
  bmw_store_remove: function (name) {
    var s = BMW.store();
    if (!s) return 0;
    try {
      s.removeItem(BMW.prefix + UTF8ToString(name));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // 32 random hex digits from the browser's random source.
  bmw_random_hex: function () {
    var bytes = new Uint8Array(16);
    (window.crypto || window.msCrypto).getRandomValues(bytes);
    var s = '';
    for (var i = 0; i < 16; ++i) s += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return allocateUTF8(s);
  },

  // The clipboard, which answers asynchronously; the answers wait in BMW.clipWrites and
  // BMW.clipReads, oldest first.
  bmw_clipboard_write__deps: ['$BMW'],
  bmw_clipboard_write: function (text) {
    var c = navigator.clipboard;
    if (!c || !c.writeText) return 0;
    var write = { state: 0 };
    BMW.clipWrites = BMW.clipWrites || [];
    BMW.clipWrites.push(write);
    var ended = function (state) {
      write.state = state;
      BMW.loaded = true;
    };
    var refused = function (e) {
      console.log('Cannot put the text on the clipboard: ' + e);
      ended(2);
    };
    try {
      Promise.resolve(c.writeText(UTF8ToString(text))).then(function () {
        ended(1);
      }, refused);
    } catch (e) {
      refused(e);
    }
    return 1;
  },
  bmw_clipboard_written__deps: ['$BMW'],
  bmw_clipboard_written: function () {
    var writes = BMW.clipWrites || [];
    if (!writes.length) return 2;
    var state = writes[0].state;
    if (state) writes.shift();
    return state;
  },
  bmw_clipboard_read__deps: ['$BMW'],
  bmw_clipboard_read: function () {
    var c = navigator.clipboard;
    if (!c || !c.readText) return 0;
    var read = { state: 0, text: null };
    BMW.clipReads = BMW.clipReads || [];
    BMW.clipReads.push(read);
    c.readText().then(
      function (t) {
        read.state = 1;
        read.text = t;
        BMW.loaded = true;
      },
      function (e) {
        console.log('Cannot read the clipboard: ' + e);
        read.state = 2;
        BMW.loaded = true;
      }
    );
    return 1;
  },
  bmw_clipboard_state__deps: ['$BMW'],
  bmw_clipboard_state: function () {
    var reads = BMW.clipReads || [];
    return reads.length ? reads[0].state : 2;
  },
  bmw_clipboard_take__deps: ['$BMW'],
  bmw_clipboard_take: function () {
    var reads = BMW.clipReads || [];
    var read = reads.shift();
    return read && read.state === 1 && read.text !== null ? allocateUTF8(read.text) : 0;
  },

  // ---- files ------------------------------------------------------------------------------

  bmw_file_download__deps: ['$BMW'],
  bmw_file_download: function (name, bytes, length) {
    try {
      var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], { type: 'text/plain' });
      var url = URL.createObjectURL(blob);
      var a = document.createElement('a');
      a.href = url;
      a.download = UTF8ToString(name);
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      // The browser reads the Blob after the click returns; it is let go a minute later.
      setTimeout(function () {
        URL.revokeObjectURL(url);
      }, 60000);
      return 1;
    } catch (e) {
      console.log('Cannot download the file: ' + e);
      return 0;
    }
  },
  bmw_file_limit__deps: ['$BMW'],
  bmw_file_limit: function (bytes) {
    BMW.fileLimit = bytes;
  },
  bmw_file_pick__deps: ['$BMW'],
  bmw_file_pick: function () {
    var input = BMW.picker;
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.accept = '.txt,text/plain';
      input.id = 'save-file';
      // Out of sight but laid out: some browsers open no picker for an input not displayed.
      input.style.cssText = 'position:fixed;left:-100px;top:0;width:1px;height:1px;opacity:0';
      input.tabIndex = -1;
      input.addEventListener('change', function () {
        var files = input.files;
        if (files && files.length) BMW.takeFile(files[files.length - 1]);
        // The same file chosen again is news again.
        input.value = '';
      });
      document.body.appendChild(input);
      BMW.picker = input;
    }
    input.value = '';
    input.click();
  },
  bmw_file_arrived__deps: ['$BMW'],
  bmw_file_arrived: function () {
    var list = BMW.filesArrived;
    return list && list.length ? allocateUTF8(list.shift()) : 0;
  },
  bmw_file_size__deps: ['$BMW'],
  bmw_file_size: function (name) {
    var f = BMW.heldFile;
    return f && f.name === UTF8ToString(name) ? f.size : -1;
  },
  bmw_file_copy__deps: ['$BMW'],
  bmw_file_copy: function (name, out, length) {
    var f = BMW.heldFile;
    if (!f || f.name !== UTF8ToString(name) || !f.bytes || f.bytes.length > length) return -1;
    HEAPU8.set(f.bytes, out);
    return f.bytes.length;
  },
  bmw_file_droppable: function () {
    return window.matchMedia && window.matchMedia('(hover: hover) and (pointer: fine)').matches ? 1 : 0;
  },

  // The page's own notice when the game closes (the Quit button).
  bmw_closed: function () {
    if (window.brawlmoraClosed) window.brawlmoraClosed();
  },
});
