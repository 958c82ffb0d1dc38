// Loaded before the real page script by the end-to-end scenarios: reports on standard output
// (developer session) what X11 cannot show: the island's view and texts, where the main panel's
// controls are, and its switches. One line per change: "TWLTEST key value".
;(() => {
  const widget = /\/widget\/?$/.test(location.pathname)
  const last = {}
  const say = (key, text) => {
    if (last[key] === text) return
    last[key] = text
    console.log(`TWLTEST ${key} ${text}`)
  }
  const $ = (selector) => document.querySelector(selector)
  const text = (selector) => $(selector)?.textContent.trim() ?? '-'
  const centre = (selector) => {
    const e = $(selector)
    if (!e) return '-'
    const r = e.getBoundingClientRect()
    if (r.width === 0 || r.height === 0) return '-'
    return `${Math.round(r.x + r.width / 2)},${Math.round(r.y + r.height / 2)}`
  }
  const checked = (selector) => ($(`${selector} input`)?.checked ? 1 : 0)

  const island = () => {
    const box = $('.island-container')
    say('island-displayed', box && getComputedStyle(box).display !== 'none' ? 'yes' : 'no')
    say('island-background', box ? getComputedStyle(box).backgroundColor.replace(/ /g, '') : 'none')
    const view = $('.inner-wrapper > *')
    say('island-view', view ? view.dataset.kind || view.className.split(' ')[0] : 'none')
    const item = $('.speed-item')
    const kind = item && [...item.classList].find((c) => ['download', 'upload', 'cpu', 'ram'].includes(c))
    if (kind) say(`speed-${kind}`, text('.speed-item .value'))
    say('latency', $('.status-dot')?.className.replace('status-dot', '').trim() ?? '-')
    say('glow', $('.rainbow-border-glow') ? 'on' : 'off')
    // Music view
    say('line-text', text('.line-text'))
    say('track', `${text('.track-title')} / ${text('.track-artist')}`)
    say('playing', $('.music-ctl-box.playing') ? 'yes' : 'no')
    const cover = $('img.cover')
    say('cover', cover ? (cover.src.startsWith('data:') ? 'data-url' : cover.src) : 'none')
    say('cover-loaded', cover && cover.complete && cover.naturalWidth > 0 ? 'yes' : 'no')
    const bars = [...document.querySelectorAll('.spectrum-bar')].map((b) =>
      (new DOMMatrix(getComputedStyle(b).transform).d || 0).toFixed(2),
    )
    say('spectrum', bars.length ? bars.join(',') : '-')
    say('at-music', centre('.music-ctl-box'))
    say('at-prev', centre('.ctl-btn.prev'))
    say('at-play-pause', centre('.ctl-btn.play-pause'))
    say('at-next', centre('.ctl-btn.next'))
    // Notification and toast views
    say('notification', $('.msg-box') ? `${text('.msg-title')} | ${text('.msg-app')} | ${text('.msg-body')}` : '-')
    const icon = $('.msg-icon')
    if (icon) {
      const svg = decodeURIComponent(icon.getAttribute('src') || '')
      say('notification-icon', [...new Set(svg.toLowerCase().match(/#[0-9a-f]{6}\b/g) || [])].sort().join(','))
    }
    say('toast', $('.system-toast-box') ? text('.system-toast-box') : '-')
  }

  const panel = () => {
    say('panel-dark', document.documentElement.classList.contains('dark-theme') ? 'yes' : 'no')
    say('panel-background', getComputedStyle(document.documentElement).backgroundColor.replace(/ /g, ''))
    say('badge', text('.status-badge'))
    say('island-switch', checked('.island-switch'))
    say('panel-speeds', `${text('.upload-text')} / ${text('.download-text')}`)
    say('stats', localStorage.getItem('twl_traffic_stats') ?? 'none')
    say('at-settings-button', centre('.island-settings-btn'))
    say('island-settings-open', $('.island-settings-btn')?.getAttribute('aria-pressed') ?? '-')
    say('at-stats-button', centre('.stats-toggle'))
    say('card', $('.stats-card') ? 'stats' : $('.settings-card') ? 'settings' : '-')
    say('total-down', $('.box-down') ? `${text('.box-down .box-value')} ${text('.box-down .box-unit')}` : '-')
    // General settings card
    say('theme-mode', $('.theme-select')?.value ?? '-')
    say('at-theme', centre('.theme-select'))
    say('opacity-text', text('.opacity-row .desc'))
    const range = $('.opacity-range')
    if (range) {
      const r = range.getBoundingClientRect()
      say('at-opacity', `${Math.round(r.x)},${Math.round(r.x + r.width)},${Math.round(r.y + r.height / 2)}`)
    } else say('at-opacity', '-')
    say('pin', $('.pin-switch') ? checked('.pin-switch') : '-')
    say('at-pin', centre('.pin-switch .track'))
    say('autostart', $('.autostart-row') ? checked('.autostart-row') : '-')
    say('at-autostart', centre('.autostart-row .switch .track'))
    // Island settings view
    say('player', $('.players .capsule.active')?.dataset.value ?? '-')
    say('island-colour', $('.colours .capsule.active')?.dataset.value ?? '-')
    say('at-white-capsule', centre('.colours .capsule[data-value="white"]'))
    say('at-any-capsule', centre('.players .capsule[data-value="any"]'))
    for (const name of ['music', 'notify', 'hardware', 'silent', 'rotation']) {
      say(name, $(`.${name}-item`) ? checked(`.${name}-item`) : '-')
      say(`at-${name}`, centre(`.${name}-item .switch .track`))
    }
  }

  // A host event of the developer session stands in for the panel's language setting: the choice
  // kept in the panel's store, as the panel keeps it, and given to the host. Listened to once the
  // page is up: the page's own first listener is what tells the bridge the page has started.
  let listening = false
  const listenForLanguage = () => {
    if (listening || !document.querySelector('#app > *')) return
    listening = true
    window.__TWL__.listen('test-set-language', ({ choice }) => {
      localStorage.setItem('twl_language', choice)
      window.__TWL__.invoke('set_language', { choice }).then(
        () => say('set-language', choice),
        (e) => say('set-language', `error ${e}`),
      )
    })
    say('language-listener', 'yes')
  }

  setInterval(widget ? island : () => (listenForLanguage(), panel()), 100)
})()
