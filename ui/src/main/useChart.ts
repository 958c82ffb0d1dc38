// One chart bound to a component's element: made once the page is seen, drawn from `options`,
// resized with the window, and released with the component's scope. The chart library is loaded
// with the first chart made: a panel that spends the day hidden in the tray never loads it.
import { onMounted } from 'vue'
import { useEventListener } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { chartDrawing } from './chartDrawing'
import type { ECharts } from './charts'

type Options = Parameters<ECharts['setOption']>[0]

export function useChart(options: () => Options) {
  let el: HTMLElement | null = null
  let chart: ECharts | null = null
  let making = false
  let alive = true
  const drawing = chartDrawing(options, document)
  const draw = () => drawing.draw(chart)
  const resize = () => chart?.resize()
  /** Updates part of the drawn options, merged into them. */
  const update = (partial: Options) => drawing.update(chart, partial)

  // Drawn whole from the current options once made, so nothing that changed meanwhile is lost.
  async function make() {
    if (chart || making || !el || document.hidden) return
    making = true
    try {
      const { createChart } = await import('./charts')
      if (!alive) return
      chart = createChart(el)
      chart?.setOption(options(), true)
    } catch (e) {
      console.error('图表加载失败:', e)
    } finally {
      making = false
    }
  }

  useEventListener(window, 'resize', resize)
  useEventListener(document, 'visibilitychange', () => (chart ? drawing.shown(chart) : void make()))
  onMounted(() => void make())
  tryOnScopeDispose(() => {
    alive = false
    chart?.dispose()
    chart = null
  })
  const setEl = (e: unknown) => (el = e as HTMLElement | null)
  return { draw, resize, update, setEl }
}
