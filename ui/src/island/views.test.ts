import { describe, expect, it } from 'vitest'
import { activeView, baseSize, modeView, musicIsActiveMode, opacityAlpha, type ViewInputs } from './views'

const base: ViewInputs = {
  notificationShowing: false,
  toastShowing: false,
  rotationOn: false,
  rotationIndex: 0,
  musicMode: false,
  hardwareMode: false,
}

describe('view selection, first rule wins', () => {
  it.each<[Partial<ViewInputs>, string, boolean, string]>([
    [{}, 'speed', false, '150x34'],
    [{ musicMode: true }, 'music', true, '260x42'],
    [{ hardwareMode: true }, 'hardware', false, '150x34'],
    [{ hardwareMode: true, musicMode: true }, 'hardware', true, '150x34'],
    [{ rotationOn: true, rotationIndex: 0, musicMode: true }, 'speed', false, '150x34'],
    [{ rotationOn: true, rotationIndex: 1 }, 'music', true, '260x42'],
    [{ rotationOn: true, rotationIndex: 2, musicMode: true }, 'hardware', false, '150x34'],
    [{ toastShowing: true }, 'toast', false, '260x42'],
    [{ toastShowing: true, notificationShowing: true, musicMode: true }, 'notification', true, '260x42'],
    [{ notificationShowing: true, hardwareMode: true }, 'notification', false, '260x42'],
  ])('%j shows %s (spectrum %s, base %s)', (over, view, spectrum, size) => {
    const s = { ...base, ...over }
    expect(activeView(s)).toBe(view)
    expect(musicIsActiveMode(s)).toBe(spectrum)
    const b = baseSize(s)
    expect(`${b.width}x${b.height}`).toBe(size)
  })

  it('keeps the covered mode view apart from the shown one', () => {
    expect(modeView({ ...base, musicMode: true, notificationShowing: true })).toBe('music')
  })
})

describe('opacity curve', () => {
  it.each([
    [100, 1],
    [50, 0.73],
    [25, 0.53],
    [0, 0],
  ])('%d %% gives α ≈ %d', (p, a) => expect(opacityAlpha(p)).toBeCloseTo(a, 2))

  it('clamps out-of-range and unreadable percentages', () => {
    expect(opacityAlpha(150)).toBe(1)
    expect(opacityAlpha(-5)).toBe(0)
    expect(opacityAlpha(NaN)).toBe(1)
  })
})
