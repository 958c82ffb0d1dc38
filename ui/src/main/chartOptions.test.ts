import { describe, expect, it } from 'vitest'
import { createPageI18n } from '../shared/i18n'
import { sevenDayOptions, sparklineOptions } from './chartOptions'
import { messages } from './messages'

const textsIn = (language: 'zh-CN' | 'en') => createPageI18n(messages, language).global.t

describe('chart options', () => {
  it.each([
    [false, '#3b82f6', 'rgba(59, 130, 246, 0.4)', '#10b981', '#64748b', '#f1f5f9'],
    [true, '#60a5fa', 'rgba(96, 165, 250, 0.4)', '#34d399', '#94a3b8', '#383c41'],
  ])('dark %s draws in its colours', (dark, line, areaStart, down, label, axis) => {
    const spark = sparklineOptions(Array(15).fill(0), dark)
    expect(spark.series[0].lineStyle).toEqual({ width: 2, color: line })
    expect(spark.series[0].areaStyle.color.colorStops[0].color).toBe(areaStart)
    const week = sevenDayOptions({ labels: ['03-01'], up: [1], down: [2] }, 'line', dark, textsIn('zh-CN'))
    expect(week.series.map((s) => [s.name, s.type, s.itemStyle.color])).toEqual([
      ['上传 (MB)', 'line', line],
      ['下载 (MB)', 'line', down],
    ])
    expect([week.xAxis.axisLabel.color, week.yAxis.splitLine.lineStyle]).toEqual([label, { type: 'dashed', color: axis }])
  })

  it.each([
    ['zh-CN', ['上传 (MB)', '下载 (MB)']],
    ['en', ['Upload (MB)', 'Download (MB)']],
  ] as const)('in %s the legend names the series as they are drawn; the days stay MM-DD', (language, names) => {
    const week = sevenDayOptions({ labels: ['02-23', '03-01'], up: [1, 2], down: [3, 4] }, 'bar', false, textsIn(language))
    expect(week.legend.data).toEqual(names)
    expect(week.series.map((s) => s.name)).toEqual(names)
    expect(week.xAxis.data).toEqual(['02-23', '03-01'])
  })
})
