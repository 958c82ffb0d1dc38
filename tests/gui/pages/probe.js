// Test page for the window tests: everything it learns goes to the console as "TWLTEST <label>
// <what>", which the test reads from the program's standard output.
const host = window.__TWL__;
const label = host ? host.label : 'none';
const log = (what) => console.log('TWLTEST ' + label + ' ' + what);
const answer = (name, args) =>
  host.invoke(name, args).then((v) => 'ok ' + JSON.stringify(v), (e) => 'err ' + e.message);

log('bridge-before-page ' + (typeof host) + ' ' + label);

(async () => {
  document.addEventListener('DOMContentLoaded', () => {
    document.body.className = label;
    if (label === 'widget') document.body.innerHTML = '<div></div>';
    else document.body.textContent = 'main test page';
  });
  const other = label === 'main' ? 'widget' : 'main';
  host.listen('test-page-event', (p) => log('page-event ' + JSON.stringify(p)));
  host.listen('test-host-event', (p) => log('host-event ' + JSON.stringify(p)));
  host.listen('test-disable-autostart', async () => {
    log('autostart-disable ' + await answer('autostart_disable'));
    log('autostart-after-disable ' + await answer('autostart_is_enabled'));
  });
  host.listen('test-show-widget', () => {
    if (label === 'widget') answer('window_show').then((r) => log('show ' + r));
  });
  host.listen('test-drag', () => {
    if (label === 'widget') answer('window_start_drag').then((r) => log('drag ' + r));
  });
  host.listen('test-menu', async () => {
    if (label !== 'main') return;
    const items = [
      { id: 'a', text: '甲', enabled: false },
      { id: 'b', text: '乙', enabled: true },
    ];
    log('menu ' + await answer('menu_popup', { items, x: 20, y: 20 }));
  });
  host.listen('test-ready', async () => {
    // Sent by the other page once it listens: this page's event must reach it.
    host.emit('test-page-event', { from: label });
  });

  log('version ' + await answer('app_version'));
  log('unknown ' + await answer('shell_execute', { cmd: 'x' }));
  log('stats ' + await answer('get_network_stats'));
  log('badargs ' + await answer('set_target_player', { player: 5 }));
  log('window-list ' + await answer('window_list'));
  log('scale ' + await answer('window_scale_factor'));
  log('bad-label ' + await answer('window_inner_size', { label: 'nope' }));
  log('open-file-url ' + await answer('open_url', { url: 'file:///etc/passwd' }));
  log('inner ' + await answer('window_inner_size'));
  // The layout's size in CSS pixels and what a 16 px text is drawn at (larger desktop text).
  const sample = document.body.appendChild(document.createElement('span'));
  sample.style.fontSize = '16px';
  log('text ' + innerWidth + 'x' + innerHeight + ' ' + getComputedStyle(sample).fontSize);
  sample.remove();
  host.emit('test-ready', { from: label });

  if (label === 'main') {
    const runs = Number(localStorage.getItem('twl_test_runs') || '0') + 1;
    localStorage.setItem('twl_test_runs', String(runs));
    log('runs ' + runs);
    log('autostart-before ' + await answer('autostart_is_enabled'));
    log('autostart-enable ' + await answer('autostart_enable'));
    log('autostart-after-enable ' + await answer('autostart_is_enabled'));
  } else {
    // The widget sees what the main page wrote, through the shared local storage.
    for (let i = 0; i < 100; i++) {
      const runs = localStorage.getItem('twl_test_runs');
      if (runs) {
        await new Promise((r) => setTimeout(r, 300));
        log('sees-runs ' + localStorage.getItem('twl_test_runs'));
        break;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
})();
