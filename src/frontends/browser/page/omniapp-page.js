// The web page around the program (omniapp.js and omniapp.wasm): the canvas it draws on, the
// keys, text and pastes it reads, the downloads it offers, and the controls of the page. The
// program calls this page; the page never calls the program. What the user does is queued here
// and taken by the program when it looks for keys, so nothing runs inside the program while it
// waits.
'use strict';

(() => {
  const WIDTH = 720, HEIGHT = 400;

  // KeyboardEvent.code to USB HID usage (keyboard page), the numbering the program's key table
  // uses: the keys it has a meaning for.
  const USAGES = {Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Pause: 0x48,
                  Insert: 0x49, Home: 0x4A, PageUp: 0x4B, Delete: 0x4C, End: 0x4D,
                  PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51,
                  ArrowUp: 0x52, NumpadEnter: 0x58, Numpad1: 0x59, Numpad2: 0x5A,
                  Numpad3: 0x5B, Numpad4: 0x5C, Numpad5: 0x5D, Numpad6: 0x5E, Numpad7: 0x5F,
                  Numpad8: 0x60, Numpad9: 0x61, Numpad0: 0x62, NumpadDecimal: 0x63};
  for (let i = 0; i < 26; ++i) USAGES['Key' + String.fromCharCode(65 + i)] = 0x04 + i;
  for (let i = 0; i < 12; ++i) USAGES['F' + (i + 1)] = 0x3A + i;
  const INPUT_KEY = 1, INPUT_TEXT = 2, INPUT_PASTE = 3;
  const SHIFT = 1, ALT = 2, CTRL = 4, NUM_LOCK = 8;
  // The program takes text in pieces of at most this many characters.
  const LONGEST_TEXT_PIECE = 1024;

  const $ = (id) => document.getElementById(id);
  const screenBox = $('screen-box'), canvas = $('screen'), typing = $('typing');
  const context = canvas.getContext('2d', {alpha: false});

  // setTimeout, but set from a message: a timer set from a timer waits at least 4 ms once five
  // are nested, as the program's waits would be, chained. `started` gets the timer's id.
  function setTimeoutUnnested(callback, milliseconds, started = () => {}) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => started(setTimeout(callback, milliseconds));
    channel.port2.postMessage(null);
  }

  const page = {
    queue: [],
    waiter: null,
    atRest: false,      // the program waits for a key with nothing but a blink left to draw
    ended: null,        // the exit code once the program has ended
    unsaved: false,     // keys have reached the program since the last download
    firstFrameAt: null, // performance.now() of the first picture drawn
    lastFrame: -1,      // the display frame of the picture last drawn
    ctrlLatched: false, // the key bar's Ctrl applies to the next key

    // --- Called by the program ---

    takeInput() {
      return this.queue.shift() || null;
    },
    sleep(milliseconds) {
      return new Promise((resolve) => setTimeoutUnnested(resolve, milliseconds));
    },
    waitForInput(milliseconds) {
      if (this.queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        let timer;
        const wake = () => {
          clearTimeout(timer);
          this.waiter = null;
          resolve();
        };
        setTimeoutUnnested(wake, milliseconds, (id) => timer = id);
        this.waiter = wake;
      });
    },
    draw(heap, address, x, y, width, height, frame) {
      if (!this.image || this.image.data.buffer !== heap.buffer) {
        this.image = new ImageData(new Uint8ClampedArray(heap.buffer, address, WIDTH * HEIGHT * 4),
                                   WIDTH, HEIGHT);
      }
      this.lastFrame = frame;
      context.putImageData(this.image, 0, 0, x, y, width, height);
      if (this.firstFrameAt === null) {
        this.firstFrameAt = performance.now();
        document.body.classList.add('running');
      }
    },
    setAtRest(atRest) {
      this.atRest = atRest;
    },
    offerDownload(name, bytes) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      this.unsaved = false;
    },
    programEnded(code, report) {
      this.ended = code;
      this.unsaved = false;
      $('end-code').textContent = code === 0 ? '' :
          ` with exit code ${code}${report ? ': ' + report : ''}`;
      $('ended').hidden = false;
      $('restart').focus();
    },

    // --- What the user does ---

    enqueue(input) {
      if (this.ended !== null) return;
      this.queue.push(input);
      this.unsaved = true;
      if (this.waiter) this.waiter();
    },
    pressKey(code, modifiers, letter) {
      this.enqueue({kind: INPUT_KEY, usage: USAGES[code], modifiers, letter: letter || 0});
    },
    type(text) {
      for (let i = 0; i < text.length; i += LONGEST_TEXT_PIECE) {
        this.enqueue({kind: INPUT_TEXT, text: text.slice(i, i + LONGEST_TEXT_PIECE)});
      }
    },
    paste(text) {
      // Pieces end on whole characters: a surrogate pair stays together.
      const characters = Array.from(text);
      for (let i = 0; i < characters.length; i += LONGEST_TEXT_PIECE) {
        this.enqueue({kind: INPUT_PASTE,
                      text: characters.slice(i, i + LONGEST_TEXT_PIECE).join('')});
      }
    },
  };

  // --- Keys ---

  // A key's single printable character (what the layout, AltGr or a dead key made of it).
  const printable = (key) => [...key].length === 1 && key >= ' ' && key !== '\x7f';

  function modifiersOf(event) {
    // AltGr is not Alt: on some systems it comes as Ctrl+Alt, and what it makes is text.
    const altGraph = event.getModifierState('AltGraph');
    return (event.shiftKey ? SHIFT : 0) |
           (event.altKey && !altGraph ? ALT : 0) |
           (event.ctrlKey && !altGraph ? CTRL : 0) |
           (event.getModifierState('NumLock') ? NUM_LOCK : 0);
  }

  // The key bar's Ctrl, once: for the key that comes next.
  function takeLatchedCtrl() {
    const latched = page.ctrlLatched;
    setCtrlLatched(false);
    return latched ? CTRL : 0;
  }

  // Keys the browser keeps for itself, or that paste: they go to the browser.
  function forBrowser(code, modifiers) {
    const ctrl = modifiers & CTRL, shift = modifiers & SHIFT, alt = modifiers & ALT;
    if (ctrl && !alt && code === 'KeyV') return true;                    // paste
    if (shift && !ctrl && !alt && code === 'Insert') return true;        // paste
    if (ctrl && code === 'F5') return true;                              // reload
    return ctrl && !alt && ['KeyW', 'KeyT', 'KeyN'].includes(code);     // tabs and windows
  }

  function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229) return;  // an input method's: see below
    const held = modifiersOf(event);
    if (forBrowser(event.code, held)) return;
    const usage = USAGES[event.code];
    // A character made with Ctrl and Alt held is AltGr's (as some systems send it), not a
    // command: Ctrl and Alt leave a letter key's own letter as it is.
    const altGraph = (held & CTRL) && (held & ALT) && !/^[a-z]$/i.test(event.key);
    const typed = printable(event.key) && (!(held & (CTRL | ALT)) || altGraph);
    if (typed && !(page.ctrlLatched && /^Key[A-Z]$/.test(event.code))) {
      page.type(event.key);
    } else if (usage !== undefined) {
      // The letter of the layout, or of the key's place where the layout has no Latin letters.
      const lower = event.key.toLowerCase();
      const letter = /^[a-z]$/.test(lower) ? lower
                   : /^Key[A-Z]$/.test(event.code) ? event.code[3].toLowerCase() : '';
      page.pressKey(event.code, held | takeLatchedCtrl(), letter.charCodeAt(0) || 0);
    } else {
      return;  // a modifier, or a key the program has no use for
    }
    event.preventDefault();
  }

  // Text that came without a key the page could read: an input method, a phone's keyboard.
  function onBeforeInput(event) {
    switch (event.inputType) {
      case 'insertText':
        if (page.ctrlLatched && /^[a-zA-Z]$/.test(event.data)) {
          const letter = event.data.toLowerCase();
          page.pressKey('Key' + letter.toUpperCase(), takeLatchedCtrl(), letter.charCodeAt(0));
        } else if (event.data) {
          page.type(event.data);
        }
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        page.pressKey('Enter', 0);
        break;
      case 'deleteContentBackward':
        page.pressKey('Backspace', 0);
        break;
      default:
        return;  // a composition goes on: its text comes at its end
    }
    event.preventDefault();
  }

  typing.addEventListener('keydown', onKeyDown);
  typing.addEventListener('beforeinput', onBeforeInput);
  typing.addEventListener('compositionend', (event) => {
    if (event.data) page.type(event.data);
    typing.value = '';
  });
  typing.addEventListener('paste', (event) => {
    page.paste(event.clipboardData.getData('text/plain'));
    event.preventDefault();
  });
  // Nothing stays held once the page has lost the keyboard.
  window.addEventListener('blur', () => setCtrlLatched(false));
  typing.addEventListener('blur', () => setCtrlLatched(false));
  // A click or tap on the picture gives the program the keyboard (on a phone, its own).
  screenBox.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    typing.focus({preventScroll: true});
  });

  // --- The key bar, for phones and tablets ---

  function setCtrlLatched(latched) {
    page.ctrlLatched = latched;
    $('ctrl-key').setAttribute('aria-pressed', String(latched));
  }
  for (const button of document.querySelectorAll('#key-bar button')) {
    // The keyboard stays with the program, and a phone's own keyboard stays up.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (button.id === 'ctrl-key') {
        setCtrlLatched(!page.ctrlLatched);
      } else {
        page.pressKey(button.dataset.code, (button.dataset.shift ? SHIFT : 0) | takeLatchedCtrl());
      }
      typing.focus({preventScroll: true});
    });
  }

  // --- The picture's size ---

  // The largest whole number of device pixels a VGA dot can take in the space there is; the 4:3
  // picture is as wide, and 3/4 of its width high, as a VGA monitor showed 720x400.
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const aspect = $('aspect').checked;
    const height = aspect ? WIDTH * 3 / 4 : HEIGHT;
    const box = screenBox.getBoundingClientRect();
    const roomWidth = box.width * ratio;
    const roomHeight = (document.fullscreenElement ? window.innerHeight : window.innerHeight * 0.8)
                       * ratio;
    const scale = Math.max(1, Math.floor(Math.min(roomWidth / WIDTH, roomHeight / height)));
    canvas.style.width = `${WIDTH * scale / ratio}px`;
    canvas.style.height = `${height * scale / ratio}px`;
    canvas.classList.toggle('stretched', aspect);
  }
  new ResizeObserver(fitScreen).observe(screenBox);
  window.addEventListener('resize', fitScreen);
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
      .addEventListener('change', fitScreen);
  $('aspect').addEventListener('change', fitScreen);

  // --- The page's controls ---

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      screenBox.requestFullscreen().then(() => typing.focus({preventScroll: true}));
    }
  });
  $('save-picture').addEventListener('click', () => {
    canvas.toBlob((blob) => {
      const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, '').replace('T', '-');
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = `omniapp-${stamp}.png`;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }, 'image/png');
  });
  $('restart').addEventListener('click', () => location.reload());
  // Answers typed since the last download are not lost to a reload without a warning first.
  window.addEventListener('beforeunload', (event) => {
    if (!page.unsaved || page.ended !== null) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // Once loaded, the page works without a network.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }

  window.omniapp = page;
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  fitScreen();
  typing.focus({preventScroll: true});
})();
