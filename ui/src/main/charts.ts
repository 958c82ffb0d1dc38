// ECharts with only what the panel draws: line and bar charts, grid, tooltip, legend, canvas.
import { init, use, type ECharts } from 'echarts/core'
import { BarChart, LineChart } from 'echarts/charts'
import { GridComponent, LegendComponent, TooltipComponent } from 'echarts/components'
import { CanvasRenderer } from 'echarts/renderers'

use([LineChart, BarChart, GridComponent, TooltipComponent, LegendComponent, CanvasRenderer])

/** A chart in `el`, or null when the element is gone. */
export function createChart(el: HTMLElement | null | undefined): ECharts | null {
  return el ? init(el) : null
}

export type { ECharts }
