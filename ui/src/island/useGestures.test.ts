import { reactive } from 'vue'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { capsuleBusy } from './state'
import type { Expansion } from './useExpansion'
import { useGestures } from './useGestures'
import { useIslandSettings } from './useIslandSettings'
import { stubLocalStorage } from '../test-support/memoryStorage'

const startDrag = vi.hoisted(() => vi.fn())
vi.mock('../host', () => ({ shell: { startDrag } }))

/** A mouse event at (x, y); `onButton` puts its target on a media button. */
const mouse = (x: number, y: number, { button = 0, onButton = false } = {}) =>
  ({ button, clientX: x, clientY: y, target: { closest: () => (onButton ? {} : null) } }) as unknown as MouseEvent

function setup(settings: Record<string, string> = {}) {
  stubLocalStorage(settings)
  const expansion = { expand: vi.fn(), collapse: vi.fn(() => true), keepOpen: vi.fn() } satisfies Pick<Expansion, 'expand' | 'collapse' | 'keepOpen'>
  // The covers and the drag lock, as their owners give them to the island.
  const view = reactive({ expanded: false, expanding: false, notificationShowing: false, toastShowing: false, dragLock: false })
  const g = useGestures(
    {
      settings: useIslandSettings().state,
      busy: () => capsuleBusy(view),
      expansionOpen: () => view.expanded || view.expanding,
      dragLock: () => view.dragLock,
    },
    expansion,
  )
  return { view, s: view, expansion, g }
}

describe('capsule gestures', () => {
  beforeEach(() => {
    startDrag.mockReset().mockResolvedValue(null)
  })
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['5 px is still a click', {}, {}, [5, 5], 0],
    ['6 px across drags', {}, {}, [6, 0], 1],
    ['6 px down drags', {}, {}, [0, -6], 1],
    ['pinned', { twl_pin_taskbar: 'true' }, {}, [20, 0], 0],
    ['locked', { twl_position_locked: 'true' }, {}, [20, 0], 0],
    ['during the drag lock', {}, { dragLock: true }, [20, 0], 0],
    ['under a system message', {}, { toastShowing: true }, [20, 0], 0],
    ['while the view expands', {}, { expanding: true }, [20, 0], 0],
  ])('press and move: %s', (_, settings, state, [dx, dy], drags) => {
    const { view, g } = setup(settings)
    Object.assign(view, state)
    g.onPress(mouse(50, 20))
    g.onMove(mouse(50 + dx, 20 + dy))
    g.onMove(mouse(50 + dx, 20 + dy)) // a drag starts once per press
    expect(startDrag).toHaveBeenCalledTimes(drags)
  })

  it('a right press, a press on a media button, a release, or a cover met on the way disarm', () => {
    const { s, g } = setup()
    for (const press of [mouse(50, 20, { button: 2 }), mouse(50, 20, { onButton: true })]) {
      g.onPress(press)
      g.onMove(mouse(80, 20))
    }
    g.onPress(mouse(50, 20))
    g.onRelease()
    g.onMove(mouse(80, 20))
    g.onPress(mouse(50, 20))
    s.notificationShowing = true
    g.onMove(mouse(80, 20))
    s.notificationShowing = false
    g.onMove(mouse(80, 20))
    expect(startDrag).not.toHaveBeenCalled()
  })

  it('a failed drag is logged', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    startDrag.mockRejectedValue(new Error('no drag'))
    const { g } = setup()
    g.onPress(mouse(50, 20))
    g.onMove(mouse(80, 20))
    await Promise.resolve()
    expect(err).toHaveBeenCalledWith('拖拽失败:', expect.any(Error))
    err.mockRestore()
  })

  it('a click expands unless it moved over 5 px, hit a media button, or the view is open', () => {
    const { s, g, expansion } = setup({ twl_music_ctrl: 'true' })
    g.onPress(mouse(50, 20))
    g.onMusicClick(mouse(56, 20))
    g.onMusicClick(mouse(50, 20, { onButton: true }))
    expect(expansion.expand).not.toHaveBeenCalled()
    g.onMusicClick(mouse(55, 25))
    expect(expansion.expand).toHaveBeenCalledTimes(1)
    s.expanded = true
    g.onMusicClick(mouse(50, 20))
    expect(expansion.expand).toHaveBeenCalledTimes(1)
  })

  it('leaving asks for a collapse; entering keeps the view open', () => {
    const { g, expansion } = setup()
    g.onLeave()
    g.onEnter()
    expect(expansion.collapse).toHaveBeenCalledTimes(1)
    expect(expansion.keepOpen).toHaveBeenCalledTimes(1)
  })
})
