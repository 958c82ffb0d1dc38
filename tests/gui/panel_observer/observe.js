// Loaded before the real page script by panel_real.sh: reports on standard output (developer
// session) what the test cannot see from outside: the island's view and background, where the
// panel's controls are, the statistics text in the store and the speeds it shows.
;(() => {
  const widget = /\/widget\/?$/.test(location.pathname)
  const last = {}
  const say = (key, text) => {
    if (last[key] === text) return
    last[key] = text
    console.log(`TWLTEST ${key} ${text}`)
  }
  const centre = (selector) => {
    const e = document.querySelector(selector)
    if (!e) return '-'
    const r = e.getBoundingClientRect()
    return `${Math.round(r.x + r.width / 2)},${Math.round(r.y + r.height / 2)}`
  }
  setInterval(() => {
    if (widget) {
      const view = document.querySelector('.inner-wrapper > *')
      say('island-view', view ? view.dataset.kind || view.className.split(' ')[0] : 'none')
      const box = document.querySelector('.island-container')
      say('island-background', box ? getComputedStyle(box).backgroundColor.replace(/ /g, '') : 'none')
    } else {
      say('at-settings-button', centre('.island-settings-btn'))
      say('at-hardware-switch', centre('.hardware-item .switch'))
      say('at-white-capsule', centre('.colours .capsule[data-value="white"]'))
      say('at-stats-button', centre('.stats-toggle'))
      say('stats', localStorage.getItem('twl_traffic_stats') ?? 'none')
      const speed = (selector) => document.querySelector(selector)?.textContent.trim() ?? '-'
      say('panel-speeds', `${speed('.upload-text')} / ${speed('.download-text')}`)
      say('update-link', document.querySelector('.update-link')?.textContent.trim() ?? '-')
      say('at-update-link', centre('.update-link'))
      const dialog = document.querySelector('.modal')
      say('dialog', dialog ? `${dialog.querySelector('.modal-title')?.textContent}|${dialog.querySelector('.modal-message')?.textContent}` : 'none')
      say('at-dialog-ok', centre('.modal .ok'))
    }
  }, 100)
})()
