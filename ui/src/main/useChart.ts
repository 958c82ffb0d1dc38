// One chart bound to a component's element: created on mount, drawn from `options`, resized with
// the window and released on unmount.
import { onBeforeUnmount, onMounted } from 'vue'
import { createChart, type ECharts } from './charts'

type Options = Parameters<ECharts['setOption']>[0]

export function useChart(options: () => Options) {
  let el: HTMLElement | null = null
  let chart: ECharts | null = null
  const draw = () => chart?.setOption(options(), true)
  const resize = () => chart?.resize()
  /** Updates part of the drawn options, merged into them. */
  const update = (partial: Options) => chart?.setOption(partial)

  onMounted(() => {
    chart = createChart(el)
    draw()
    window.addEventListener('resize', resize)
  })
  onBeforeUnmount(() => {
    window.removeEventListener('resize', resize)
    chart?.dispose()
    chart = null
  })
  const setEl = (e: unknown) => (el = e as HTMLElement | null)
  return { draw, resize, update, setEl }
}
