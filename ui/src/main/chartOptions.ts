// Options of the two charts, per theme: the sparkline of the status card and the seven-day chart.
import type { ChartColumns } from './traffic'
import type { Translate } from './translate'

export type ChartType = 'bar' | 'line'

export const chartColours = (dark: boolean) =>
  dark
    ? { line: '#60a5fa', areaStart: 'rgba(96, 165, 250, 0.4)', areaEnd: 'rgba(96, 165, 250, 0.0)', down: '#34d399', label: '#94a3b8', axis: '#383c41' }
    : { line: '#3b82f6', areaStart: 'rgba(59, 130, 246, 0.4)', areaEnd: 'rgba(59, 130, 246, 0.0)', down: '#10b981', label: '#64748b', axis: '#f1f5f9' }

export function sparklineOptions(series: number[], dark: boolean) {
  const c = chartColours(dark)
  return {
    animation: false,
    grid: { top: 5, bottom: 5, left: 0, right: 0 },
    xAxis: { type: 'category', show: false, boundaryGap: false, data: series.map((_, i) => i) },
    yAxis: { type: 'value', show: false, min: 0 },
    series: [
      {
        type: 'line',
        smooth: true,
        showSymbol: false,
        symbol: 'none',
        data: series,
        lineStyle: { width: 2, color: c.line },
        itemStyle: { color: c.line },
        areaStyle: {
          color: {
            type: 'linear',
            x: 0,
            y: 0,
            x2: 0,
            y2: 1,
            colorStops: [
              { offset: 0, color: c.areaStart },
              { offset: 1, color: c.areaEnd },
            ],
          },
        },
      },
    ],
  }
}

/** The legend and tooltip name the series in the active language; the MM-DD axis is the same in both. */
export function sevenDayOptions(cols: ChartColumns, type: ChartType, dark: boolean, t: Translate) {
  const c = chartColours(dark)
  const names = { up: t('stats.seriesUp'), down: t('stats.seriesDown') }
  const series = (name: string, data: number[], color: string) => ({
    name,
    type,
    smooth: true,
    barMaxWidth: 15,
    data,
    itemStyle: { color },
    lineStyle: { color },
  })
  return {
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' } },
    legend: { top: 0, data: [names.up, names.down], textStyle: { color: c.label } },
    grid: { left: '2%', right: '2%', bottom: '0%', containLabel: true },
    xAxis: {
      type: 'category',
      data: cols.labels,
      axisLabel: { color: c.label },
      axisLine: { lineStyle: { color: c.axis } },
    },
    yAxis: {
      type: 'value',
      axisLabel: { color: c.label },
      axisLine: { lineStyle: { color: c.axis } },
      splitLine: { lineStyle: { type: 'dashed', color: c.axis } },
    },
    series: [series(names.up, cols.up, c.line), series(names.down, cols.down, c.down)],
  }
}
