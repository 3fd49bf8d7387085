// The page's half of the web host (web_host.cpp calls Module.tessarin): the
// screen on a canvas, the keyboard and pointer queues, the waits, the sound
// and the progress file buttons. Runs before the program starts.
//
// A canvas rather than a grid of text elements: the box and block characters
// are drawn as shapes, so frames join without gaps in any font, a changed
// cell is one small repaint, and blink and the cursor's scan lines are exact.
Module.tessarin = (() => {
  'use strict';
  const COLS = 80, ROWS = 25, CELLS = COLS * ROWS;
  const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa',
                   '#aa5500', '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff',
                   '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
  const BLINK_MS = 267;
  const FONT = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const message = document.getElementById('message');
  const silent = new URLSearchParams(location.search).has('silent');

  let glyphs = [];               // the character of each code-page-437 byte
  const typed = new Map();       // a typed character -> its code-page-437 byte
  const wanted = new Uint8Array(CELLS * 2);   // what the program last presented
  const drawn = new Uint8Array(CELLS * 2);    // what the canvas shows
  const cursor = { col: 1, row: 1, start: 6, end: 7, visible: false };
  let drawnCursor = -1;          // cell index where the cursor is drawn, -1 none
  let cellW = 8, cellH = 16, fontPx = 14;
  let blinkPhase = true, blinkTimer = null;

  // --- Screen --------------------------------------------------------------------

  // Each box character's lines from the cell's centre: up, down, left, right;
  // 1 single, 2 double. Characters 179 to 218.
  const BOX = ('1100 1110 1120 2210 0210 0120 2220 2200 0220 2020 2010 1020 0110 1001 1011' +
               ' 0111 1101 0011 1111 1102 2201 2002 0202 2022 0222 2202 0022 2222 1022 2011' +
               ' 0122 0211 2001 1002 0102 0201 2211 1122 1010 0101').split(' ');

  function fitToWindow() {
    const dpr = window.devicePixelRatio || 1;
    const controls = document.getElementById('controls').offsetHeight + message.offsetHeight;
    const availW = Math.max(320, window.innerWidth - 16) * dpr;
    const availH = Math.max(200, window.innerHeight - controls - 24) * dpr;
    // Whole device pixels per cell, in the 9 x 16 shape of the text screen.
    cellW = Math.max(4, Math.floor(Math.min(availW / COLS, (availH / ROWS) * 9 / 16)));
    cellH = Math.round(cellW * 16 / 9);
    fontPx = Math.max(6, Math.min(Math.floor(cellW / 0.61), cellH - 2));
    canvas.width = cellW * COLS;
    canvas.height = cellH * ROWS;
    canvas.style.width = (canvas.width / dpr) + 'px';
    canvas.style.height = (canvas.height / dpr) + 'px';
    shadePatterns.clear();
    drawn.fill(0xff);
    drawnCursor = -1;
    redraw();
  }

  function drawBox(code, x, y, fg) {
    const arms = BOX[code - 179];
    const t = Math.max(1, Math.round(cellH / 16));         // line thickness
    const g = Math.max(t + 1, Math.round(cellW / 4));      // half the double lines' gap
    const cx = x + Math.floor(cellW / 2), cy = y + Math.floor(cellH / 2);
    const [u, d, l, r] = [...arms].map(Number);
    ctx.fillStyle = fg;
    const h = (x1, x2, yy) => ctx.fillRect(Math.min(x1, x2), yy, Math.abs(x2 - x1) + t, t);
    const v = (xx, y1, y2) => ctx.fillRect(xx, Math.min(y1, y2), t, Math.abs(y2 - y1) + t);
    // A rail of a double line reaches the far rail of the crossing line unless a
    // double line leaves on its own side; a single line stops at a double line
    // across it when nothing goes on beyond.
    const horizontal = (w, edge, dir, sideUp, sideDown, across) => {
      if (w === 1) h(edge, across === 2 ? cx - dir * g : cx, cy);
      if (w === 2) {
        h(edge, cx + dir * (sideUp === 2 ? -g : g), cy - g);
        h(edge, cx + dir * (sideDown === 2 ? -g : g), cy + g);
      }
    };
    const vertical = (w, edge, dir, sideLeft, sideRight, across) => {
      if (w === 1) v(cx, edge, across === 2 ? cy - dir * g : cy);
      if (w === 2) {
        v(cx - g, edge, cy + dir * (sideLeft === 2 ? -g : g));
        v(cx + g, edge, cy + dir * (sideRight === 2 ? -g : g));
      }
    };
    const acrossH = Math.max(u, d), acrossV = Math.max(l, r);
    horizontal(l, x, 1, u, d, r ? 0 : acrossH);
    horizontal(r, x + cellW - t, -1, u, d, l ? 0 : acrossH);
    vertical(u, y, 1, l, r, d ? 0 : acrossV);
    vertical(d, y + cellH - t, -1, l, r, u ? 0 : acrossV);
  }

  // The shades are dot patterns in the foreground over the background, dots
  // of whole device pixels that grow with the cells.
  const shadePatterns = new Map();
  function shadePattern(code, fg) {
    const dot = Math.max(1, Math.round(cellW / 9));
    const key = code + fg + dot;
    if (!shadePatterns.has(key)) {
      const tile = document.createElement('canvas');
      tile.width = tile.height = 2 * dot;
      const t = tile.getContext('2d');
      t.fillStyle = fg;
      const on = { 176: [[0, 0]], 177: [[0, 0], [1, 1]], 178: [[0, 0], [1, 0], [0, 1]] }[code];
      for (const p of on) t.fillRect(p[0] * dot, p[1] * dot, dot, dot);
      shadePatterns.set(key, ctx.createPattern(tile, 'repeat'));
    }
    return shadePatterns.get(key);
  }

  function drawBlock(code, x, y, fg) {
    ctx.fillStyle = fg;
    const halfW = Math.floor(cellW / 2), halfH = Math.floor(cellH / 2);
    if (code <= 178) {
      ctx.fillStyle = shadePattern(code, fg);
      ctx.fillRect(x, y, cellW, cellH);
    } else if (code === 219) ctx.fillRect(x, y, cellW, cellH);
    else if (code === 220) ctx.fillRect(x, y + halfH, cellW, cellH - halfH);
    else if (code === 221) ctx.fillRect(x, y, halfW, cellH);
    else if (code === 222) ctx.fillRect(x + halfW, y, cellW - halfW, cellH);
    else if (code === 223) ctx.fillRect(x, y, cellW, halfH);
  }

  function drawGlyph(code, x, y, fg) {
    if (code >= 179 && code <= 218) return drawBox(code, x, y, fg);
    if ((code >= 176 && code <= 178) || (code >= 219 && code <= 223)) {
      return drawBlock(code, x, y, fg);
    }
    if (code === 0 || code === 32 || code === 255) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, cellW, cellH);
    ctx.clip();
    ctx.fillStyle = fg;
    ctx.fillText(glyphs[code], x + cellW / 2, y + Math.round(cellH * 0.78));
    ctx.restore();
  }

  function drawCell(i) {
    const code = wanted[2 * i], attr = wanted[2 * i + 1];
    const x = (i % COLS) * cellW, y = Math.floor(i / COLS) * cellH;
    const fg = PALETTE[attr & 15];
    ctx.fillStyle = PALETTE[(attr >> 4) & 7];
    ctx.fillRect(x, y, cellW, cellH);
    if (!(attr & 0x80) || blinkPhase) drawGlyph(code, x, y, fg);
    if (cursorCell() === i && blinkPhase) {
      // Scan lines of an eight-line character cell.
      const top = Math.floor(Math.min(cursor.start, 7) * cellH / 8);
      const bottom = Math.floor((Math.min(Math.max(cursor.end, cursor.start), 7) + 1) * cellH / 8);
      ctx.fillStyle = fg;
      ctx.fillRect(x, y + top, cellW, Math.max(1, bottom - top));
    }
    drawn[2 * i] = code;
    drawn[2 * i + 1] = attr;
  }

  function cursorCell() {
    if (!cursor.visible || cursor.col < 1 || cursor.col > COLS || cursor.row < 1 ||
        cursor.row > ROWS) return -1;
    return (cursor.row - 1) * COLS + cursor.col - 1;
  }

  // Only the cells that changed, and the cursor's old and new cells.
  function redraw() {
    ctx.font = fontPx + 'px ' + FONT;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    const now = cursorCell();
    for (let i = 0; i < CELLS; ++i) {
      if (drawn[2 * i] !== wanted[2 * i] || drawn[2 * i + 1] !== wanted[2 * i + 1] ||
          i === now || i === drawnCursor) drawCell(i);
    }
    drawnCursor = now;
    updateBlinkTimer();
  }

  function blinking() {
    if (cursorCell() >= 0) return true;
    for (let i = 1; i < wanted.length; i += 2) if (wanted[i] & 0x80) return true;
    return false;
  }

  // The timer runs only while something blinks, so a still screen costs nothing.
  function updateBlinkTimer() {
    const needed = blinking();
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(() => {
        blinkPhase = !blinkPhase;
        for (let i = 0; i < CELLS; ++i) {
          if ((wanted[2 * i + 1] & 0x80) || i === drawnCursor) drawCell(i);
        }
      }, BLINK_MS);
    } else if (!needed && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      if (!blinkPhase) { blinkPhase = true; drawn.fill(0xff); redraw(); }
    }
  }

  // Whether the program has read its input since the screen last changed:
  // the moment a test may give it the next event, as the headless runner does.
  let askedForInput = false;
  const asked = (result) => { askedForInput = true; return result; };

  function present(cells, col, row, start, end, visible) {
    const same = cursor.col === col && cursor.row === row && cursor.start === start &&
                 cursor.end === end && cursor.visible === !!visible &&
                 wanted.every((b, i) => b === cells[i]);
    if (same) return;
    askedForInput = false;
    wanted.set(cells);
    Object.assign(cursor, { col, row, start, end, visible: !!visible });
    redraw();
  }

  function setGlyphs(text) {
    glyphs = Array.from(text);
    glyphs.forEach((g, code) => { if (code > 0) typed.set(g, code); });
  }

  // The cells exactly as the headless runner prints them.
  function screen() {
    const hex = (n) => n.toString(16).padStart(2, '0');
    const text = [], attributes = [];
    for (let r = 0; r < ROWS; ++r) {
      let t = '', a = '';
      for (let c = 0; c < COLS; ++c) {
        const i = 2 * (r * COLS + c);
        t += wanted[i] === 0 ? ' ' : (glyphs[wanted[i]] || ' ');
        a += hex(wanted[i + 1]);
      }
      text.push(t);
      attributes.push(a);
    }
    return { text, attributes, cursor: { col: cursor.col, row: cursor.row,
                                         visible: cursor.visible } };
  }

  // --- Waiting -------------------------------------------------------------------

  let waiter = null;             // resolves the program's wait
  const channel = new MessageChannel();
  const yielded = [];
  channel.port1.onmessage = () => { const f = yielded.shift(); if (f) f(); };

  // A wait for input ends at the next new input; a deadline of -1 is none.
  function wait(deadlineMs, untilInput) {
    return new Promise((resolve) => {
      const delay = deadlineMs < 0 ? -1 : deadlineMs - performance.now();
      if (delay >= 0 && delay < 1) {
        // A bare yield: the page draws and takes input, without the timers' clamp.
        yielded.push(resolve);
        channel.port2.postMessage(0);
        return;
      }
      let timer = null;
      const done = () => { if (timer !== null) clearTimeout(timer); waiter = null; resolve(); };
      if (delay >= 0) timer = setTimeout(done, delay);
      waiter = untilInput ? done : null;
      if (untilInput) asked();
      if (!untilInput && delay < 0) done();
    });
  }

  function inputArrived() { if (waiter) waiter(); }

  // --- Keyboard ------------------------------------------------------------------

  const keys = [];
  const NAMED = { Enter: [13, 28], Escape: [27, 1], Esc: [27, 1], Backspace: [8, 14],
                  Tab: [9, 15], ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75],
                  ArrowRight: [0, 77], Home: [0, 71], End: [0, 79], PageUp: [0, 73],
                  PageDown: [0, 81], Insert: [0, 82], Delete: [0, 83] };
  const LETTER_ROWS = [['QWERTYUIOP', 16], ['ASDFGHJKL', 30], ['ZXCVBNM', 44]];

  function functionKey(n, e) {
    if (n <= 10) {
      const base = e.altKey ? 103 : e.ctrlKey ? 93 : e.shiftKey ? 83 : 58;
      return [0, base + n];
    }
    const base = e.altKey ? 139 : e.ctrlKey ? 137 : e.shiftKey ? 135 : 133;
    return [0, base + n - 11];
  }

  function letterScan(code) {
    const m = /^Key([A-Z])$/.exec(code || '');
    if (!m) return 0;
    for (const row of LETTER_ROWS) {
      const at = row[0].indexOf(m[1]);
      if (at >= 0) return row[1] + at;
    }
    return 0;
  }

  // The keystroke a keydown stands for: [character, scan code], or null.
  function keystroke(e) {
    const fn = /^F(\d+)$/.exec(e.key);
    if (fn && +fn[1] >= 1 && +fn[1] <= 12) return functionKey(+fn[1], e);
    if (e.key === 'Tab' && e.shiftKey) return [0, 15];
    if (NAMED[e.key]) return NAMED[e.key];
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if (e.altKey && !altGraph) return letterScan(e.code) ? [0, letterScan(e.code)] : null;
    if (e.ctrlKey && !altGraph) {
      return /^[a-z]$/i.test(e.key) ? [e.key.toUpperCase().charCodeAt(0) - 64, 0] : null;
    }
    if (Array.from(e.key).length === 1) {
      // Printable ASCII stands for itself, even before the program has given
      // its character set.
      const ascii = e.key.charCodeAt(0);
      const code = ascii >= 32 && ascii < 127 ? ascii : typed.get(e.key);
      return code ? [code, 0] : null;
    }
    return null;
  }

  function pushKey(key) {
    keys.push(key[0] | (key[1] << 8));
    startSound();
    inputArrived();
  }

  window.addEventListener('keydown', (e) => {
    if (e.isComposing || e.target.closest && e.target.closest('button, input')) return;
    const key = keystroke(e);
    if (!key) return;
    e.preventDefault();
    pushKey(key);
  });

  // --- Pointer -------------------------------------------------------------------

  const pointer = { known: false, col: 0, row: 0, down: 0, latched: 0, presses: [0, 0, 0] };
  const pointerEvents = [];      // [kind (0 move, 1 press, 2 release), button, col, row]
  const MAX_POINTER_EVENTS = 256;

  function cellAt(e) {
    const box = canvas.getBoundingClientRect();
    const col = Math.floor((e.clientX - box.left) / box.width * COLS);
    const row = Math.floor((e.clientY - box.top) / box.height * ROWS);
    return [Math.min(COLS - 1, Math.max(0, col)), Math.min(ROWS - 1, Math.max(0, row))];
  }

  function queuePointer(kind, button) {
    const last = pointerEvents[pointerEvents.length - 1];
    if (kind === 0 && last && last[0] === 0) pointerEvents.pop();
    pointerEvents.push([kind, button, pointer.col, pointer.row]);
    if (pointerEvents.length > MAX_POINTER_EVENTS) pointerEvents.shift();
    inputArrived();
  }

  function movePointer(e) {
    const [col, row] = cellAt(e);
    const moved = !pointer.known || col !== pointer.col || row !== pointer.row;
    Object.assign(pointer, { known: true, col, row });
    if (moved) queuePointer(0, 0);
  }

  // A touch is a left click wherever it lands.
  const buttonOf = (e) => (e.pointerType === 'touch' || e.button === 0 ? 1 : e.button === 2 ? 2 : 0);

  canvas.addEventListener('pointermove', movePointer);
  canvas.addEventListener('pointerdown', (e) => {
    const b = buttonOf(e);
    canvas.focus();
    movePointer(e);
    if (!b) return;
    e.preventDefault();
    pointer.down |= b;
    pointer.latched |= b;
    pointer.presses[b]++;
    startSound();
    queuePointer(1, b);
  });
  const release = (e) => {
    const b = buttonOf(e);
    if (!b || !(pointer.down & b)) return;
    pointer.down &= ~b;
    queuePointer(2, b);
  };
  window.addEventListener('pointerup', release);
  window.addEventListener('pointercancel', release);   // a touch taken over by the browser
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function packCell() { return (pointer.known ? 1 << 24 : 0) | (pointer.row << 16) | (pointer.col << 8); }

  // --- Sound ---------------------------------------------------------------------

  // One square wave for the whole run; its frequency and gain follow the
  // program's tones at their logical times, shifted onto the audio clock.
  let audio = null, oscillator = null, gain = null, audioOffset = null;
  const LATENCY = 0.03, VOLUME = 0.08;

  function startSound() {
    if (audio || silent || !window.AudioContext) return;
    audio = new AudioContext();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
  }

  function tone(hz, atMs) {
    if (!audio) return;
    const now = audio.currentTime;
    let t = audioOffset === null ? -1 : atMs / 1000 + audioOffset;
    // Fallen behind the audio clock, or far ahead of it: start again from now.
    if (t < now || t > now + 1) {
      audioOffset = now + LATENCY - atMs / 1000;
      t = now + LATENCY;
    }
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.setValueAtTime(hz > 0 ? VOLUME : 0, t);
  }

  // --- Progress file -------------------------------------------------------------

  const PROGRESS = 'tessarin.dat', PROGRESS_SIZE = 234;
  let storeDir = null;

  function say(text) { message.textContent = text; }

  function syncStore() {
    return new Promise((resolve) => {
      if (!storeDir) return resolve(0);
      FS.syncfs(false, (err) => {
        if (err) console.error('TESSARIN: the browser did not keep the progress file', err);
        resolve(err ? 0 : 1);
      });
    });
  }

  const NO_STORE = 'This browser keeps no files for this page: progress lasts until the page ' +
                   'is closed. "Save progress file" keeps it on your computer.';

  function openStore(dir) {
    return new Promise((resolve) => {
      const without = (err) => {
        console.warn('TESSARIN: no browser storage', err);
        say(NO_STORE);
        resolve(0);
      };
      try {
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
      } catch (err) {
        return without(err);
      }
      FS.syncfs(true, (err) => {
        if (err) return without(err);
        storeDir = dir;
        resolve(1);
      });
    });
  }

  function saveProgressFile() {
    let bytes;
    try {
      bytes = FS.readFile('/lessons/' + PROGRESS);
    } catch (err) {
      return say('The progress file is not ready yet.');
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = PROGRESS;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say('');
  }

  async function loadProgressFile(file) {
    if (file.size !== PROGRESS_SIZE) {
      return say('"' + file.name + '" is not a progress file: it has ' + file.size +
                 ' bytes, a progress file has ' + PROGRESS_SIZE + '. Nothing was changed.');
    }
    if (!storeDir) return say(NO_STORE + ' Nothing was changed.');
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.writeFile(storeDir + '/' + PROGRESS, bytes);
    if (!await syncStore()) return say('The browser did not keep the progress file.');
    say('Progress file loaded; TESSARIN starts again.');
    location.reload();
  }

  function backToScreen(e) { e.preventDefault(); canvas.focus(); }

  document.getElementById('save-progress').addEventListener('click', (e) => {
    backToScreen(e);
    saveProgressFile();
  });
  const chooser = document.getElementById('progress-file');
  document.getElementById('load-progress').addEventListener('click', (e) => {
    backToScreen(e);
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', () => {
    canvas.focus();
    if (chooser.files.length) loadProgressFile(chooser.files[0]);
  });
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', (e) => {
      backToScreen(e);
      const name = button.dataset.key;
      pushKey(name === 'Esc' ? NAMED.Esc : functionKey(+name.slice(1), {}));
    });
  }

  function ended(status) {
    say(status === 0 ? 'TESSARIN has ended. Reload the page to start again.'
                     : 'TESSARIN stopped: Runtime error ' + status + '.');
  }

  window.addEventListener('resize', fitToWindow);
  window.tessarinScreen = screen;
  window.tessarinAskedForInput = () => askedForInput;
  // The keystroke a keydown with these fields gives, for tests.
  window.tessarinKeystroke = (init) => keystroke(new KeyboardEvent('keydown', init));
  fitToWindow();
  canvas.focus();

  return {
    setGlyphs, present, wait,
    keyCount: () => asked(keys.length),
    takeKey: () => asked(keys.length ? keys.shift() : -1),
    flushKeys: () => { keys.length = 0; },
    mouseState: () => {
      const buttons = (pointer.down | pointer.latched) & 3;
      pointer.latched = 0;
      return asked(packCell() | buttons);
    },
    pointerCell: packCell,
    takePresses: (b) => { const n = pointer.presses[b]; pointer.presses[b] = 0; return n; },
    // Presses not yet taken are forgotten; where the pointer went is kept.
    resetMouse: () => {
      pointer.latched = 0;
      pointer.presses = [0, 0, 0];
      const moves = pointerEvents.filter((e) => e[0] === 0);
      pointerEvents.length = 0;
      pointerEvents.push(...moves);
    },
    takePointer: () => {
      const e = pointerEvents.shift();
      asked();
      return e ? e[0] | (e[1] << 2) | (e[2] << 8) | (e[3] << 16) : -1;
    },
    tone, openStore, syncStore, ended,
  };
})();
