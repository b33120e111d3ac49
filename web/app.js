// Kitchen's page: checks the browser, loads the game beside it, shows the loading and
// message screens, hands the game its size and the back button, and keeps what tests read
// (window.kitchen, window.kitchenTrace).
'use strict';

(() => {
  const MAX_SIDE = 4096; // the game's largest drawing surface per side
  const PAGE_OPTIONS = new Set(['noleave']); // read here, never passed to the game
  const LEAVE_FALLBACK_MS = 1500;

  const query = new URLSearchParams(location.search);
  const leaveOnEnd = !query.has('noleave');
  const sizeFixedByQuery = query.has('size');

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingBar = document.getElementById('loading-bar');
  const loadingStatus = document.getElementById('loading-status');
  const message = document.getElementById('message');

  const trace = [];
  const kitchen = { module: null, started: false, ended: null, firstFrameMs: null, error: null };
  window.kitchenTrace = trace;
  window.kitchen = kitchen;

  let links = {};
  let sentSize = null;
  let resizeQueued = false;
  let leaving = false;

  // ---- Screens ---------------------------------------------------------------------------

  const MESSAGES = {
    wasm: {
      title: 'This browser can\u2019t play Kitchen',
      text: 'Kitchen needs WebAssembly. Please open it in an up\u2011to\u2011date Chrome, Safari, Firefox or Edge.',
    },
    webgl: {
      title: 'This browser can\u2019t draw Kitchen',
      text: 'Kitchen needs WebGL 2 graphics. Please update the browser, or turn on hardware acceleration in its settings.',
    },
    load: {
      title: 'Kitchen didn\u2019t load',
      text: 'Please check the internet connection and try again.',
      button: 'Try again',
    },
    crash: {
      title: 'Oops! The kitchen needs a tidy-up',
      text: 'Something went wrong. Let\u2019s start again.',
      button: 'Play again',
    },
    bye: {
      title: 'Bye-bye!',
      text: 'Come back soon to cook again.',
      button: 'Play again',
    },
  };

  function showMessage(kind, detail) {
    const { title, text, button } = MESSAGES[kind];
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message-detail').textContent = detail || '';
    const action = document.getElementById('message-button');
    action.hidden = !button;
    if (button) {
      action.textContent = button;
      action.onclick = () => location.reload();
    }
    loading.hidden = true;
    message.hidden = false;
    message.classList.remove('leaving');
  }

  function fail(kind, error) {
    if (kitchen.error !== null) return; // the first cause is the one worth showing
    const detail = error === undefined ? '' : String(error && error.message ? error.message : error);
    kitchen.error = detail || kind;
    console.error('kitchen:', kind, detail);
    showMessage(kind, detail);
  }

  function setProgress(fraction, text) {
    const clamped = Math.min(1, Math.max(0, fraction));
    loading.style.setProperty('--progress', clamped.toFixed(3));
    loadingBar.setAttribute('aria-valuenow', String(Math.round(clamped * 100)));
    if (text) loadingStatus.textContent = text;
  }

  function hideLoading() {
    loading.classList.add('leaving');
    setTimeout(() => { loading.hidden = true; }, 500);
  }

  for (const badge of document.querySelectorAll('.badge')) {
    badge.addEventListener('error', () => badge.classList.add('missing'));
  }

  // ---- What the browser must have --------------------------------------------------------

  function hasWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }

  function hasWebGL2() {
    // A throwaway canvas: the game's own canvas must get its context from the game.
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- Size ------------------------------------------------------------------------------

  function canvasPixelSize() {
    const rect = canvas.getBoundingClientRect();
    const cssWidth = rect.width >= 1 ? rect.width : window.innerWidth;
    const cssHeight = rect.height >= 1 ? rect.height : window.innerHeight;
    const ratio = window.devicePixelRatio || 1;
    const width = cssWidth * ratio;
    const height = cssHeight * ratio;
    const scale = Math.min(1, MAX_SIDE / width, MAX_SIDE / height);
    return {
      width: Math.max(1, Math.min(MAX_SIDE, Math.round(width * scale))),
      height: Math.max(1, Math.min(MAX_SIDE, Math.round(height * scale))),
    };
  }

  // Many resize signals can arrive for one change (resize, rotation, the viewport, the
  // observer): the game hears of it once, in the next animation frame.
  function queueResize() {
    if (resizeQueued) return;
    resizeQueued = true;
    requestAnimationFrame(() => {
      resizeQueued = false;
      sendResize();
    });
  }

  function sendResize() {
    const module = kitchen.module;
    if (sizeFixedByQuery || !kitchen.started || kitchen.ended !== null || !module) return;
    if (typeof module._kitchen_resize !== 'function') return;
    const size = canvasPixelSize();
    if (sentSize && size.width === sentSize.width && size.height === sentSize.height) return;
    sentSize = size;
    module._kitchen_resize(size.width, size.height);
  }

  function watchSize() {
    window.addEventListener('resize', queueResize);
    window.addEventListener('orientationchange', queueResize);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', queueResize);
    if (typeof ResizeObserver === 'function') new ResizeObserver(queueResize).observe(canvas);
    // Zooming or moving to another screen changes the pixel ratio without a resize.
    const watchRatio = () => {
      const media = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      const changed = () => {
        media.removeEventListener('change', changed);
        queueResize();
        watchRatio();
      };
      media.addEventListener('change', changed);
    };
    watchRatio();
  }

  // ---- Back button -----------------------------------------------------------------------

  // One extra history entry stands for "in the game": the browser's back button pops it, the
  // game hears its back key, and the entry is put back. Once the game has ended (or never
  // started), back leaves the page.
  function holdBackButton() {
    if (!(history.state && history.state.kitchen)) history.pushState({ kitchen: true }, '');
    window.addEventListener('popstate', () => {
      const playing = kitchen.started && kitchen.ended === null && kitchen.error === null;
      if (leaving || !playing) {
        history.back();
        return;
      }
      const module = kitchen.module;
      if (module && typeof module._kitchen_back === 'function') module._kitchen_back();
      history.pushState({ kitchen: true }, '');
    });
  }

  function leave() {
    leaving = true;
    history.back();
    // Opened in a new tab or as an installed app, there is nowhere to go back to.
    const fallback = setTimeout(() => showMessage('bye'), LEAVE_FALLBACK_MS);
    window.addEventListener('pagehide', () => clearTimeout(fallback), { once: true });
  }

  // A page brought back from the browser's page cache after the game ended starts afresh.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && kitchen.ended !== null) location.reload();
  });

  // ---- Links -----------------------------------------------------------------------------

  function loadLinks() {
    fetch('links.json', { cache: 'no-cache' })
      .then((response) => (response.ok ? response.json() : {}))
      .then((value) => { links = value && typeof value === 'object' ? value : {}; })
      .catch((error) => console.warn('kitchen: no links.json', error));
  }

  function openLink(purpose) {
    const url = links[purpose];
    if (typeof url !== 'string' || !/^https?:\/\//i.test(url)) {
      console.info(`kitchen: no link for "${purpose}"`);
      return;
    }
    const opened = window.open(url, '_blank');
    if (opened) {
      opened.opener = null;
      return;
    }
    // The gate ends while a finger is still held, which browsers do not count as a tap
    // that may open a page: the grown-up taps the link itself.
    console.info(`kitchen: the browser kept ${url} from opening by itself`);
    const screen = document.getElementById('link');
    const close = () => { screen.hidden = true; };
    const open = document.getElementById('link-open');
    open.href = url;
    open.onclick = close;
    document.getElementById('link-close').onclick = close;
    screen.hidden = false;
  }

  // ---- The game --------------------------------------------------------------------------

  function gameArguments(size) {
    const args = [];
    for (const [key, value] of query) {
      if (!key || PAGE_OPTIONS.has(key)) continue;
      args.push(`--${key}`);
      if (value !== '') args.push(value);
    }
    if (!sizeFixedByQuery) args.push('--size', `${size.width}x${size.height}`);
    return args;
  }

  function print(line) {
    if (line.startsWith('{')) {
      try {
        trace.push(JSON.parse(line));
      } catch (e) {
        // a line that only looks like JSON is still worth the console
      }
    }
    console.log(line);
  }

  function onStatus(text) {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (progress) {
      const total = Number(progress[2]);
      const fraction = total > 0 ? Number(progress[1]) / total : 0;
      setProgress(fraction, `Loading\u2026 ${Math.round(Math.min(1, fraction) * 100)}%`);
    }
  }

  function onRunDependencies(left) {
    if (left === 0) setProgress(1, 'Almost ready\u2026');
  }

  function onStarted() {
    if (kitchen.started) return;
    kitchen.firstFrameMs = performance.now();
    kitchen.started = true;
    setProgress(1);
    hideLoading();
    queueResize(); // the window may have changed while the game was loading
    registerServiceWorker();
  }

  function onEnded(exitCode) {
    kitchen.ended = exitCode;
    if (!kitchen.started && exitCode !== 0) {
      fail('load', `The game stopped with code ${exitCode}.`);
      return;
    }
    if (leaveOnEnd) leave();
  }

  function onAbort(what) {
    fail(kitchen.started ? 'crash' : 'load', what);
  }

  function startGame() {
    const size = canvasPixelSize();
    canvas.width = size.width;
    canvas.height = size.height;
    if (!sizeFixedByQuery) sentSize = size;

    const module = {
      canvas,
      arguments: gameArguments(size),
      locateFile: (name) => name,
      print,
      printErr: (line) => console.warn(line),
      setStatus: onStatus,
      monitorRunDependencies: onRunDependencies,
      kitchenStarted: onStarted,
      kitchenEnded: onEnded,
      kitchenOpenLink: openLink,
      onAbort,
    };
    // The object handed in is the module itself, so tests can reach it before it resolves.
    kitchen.module = module;
    Promise.resolve()
      .then(() => window.createKitchen(module))
      .then((ready) => { kitchen.module = ready; })
      .catch((error) => fail(kitchen.started ? 'crash' : 'load', error));
  }

  function loadGame() {
    const script = document.createElement('script');
    script.src = 'kitchen.js';
    script.async = true;
    script.onerror = () => fail('load', 'kitchen.js could not be loaded.');
    script.onload = () => {
      if (typeof window.createKitchen !== 'function') fail('load', 'kitchen.js holds no game.');
      else startGame();
    };
    document.head.appendChild(script);
  }

  function registerServiceWorker() {
    // After the first frame, so that caching for next time never slows down this start.
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.warn('kitchen: no offline play', error));
  }

  // ---- Start -----------------------------------------------------------------------------

  function guardGestures() {
    const block = (event) => event.preventDefault();
    document.addEventListener('contextmenu', block);
    document.addEventListener('selectstart', block);
    document.addEventListener('dragstart', block);
    document.addEventListener('dblclick', block, { passive: false });
    // Safari ignores user-scalable=no; its own pinch events must be refused.
    document.addEventListener('gesturestart', block, { passive: false });
    document.addEventListener('gesturechange', block, { passive: false });
    document.addEventListener('touchmove', (event) => {
      if (event.cancelable) event.preventDefault();
    }, { passive: false });
  }

  function main() {
    guardGestures();
    holdBackButton();
    // While loading, any uncaught error is the load failing (the data download reports
    // its failures that way); later, the game reports its own through onAbort.
    window.addEventListener('error', (event) => {
      if (!kitchen.started) fail('load', event.error || event.message);
    });
    window.addEventListener('unhandledrejection', (event) => {
      if (!kitchen.started) fail('load', event.reason);
    });

    if (!hasWebAssembly()) {
      fail('wasm');
      return;
    }
    if (!hasWebGL2()) {
      fail('webgl');
      return;
    }
    loadLinks();
    watchSize();
    loadGame();
  }

  main();
})();
