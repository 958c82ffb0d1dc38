import { effectScope, nextTick, ref } from 'vue'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { IDLE_SPECTRUM } from './spectrumBars'
import { useSpectrum } from './useSpectrum'

const told: boolean[] = []
const listeners = new Set<(payload: unknown) => void>()
vi.mock('../host', () => ({
  commands: { setSpectrumShown: async (shown: boolean) => void told.push(shown) },
  listen: (_: string, handler: (payload: unknown) => void) => {
    listeners.add(handler)
    return () => listeners.delete(handler)
  },
}))
const send = (levels: unknown) => listeners.forEach((h) => h(levels))

function started(shown = ref(false)) {
  const scope = effectScope()
  const spectrum = scope.run(() => {
    const s = useSpectrum(() => shown.value)
    s.start()
    return s
  })!
  return { shown, spectrum, scope }
}

describe('spectrum bars', () => {
  beforeEach(() => {
    told.length = 0
    listeners.clear()
  })

  it('tells the host when the bars show and hide, from the start', async () => {
    const { shown, scope } = started()
    expect(told).toEqual([false]) // a page loaded again stops what the last one asked for
    shown.value = true
    await nextTick()
    shown.value = false
    await nextTick()
    expect(told).toEqual([false, true, false])
    shown.value = true
    await nextTick()
    scope.stop()
    expect(told).toEqual([false, true, false, true, false])
    expect(listeners.size).toBe(0)
  })

  it('draws what the host sends while shown, and rests when hidden', async () => {
    const { shown, spectrum } = started(ref(true))
    send([0.5, 0.71, 0.9, 0.6, 0.4])
    expect(spectrum.bars.value).toEqual([0.5, 0.7, 0.9, 0.6, 0.4])
    shown.value = false
    await nextTick()
    expect(spectrum.bars.value).toEqual(IDLE_SPECTRUM)
    // Levels sent before the host heard the bars hide.
    send([0.9, 0.9, 0.9, 0.9, 0.9])
    expect(spectrum.bars.value).toEqual(IDLE_SPECTRUM)
  })

  it('keeps the bars for what cannot be drawn', () => {
    const { spectrum } = started(ref(true))
    send([0.5, 0.5, 0.5, 0.5, 0.5])
    const drawn = spectrum.bars.value
    send([0.501, 0.5, 0.499, 0.5, 0.5]) // under a step: the same bars, no new array
    expect(spectrum.bars.value).toBe(drawn)
    send('nonsense')
    send(null)
    expect(spectrum.bars.value).toBe(drawn)
    send([0.5, null, 0.5, 0.5, 0.5]) // a level the host could not give is drawn at rest
    expect(spectrum.bars.value).toEqual([0.5, 0.35, 0.5, 0.5, 0.5])
  })
})
