// The Windows transport under the pages' bridge (src/platform/pages/bridge.js, which follows
// this text): the same port.postMessage(text) -> Promise(answer text) as the Linux engine's
// message handler, carried over window.chrome.webview as numbered requests. Host events come
// back on the same channel and go to window.__TWL_DELIVER__.
const TWL_PORT = (() => {
  'use strict';
  const webview = window.chrome.webview;
  const pending = new Map();
  let nextId = 1;

  // Answers ({id, ok, value|error}) and events ({event, payload}) from the host.
  webview.addEventListener('message', (event) => {
    if (typeof event.data !== 'string') return;
    let message;
    try {
      message = JSON.parse(event.data);
    } catch {
      return;
    }
    if (message === null || typeof message !== 'object') return;
    if (typeof message.event === 'string') {
      window.__TWL_DELIVER__(message.event, message.payload);
      return;
    }
    const answer = pending.get(message.id);
    if (!answer) return;
    pending.delete(message.id);
    answer(event.data);
  });

  const postMessage = (text) =>
    new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      try {
        webview.postMessage(JSON.stringify({ id, message: text }));
      } catch (error) {
        pending.delete(id);
        throw error;
      }
    });
  return Object.freeze({ postMessage });
})();
