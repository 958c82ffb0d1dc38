// The pages' one door to the host, installed before any page script. The label line above this
// text is written by the host per window; on Windows a transport (TWL_PORT) stands before it.
(() => {
  'use strict';
  const port = typeof TWL_PORT === 'undefined' ? window.webkit.messageHandlers.twl : TWL_PORT;
  const listeners = new Map();
  // Events that come before the page listens to anything: the page is still setting itself up
  // (its script loads after the document, and its start waits for the host). They wait until its
  // first listener, and a moment more, so that the listeners its start adds in the same turn hear
  // them too; later events go at once. A page that never listens keeps only the newest.
  const earlyLimit = 256;
  let early = [];
  let earlyFlushing = false;

  // The host answers with the text of {ok, value} or {ok: false, error}. Anything else is no
  // answer: the engine settles a message the host never answered (it ended first) with nothing.
  const noAnswer = 'no answer from the host';
  const envelope = (text) => {
    if (typeof text !== 'string' || text === '') return null;
    try {
      const answer = JSON.parse(text);
      if (answer === null || typeof answer !== 'object' || typeof answer.ok !== 'boolean') return null;
      if (!answer.ok && typeof answer.error !== 'string') return null;
      return answer;
    } catch {
      return null;
    }
  };

  const post = (message) => {
    try {
      return port.postMessage(JSON.stringify(message)).then((text) => {
        const answer = envelope(text);
        if (!answer) throw new Error(noAnswer);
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
    if (early !== null && !earlyFlushing) {
      earlyFlushing = true;
      Promise.resolve().then(() => {
        const kept = early;
        early = null;
        for (const [name, payload] of kept) dispatch(name, payload);
      });
    }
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

  const dispatch = (event, payload) => {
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

  const deliver = (event, payload) => {
    if (early === null) return dispatch(event, payload);
    if (early.length === earlyLimit) early.shift();
    early.push([event, payload]);
  };

  Object.defineProperty(window, '__TWL__', {
    value: Object.freeze({ label: TWL_LABEL, invoke, listen, emit }),
    enumerable: false, configurable: false, writable: false,
  });
  Object.defineProperty(window, '__TWL_DELIVER__', {
    value: deliver, enumerable: false, configurable: false, writable: false,
  });
})();
