import { computed, reactive } from 'vue'
import { KEYS, readBool, readIslandTheme, readOpacity } from '../store/settings'
import type { ToastType } from './messageQueue'
import type { NotificationFields } from './notificationView'
import type { Said } from './phrase'
import { activeView, baseSize, type ViewInputs, capsuleColours, modeView, musicIsActiveMode, opacityAlpha } from './views'

/**
 * What several of the island's composables share: the settings it mirrors (read once from the
 * store at set-up) and what covers the views. Each composable owns the rest of its state.
 */
export function createIslandState() {
  return reactive({
    opacity: readOpacity(),
    theme: readIslandTheme() as string,
    glow: readBool(KEYS.glowBorder),
    musicMode: readBool(KEYS.musicCtrl),
    hardwareMode: readBool(KEYS.hardwareMon),
    pinned: readBool(KEYS.pinTaskbar),
    locked: readBool(KEYS.positionLocked),

    notificationShowing: false,
    toastShowing: false,
    expanded: false,
    expanding: false,
    musicGeneration: 0,

    notification: { title: '', appName: '', body: '' } as NotificationFields,
    toast: { text: '' as Said, type: 'app' as ToastType },
  })
}

export type IslandState = ReturnType<typeof createIslandState>

/** What covers the views or holds the capsule busy. */
export type Covers = Readonly<Pick<IslandState, 'expanded' | 'expanding' | 'notificationShowing' | 'toastShowing'>>

/** The music view is opening or open, or a notification or system message covers the views. */
export const capsuleBusy = (s: Covers) => s.expanded || s.expanding || s.notificationShowing || s.toastShowing

/** What the views are computed from: the island's state joined with the rotation's. */
export type ViewSource = Readonly<
  Pick<IslandState, 'opacity' | 'theme' | 'musicMode' | 'hardwareMode'> & Covers & ViewInputs
>

export function islandViews(s: ViewSource) {
  const alpha = computed(() => opacityAlpha(s.opacity))
  return {
    modeView: computed(() => modeView(s)),
    activeView: computed(() => activeView(s)),
    musicActive: computed(() => musicIsActiveMode(s)),
    alpha,
    colours: computed(() => capsuleColours(s.theme, alpha.value)),
    large: computed(() => s.expanded || s.notificationShowing),
    baseSize: () => baseSize(s),
  }
}

export type IslandViews = ReturnType<typeof islandViews>
