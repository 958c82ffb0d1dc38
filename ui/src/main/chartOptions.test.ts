import { describe, expect, it } from 'vitest'
import { sevenDayOptions, sparklineOptions } from './chartOptions'

describe('chart options', () => {
  it.each([
    [false, '#3b82f6', 'rgba(59, 130, 246, 0.4)', '#10b981', '#64748b', '#f1f5f9'],
    [true, '#60a5fa', 'rgba(96, 165, 250, 0.4)', '#34d399', '#94a3b8', '#383c41'],
  ])('dark %s draws in its colours', (dark, line, areaStart, down, label, axis) => {
    const spark = sparklineOptions(Array(15).fill(0), dark)
    expect(spark.series[0].lineStyle).toEqual({ width: 2, color: line })
    expect(spark.series[0].areaStyle.color.colorStops[0].color).toBe(areaStart)
    const week = sevenDayOptions({ labels: ['03-01'], up: [1], down: [2] }, 'line', dark)
    expect(week.series.map((s) => [s.name, s.type, s.itemStyle.color])).toEqual([
      ['上传 (MB)', 'line', line],
      ['下载 (MB)', 'line', down],
    ])
    expect([week.xAxis.axisLabel.color, week.yAxis.splitLine.lineStyle]).toEqual([label, { type: 'dashed', color: axis }])
  })
})
