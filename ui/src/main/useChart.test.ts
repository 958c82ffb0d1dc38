// @vitest-environment happy-dom
import { createApp, defineComponent, h } from 'vue'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useChart } from './useChart'

const made = vi.hoisted(() => [] as { setOption: ReturnType<typeof vi.fn>; resize: ReturnType<typeof vi.fn>; dispose: ReturnType<typeof vi.fn> }[])
vi.mock('./charts', () => ({
  createChart(el: HTMLElement | null) {
    if (!el) return null
    const chart = { setOption: vi.fn(), resize: vi.fn(), dispose: vi.fn() }
    made.push(chart)
    return chart
  },
}))

// The library is loaded by a dynamic import: a few turns after the page asked for it.
const loaded = () => new Promise((resolve) => setTimeout(resolve, 0))

function mountCard(options: Parameters<typeof useChart>[0] = () => ({ series: [] })) {
  const Card = defineComponent(() => {
    const { setEl } = useChart(options)
    return () => h('div', { ref: setEl })
  })
  const app = createApp(Card)
  app.mount(document.createElement('div'))
  return app
}

describe('chart of a component', () => {
  let hidden = false
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden })
  afterEach(() => {
    made.length = 0
    hidden = false
  })

  it('is made and drawn on mount, follows the window, and is released with the component', async () => {
    const app = mountCard()
    await loaded()
    expect(made).toHaveLength(1)
    const [chart] = made
    expect(chart.setOption).toHaveBeenCalledWith({ series: [] }, true)
    window.dispatchEvent(new Event('resize'))
    expect(chart.resize).toHaveBeenCalledTimes(1)

    app.unmount()
    expect(chart.dispose).toHaveBeenCalledTimes(1)
    window.dispatchEvent(new Event('resize'))
    document.dispatchEvent(new Event('visibilitychange'))
    expect(chart.resize).toHaveBeenCalledTimes(1)
    expect(chart.setOption).toHaveBeenCalledTimes(1)
  })

  it('in a hidden page is made only once the page shows, drawn from the options of that moment', async () => {
    hidden = true
    let data = [1]
    const app = mountCard(() => ({ series: [{ data }] }))
    await loaded()
    document.dispatchEvent(new Event('visibilitychange'))
    await loaded()
    expect(made).toHaveLength(0)
    data = [1, 2]
    hidden = false
    document.dispatchEvent(new Event('visibilitychange'))
    document.dispatchEvent(new Event('visibilitychange'))
    await loaded()
    expect(made).toHaveLength(1)
    expect(made[0].setOption.mock.calls).toEqual([[{ series: [{ data: [1, 2] }] }, true]])
    app.unmount()
  })

  it('released before the library came is never made', async () => {
    mountCard().unmount()
    await loaded()
    expect(made).toHaveLength(0)
  })
})
