// Loads the game into the page: the program and its assets arrive with a progress bar, then
// tumbledown.js starts it on the canvas. files.json (written when the page is packed) gives each
// file's size, so the bar can count before the server says anything.
'use strict';

(function () {
  const bar = document.querySelector('#bar div');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  function fail(message) {
    status.textContent = message;
    bar.style.background = '#d0504a';
  }

  // The body as it arrives; `onBytes` hears every chunk's size.
  async function download(name, onBytes) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.byteLength;
      onBytes(value.byteLength);
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.byteLength;
    }
    return whole.buffer;
  }

  async function start() {
    const files = await (await fetch('files.json')).json();
    const names = ['tumbledown.wasm', 'tumbledown.data'];
    const total = names.reduce((sum, name) => sum + files[name].bytes, 0);
    const wire = names.reduce((sum, name) => sum + (files[name].gzip || files[name].bytes), 0);
    let received = 0;
    const shown = () => {
      bar.style.width = Math.min(100, (100 * received) / total) + '%';
      status.textContent = 'Loading ' + megabytes(received) + ' of ' + megabytes(total) +
        ' (' + megabytes(wire) + ' to download)';
    };
    shown();
    const [wasm, data] = await Promise.all(names.map((name) => download(name, (n) => {
      received += n;
      shown();
    })));
    status.textContent = 'Starting…';

    // ?log=debug shows the game's log in the browser's console too, as --log-level does.
    const log = new URLSearchParams(location.search).get('log');
    window.Module = {
      canvas: canvas,
      arguments: log ? ['--log-level', log] : [],
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: () => {
        document.body.classList.add('running');
        canvas.focus();
        setInterval(() => {
          document.body.classList.toggle('on-title', window.tumbledown.state().scene === 'GameStart');
        }, 250);
      },
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    // For the browser tests: what the game shows, as `play --headless` reports it.
    window.tumbledown = {
      state: () => JSON.parse(window.Module.ccall('TumbledownState', 'string', [], [])),
    };
    const script = document.createElement('script');
    script.src = 'tumbledown.js';
    script.onerror = () => fail('tumbledown.js could not be loaded');
    document.body.appendChild(script);
  }

  document.getElementById('fullscreen').addEventListener('click', () => {
    const page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
    canvas.focus();
  });
  // A tap anywhere gives the canvas the keys too.
  canvas.addEventListener('pointerdown', () => canvas.focus());

  start().catch((error) => fail('The game could not be loaded: ' + error.message));
})();
