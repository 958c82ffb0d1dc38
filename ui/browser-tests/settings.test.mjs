// The settings store as both pages read it, the theme bootstrap and the island's own keys.
import { openPage } from './harness.mjs'
import { eq, is } from './assert.mjs'

export const tests = {
  async 'with an empty store the island starts in the speed view, black, opaque, glow off'(env) {
    const p = await openPage(env)
    await p.run(1000)
    is(await p.count('.speed-item.download'), 1)
    is(await p.count('.rainbow-border-glow'), 0)
    is(await p.page.locator('.island-container').evaluate((e) => e.style.backgroundColor), 'rgb(0, 0, 0)')
    eq((await p.calls('window_set_size')).map((c) => c.args), [{ width: 150, height: 34 }])
    is(await p.page.title(), 'Tidewell')
    is(await p.page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), 'rgba(0, 0, 0, 0)')
    await p.close()
  },

  async 'the theme bootstrap reads twl_theme_mode before the page script'(env) {
    const cases = [
      [{}, 'light', false],
      [{ twl_theme_mode: 'dark' }, 'light', true],
      [{ twl_theme_mode: 'system' }, 'dark', true],
      [{ twl_theme_mode: 'system' }, 'light', false],
      [{ twl_theme_mode: 'purple' }, 'dark', false],
    ]
    for (const [storage, colorScheme, dark] of cases) {
      const p = await openPage(env, { path: '/', storage, colorScheme, viewport: { width: 400, height: 200 } })
      const look = await p.page.evaluate(() => ({
        dark: document.documentElement.classList.contains('dark-theme'),
        bg: getComputedStyle(document.documentElement).backgroundColor,
      }))
      eq(look, { dark, bg: dark ? 'rgb(30, 32, 33)' : 'rgb(248, 250, 252)' }, JSON.stringify([storage, colorScheme]))
      is(await p.text('h1'), 'Tidewell Pro')
      await p.close()
    }
  },

  async 'booleans read true only for the exact text "true"'(env) {
    for (const text of ['True', '1', 'yes', 'TRUE']) {
      const p = await openPage(env, { storage: { twl_music_ctrl: text, twl_glow_border: text } })
      await p.run(1000)
      is(await p.count('.speed-item.download'), 1, text)
      is(await p.count('.rainbow-border-glow'), 0, text)
      await p.close()
    }
  },

  async 'the first enabling of music control turns the glow on once; a stored choice stands'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.fire('control-music-ctl', { enabled: true })
    await p.run(500)
    is(await p.storage('twl_glow_border'), 'true')
    is(await p.count('.rainbow-border-glow'), 1)
    is(await p.count('.music-ctl-box'), 1)
    await p.close()

    const q = await openPage(env, { storage: { twl_glow_border: 'false' } })
    await q.run(1000)
    await q.fire('control-music-ctl', { enabled: true })
    await q.run(500)
    is(await q.storage('twl_glow_border'), 'false')
    is(await q.count('.rainbow-border-glow'), 0)
    await q.close()
  },

  async 'control events switch modes and each change asks for its base size'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.clearCalls()
    await p.fire('control-music-ctl', { enabled: true })
    await p.fire('control-hardware-mon', { enabled: true })
    await p.fire('control-hardware-mon', { enabled: false })
    await p.fire('control-music-ctl', { enabled: false })
    await p.fire('control-music-ctl', { enabled: 'yes' }) // not a boolean: ignored
    await p.run(500)
    eq(await p.targets(), [
      [260, 42],
      [150, 34],
      [260, 42],
      [150, 34],
    ])
    await p.close()
  },

  async 'rotation turns through speed, music and hardware every 5 s and returns to speed when off'(env) {
    const p = await openPage(env)
    await p.run(1000)
    await p.fire('control-rotation-mode', { enabled: true })
    await p.run(300)
    const seen = []
    for (let i = 0; i < 3; i++) {
      await p.run(5000)
      seen.push(await p.page.evaluate(() => {
        const el = document.querySelector('.inner-wrapper > *')
        return el.dataset.kind ?? el.className.split(' ')[0]
      }))
    }
    eq(seen, ['music-ctl-box', 'hardware', 'speed'])
    await p.fire('control-rotation-mode', { enabled: false })
    await p.run(500)
    is(await p.count('.speed-box[data-kind="speed"]'), 1)
    await p.close()
  },
}
