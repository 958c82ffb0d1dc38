import { describe, expect, it } from 'vitest'
import { chartDrawing } from './chartDrawing'

type Call = [string, boolean | undefined]

function fixture() {
  const page = { hidden: false }
  let series = 'a'
  const calls: Call[] = []
  const chart = { setOption: (o: string, notMerge?: boolean) => void calls.push([o, notMerge]) }
  const drawing = chartDrawing(() => `whole ${series}`, page)
  return { page, chart, calls, drawing, setSeries: (s: string) => (series = s) }
}

describe('chartDrawing', () => {
  it('draws and merges at once while the page shows', () => {
    const f = fixture()
    f.drawing.draw(f.chart)
    f.drawing.update(f.chart, 'part')
    f.drawing.shown(f.chart)
    expect(f.calls).toEqual([
      ['whole a', true],
      ['part', undefined],
    ])
  })

  it('draws nothing while hidden, then the latest whole chart once shown', () => {
    const f = fixture()
    f.page.hidden = true
    f.drawing.update(f.chart, 'part 1')
    f.setSeries('b')
    f.drawing.update(f.chart, 'part 2')
    f.drawing.draw(f.chart) // a theme change while hidden
    f.drawing.shown(f.chart) // still hidden: a visibility event of no consequence
    expect(f.calls).toEqual([])
    f.page.hidden = false
    f.drawing.shown(f.chart)
    f.drawing.shown(f.chart)
    expect(f.calls).toEqual([['whole b', true]])
  })

})
