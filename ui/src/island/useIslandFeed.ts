import { watch } from 'vue'
import { commands } from '../host'
import { useHostEvent } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { HOST_EVENTS } from '../store/events'

/** What the island asks the host to read beyond the speed totals and the latency. */
export interface FeedWants {
  music: boolean
  notifications: boolean
  hardware: boolean
}

/** One "island-feed" event: any of its members, each sent when due (the totals every 800 ms). */
export interface Feed {
  net?: unknown
  hardware?: unknown
  music?: unknown
  notification?: unknown
  latency?: unknown
}

const key = (w: FeedWants) => `${w.music}${w.notifications}${w.hardware}`

/**
 * The island's readings, sent by the host on its own timetable while the island listens: the page
 * polls nothing. `wants` is read again at each event too, as a setting the page only reads from
 * the store (the notifications switch) has no watcher; a change is told to the host at once.
 */
export function useIslandFeed(wants: () => FeedWants, onFeed: (feed: Feed) => void) {
  let told: string | null = null
  const tell = (w: FeedWants | null) => {
    told = w && key(w)
    commands.setIslandFeed({ on: w !== null, ...(w ?? { music: false, notifications: false, hardware: false }) }).catch((e) => {
      console.error('读数订阅失败:', e)
    })
  }
  tryOnScopeDispose(() => {
    if (told !== null) tell(null)
  })
  return {
    /** The listener and the watcher belong to the scope that is current here, and end with it. */
    start() {
      // A page loaded again starts a new timetable: the host sends everything once more.
      tell(null)
      useHostEvent<Feed>(HOST_EVENTS.islandFeed, (feed) => {
        if (feed === null || typeof feed !== 'object') return
        const now = wants()
        if (key(now) !== told) tell(now)
        onFeed(feed)
      })
      watch(wants, (w) => {
        if (key(w) !== told) tell(w)
      }, { immediate: true })
    },
  }
}
