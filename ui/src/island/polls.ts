import { reactive, readonly } from 'vue'
import { commands, type NotificationInfo } from '../host'
import { KEYS, readBool, readTargetPlayer } from '../store/settings'
import { CoverCache, trackKey } from './coverCache'
import { isHighRate, percentText, ratePerSecond, speedText } from '../shared/format'
import { latencyFromAnswer, latencyFromFailure, latencyMessage, type LatencyState } from './latency'
import type { ToastType } from './messageQueue'
import { type NotificationFields, notificationFields } from './notificationView'
import type { Said } from './phrase'
import type { MusicReport } from './players'

/** Where the readings' messages and notifications go. */
export interface PollEffects {
  /** Queues a system message. */
  say(text: Said, type: ToastType): void
  /** Shows a new notification. */
  notify(fields: NotificationFields): void
}

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v)

/**
 * The island's readings as the host sends them (useIslandFeed): each handler takes one member of
 * a feed event and reads it defensively, as anything may arrive on the wire.
 */
export function createPolls(fx: PollEffects) {
  // The speed, hardware and latency readings are drawn from here and written nowhere else.
  const readings = reactive({
    uploadText: '0 KB/s',
    downloadText: '0 KB/s',
    uploadHigh: false,
    downloadHigh: false,
    cpuText: '0%',
    ramText: '0%',
    latency: 'good' as LatencyState,
  })
  // The track and its cover: written by the music polls alone. The view puts
  // the report into words, so a change of language shows at once.
  const music = reactive({
    playing: false,
    coverUrl: '',
    track: null as MusicReport['track'],
    last: null as MusicReport['last'],
    player: readTargetPlayer(),
    sessionName: null as string | null,
  })
  let previousReceived = 0
  let previousSent = 0
  let previousAt = 0
  let lastHighAt = performance.now()
  const covers = new CoverCache()

  function onTotals(totals: unknown) {
    if (!Array.isArray(totals) || !finite(totals[0]) || !finite(totals[1])) return
    const [received, sent] = totals
    const at = performance.now()
    if (previousReceived !== 0) {
      const elapsed = at - previousAt
      const down = ratePerSecond(received - previousReceived, elapsed)
      const up = ratePerSecond(sent - previousSent, elapsed)
      // Too close to the last reading: keep it, the next one measures the whole step.
      if (down === null || up === null) return
      // A total that went down (an adapter left) says nothing about the speed: skip that sample.
      if (down >= 0 && up >= 0) {
        readings.downloadText = speedText(down)
        readings.uploadText = speedText(up)
        readings.downloadHigh = isHighRate(down)
        readings.uploadHigh = isHighRate(up)
        if (readings.downloadHigh || readings.uploadHigh) lastHighAt = at
      }
    }
    previousReceived = received
    previousSent = sent
    previousAt = at
  }

  function onHardware(stats: unknown) {
    if (!Array.isArray(stats)) return
    const [cpu, used, total] = stats
    if (finite(cpu)) readings.cpuText = percentText(cpu)
    if (finite(total) && total > 0 && finite(used)) readings.ramText = percentText((used / total) * 100)
  }

  function setLatency(next: LatencyState) {
    const message = latencyMessage(readings.latency, next)
    readings.latency = next
    if (message) fx.say(message, 'sys')
  }

  /** A probe's milliseconds, or null when it failed. */
  function onLatency(ms: unknown) {
    if (ms === null) setLatency(latencyFromFailure(readings.downloadHigh || readings.uploadHigh, performance.now() - lastHighAt))
    else setLatency(latencyFromAnswer(ms))
  }

  async function resolveCover(key: string, title: string, artist: string) {
    const cached = covers.get(key)
    if (cached !== undefined) {
      music.coverUrl = cached
      return
    }
    try {
      const url = await commands.getRandomCoverUrl(title, artist)
      const text = typeof url === 'string' ? url : ''
      covers.set(key, text)
      // A slow answer for a track that is no longer playing must not cover the new one.
      if (music.track === key) music.coverUrl = text
    } catch (e) {
      console.error('所有封面源均获取失败:', e)
      if (music.track === key) music.coverUrl = ''
    }
  }

  /** The host's track answer (`fetch_netease_music_info`), sent when it changed. */
  async function onMusic(track: unknown) {
    const sessionName = Array.isArray(track) && typeof track[3] === 'string' ? track[3] : null
    // A followed session without a title is no track: the idle line names the session.
    if (!Array.isArray(track) || track[0] === '') {
      music.track = null
      music.player = readTargetPlayer()
      music.sessionName = sessionName
      music.playing = false
      music.coverUrl = ''
      return
    }
    music.sessionName = sessionName
    const title = String(track[0] ?? '')
    const artist = String(track[1] ?? '')
    if (music.last?.title !== title || music.last.artist !== artist) music.last = { title, artist }
    const key = trackKey(title, artist)
    if (key !== music.track) {
      music.track = key
      await resolveCover(key, title, artist)
    }
    music.playing = track[2] === true
  }

  async function playPause() {
    music.playing = !music.playing
    try {
      await commands.controlSystemMedia('play_pause')
    } catch (e) {
      console.error('播放控制失败:', e)
      music.playing = !music.playing
    }
  }

  function skip(action: 'prev' | 'next') {
    // The next track reading shows what happened; a failure has nothing to undo.
    commands.controlSystemMedia(action).catch(() => {})
  }

  /** A new notification (`fetch_latest_notification`'s record). */
  function onNotification(n: unknown) {
    // Turned off since the host was last told: nothing more shows.
    if (!readBool(KEYS.msgNotify) || n === null || typeof n !== 'object') return
    fx.notify(notificationFields(n as NotificationInfo))
  }

  return {
    readings: readonly(readings),
    music: readonly(music),
    onTotals,
    onHardware,
    onLatency,
    onMusic,
    onNotification,
    playPause,
    skip,
  }
}
