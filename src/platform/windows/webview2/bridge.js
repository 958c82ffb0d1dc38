// The pages' one door to the host on Windows, installed before any page script; the same
// window.__TWL__ and window.__TWL_DELIVER__ as on Linux, carried over the engine's message
// channel. The label line above this text is written by the host per window.
(() => {
  'use strict';
  // Only the window's own page: not frames, not a page without the channel.
  if (window !== window.top || !window.chrome || !window.chrome.webview) return;
  const port = window.chrome.webview;
  const listeners = new Map();
  const pending = new Map();
  let nextId = 1;

  const post = (message) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      try {
        const text = JSON.stringify({ id, message: JSON.stringify(message) });
        pending.set(id, { resolve, reject });
        port.postMessage(text);
      } catch (error) {
        pending.delete(id);
        reject(error instanceof Error ? error : new Error(String(error)));
      }
    });

  const invoke = (name, args) =>
    post({ kind: 'invoke', name: String(name), args: args === undefined ? {} : args });

  const listen = (event, handler) => {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = (payload) => handler(payload);
    listeners.get(name).add(entry);
    return () => {
      const set = listeners.get(name);
      if (set) set.delete(entry);
    };
  };

  const emit = (event, payload) =>
    post({ kind: 'emit', event: String(event), payload: payload === undefined ? null : payload })
      .then(() => undefined);

  const deliver = (event, payload) => {
    const set = listeners.get(event);
    if (!set) return;
    for (const handler of [...set]) {
      try {
        handler(payload);
      } catch (error) {
        console.error(error);
      }
    }
  };

  // Answers ({id, ok, value|error}) and events ({event, payload}) from the host.
  port.addEventListener('message', (event) => {
    if (typeof event.data !== 'string') return;
    let message;
    try {
      message = JSON.parse(event.data);
    } catch {
      return;
    }
    if (message === null || typeof message !== 'object') return;
    if (typeof message.event === 'string') {
      deliver(message.event, message.payload);
      return;
    }
    const waiting = pending.get(message.id);
    if (!waiting) return;
    pending.delete(message.id);
    if (message.ok) waiting.resolve(message.value);
    else waiting.reject(new Error(message.error));
  });

  Object.defineProperty(window, '__TWL__', {
    value: Object.freeze({ label: TWL_LABEL, invoke, listen, emit }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TWL_DELIVER__', {
    value: deliver, enumerable: false, configurable: false, writable: false,
  });
})();
