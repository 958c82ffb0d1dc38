// The island's polls and message queue against the fake host, with the page clock.
import { openPage } from './harness.mjs'
import { eq, is, yes } from './assert.mjs'

/** Opens the island and lets its start-up finish (docking waits 150 ms, then the timers start). */
async function boot(env, opts) {
  const p = await openPage(env, opts)
  await p.run(200)
  return p
}

const badgeHigh = (p, item) => p.page.locator(`.speed-item.${item} .badge`).evaluate((e) => e.classList.contains('high'))

export const tests = {
  async 'the first speed poll shows nothing new; the second shows the rate and its badge'(env) {
    // 1.5 MiB/s down, 0.9 MiB/s up: per 0.8 s poll, rate × 0.8 bytes.
    const p = await boot(env, {
      handlers: { get_network_stats: (a, n) => [5e9 + n * 1258292, 7e9 + n * 754975] },
    })
    is(await p.text('.speed-item.download .value'), '0 KB/s')
    await p.run(800)
    is(await p.text('.speed-item.download .value'), '1.5 MB/s')
    yes(await badgeHigh(p, 'download'), 'download badge is highlighted')
    await p.run(5000) // the alternation flips to the upload item
    is(await p.text('.speed-item.upload .value'), '921.6 KB/s')
    is(await badgeHigh(p, 'upload'), false, '0.9 MB/s is not high')
    await p.close()
  },

  async 'a failed probe is forgiven for 5 s after high traffic, then reports one lost connection'(env) {
    // High traffic only at the main tick of t=2550 (the fourth speed poll); latency polls at 150, 5650, 11150, 16650.
    const p = await boot(env, {
      handlers: {
        get_network_stats: (a, n) => [1e9 + (n >= 4 ? 3e6 : 0) + n, 1e9],
        get_network_latency: () => {
          throw new Error('Timeout')
        },
      },
    })
    await p.watchToasts()
    is(await p.page.locator('.status-dot').getAttribute('class'), 'status-dot warning', 'grace after start')
    await p.run(5500) // t=5700: 3.1 s after the high sample
    is(await p.page.locator('.status-dot').getAttribute('class'), 'status-dot warning')
    await p.run(5500) // t=11200: 8.6 s after it
    yes((await p.page.locator('.status-dot').getAttribute('class')).includes('error'))
    await p.run(6000) // another failed probe: still error, no second message
    eq(await p.toasts(), ['网络连接已断开'])
    await p.close()
  },

  async 'recovery through warning queues nothing; straight from error queues one restored message'(env) {
    const fail = () => {
      throw new Error('Timeout')
    }
    const cases = [
      [(a, n) => (n < 3 ? fail() : n === 3 ? 400 : 20), ['网络连接已断开']],
      [(a, n) => (n < 2 ? fail() : 20), ['网络连接已断开', '网络已恢复连接']],
    ]
    for (const [latency, expected] of cases) {
      const p = await boot(env, { handlers: { get_network_latency: latency } })
      await p.watchToasts()
      await p.run(23000)
      is(await p.page.locator('.status-dot').getAttribute('class'), 'status-dot good')
      eq(await p.toasts(), expected)
      await p.close()
    }
  },

  async 'three battery events give three toasts in order, 2 s each with 200 ms gaps'(env) {
    const p = await boot(env)
    await p.watchToasts()
    await p.clearCalls()
    await p.fire('battery-event', { state: 'charging', percent: 80 })
    await p.fire('battery-event', { state: 'discharging', percent: 15 })
    await p.fire('battery-event', { state: 'discharging', percent: 50 }) // above 20 %: nothing
    await p.fire('system-event', '音量已调整为 30%')
    await p.run(7000)
    eq(await p.toasts(), ['已接入电源，当前电量 80%', '电池电量低，剩余 15%', '音量已调整为 30%'])
    const sizes = (await p.calls('start_island_animation')).map((c) => [c.at, c.args.targetWidth])
    const t0 = sizes[0][0]
    eq(
      sizes.map(([at, w]) => [at - t0, w]),
      [
        [0, 260],
        [2000, 150],
        [2200, 260],
        [4200, 150],
        [4400, 260],
        [6400, 150],
      ],
    )
    await p.close()
  },

  async 'a notification shows its texts, grows the window, and returns to the base size after 5 s'(env) {
    const p = await boot(env, {
      storage: { twl_msg_notify: 'true' },
      handlers: {
        fetch_latest_notification: (a, n) => (n === 0 ? { app_name: 'QQ', title: 'QQ', body: '', aumid: 'q' } : null),
      },
    })
    await p.clearCalls()
    await p.run(2500) // the poll at t=2650
    is(await p.text('.msg-title'), '新通知')
    is(await p.text('.msg-body'), '收到一条新通知')
    is(await p.text('.msg-app'), 'QQ')
    yes((await p.page.locator('.msg-icon').getAttribute('src')).length > 0)
    is(await p.page.locator('.msg-icon').getAttribute('alt'), '消息图标')
    eq(await p.targets(), [[360, 65]])
    await p.run(5000)
    eq(await p.targets(), [
      [360, 65],
      [150, 34],
    ])
    await p.close()
  },

  async 'while pinned a notification keeps the window size'(env) {
    const p = await boot(env, {
      storage: { twl_msg_notify: 'true', twl_pin_taskbar: 'true' },
      handlers: { fetch_latest_notification: (a, n) => (n === 0 ? { app_name: '微信', title: '李四', body: '在吗', aumid: 'w' } : null) },
    })
    await p.clearCalls()
    await p.run(2500)
    is(await p.text('.msg-title'), '李四')
    eq(await p.targets(), [])
    await p.close()
  },

  async 'outside texts are drawn as text, never markup'(env) {
    const evil = '<img src=x onerror="window.__pwned=1"><b>粗</b>'
    const p = await boot(env, {
      storage: { twl_msg_notify: 'true' },
      handlers: {
        fetch_latest_notification: `(a, n) => (n === 0 ? { app_name: 'QQ', title: ${JSON.stringify(evil)}, body: ${JSON.stringify(evil)}, aumid: 'q' } : null)`,
      },
    })
    await p.run(2500)
    is(await p.text('.msg-title'), evil)
    is(await p.count('.msg-box b'), 0)
    is(await p.page.evaluate(() => window.__pwned), undefined)
    await p.close()
  },

  async 'turning notifications off stops the polls at the next tick, with no event'(env) {
    const p = await boot(env, { storage: { twl_msg_notify: 'true' } })
    await p.run(2500)
    is((await p.calls('fetch_latest_notification')).length, 1)
    await p.page.evaluate(() => localStorage.setItem('twl_msg_notify', 'false'))
    await p.run(5000)
    is((await p.calls('fetch_latest_notification')).length, 1)
    await p.close()
  },

  async 'the cover cache is emptied before its 52nd entry'(env) {
    // Tracks 0..51 one per poll, then track 0 again, then track 51 again.
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true' },
      handlers: {
        fetch_netease_music_info: (a, n) => [`歌${n < 52 ? n : n === 52 ? 0 : 51}`, '歌手', true],
        get_random_cover_url: (a) => `data:text/plain,${encodeURIComponent(a.songName)}`,
      },
    })
    await p.run(2000 * 52)
    is((await p.calls('get_random_cover_url')).length, 52)
    await p.run(2000) // track 0 again: evicted, asked anew
    is((await p.calls('get_random_cover_url')).length, 53)
    await p.run(2000) // track 51 again: the one entry kept
    is((await p.calls('get_random_cover_url')).length, 53)
    is(await p.page.locator('.cover').getAttribute('src'), 'data:text/plain,%E6%AD%8C51')
    await p.close()
  },

  async 'pausing keeps the line and cover, stops the turn and drops the spectrum'(env) {
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true' },
      handlers: { fetch_netease_music_info: (a, n) => ['晴天', '周杰伦', n === 0] },
    })
    await p.run(2100)
    is(await p.text('.line-text'), '晴天 - 周杰伦')
    const cover = await p.page.locator('.cover').getAttribute('src')
    yes(cover.startsWith('data:'))
    yes(await p.page.locator('.music-ctl-box.playing').count())
    yes((await p.page.locator('.spectrum-bar').first().getAttribute('style')).includes('scaleY(0.5)'))
    await p.run(2000)
    is(await p.text('.line-text'), '晴天 - 周杰伦')
    is(await p.page.locator('.cover').getAttribute('src'), cover)
    is(await p.page.locator('.music-ctl-box.playing').count(), 0)
    eq(
      await p.page.locator('.spectrum-bar').evaluateAll((bars) => bars.map((b) => b.style.transform)),
      Array(5).fill('scaleY(0.35)'),
    )
    is((await p.calls('get_random_cover_url')).length, 1)
    await p.close()
  },

  async 'the host is told when the bars show; levels that come after the pause are dropped'(env) {
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true' },
      handlers: { fetch_netease_music_info: (a, n) => ['晴天', '周杰伦', n === 0] },
    })
    const told = async () => (await p.calls('set_spectrum_shown')).map((c) => c.args.shown)
    eq(await told(), [false]) // at the start: nothing plays yet
    await p.run(2100)
    eq(await told(), [false, true])
    yes((await p.page.locator('.spectrum-bar').first().getAttribute('style')).includes('scaleY(0.5)'))
    await p.run(2000) // paused at 4000
    eq(await told(), [false, true, false])
    await p.fire('audio-spectrum', [0.9, 0.9, 0.9, 0.9, 0.9]) // sent before the host heard it
    eq(
      await p.page.locator('.spectrum-bar').evaluateAll((bars) => bars.map((b) => b.style.transform)),
      Array(5).fill('scaleY(0.35)'),
    )
    is((await p.calls('get_audio_spectrum')).length, 0)
    await p.close()
  },

  async 'nothing playing shows the chosen player and the rotation fills the music view'(env) {
    const p = await boot(env, {
      storage: { twl_rotation_mode: 'true', twl_target_player: 'kugou' },
      handlers: { fetch_netease_music_info: () => null },
    })
    await p.run(5000) // rotation index 1: music view with its spectrum, music control off
    is(await p.text('.line-text'), '未在播放歌曲 - 酷狗音乐')
    is(await p.count('.audio-spectrum'), 1)
    await p.page.evaluate(() => localStorage.setItem('twl_target_player', 'foo'))
    await p.run(2000)
    is(await p.text('.line-text'), '未在播放歌曲 - 未知平台')
    await p.run(3000) // index 2: hardware (the alternation at 10150 already shows RAM)
    is(await p.count('.speed-box[data-kind="hardware"]'), 1)
    await p.close()
  },

  async 'with any player the idle line names the followed session, cut to fit'(env) {
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true', twl_target_player: 'any' },
      handlers: {
        fetch_netease_music_info: (a, n) =>
          n === 0 ? null
          : n === 1 ? ['', '', true, 'VLC media player']
          : n === 2 ? ['晴天', '', true, 'Chromium']
          : ['', '', false, 'A player with a very long name indeed, longer than the line'],
      },
    })
    await p.run(2500) // the first music poll: nothing followed
    is(await p.text('.line-text'), '未在播放歌曲 - 任意播放器')
    await p.run(2000)
    is(await p.text('.line-text'), '未在播放歌曲 - VLC media player')
    await p.run(2000)
    is(await p.text('.line-text'), '晴天')
    await p.run(2000)
    is(await p.text('.line-text'), '未在播放歌曲 - A player with a very lo…')
    await p.close()
  },

  async 'hardware values from 90 % are red'(env) {
    for (const [cpu, hot] of [
      [90, true],
      [89.4, false],
    ]) {
      const p = await boot(env, {
        storage: { twl_hardware_mon: 'true' },
        handlers: { get_hardware_stats: new Function(`return () => [${cpu}, 1, 2]`)() },
      })
      await p.run(800)
      const value = p.page.locator('.speed-item.cpu .value')
      is(await value.evaluate((e) => getComputedStyle(e).color === 'rgb(240, 104, 97)'), hot, `cpu ${cpu}`)
      await p.close()
    }
  },

  async 'opacity 0 clears the capsule and glow but keeps texts and the indicator'(env) {
    const p = await boot(env, { storage: { twl_island_opacity: '0', twl_glow_border: 'true' } })
    await p.run(1000)
    const look = await p.page.evaluate(() => {
      const cs = (sel) => getComputedStyle(document.querySelector(sel))
      return {
        container: cs('.island-container').backgroundColor,
        core: cs('.island-core-content').backgroundColor,
        // A glow that could not be seen is not drawn (nor turned) at all.
        glow: document.querySelector('.rainbow-border-glow') === null ? 'none' : cs('.rainbow-border-glow').opacity,
        text: cs('.value').color,
        textOpacity: cs('.speed-item').opacity,
        dot: cs('.status-dot').opacity,
      }
    })
    eq(look, {
      container: 'rgba(0, 0, 0, 0)',
      core: 'rgba(0, 0, 0, 0)',
      glow: 'none',
      text: 'rgb(255, 255, 255)',
      textOpacity: '1',
      dot: '1',
    })
    await p.fire('control-island-opacity', { opacity: 50 })
    await p.fire('control-island-theme', { theme: 'white' })
    await p.run(500)
    const bg = await p.page.locator('.island-container').evaluate((e) => e.style.backgroundColor)
    yes(/^rgba\(255, 255, 255, 0\.73\d*\)$/.test(bg), bg)
    const glow = Number(await p.page.locator('.rainbow-border-glow').evaluate((e) => getComputedStyle(e).opacity))
    yes(Math.abs(glow - Math.pow(0.5, 1 / 2.2)) < 1e-3, glow) // drawn again once it can be seen
    await p.close()
  },

  async 'readings that failed or make no sense change nothing and stop nothing'(env) {
    const fail = () => {
      throw new Error('boom')
    }
    // The host reads; a failed read sends nothing, or a member the page cannot use.
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true', twl_msg_notify: 'true' },
      handlers: {
        get_network_stats: (a, n) => (n < 3 ? fail() : [1e9 + n * 1258292, 1e9]),
        get_hardware_stats: fail,
        fetch_netease_music_info: fail,
        fetch_latest_notification: fail,
      },
    })
    await p.fire('island-feed', { net: 'x', hardware: { cpu: 1 }, music: 42, notification: 'x' })
    await p.fire('island-feed', null)
    await p.run(5000)
    is(p.logs.filter((l) => l.type === 'pageerror').length, 0)
    is(await p.text('.line-text'), '未在播放歌曲 - 网易云音乐')
    is(await p.count('.msg-title'), 0)
    await p.fire('control-music-ctl', { enabled: false })
    await p.run(100)
    is(await p.text('.speed-item.download .value'), '1.5 MB/s') // the feed goes on
    await p.close()
  },

  async 'a failed cover lookup logs and clears the cover; a failed play/pause flips back'(env) {
    const p = await boot(env, {
      storage: { twl_music_ctrl: 'true' },
      handlers: {
        fetch_netease_music_info: () => ['晴天', '', false],
        get_random_cover_url: () => {
          throw new Error('no client')
        },
        control_system_media: () => {
          throw new Error('no session')
        },
      },
    })
    await p.run(2000)
    is(p.console('所有封面源均获取失败:').length, 1)
    is(await p.count('.cover.empty'), 1)
    is(await p.text('.track-artist'), '未知歌手')
    await p.page.evaluate(() => document.querySelector('.ctl-btn.play-pause').click())
    await p.run(10)
    is(p.console('播放控制失败:').length, 1)
    is(await p.count('.music-ctl-box.playing'), 0)
    eq((await p.calls('control_system_media')).map((c) => c.args), [{ action: 'play_pause' }])
    is(await p.count('.music-ctl-box.expanded'), 0, 'a media button never expands the view')
    await p.close()
  },
}

