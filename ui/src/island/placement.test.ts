import { describe, expect, it } from 'vitest'
import { physicalSize, taskbarPosition, topCentrePosition } from './placement'

const monitor = { x: 0, y: 0, width: 2560, height: 1440, scale: 1.5 }

describe('placement', () => {
  it('sizes the window in physical pixels, rounded up', () => {
    expect(physicalSize(150, 34, 1.5)).toEqual({ width: 225, height: 51 })
    expect(physicalSize(245, 38, 1.25)).toEqual({ width: 307, height: 48 })
  })

  it.each([
    [monitor, 225, 1.5, { x: 1168, y: 18 }],
    [{ x: -1920, y: 0, width: 1920, height: 1080, scale: 1 }, 150, 1, { x: -1035, y: 12 }],
    [{ x: 100, y: 50, width: 1001, height: 800, scale: 1 }, 150, 1, { x: 526, y: 62 }],
  ])('top centre of %j for width %d at %d: %j', (m, iw, s, pos) => expect(topCentrePosition(m, iw, s)).toEqual(pos))

  it.each([
    [monitor, 34, 1.5, { x: 15, y: 1385 }],
    [{ x: 0, y: 0, width: 1920, height: 1080, scale: 1 }, 34, 1, { x: 10, y: 1043 }],
  ])('taskbar corner of %j for height %d at %d: %j', (m, h, s, pos) => expect(taskbarPosition(m, h, s)).toEqual(pos))
})
