// The pages' one door to the host, installed before any page script. The label line above this
// text is written by the host per window; on Windows a transport (TWL_PORT) stands before it.
(() => {
  'use strict';
  const port = typeof TWL_PORT === 'undefined' ? window.webkit.messageHandlers.twl : TWL_PORT;
  const listeners = new Map();

  const post = (message) => {
    try {
      return port.postMessage(JSON.stringify(message)).then((text) => {
        const answer = JSON.parse(text);
        if (answer.ok) return answer.value;
        throw new Error(answer.error);
      });
    } catch (error) {
      return Promise.reject(error instanceof Error ? error : new Error(String(error)));
    }
  };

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

  Object.defineProperty(window, '__TWL__', {
    value: Object.freeze({ label: TWL_LABEL, invoke, listen, emit }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TWL_DELIVER__', {
    value: deliver, enumerable: false, configurable: false, writable: false,
  });
})();
