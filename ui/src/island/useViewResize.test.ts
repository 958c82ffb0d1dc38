import { reactive, toRef, toRefs } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { TimerSet } from '../shared/timers'
import { capsuleBusy, islandViews } from './state'
import { withFakeClock } from './testFixture'
import { type Expansion, useExpansion } from './useExpansion'
import { useIslandSettings } from './useIslandSettings'
import { useViewResize } from './useViewResize'
import type { LogicalSize } from './views'
import { stubLocalStorage } from '../test-support/memoryStorage'

/** The views over a stand-in for the settings, covers and rotation, and the real expansion. */
function setup(settings: Record<string, string> = { twl_music_ctrl: 'true' }) {
  stubLocalStorage(settings)
  const s = reactive({ ...useIslandSettings().state, notificationShowing: false, toastShowing: false, rotationOn: false, rotationIndex: 0 })
  let x: Expansion | null = null
  const source = reactive({ ...toRefs(s), expanded: toRef(() => x!.state.expanded), expanding: toRef(() => x!.state.expanding) })
  const v = islandViews(source)
  const sizes: string[] = []
  const requestSize = async (t: LogicalSize) => void sizes.push(`${t.width}x${t.height} @${Date.now()}`)
  const musicShown = () => v.activeView.value === 'music'
  const baseSize = () => v.baseSize()
  x = useExpansion({ musicShown, notificationShowing: () => s.notificationShowing, pinned: () => s.pinned, baseSize }, requestSize, new TimerSet())
  useViewResize(
    { musicShown, modeView: () => v.modeView.value, busy: () => capsuleBusy(source), baseSize },
    { collapse: () => void x!.collapse(), requestSize },
  )
  /** Expands the music view and waits past its lock. */
  const expandFully = () => {
    x!.expand()
    vi.advanceTimersByTime(600)
    sizes.length = 0
  }
  return { s, x, sizes, expandFully }
}

describe('the size after a change of view', () => {
  withFakeClock()

  it.each<[string, Partial<{ toastShowing: boolean; notificationShowing: boolean }>, string[]]>([
    ['nothing covering: the new mode asks for its base size', {}, ['150x34 @0']],
    ['under a message: the message keeps its size', { toastShowing: true }, []],
    ['under a notification: the notification keeps its size', { notificationShowing: true }, []],
  ])('%s', (_, covers, expected) => {
    const { s, sizes } = setup()
    Object.assign(s, covers)
    s.musicMode = false
    expect(sizes).toEqual(expected)
  })

  it.each<[string, Record<string, string>, (s: ReturnType<typeof setup>['s']) => void]>([
    ['music control turned off', { twl_music_ctrl: 'true' }, (s) => (s.musicMode = false)],
    ['hardware monitoring turned on', { twl_music_ctrl: 'true' }, (s) => (s.hardwareMode = true)],
    ['the rotation turning from music to hardware', { twl_rotation_mode: 'true' }, (s) => (s.rotationIndex = 2)],
  ])('an expanded music view whose mode goes away folds, with one request: %s', (_, settings, change) => {
    const { s, x, sizes, expandFully } = setup(settings)
    Object.assign(s, { rotationOn: !!settings.twl_rotation_mode, rotationIndex: 1 })
    expandFully()
    change(s)
    expect(x.state.expanded).toBe(false)
    expect(sizes).toEqual(['150x34 @600'])
  })

  it('a cover over the expanded view folds it at once, to the size of what covers it', () => {
    const { s, x, sizes, expandFully } = setup()
    expandFully()
    s.toastShowing = true
    expect([x.state.expanded, sizes]).toEqual([false, ['260x42 @600']])
  })

  it('a cover during the first step folds it at the end of the lock, to the notification size', () => {
    const { s, x, sizes } = setup()
    x.expand()
    vi.advanceTimersByTime(50)
    s.notificationShowing = true
    vi.advanceTimersByTime(1000)
    expect(x.state.expanded).toBe(false)
    expect(sizes).toEqual(['245x38 @0', '360x65 @120', '360x65 @520'])
  })

  it('a mode that changes while the view is still expanding waits for the fold at the end of the lock', () => {
    const { s, x, sizes } = setup()
    x.expand()
    vi.advanceTimersByTime(50)
    s.musicMode = false
    vi.advanceTimersByTime(1000)
    expect(x.state.expanded).toBe(false)
    expect(sizes).toEqual(['245x38 @0', '150x34 @120', '150x34 @520'])
  })
})