tests['a long line scrolls at 30 px/s; a short one never; expanding stops it'] = async (env) => {
  const long = '一首名字非常非常长的歌曲，需要滚动才能读完的那一种'
  const p = await boot(env, {
    storage: { twl_music_ctrl: 'true' },
    viewport: { width: 260, height: 42 },
    handlers: { fetch_netease_music_info: `(a, n) => [n < 2 ? ${JSON.stringify(long)} : '短歌', '', true]` },
  })
  await p.run(2100)
  // The line's offset every 100 ms of one period, read from the running animation: it rests at
  // the start, glides at 30 px/s until its end is in the box, and rests there.
  const seen = await p.page.locator('.line-text').evaluate((e) => {
    const [animation] = e.getAnimations()
    if (!e.classList.contains('scrolling') || !animation) return null
    animation.pause()
    const period = animation.effect.getComputedTiming().duration
    const offsets = []
    for (let ms = 0; ms <= period; ms += 100) {
      animation.currentTime = ms
      offsets.push(new DOMMatrix(getComputedStyle(e).transform).m41)
    }
    animation.play()
    return { offsets, w: e.scrollWidth, b: e.parentElement.clientWidth }
  })
  yes(seen, 'the line scrolls')
  const farthest = Math.min(...seen.offsets)
  yes(seen.w + farthest <= seen.b && farthest > -seen.w, `the end comes into the box: ${JSON.stringify(seen)}`)
  const speeds = seen.offsets.slice(1).map((o, i) => Math.abs(o - seen.offsets[i]) * 10)
  yes(Math.abs(Math.max(...speeds) - 30) < 1.5, `30 px/s: ${speeds.join(' ')}`)
  const resting = (at) => seen.offsets.filter((o) => Math.abs(o - at) < 0.5).length
  yes(resting(0) >= 5 && resting(farthest) >= 5, `rests at both ends: ${seen.offsets.join(' ')}`)
  await p.page.mouse.click(120, 20)
  await p.run(300)
  is(await p.count('.line-text.scrolling'), 0, 'expanded: no scrolling')
  await p.page.evaluate(() => window.dispatchEvent(new Event('blur')))
  await p.run(1000)
  yes(await p.count('.line-text.scrolling'), 'collapsed again: scrolls')
  await p.run(3000) // the short title arrives
  is(await p.text('.line-text'), '短歌')
  is(await p.count('.line-text.scrolling'), 0)
  await p.close()
}

