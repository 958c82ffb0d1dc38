import { computed } from 'vue'
import type { IslandSettingsState } from './useIslandSettings'
import { activeView, baseSize, type ViewInputs, capsuleColours, modeView, musicIsActiveMode, opacityAlpha } from './views'

/** What covers the views or holds the capsule busy. */
export type Covers = Readonly<{ expanded: boolean; expanding: boolean; notificationShowing: boolean; toastShowing: boolean }>

/** The music view is opening or open, or a notification or system message covers the views. */
export const capsuleBusy = (s: Covers) => s.expanded || s.expanding || s.notificationShowing || s.toastShowing

/** What the views are computed from: the settings, the covers and the rotation, each from its owner. */
export type ViewSource = Readonly<
  Pick<IslandSettingsState, 'opacity' | 'theme' | 'musicMode' | 'hardwareMode'> & Covers & ViewInputs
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
