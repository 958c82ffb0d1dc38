// @vitest-environment happy-dom
import { createApp, defineComponent, h } from 'vue'
import { describe, expect, it, vi } from 'vitest'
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

describe('chart of a component', () => {
  it('is made and drawn on mount, follows the window, and is released with the component', () => {
    const Card = defineComponent(() => {
      const { setEl } = useChart(() => ({ series: [] }))
      return () => h('div', { ref: setEl })
    })
    const app = createApp(Card)
    app.mount(document.createElement('div'))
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
})
