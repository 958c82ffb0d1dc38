// A page that sends the host what no page of ours would: every answer goes to the console as
// "TWLTEST <label> <what> <answer>", read by shell_hostile.sh from the program's output.
const host = window.__TWL__;
const label = host.label;
const log = (what) => console.log('TWLTEST ' + label + ' ' + what);
const answer = (name, args) =>
  host.invoke(name, args).then((v) => 'ok ' + JSON.stringify(v), (e) => 'err ' + e.message);
// Straight to the message port, past the bridge script.
const raw = (value) =>
  window.webkit.messageHandlers.twl.postMessage(value).then((t) => t, (e) => 'threw ' + e);

const malformed = [
  '{"kind":1}', '{"kind":null,"name":"app_version"}', '{"kind":["invoke"]}', '{"kind":{}}',
  '{"name":"app_version"}', '{"kind":"invoke","name":5}', '{"kind":"invoke"}',
  '{"kind":"emit","event":{}}', '{"kind":"emit"}', '[]', '"invoke"', 'null', '12', '',
  'not json', '{"kind":"invoke",', { kind: 'invoke', name: 'app_version' }, 42, null,
];

if (label === 'main') {
  (async () => {
    for (let i = 0; i < malformed.length; i++) log('envelope ' + i + ' ' + await raw(malformed[i]));
    log('envelopes-done ' + malformed.length);
    log('escaped-name ' + await answer('\x1b]0;owned\x07\x1b[2J\n'));
    log('long-name ' + (await answer('a'.repeat(10 * 1024 * 1024))).length);
    log('array-args-facility ' + await answer('window_list', []));
    log('array-args-command ' + await answer('get_network_stats', []));
    log('bad-json ' + await raw('{"kind":"invoke","name":"app_version","args":{]}'));
    log('alive ' + await answer('app_version'));
  })();

  host.listen('test-bounds', async (cases) => {
    for (const [name, args] of cases) {
      const result = await answer(name, { ...args, label: 'widget' });
      await new Promise((r) => setTimeout(r, 500));  // a shown window's new size comes back later
      log('bounds ' + name + ' ' + JSON.stringify(args) + ' ' + result + ' inner ' +
          await answer('window_inner_size', { label: 'widget' }));
    }
    log('bounds-done');
  });

  host.listen('test-menus', async (count) => {
    const items = [{ id: 'a', text: 'A', enabled: true }];
    for (let i = 0; i < count; i++) log('menu ' + i + ' ' + await answer('menu_popup', { items, x: 10, y: 10 }));
    log('menus-done');
  });
}