tests['under reduced motion a 357 px title in the 160 px box is shown whole, a still stop every 3 s'] = async (env) => {
  const p = await boot(env, {
    storage: { twl_music_ctrl: 'true' },
    viewport: { width: 260, height: 42 },
    reducedMotion: 'reduce',
    handlers: { fetch_netease_music_info: () => ['A title long enough to need more than one look', 'Artist', true] },
  })
  await p.page.addStyleTag({ content: '.line-text { min-width: 357px; box-sizing: border-box; }' })
  await p.run(2100)
  // The line's offset at each second of one period, read from the running animation.
  const seen = await p.page.locator('.line-text').evaluate((e) => {
    const [animation] = e.getAnimations()
    if (!animation) return null
    animation.pause()
    const period = animation.effect.getComputedTiming().duration
    const offsets = []
    for (let ms = 0; ms < 2 * period; ms += 500) {
      animation.currentTime = ms
      offsets.push(Math.round(new DOMMatrix(getComputedStyle(e).transform).m41))
    }
    return { name: animation.animationName, period, offsets, w: e.scrollWidth, b: e.parentElement.clientWidth }
  })
  yes(seen, 'the line scrolls')
  eq([seen.name, seen.w, seen.b], ['marquee-steps', 357, 160])
  const d = 357 - 160 + 20
  const stops = [...new Set(seen.offsets)]
  eq(stops, [0, -d / 2, -d].map(Math.round), 'three stops: the start, the middle, the whole title read')
  is(seen.period, 9000, '3 s at each stop')
  // Still between jumps: every stop holds for its 3 s (five half-second looks at least, as the
  // looks fall on either side of a jump).
  const runs = seen.offsets.reduce((r, o, i) => (i && o === seen.offsets[i - 1] ? (r[r.length - 1]++, r) : [...r, 1]), [])
  yes(runs.every((n) => n >= 5), JSON.stringify(seen.offsets))
  await p.close()
}
