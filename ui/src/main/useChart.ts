// One chart bound to a component's element: created on mount, drawn from `options`, resized with
// the window, and released with the component's scope.
import { onMounted } from 'vue'
import { useEventListener } from '../shared/listeners'
import { tryOnScopeDispose } from '../shared/scope'
import { chartDrawing } from './chartDrawing'
import { createChart, type ECharts } from './charts'

type Options = Parameters<ECharts['setOption']>[0]

export function useChart(options: () => Options) {
  let el: HTMLElement | null = null
  let chart: ECharts | null = null
  const drawing = chartDrawing(options, document)
  const draw = () => drawing.draw(chart)
  const resize = () => chart?.resize()
  /** Updates part of the drawn options, merged into them. */
  const update = (partial: Options) => drawing.update(chart, partial)

  useEventListener(window, 'resize', resize)
  useEventListener(document, 'visibilitychange', () => drawing.shown(chart))
  onMounted(() => {
    chart = createChart(el)
    // The first drawing lays the chart out even in a hidden page.
    chart?.setOption(options(), true)
  })
  tryOnScopeDispose(() => {
    chart?.dispose()
    chart = null
  })
  const setEl = (e: unknown) => (el = e as HTMLElement | null)
  return { draw, resize, update, setEl }
}
